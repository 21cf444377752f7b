/*
 * Exercises the HTML tree piece by piece: creating elements from tag text, line breaks, the
 * look-ahead for a closing div, linking and merging, visitors, the walk, attribute lists and the
 * arena. Most tests parse a short snippet, fetch a node with Find or by its position and question
 * it directly. The linking tests build a tree by hand under a CHTMLDocument on the stack and
 * compare a dump or the sibling order after each change. Elements made by hand take their names
 * from Texts, which has to outlive every use of those names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/html_arena.h"
#include "convert/html_element_factory.h"
#include "convert/html_node.h"
#include "convert/html_tree_walk.h"
#include "convert/html_visitor.h"
#include "html_test_util.h"

namespace vl {
namespace {

using test::ParseHTML;

// The nth node (from 0) named `name`, in document order.
CHTMLNode* Find(CHTMLNode* root, const char16_t* name, int nth = 0, int32_t kind = -1) {
  CHTMLNode* found = nullptr;
  WalkHTMLTree(root, [&](CHTMLNode* node) {
    // The order of the tests matters: nth is counted down only for a node that matches name and
    // kind. End tags carry the same name as their element, so in "<p>x</p>" P number 1 is the end
    // tag unless kind says otherwise.
    if (found == nullptr && node->IsNamed(name) && (kind < 0 || node->GetKind() == kind) &&
        nth-- == 0) {
      found = node;
    }
    // Answering false only skips the children of the found node. The walk goes on to later nodes,
    // which is why found is tested first above.
    return found == nullptr;
  });
  return found;
}

// Element texts are kept in a buffer of the test's own, as the arena would.
struct Texts {
  // Each string is held through a pointer, so growth of the vector moves the pointers and not the
  // strings. Held by value, a short string would move with its inline buffer and leave elements
  // with dangling names.
  std::vector<std::unique_ptr<std::u16string>> held;
  char16_t* operator()(const char16_t* text) {
    held.push_back(std::make_unique<std::u16string>(text));
    return held.back()->data();
  }
};

struct CreateCase {
  const char16_t* tag;
  int32_t kind;
  const char16_t* name;
};

TEST(HTMLElementFactory, KindAndNameComeFromTheTagText) {
  // The first character decides: "/" makes an end tag, "!" a declaration, so "/!x" is an end tag
  // named "!X". The names of empty elements win over the slash ("/br" is BR) but not over "!".
  // Slashes and backslashes are trimmed from both ends, yet a backslash never marks an end tag.
  // Names come out in capitals and may be empty, as for "//".
  const CreateCase cases[] = {
      {u"p", kHTMLContainer, u"P"},          {u"/p", kHTMLEndTag, u"P"},
      {u"br", kHTMLEmptyElement, u"BR"},     {u"/br", kHTMLEmptyElement, u"BR"},
      {u"br/", kHTMLEmptyElement, u"BR"},    {u"//Dd//", kHTMLEmptyElement, u"DD"},
      {u"img", kHTMLEmptyElement, u"IMG"},   {u"META", kHTMLEmptyElement, u"META"},
      {u"link", kHTMLEmptyElement, u"LINK"}, {u"dt", kHTMLEmptyElement, u"DT"},
      {u"hr", kHTMLEmptyElement, u"HR"},     {u"!doctype", kHTMLDeclaration, u"DOCTYPE"},
      {u"!!x", kHTMLDeclaration, u"X"},      {u"!/x/", kHTMLDeclaration, u"X"},
      {u"!br", kHTMLDeclaration, u"BR"},     {u"/!x", kHTMLEndTag, u"!X"},
      {u"\\p\\", kHTMLContainer, u"P"},      {u"/\\p\\/", kHTMLEndTag, u"P"},
      {u"a.b-c", kHTMLContainer, u"A.B-C"},  {u"caf\u00e9", kHTMLContainer, u"CAF\u00c9"},
      {u"//", kHTMLEndTag, u""},
  };
  Texts texts;
  for (const CreateCase& c : cases) {
    // The element is never linked into a tree, so the test has to delete it.
    std::unique_ptr<CHTMLElement> element(CreateHTMLElement(texts(c.tag), nullptr));
    EXPECT_EQ(element->GetKind(), c.kind) << test::Utf8(c.tag);
    EXPECT_EQ(std::u16string(element->Name()), c.name) << test::Utf8(c.tag);
  }
}

TEST(HTMLElementFactory, FormControlsAreMarked) {
  Texts texts;
  for (const char16_t* name : {u"button", u"input", u"select", u"option", u"optgroup", u"textarea"}) {
    std::unique_ptr<CHTMLElement> element(CreateHTMLElement(texts(name), nullptr));
    ASSERT_NE(element->AsContainer(), nullptr);
    EXPECT_EQ(element->AsContainer()->IsFormControl(), 1);
  }
  std::unique_ptr<CHTMLElement> form(CreateHTMLElement(texts(u"form"), nullptr));
  // FORM itself is a container but not a control.
  EXPECT_EQ(form->AsContainer()->IsFormControl(), 0);
}

// pendingBefore goes in by reference and pendingAfter is what the call must leave there. A P given
// 0 answers 2 and leaves 1; given 1, it answers 0, so breaks already pending are not added to.
struct BreakCase {
  const char* html;
  const char16_t* element;
  int nth;
  int32_t pendingBefore;
  int32_t answer;
  int32_t pendingAfter;
};

TEST(HTMLLineBreaks, FollowTheRulesOfEachElement) {
  // The answer depends on the parent and on what comes before, not just on the element. LI adds
  // nothing in UL but one break in OL; a DIV directly inside a DIV adds nothing, but does after
  // text. A BR in front silences DIV and DT, while P still answers 2.
  const BreakCase cases[] = {
      {"<br>", u"BR", 0, 1, 1, 1},
      {"<p>", u"P", 0, 0, 2, 1},
      {"<p>", u"P", 0, 1, 0, 1},
      {"<br><p>", u"P", 0, 0, 2, 1},
      {"<h3>", u"H3", 0, 0, 2, 1},
      {"<div>", u"DIV", 0, 0, 1, 1},
      {"<br><div>", u"DIV", 0, 0, 0, 0},
      {"<div><div>", u"DIV", 1, 0, 0, 0},
      {"<div>x<div>", u"DIV", 1, 0, 1, 1},
      {"<div></div><div>", u"DIV", 1, 0, 0, 0},
      {"<x><table>", u"TABLE", 0, 0, 1, 1},
      {"<td><table>", u"TABLE", 0, 0, 0, 0},
      {"<table><tr>", u"TR", 0, 0, 0, 0},
      {"<td></td><tr>", u"TR", 0, 0, 0, 0},
      {"x<tr>", u"TR", 0, 0, 1, 1},
      {"<ul><li>", u"LI", 0, 0, 0, 0},
      {"<ol><li>", u"LI", 0, 0, 1, 1},
      {"<ol><dd>", u"DD", 0, 0, 0, 0},
      {"<dd>", u"DD", 0, 0, 1, 1},
      {"<dt>", u"DT", 0, 0, 1, 1},
      {"<br><dt>", u"DT", 0, 0, 0, 0},
      {"<ul>", u"UL", 0, 0, 2, 1},
      {"<ul><ul>", u"UL", 1, 0, 0, 0},
      {"<ol>", u"OL", 0, 1, 0, 1},
      {"<pre><pre>", u"PRE", 1, 0, 0, 0},
      {"<pre>", u"PRE", 0, 0, 1, 1},
      {"<span>", u"SPAN", 0, 0, 0, 0},
      {"<p>x</p>", u"P", 1, 0, 2, 1},
      {"<!doctype html>", u"DOCTYPE", 0, 0, 0, 0},
  };
  for (const BreakCase& c : cases) {
    auto parsed = ParseHTML(c.html);
    // The nth count includes end tags: P number 1 in "<p>x</p>" is the </p>, which asks for breaks
    // just like the opening tag.
    CHTMLNode* node = Find(parsed.parser->Root(), c.element, c.nth);
    ASSERT_NE(node, nullptr) << c.html;
    int32_t pending = c.pendingBefore;
    EXPECT_EQ(node->AsElement()->BreaksBefore(pending, 0), c.answer) << c.html;
    EXPECT_EQ(pending, c.pendingAfter) << c.html;
  }
  auto parsed = ParseHTML("<p>");
  int32_t pending = 0;
  // The document is a container too, but never asks for a break.
  EXPECT_EQ(parsed.parser->Root()->BreaksBefore(pending, 0), 0);
}

TEST(HTMLNode, DivEndAheadFollowsTheEndTagsThatCloseLast) {
  struct Case {
    const char* html;
    const char16_t* endTag;
    int32_t answer;
  } cases[] = {
      {"</div>", u"DIV", 1},
      {"<div><b>x</b></div>", u"B", 1},
      {"<div><b><i>x</i></b></div>", u"I", 1},
      {"<b><i>x</i></b>y", u"I", 0},
      {"<b>x</b>", u"B", 0},
      {"<div><b>x</b>y</div>", u"B", 0},
  };
  for (const Case& c : cases) {
    auto parsed = ParseHTML(c.html);
    CHTMLNode* node = Find(parsed.parser->Root(), c.endTag, 0, kHTMLEndTag);
    ASSERT_NE(node, nullptr) << c.html;
    EXPECT_EQ(node->IsDivEndAhead(), c.answer) << c.html;
    // The second call may be served from the stored answer and must agree with the first.
    EXPECT_EQ(node->IsDivEndAhead(), c.answer) << c.html;  // remembered
  }
  auto br = ParseHTML("<div>a<br></div><div>a<br>b</div>");
  EXPECT_EQ(Find(br.parser->Root(), u"BR", 0)->IsBrBeforeDivEnd(), 1);
  EXPECT_EQ(Find(br.parser->Root(), u"BR", 1)->IsBrBeforeDivEnd(), 0);
  // The question concerns end tags; a DIV element answers 0 even with its end tag inside it.
  EXPECT_EQ(Find(br.parser->Root(), u"DIV", 0)->IsDivEndAhead(), 0);
}

TEST(HTMLNode, RememberedDivEndAheadFollowsChangesOfTheTree) {
  auto parsed = ParseHTML("<b>x</b>");
  CHTMLContainer* root = parsed.parser->Root();
  CHTMLNode* end = Find(root, u"B", 0, kHTMLEndTag);
  // Asked before the change on purpose, so that a 0 is stored which the next link makes stale.
  EXPECT_EQ(end->IsDivEndAhead(), 0);
  Texts texts;
  root->LinkChild(CreateHTMLElement(texts(u"/div"), nullptr), nullptr);
  EXPECT_EQ(end->IsDivEndAhead(), 1);
  // Deleting a node unlinks it, and that too must invalidate the stored answer.
  delete root->LastChild();
  EXPECT_EQ(end->IsDivEndAhead(), 0);
}

TEST(HTMLNode, BaseFontLevelLivesInTheDocument) {
  auto parsed = ParseHTML("<div><p><b>x");
  CHTMLNode* text = Find(parsed.parser->Root(), u"x");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetBaseFontLevel(), 3);
  // Set on a text three levels down, the value reaches the document and is then seen from every
  // node.
  text->SetBaseFontLevel(5);
  EXPECT_EQ(parsed.parser->Root()->GetBaseFontLevel(), 5);
  EXPECT_EQ(Find(parsed.parser->Root(), u"DIV")->GetBaseFontLevel(), 5);

  CHTMLText alone(u"y");
  // Without a document there is nowhere to keep a level: the call changes nothing and the default
  // of 3 is answered.
  alone.SetBaseFontLevel(7);
  EXPECT_EQ(alone.GetBaseFontLevel(), 3);
}

TEST(HTMLNode, AddChildMergesTextsOnlyInFrontOfANode) {
  CHTMLDocument document;
  auto* a = new CHTMLText(u"a");
  auto* b = new CHTMLText(u"b");
  EXPECT_EQ(document.AddChild(a, nullptr), 1);
  EXPECT_EQ(document.AddChild(b, nullptr), 1);  // at the end: never merged
  Texts texts;
  CHTMLElement* table = CreateHTMLElement(texts(u"table"), nullptr);
  EXPECT_EQ(document.AddChild(table, nullptr), 1);
  // Can live on the stack because the merge takes its characters and never links the node. The
  // answer 0 tells the caller that the node is still its own.
  CHTMLText c(u"c");
  EXPECT_EQ(document.AddChild(&c, table), 0);  // merged into "b"
  EXPECT_EQ(c.Parent(), nullptr);
  EXPECT_EQ(DumpHTMLTree(&document), R"~(DOC{"a","bc",TABLE{}})~");
  // Name() keeps the original text; the merged "bc" is what GetName() gives.
  EXPECT_EQ(std::u16string(b->Name()), u"b");
}

TEST(HTMLNode, LinkChildMovesNodesAndKeepsTheEndsRight) {
  CHTMLDocument document;
  Texts texts;
  CHTMLElement* x = CreateHTMLElement(texts(u"x"), nullptr);
  CHTMLElement* y = CreateHTMLElement(texts(u"y"), nullptr);
  auto* t = new CHTMLText(u"t");
  document.LinkChild(x, nullptr);
  document.LinkChild(y, nullptr);
  // The second argument is the node to go in front of; null means the end.
  document.LinkChild(t, x);
  EXPECT_EQ(DumpHTMLTree(&document), R"~(DOC{"t",X{},Y{}})~");
  // Linking a node that already has a parent moves it: it leaves the document's list first, so the
  // document's last child becomes X.
  x->AsContainer()->LinkChild(y, nullptr);
  EXPECT_EQ(DumpHTMLTree(&document), R"~(DOC{"t",X{Y{}}})~");
  EXPECT_EQ(document.LastChild(), x);
  EXPECT_EQ(y->Document(), &document);
  delete t;
  EXPECT_EQ(document.FirstChild(), x);
  // The neighbour of a deleted node must not keep a pointer to it.
  EXPECT_EQ(x->Previous(), nullptr);
  document.LinkChild(&document, nullptr);  // a container never goes under itself
  EXPECT_EQ(document.Parent(), nullptr);
}

// The children's names read forwards from the first child and backwards
// from the last; both ways must give the same order.
std::string Children(const CHTMLContainer& container) {
  std::string forwards;
  for (const CHTMLNode* n = container.FirstChild(); n != nullptr; n = n->Next()) {
    // One letter per child is enough, since the names used are single ASCII letters. Elements show
    // in capitals and texts as written, as in "daXb".
    forwards += static_cast<char>(n->Name()[0]);
  }
  std::string backwards;
  for (const CHTMLNode* n = container.LastChild(); n != nullptr; n = n->Previous()) {
    backwards.insert(backwards.begin(), static_cast<char>(n->Name()[0]));
    EXPECT_EQ(n->Parent(), &container);
  }
  EXPECT_EQ(forwards, backwards);
  return forwards;
}

TEST(HTMLNode, SiblingLinksStayRightThroughEveryChange) {
  CHTMLDocument document;
  auto* a = new CHTMLText(u"a");
  auto* b = new CHTMLText(u"b");
  auto* c = new CHTMLText(u"c");
  auto* d = new CHTMLText(u"d");
  EXPECT_EQ(Children(document), "");
  document.LinkChild(a, nullptr);
  EXPECT_EQ(Children(document), "a");
  document.LinkChild(b, nullptr);
  document.LinkChild(c, a);  // in front of the first
  EXPECT_EQ(Children(document), "cab");
  document.LinkChild(d, b);  // in front of the last
  EXPECT_EQ(Children(document), "cadb");
  // The node must be taken out before it is put in again: the document's first child becomes a,
  // and the old last one, b, gets a successor.
  document.LinkChild(c, nullptr);  // the first moves to the end
  EXPECT_EQ(Children(document), "adbc");
  document.LinkChild(d, a);  // a middle one moves to the front
  EXPECT_EQ(Children(document), "dabc");
  Texts texts;
  CHTMLContainer* x = CreateHTMLElement(texts(u"x"), nullptr)->AsContainer();
  document.LinkChild(x, b);
  x->LinkChild(c, nullptr);  // the last moves into another container
  EXPECT_EQ(Children(document), "daXb");
  EXPECT_EQ(Children(*x), "c");
  // Both ends of the two lists change here: the document loses its first child and X gains a new
  // one.
  x->LinkChild(d, c);  // the first moves in front of the only child there
  EXPECT_EQ(Children(document), "aXb");
  EXPECT_EQ(Children(*x), "dc");
  // Deleted nodes unlink themselves: the only child, a middle one, the
  // first and the last.
  delete c;
  delete d;
  // With its last child gone, X must have both end pointers null; a stale one would show in one of
  // the two directions.
  EXPECT_EQ(Children(*x), "");
  auto* e = new CHTMLText(u"e");
  document.LinkChild(e, x);
  EXPECT_EQ(Children(document), "aeXb");
  delete e;
  EXPECT_EQ(Children(document), "aXb");
  delete a;
  EXPECT_EQ(Children(document), "Xb");
  delete b;
  EXPECT_EQ(Children(document), "X");
  EXPECT_EQ(x->Previous(), nullptr);
  EXPECT_EQ(x->Next(), nullptr);
}

TEST(HTMLNode, AppendedTextsGrowOneBuffer) {
  CHTMLText text(u"ab");
  std::u16string expected = u"ab";
  for (int i = 0; i < 10000; ++i) {
    // Copying the whole text for each of the 10,000 calls would make the work grow with the square
    // of their number.
    text.AppendText(u"xyz");
    expected += u"xyz";
  }
  text.AppendText(u"");
  EXPECT_EQ(std::u16string(text.GetName()), expected);
  // The appended characters live in a buffer of their own, so Name() still answers the text given
  // at construction.
  EXPECT_EQ(std::u16string(text.Name()), u"ab");
}

// Each visit notes its position in the interface and answers 10 more than it, so a test can tell
// both which visit ran and that Accept passes its answer on.
struct RecordingVisitor final : IHTMLVisitor {
  std::vector<int> slots;
  int32_t VisitComment(CHTMLNode*) override { slots.push_back(0); return 10; }
  int32_t VisitText(CHTMLNode*) override { slots.push_back(1); return 11; }
  int32_t VisitDeclaration(CHTMLNode*) override { slots.push_back(2); return 12; }
  int32_t VisitEmptyElement(CHTMLNode*) override { slots.push_back(3); return 13; }
  int32_t VisitEndTag(CHTMLNode*) override { slots.push_back(4); return 14; }
  int32_t VisitContainer(CHTMLNode*) override { slots.push_back(5); return 15; }
};

TEST(HTMLNode, AcceptCallsTheVisitOfItsKind) {
  // One node of each kind; the document counts as a container and so comes first, as slot 5.
  auto parsed = ParseHTML("<!x><!-- c -->t<br></p><p>");
  RecordingVisitor visitor;
  std::vector<int32_t> answers;
  WalkHTMLTree(parsed.parser->Root(), [&](CHTMLNode* node) {
    answers.push_back(node->Accept(&visitor));
    return true;
  });
  EXPECT_EQ(visitor.slots, (std::vector<int>{5, 2, 0, 1, 3, 4, 5}));
  EXPECT_EQ(answers, (std::vector<int32_t>{15, 12, 10, 11, 13, 14, 15}));
  // The slots are where the writers expect them.
  void** table = *reinterpret_cast<void***>(static_cast<IHTMLVisitor*>(&visitor));
  using Visit = int32_t (*)(IHTMLVisitor*, CHTMLNode*);
  // Calls the fifth entry of the virtual table directly, expecting VisitEndTag. This holds only
  // while the visits are the interface's first virtual functions and keep this order. The null
  // node does no harm, as the recording visits never look at it.
  EXPECT_EQ(reinterpret_cast<Visit>(table[4])(&visitor, nullptr), 14);
}

TEST(HTMLTreeWalk, VisitsInDocumentOrderAndSkipsOnRequest) {
  auto parsed = ParseHTML("<a><b>1</b><c>2</c></a>3");
  std::string order;
  WalkHTMLTree(
      parsed.parser->Root(),
      [&](CHTMLNode* node) {
        order += test::Utf8(node->GetName());
        order += '(';
        // False keeps the walk out of C: neither its text "2" nor its end tag is visited, but C is
        // still left, hence "C(C)" in the result.
        return !node->IsNamed(u"C");
      },
      [&](CHTMLContainer* container) {
        order += test::Utf8(container->Name());
        order += ')';
      });
  // The document has no name, which leaves a bare "(" at the start and ")" at the end. The "B("
  // behind "1(" is the end tag, the last child of its element.
  EXPECT_EQ(order, "(A(B(1(B(B)C(C)A(A)3()");
}

TEST(HTMLAttributes, LookUpIsExactAndFindsTheFirst) {
  auto parsed = ParseHTML("<x a=1 b=2 a=3 c>");
  CHTMLElement* x = parsed.parser->Root()->FirstChild()->AsElement();
  EXPECT_EQ(std::u16string(FindHTMLAttribute(x, u"A")->value), u"1");
  // Names are stored in capitals and compared exactly, so callers must ask in capitals.
  EXPECT_EQ(FindHTMLAttribute(x, u"a"), nullptr);
  // An attribute without a value has a record whose value is null, so finding the record does not
  // mean there is a text to read.
  EXPECT_EQ(FindHTMLAttribute(x, u"C")->value, nullptr);
  EXPECT_EQ(FindHTMLAttribute(x, u"D"), nullptr);
  EXPECT_EQ(FindHTMLAttribute(nullptr, u"A"), nullptr);
  auto bare = ParseHTML("<y>");
  EXPECT_EQ(FindHTMLAttribute(bare.parser->Root()->FirstChild()->AsElement(), u"A"), nullptr);

  // A long list is looked up through its index, with the same answers.
  std::string html = "<x";
  // 100 attributes share 40 names, so N7 occurs with the values 7, 47 and 87. The index must
  // answer the first, as a scan would.
  for (int i = 0; i < 100; ++i) html += " n" + std::to_string(i % 40) + "=" + std::to_string(i);
  auto longList = ParseHTML(html + ">");
  CHTMLElement* element = longList.parser->Root()->FirstChild()->AsElement();
  EXPECT_EQ(element->Attributes()->Count(), 100);
  EXPECT_EQ(std::u16string(FindHTMLAttribute(element, u"N7")->value), u"7");
  EXPECT_EQ(std::u16string(FindHTMLAttribute(element, u"N39")->value), u"39");
  EXPECT_EQ(FindHTMLAttribute(element, u"N40"), nullptr);
}

TEST(HTMLAttributes, CopyHoldsCopiesOfTheRecordsSharingTheTexts) {
  auto parsed = ParseHTML("<x a=1 b>");
  const CHTMLAttributeList* list = parsed.parser->Root()->FirstChild()->AsElement()->Attributes();
  HTMLAttributeListRef copy(CopyAttributeList(list));
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_NE(copy->At(0), list->At(0));
  // Compares addresses, not characters: the copy has its own records but points to the same name
  // texts, which must therefore outlive it.
  EXPECT_EQ(copy->At(0)->name, list->At(0)->name);
  EXPECT_EQ(copy->At(1)->value, nullptr);
  EXPECT_FALSE(copy->IsSealed());
  EXPECT_TRUE(list->IsSealed());
  // A sealed list refuses the record and answers false. Sealing matters because rows may share one
  // list, as the parser does for loose cells.
  EXPECT_FALSE(const_cast<CHTMLAttributeList*>(list)->Append({nullptr, nullptr}));
  // Copying no list gives an empty list, not null, so the result can be used without a test.
  HTMLAttributeListRef empty(CopyAttributeList(nullptr));
  EXPECT_EQ(empty->Count(), 0);
}

TEST(HTMLArena, ServesSmallRequestsFromBlocksAndLargeOnesApart) {
  CHTMLArena arena;
  arena.Start();
  EXPECT_EQ(arena.BytesReserved(), CHTMLArena::kBlockSize);
  char* a = static_cast<char*>(arena.Alloc(10));
  char* b = static_cast<char*>(arena.Alloc(10));
  // Requests follow each other without a header or padding.
  EXPECT_EQ(b, a + 10);
  // Two bytes too large for any block, so it gets memory of exactly its own size.
  void* big = arena.Alloc(CHTMLArena::kBlockSize + 2);
  EXPECT_NE(big, nullptr);
  char* c = static_cast<char*>(arena.Alloc(4));
  EXPECT_EQ(c, b + 10);  // the current block stays current
  // 24 bytes of the first block are used, so this request misses by 4 and opens a second block.
  // With the large piece that makes two blocks plus one block and 2 bytes.
  arena.Alloc(CHTMLArena::kBlockSize - 20);
  EXPECT_EQ(arena.BytesReserved(), 3 * CHTMLArena::kBlockSize + 2);
  char16_t* odd = static_cast<char16_t*>(arena.Alloc(3));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(odd) % alignof(char16_t), 0u);
  arena.Release();
  EXPECT_EQ(arena.BytesReserved(), 0u);
  // That many characters of two bytes each would wrap the byte count to 0. The arena must throw
  // instead of handing out a tiny piece.
  EXPECT_THROW(arena.AllocChars(SIZE_MAX / 2 + 1), std::bad_alloc);
}

TEST(HTMLArena, AGenerationGivenBackServesTheRequestsAfterIt) {
  CHTMLArena arena;
  arena.Start();
  EXPECT_EQ(arena.Generation(), 0u);
  char* first = static_cast<char*>(arena.Alloc(10));
  arena.StartGeneration();
  EXPECT_EQ(arena.Generation(), 1u);
  // A new generation starts in a block of its own.
  std::vector<char*> blocks;
  // Each request fills a block exactly, so these are three whole blocks, all belonging to
  // generation 1.
  for (int i = 0; i < 3; ++i) blocks.push_back(static_cast<char*>(arena.Alloc(CHTMLArena::kBlockSize)));
  arena.Alloc(CHTMLArena::kBlockSize + 100);  // a block of its own, freed with its generation
  EXPECT_EQ(arena.BytesReserved(), 4 * CHTMLArena::kBlockSize + CHTMLArena::kBlockSize + 100);
  arena.StartGeneration();
  arena.ReleaseGeneration(1);
  arena.ReleaseGeneration(1);  // given back already: nothing
  arena.ReleaseGeneration(2);  // the current one: nothing
  // Only the oversized piece is really freed. The three ordinary blocks are kept for reuse and
  // still count as reserved, next to the one of generation 0.
  EXPECT_EQ(arena.BytesReserved(), 4 * CHTMLArena::kBlockSize);
  // The blocks given back are handed out again before any new one.
  for (int i = 0; i < 3; ++i) {
    char* block = static_cast<char*>(arena.Alloc(CHTMLArena::kBlockSize));
    // Any order of reuse will do, as long as the address is one of the three.
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), block), blocks.end());
  }
  EXPECT_EQ(arena.BytesReserved(), 4 * CHTMLArena::kBlockSize);
  // The reused blocks are full, and the half-empty block of generation 0 is not touched by a later
  // generation, so a fifth is needed.
  arena.Alloc(10);
  EXPECT_EQ(arena.BytesReserved(), 5 * CHTMLArena::kBlockSize);
  first[9] = 'x';  // the first generation is still there
  arena.Release();
  EXPECT_EQ(arena.BytesReserved(), 0u);
  EXPECT_EQ(arena.Generation(), 0u);
}

TEST(HTMLArena, ALargeParseCutsItsBlocksFromLargeBlocks) {
  CHTMLArena arena;
  arena.Start();
  // Past the blocks from the heap, and over more than one large block.
  const size_t count = CHTMLArena::kSlabsFrom / CHTMLArena::kBlockSize + 600;
  std::vector<unsigned char*> blocks;
  for (size_t i = 0; i < count; ++i) {
    auto* block = static_cast<unsigned char*>(arena.Alloc(CHTMLArena::kBlockSize));
    // Each block is filled with its own number modulo 256, so block 300 holds 44. If neighbouring
    // blocks overlapped, a first or last byte checked below would have been overwritten.
    std::memset(block, static_cast<int>(i & 0xFF), CHTMLArena::kBlockSize);
    blocks.push_back(block);
  }
  // Counts the blocks handed out, not the size of the large blocks they are cut from.
  EXPECT_EQ(arena.BytesReserved(), count * CHTMLArena::kBlockSize);
  for (size_t i = 0; i < count; ++i) {
    ASSERT_EQ(blocks[i][0], i & 0xFF) << i;
    ASSERT_EQ(blocks[i][CHTMLArena::kBlockSize - 1], i & 0xFF) << i;
  }
  void* object = arena.AllocObject(3 * sizeof(void*));
  // Objects need pointer alignment, which a plain Alloc does not promise: it packs requests of 10
  // bytes back to back.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % alignof(void*), 0u);
  arena.Release();
  EXPECT_EQ(arena.BytesReserved(), 0u);
  // The arena starts again after a release.
  arena.Start();
  EXPECT_NE(arena.Alloc(10), nullptr);
}

}  // namespace
}  // namespace vl

/*
 * Turns a tree of HTML nodes into text by walking it iteratively and appending to one growing
 * buffer. WalkTo hands containers to EnterContainer and other nodes to their Accept, and both
 * routes write through Append. Between nodes the state lives in m_flags (line break just written,
 * blank owed), m_indent with its m_ddIndent share, m_preformatted and the m_transforms stack, so
 * the nodes must arrive in document order. VisitContainer runs BeginWalk, WalkTo and EndWalk in
 * one go. Finish comes after that and hands out the trimmed buffer.
 */
#include "convert/html_text_visitor.h"

#include <algorithm>
#include <initializer_list>

#include "convert/html_attribute.h"
#include "convert/html_charset.h"
#include "convert/html_text_prep.h"
#include "foundation/host_services.h"
#include "foundation/text_utils.h"
#include "platform/utf16.h"

namespace vl {

namespace {

constexpr char16_t kTabs[] = u"\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
// The size counts the terminating zero, hence the minus one. AppendTabs and IndentText read up to
// kMaxIndentTabs units from kTabs, so a shorter literal would be read past its end.
static_assert(sizeof(kTabs) / sizeof(char16_t) - 1 == CHTMLTextVisitor::kMaxIndentTabs);

// Asked both at a container's start (NotePreformatted) and at its end tag (NoteEndTag). A name
// that only one of them knew would leave preformatting on for the rest of the text.
bool IsPreformattingName(const CHTMLNode* node) {
  return node->IsNamed(u"PRE") || node->IsNamed(u"TEXTAREA") || node->IsNamed(u"BLOCKQUOTE") ||
         node->IsNamed(u"SCRIPT");
}

bool IsList(const CHTMLNode* node) { return node->IsNamed(u"UL") || node->IsNamed(u"OL"); }

// Nodes that may stand in a HEAD: the head elements, comments,
// declarations, end tags and white space.
bool IsHeadContent(const CHTMLNode* node) {
  switch (node->GetKind()) {
    case kHTMLComment:
    case kHTMLDeclaration:
    case kHTMLEndTag:
      return true;
    case kHTMLText:
      // An empty text passes as white space. U+00A0 is not in the list, so a text holding one
      // starts the body.
      for (const char16_t* c = node->GetName(); *c; ++c) {
        if (*c != u' ' && *c != u'\t' && *c != u'\r' && *c != u'\n') return false;
      }
      return true;
    default:
      for (const char16_t* name :
           {u"TITLE", u"META", u"LINK", u"STYLE", u"SCRIPT", u"BASE", u"NOSCRIPT"}) {
        if (node->IsNamed(name)) return true;
      }
      return false;
  }
}

}  // namespace

CHTMLTextVisitor::CHTMLTextVisitor(int32_t documentCodePage, int32_t outputCodePage,
                                   const char16_t* cellSeparator, int32_t options,
                                   hostabi::HostValue* owner)
    : m_cellSeparator(cellSeparator),
      m_documentCodePage(documentCodePage),
      m_outputCodePage(outputCodePage),
      m_textCodePage(static_cast<int32_t>(HostCurrentCodePage())),
      m_options(options),
      m_owner(owner) {}

CHTMLTextVisitor::~CHTMLTextVisitor() = default;

// ---- writing ---------------------------------------------------------------

bool CHTMLTextVisitor::Append(const char16_t* text, int32_t count) {
  if (count <= 0) return true;
  if (m_failed) return false;
  // The buffer grows by half at least, whatever the allocator's own policy,
  // so that writing stays linear.
  const int64_t length = m_text.Length();
  // Lengths are computed in 64 bits, so adding count cannot overflow. The capacity is compared in
  // bytes, the lengths are in UTF-16 units: with 1000 units written and 10 to come, needed is 1010
  // and grown is max(1010, 1000 + 500 + 256) = 1756.
  const int64_t needed = length + count;
  if (needed * static_cast<int64_t>(sizeof(char16_t)) > m_text.Capacity()) {
    const int64_t limit = kRefStringCountLimit / sizeof(char16_t) - 1;
    const int64_t grown = std::min(std::max(needed, length + length / 2 + 256), limit);
    if (grown >= needed) m_text.Reserve(static_cast<int32_t>(grown));
  }
  if (m_text.Append(text, count) != 0) {
    // The failure is sticky: later calls with something to write return false at once, and Finish
    // then leaves its argument alone.
    m_failed = true;
    return false;
  }
  return true;
}

// Clearing kBlankOwed drops a blank owed by the last text, so no blank is left in front of a line
// end or separator. The result of Append is not needed here because m_failed remembers it.
void CHTMLTextVisitor::AppendDirect(const char16_t* text, int32_t count) {
  Append(text, count);
  m_flags &= ~(kLineBreakWritten | kBlankOwed);
}

void CHTMLTextVisitor::AppendTabs(int32_t count) {
  while (count > 0) {
    const int32_t n = std::min(count, kMaxIndentTabs);
    AppendDirect(kTabs, n);
    count -= n;
  }
}

int32_t CHTMLTextVisitor::IndentTabs() const {
  return std::clamp(m_indent, 0, kMaxIndentTabs);
}

void CHTMLTextVisitor::NewLines(int32_t count, int32_t /*divEndAhead*/) {
  if (count == 0) return;
  // The share added by DD elements is taken off before the TABs are written. With m_indent 3,
  // m_ddIndent 1 and count 2, the output is two line ends followed by two TABs; only the last line
  // end is indented.
  m_indent -= m_ddIndent;
  m_ddIndent = 0;
  for (int32_t i = 0; i < count; ++i) AppendDirect(u"\r\n", 2);
  AppendTabs(IndentTabs());
}

void CHTMLTextVisitor::IndentText(CPlainString& text) {
  const int32_t tabs = IndentTabs();
  if (m_indent == 0 || tabs == 0 || text.IsEmpty()) return;
  // Room for CR LF, the most TABs IndentTabs can answer, and the terminator. At indentation 2,
  // "a\r\nb" becomes "a\r\n\t\tb". Collapsing has already turned literal line ends into blanks, so
  // this matters mainly for preformatted text.
  char16_t replacement[2 + kMaxIndentTabs + 1] = u"\r\n";
  std::copy(kTabs, kTabs + tabs, replacement + 2);
  replacement[2 + tabs] = 0;
  if (!text.ReplaceAll(u"\r\n", replacement)) m_failed = true;
}

void CHTMLTextVisitor::WriteText(const CPlainString& text, bool collapse) {
  const char16_t* t = text.CStr();
  int32_t length = text.Length();
  if (!collapse) {
    Append(t, length);
    m_flags &= ~kLineBreakWritten;
    return;
  }
  // If the text starts with a blank of its own, that one stands for the owed blank: "one "
  // followed by " two" gives "one two", with a single blank.
  if ((m_flags & kBlankOwed) && t[0] != u' ') AppendDirect(u" ", 1);
  if ((m_flags & kLineBreakWritten) && !(m_options & kKeepLeadingBlank) && t[0] == u' ') {
    ++t;
    --length;
  }
  // A lone blank after a line end is used up here and kLineBreakWritten stays set, so the next
  // text still counts as the first on its line.
  if (length <= 0) return;
  // The trailing blank is held back rather than written, because only what follows tells whether
  // it is wanted. For a text that is just one blank, Append gets a count of 0 and only the flag
  // changes.
  if (t[length - 1] == u' ') {
    Append(t, length - 1);
    m_flags |= kBlankOwed;
  } else {
    Append(t, length);
    m_flags &= ~kBlankOwed;
  }
  m_flags &= ~kLineBreakWritten;
}

void CHTMLTextVisitor::Finish(CRefString& out) {
  if (m_failed) return;
  // White space at both ends, where a U+00A0 stops the trimming; CR and LF
  // count as white space, so nothing of them is left at the ends after it.
  if (m_text.Length() > 0) m_text.TrimWhitespace(true);
  out = m_text;
}

// ---- elements --------------------------------------------------------------

void CHTMLTextVisitor::LineBreaks(CHTMLElement* element) {
  int32_t pending = m_flags & kLineBreakWritten;
  int32_t count = element->BreaksBefore(pending, m_options);
  if (count == 2 && (m_options & kInlineSpacing) && !element->IsNamed(u"P")) count = 1;
  if (count != 0) {
    const int32_t divEndAhead =
        element->IsDivEndAhead() == 1 || element->IsBrBeforeDivEnd() == 1 ? 1 : 0;
    NewLines(count, divEndAhead);
  }
  // NewLines clears kLineBreakWritten through AppendDirect, so the flag has to be set again from
  // pending after the line ends are out.
  m_flags = (m_flags & ~kLineBreakWritten) | (pending ? kLineBreakWritten : 0);
}

int32_t CHTMLTextVisitor::OpenElement(CHTMLContainer* container) {
  if (container->GetKind() == kHTMLDocument || container->IsNamed(u"SCRIPT") ||
      container->IsFormControl()) {
    return 0;
  }
  if (HasOutput()) LineBreaks(container);
  // Any previous sibling counts here, not only another cell. The separator follows the line
  // breaks, so it lands on the line the cell is written on.
  if (container->IsTableCell() && container->Previous() != nullptr && !m_cellSeparator.IsEmpty()) {
    AppendDirect(m_cellSeparator.Get(), m_cellSeparator.Length());
  }
  return 1;
}

void CHTMLTextVisitor::NotePreformatted(CHTMLContainer* container) {
  // Only the outermost element is remembered. A PRE inside a BLOCKQUOTE changes nothing, and its
  // end tag does not end the preformatting either.
  if (m_preformatted == nullptr && IsPreformattingName(container)) m_preformatted = container;
}

int32_t CHTMLTextVisitor::EnterHead(CHTMLContainer* container) {
  // The charset is read on entering, before any text of the body is visited, so those texts are
  // already decoded with it. For STYLE, BodyStartOf answers null and the children are skipped.
  DetectHtmlCharset(container, this);
  return BodyStartOf(container) != nullptr ? kVisitBodyChildren : kSkipChildren;
}

void CHTMLTextVisitor::ReadTopLevelCharset(CHTMLContainer* container) {
  if (container->GetKind() == kHTMLDocument || container->IsNamed(u"HTML")) {
    DetectHtmlCharset(container, this);
  }
}

CHTMLNode* CHTMLTextVisitor::BodyStartOf(const CHTMLContainer* head) {
  if (!head->IsNamed(u"HEAD")) return nullptr;
  // The end tag of a closed HEAD is its last child.
  const CHTMLNode* last = head->LastChild();
  if (last != nullptr && last->GetKind() == kHTMLEndTag && last->IsNamed(u"HEAD")) return nullptr;
  for (CHTMLNode* child = head->FirstChild(); child; child = child->Next()) {
    if (!IsHeadContent(child)) return child;
  }
  return nullptr;
}

int32_t CHTMLTextVisitor::EnterContainer(CHTMLContainer* container) {
  ReadTopLevelCharset(container);
  if (container->GetKind() == kHTMLDocument) return kVisitChildren;
  if (container->IsNamed(u"HEAD") || container->IsNamed(u"STYLE")) return EnterHead(container);
  NotePreformatted(container);
  // The line breaks written by OpenElement carry the indentation of the level outside. The extra
  // TAB brings the current line to the list's level, and the raised m_indent does the same for
  // later lines.
  if (OpenElement(container) && IsList(container)) {
    AppendDirect(u"\t", 1);
    if (m_indent < INT32_MAX) ++m_indent;
  }
  return kVisitChildren;
}

void CHTMLTextVisitor::LeaveContainer(CHTMLContainer*) {}

int32_t CHTMLTextVisitor::VisitComment(CHTMLNode*) { return 1; }

int32_t CHTMLTextVisitor::VisitDeclaration(CHTMLNode*) { return 1; }

int32_t CHTMLTextVisitor::VisitEmptyElement(CHTMLNode* node) {
  CHTMLElement* element = node->AsElement();
  if (element == nullptr) return 0;
  if ((m_options & kInlineSpacing) && element->IsNamed(u"IMG")) AppendDirect(u"   ", 3);
  // This must come before the DD step: line ends written here take back the indentation of an
  // earlier DD and would take back the new one as well.
  LineBreaks(element);
  if (element->IsNamed(u"DD")) {
    AppendDirect(u"\t", 1);
    if (m_indent < INT32_MAX) {
      ++m_indent;
      ++m_ddIndent;
    }
  }
  return 1;
}

void CHTMLTextVisitor::NoteEndTag(CHTMLElement* element) {
  // An end tag is a child of the container it closes, so its parent is compared with the
  // remembered element.
  if (m_preformatted != nullptr && m_preformatted == element->Parent() &&
      IsPreformattingName(element)) {
    m_preformatted = nullptr;
  }
  if (m_indent > 0 && IsList(element)) {
    const int32_t tabs = IndentTabs();
    --m_indent;
    // The line end before the end tag was indented for the list that ends
    // here; what comes next belongs to the list around it.
    if ((m_flags & kLineBreakWritten) && IndentTabs() < tabs) TakeBackIndentTab();
  }
}

void CHTMLTextVisitor::TakeBackIndentTab() {
  const std::u16string_view text = m_text.View();
  size_t tabs = 0;
  while (tabs < text.size() && text[text.size() - 1 - tabs] == u'\t') ++tabs;
  // The size check also keeps the subtraction in the next test from wrapping below zero.
  // "x\r\n\t\t" ends up as "x\r\n\t".
  if (tabs == 0 || tabs + 2 > text.size()) return;
  if (text.substr(text.size() - tabs - 2, 2) != u"\r\n") return;
  m_text.Truncate(static_cast<int32_t>(text.size() - 1));
}

int32_t CHTMLTextVisitor::VisitEndTag(CHTMLNode* node) {
  CHTMLElement* element = node->AsElement();
  if (element == nullptr) return 0;
  // The list level has to drop before LineBreaks runs, so that line ends written after the list
  // get the outer indentation.
  NoteEndTag(element);
  if ((m_options & kInlineSpacing) && element->IsNamed(u"A")) AppendDirect(u" ", 1);
  LineBreaks(element);
  return 1;
}

int32_t CHTMLTextVisitor::VisitText(CHTMLNode* node) {
  const CHTMLContainer* parent = node->Parent();
  if (parent != nullptr && (parent->IsNamed(u"SCRIPT") || parent->IsFormControl())) return 1;
  const bool collapse = m_preformatted == nullptr;
  if (!GetHTMLTextForOutput(node, collapse ? 1 : 0, m_scratch, m_documentCodePage,
                            m_textCodePage)) {
    m_failed = true;
    return 0;
  }
  if (m_scratch.IsEmpty()) return 1;
  // Case is changed after the character references are decoded: &eacute; is already a single
  // letter by now, while changing the case of the raw reference could alter its name. The
  // indentation comes last, on the final text.
  ApplyTextTransform(node, m_scratch);
  IndentText(m_scratch);
  WriteText(m_scratch, collapse);
  return 1;
}

bool CHTMLTextVisitor::AttributeText(const CHTMLElement* element, const char16_t* name,
                                     CPlainString& out) {
  out.Free();
  const CHTMLAttribute* attribute = FindHTMLAttribute(element, name);
  if (attribute == nullptr || attribute->value == nullptr || attribute->value[0] == 0) return false;
  if (!GetHTMLAttributeTextForOutput(attribute->value, out, m_documentCodePage, m_textCodePage)) {
    // False also covers a missing or empty attribute; only Failed tells that memory ran out.
    m_failed = true;
    return false;
  }
  return !out.IsEmpty();
}

// ---- case transforms -------------------------------------------------------

void CHTMLTextVisitor::AddOwnTransforms(const CHTMLContainer* container,
                                        std::vector<Transform>& out) {
  const CHTMLAttributeList* list = container->Attributes();
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const CHTMLAttribute* attribute = list->At(i);
    if (attribute == nullptr || StrCmp(attribute->name, u"STYLE") != 0) continue;
    const char16_t* value = attribute->value;
    if (value == nullptr || value[0] == 0) continue;
    Transform transform;
    // The words are searched for anywhere in the value, and each STYLE attribute yields one
    // transform at most. If several words occur, the order of these tests decides, not their place
    // in the value.
    if (StrStr(value, u"uppercase")) {
      transform = kUpper;
    } else if (StrStr(value, u"lowercase")) {
      transform = kLower;
    } else if (StrStr(value, u"capitalize")) {
      transform = kCapitalize;
    } else {
      continue;
    }
    // The same transform twice in a row changes nothing more.
    if (out.empty() || out.back() != transform) out.push_back(transform);
  }
}

void CHTMLTextVisitor::PushTransforms(const CHTMLContainer* container) {
  m_transformScratch.clear();
  AddOwnTransforms(container, m_transformScratch);
  // A container without transforms gets no entry, so the top of the stack stays that of the
  // nearest ancestor that has some.
  if (m_transformScratch.empty()) return;
  // This level's own transforms apply first, then those of the levels
  // around it; the last ones applied are kept.
  if (!m_transforms.empty()) {
    // Each entry already includes the levels around it, so a text needs the top entry only. An own
    // kLower inside an outer kUpper gives {kLower, kUpper}: "Ab" becomes "ab", then "AB".
    const TransformLevel& outer = m_transforms.back();
    for (uint8_t i = 0; i < outer.count; ++i) {
      if (m_transformScratch.back() != outer.transforms[i]) {
        m_transformScratch.push_back(outer.transforms[i]);
      }
    }
  }
  TransformLevel level{container, 0, {}};
  const size_t keep = std::min<size_t>(m_transformScratch.size(), kMaxTextTransforms);
  // Keeps the tail, which fits the fixed array: of 10 transforms, the first two, the innermost,
  // are dropped.
  for (size_t i = m_transformScratch.size() - keep; i < m_transformScratch.size(); ++i) {
    level.transforms[level.count++] = m_transformScratch[i];
  }
  m_transforms.push_back(level);
}

void CHTMLTextVisitor::ApplyTransform(Transform transform, CPlainString& text) {
  char16_t* buffer = text.Buffer();
  if (buffer == nullptr) return;
  switch (transform) {
    case kUpper:
      ToUpperW(buffer);
      break;
    case kLower:
      ToLowerW(buffer);
      break;
    case kCapitalize:
      for (size_t i = 0; buffer[i] != 0; ++i) {
        // Only a blank starts a new word, and the other letters stay as they are: "one tWo"
        // becomes "One TWo".
        if (i == 0 || buffer[i - 1] == u' ') {
          char16_t one[2] = {buffer[i], 0};
          ToUpperW(one);
          buffer[i] = one[0];
        }
      }
      break;
  }
}

void CHTMLTextVisitor::ApplyTextTransform(CHTMLNode* node, CPlainString& text) {
  if (m_walkDepth > 0) {
    // Inside the walk the open containers are the node's ancestors.
    if (m_transforms.empty()) return;
    const TransformLevel& level = m_transforms.back();
    for (uint8_t i = 0; i < level.count; ++i) ApplyTransform(level.transforms[i], text);
    return;
  }
  // Outside a walk there is no stack, so the ancestors are climbed from the parent outwards. That
  // yields the order in which the transforms apply.
  m_transformScratch.clear();
  for (const CHTMLContainer* c = node->Parent(); c && c->GetKind() != kHTMLDocument;
       c = c->Parent()) {
    AddOwnTransforms(c, m_transformScratch);
  }
  const size_t count = m_transformScratch.size();
  const size_t first = count > kMaxTextTransforms ? count - kMaxTextTransforms : 0;
  for (size_t i = first; i < count; ++i) ApplyTransform(m_transformScratch[i], text);
}

// ---- the walk --------------------------------------------------------------

CHTMLNode* CHTMLTextVisitor::FirstVisited(CHTMLContainer* container, int32_t visit) {
  return visit == kVisitBodyChildren ? BodyStartOf(container) : container->FirstChild();
}

void CHTMLTextVisitor::Leave(CHTMLContainer* container) {
  // Containers that were skipped or have no transforms own no entry; without the comparison,
  // leaving one would remove an ancestor's.
  if (!m_transforms.empty() && m_transforms.back().container == container) m_transforms.pop_back();
  LeaveContainer(container);
}

int32_t CHTMLTextVisitor::VisitContainer(CHTMLNode* node) {
  CHTMLContainer* top = node != nullptr ? node->AsContainer() : nullptr;
  if (top == nullptr) return 0;
  // A walk may start while another is under way, and EndWalk clears both fields, so the outer
  // walk's position is saved and put back.
  CHTMLContainer* const outerTop = m_walkTop;
  CHTMLNode* const outerAt = m_walkAt;
  BeginWalk(top);
  WalkTo(nullptr);
  EndWalk();
  m_walkTop = outerTop;
  m_walkAt = outerAt;
  return 1;
}

void CHTMLTextVisitor::BeginWalk(CHTMLContainer* top) {
  if (m_walkDepth++ == 0) {
    // A walk over part of a tree: the transforms of the part's ancestors
    // apply to its texts as well.
    std::vector<const CHTMLContainer*> ancestors;
    for (const CHTMLContainer* c = top->Parent(); c != nullptr; c = c->Parent()) {
      ancestors.push_back(c);
    }
    // Outermost first, because PushTransforms merges each level with the entry below it. The top
    // itself is left to WalkTo, which pushes it on entry.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) PushTransforms(*it);
  }
  m_walkTop = top;
  m_walkAt = top;
}

bool CHTMLTextVisitor::WalkTo(const CHTMLNode* stop) {
  // The parent and sibling links are the walk's only stack; the tree does
  // not change while it is walked.
  CHTMLNode* const top = m_walkTop;
  CHTMLNode* current = m_walkAt;
  // Testing before the visit leaves stop itself unvisited, and a later call resumes with it from
  // m_walkAt.
  while (current != nullptr && current != stop) {
    if (CHTMLContainer* container = current->AsContainer()) {
      const int32_t visit = EnterContainer(container);
      CHTMLNode* first = nullptr;
      if (visit != kSkipChildren) {
        PushTransforms(container);
        first = FirstVisited(container, visit);
      }
      if (first != nullptr) {
        current = first;
        continue;
      }
      Leave(container);
    } else {
      current->Accept(this);
    }
    // Up to the next node to visit, leaving every container passed.
    CHTMLNode* next = nullptr;
    // The test for top comes before Next, so siblings of the top are never reached. After the last
    // text in A, with B next to it, the climb goes to A, leaves it and continues at B; after B it
    // reaches the top, leaves that and the walk is done.
    while (current != top && (next = current->Next()) == nullptr) {
      current = current->Parent();
      Leave(current->AsContainer());
    }
    current = current == top ? nullptr : next;
  }
  m_walkAt = current;
  return current == stop;
}

void CHTMLTextVisitor::EndWalk() {
  // What is left are the entries of the ancestors.
  if (--m_walkDepth == 0) m_transforms.clear();
  m_walkTop = nullptr;
  m_walkAt = nullptr;
}

void CHTMLTextVisitor::ForgetWrittenUnder(const CHTMLContainer* container) {
  // Follows parent links, so it has to run while the nodes still exist. The container itself
  // counts as well.
  for (const CHTMLNode* node = m_preformatted; node != nullptr; node = node->Parent()) {
    if (node == container) {
      m_preformatted = &m_writtenPreformatted;
      return;
    }
  }
}

}  // namespace vl

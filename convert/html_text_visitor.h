// CHTMLTextVisitor: writes an HTML document tree as plain UTF-16 text.
//
// Blocks, list items, table rows and BR become CR LF line ends (never
// repeated while nothing was written in between, except for BR); table
// cells are separated by the caller's separator; list nesting becomes
// leading TAB characters; white space is collapsed as a browser would
// outside PRE, TEXTAREA, BLOCKQUOTE and SCRIPT; the contents of HEAD, STYLE,
// SCRIPT and form controls are left out. A META of the HEAD that declares a
// charset changes the code page in which the texts are decoded.
//
// The walk: VisitContainer visits the container and everything under it in
// document order without recursion (any depth is safe). Each container is
// handed to EnterContainer, which writes its start and answers which of its
// children are visited, and to LeaveContainer once its children are done;
// every other node goes through its Accept to the Visit operation of its
// kind. Writers that derive from this one (the RTF writer) override
// EnterContainer / LeaveContainer, VisitEndTag, IndentText and NewLines and
// keep the walk, the break decisions and the white-space rules.
#pragma once
#include <cstdint>
#include <vector>

#include "convert/html_node.h"
#include "convert/html_visitor.h"
#include "foundation/plain_string.h"
#include "foundation/ref_string.h"

namespace vl::hostabi {
struct HostValue;
}

namespace vl {

class CHTMLTextVisitor : public IHTMLVisitor {
 public:
  // m_options bits.
  static constexpr int32_t kInlineSpacing = 1;     // IMG and A end tags get blanks; fewer double breaks
  static constexpr int32_t kKeepLeadingBlank = 2;  // a blank after a line end stays
  // m_flags bits.
  static constexpr int32_t kLineBreakWritten = 1;  // a line break was just written
  static constexpr int32_t kBlankOwed = 2;         // a blank is owed from the end of the last text

  // TAB characters written after one line end, at most: the nesting of
  // lists goes on being counted beyond it, but a hostile document cannot
  // turn each line end into thousands of TABs.
  static constexpr int32_t kMaxIndentTabs = 32;
  // Case transforms of nested STYLE attributes applied to one text, at most
  // (the outermost ones, which decide the result).
  static constexpr int32_t kMaxTextTransforms = 8;

  // What EnterContainer answers.
  enum ChildVisit : int32_t {
    kSkipChildren = 0,
    kVisitChildren = 1,
    kVisitBodyChildren = 2,  // the children from the start of the body on (a HEAD left open)
  };

  // documentCodePage: the parser's code page; outputCodePage: the code page
  // of the conversion, already resolved. cellSeparator may be null or empty.
  CHTMLTextVisitor(int32_t documentCodePage, int32_t outputCodePage,
                   const char16_t* cellSeparator, int32_t options, hostabi::HostValue* owner);
  CHTMLTextVisitor(const CHTMLTextVisitor&) = delete;
  CHTMLTextVisitor& operator=(const CHTMLTextVisitor&) = delete;
  ~CHTMLTextVisitor();

  int32_t VisitComment(CHTMLNode* node) override;       // slot 0: nothing
  int32_t VisitText(CHTMLNode* node) override;          // slot 1
  int32_t VisitDeclaration(CHTMLNode* node) override;   // slot 2: nothing
  int32_t VisitEmptyElement(CHTMLNode* node) override;  // slot 3
  int32_t VisitEndTag(CHTMLNode* node) override;        // slot 4
  // Slot 5: the walk over the container and everything under it.
  int32_t VisitContainer(CHTMLNode* node) override;
  // The same walk in steps, for a tree written while it is built:
  // BeginWalk stands in front of top; WalkTo visits the nodes in document
  // order until `stop` would be the next (null: to the end) and answers
  // whether the walk stands there (or, for null, is done); EndWalk ends the
  // walk. Between steps the tree may grow after the node the walk stands
  // at, and nodes already visited may be destroyed once ForgetWrittenUnder
  // was told about them; the node the walk stands at and the containers
  // around it stay.
  void BeginWalk(CHTMLContainer* top);
  bool WalkTo(const CHTMLNode* stop);
  void EndWalk();
  // The nodes under `container` that were visited are about to be
  // destroyed: the writer lets go of them.
  void ForgetWrittenUnder(const CHTMLContainer* container);
  // Slot 6: every CR LF of a text to be written gets the indentation after it.
  virtual void IndentText(CPlainString& text);
  // Slot 7: count line ends and the indentation (nothing for 0); the extra
  // indentation of DD elements ends here. divEndAhead (a DIV end follows)
  // is for writers that end paragraphs differently.
  virtual void NewLines(int32_t count, int32_t divEndAhead);
  // Slot 8: the start of a container met by the walk (HEAD and STYLE read
  // the charset; others may become preformatted, write their line breaks,
  // cell separator and list indentation). Answers a ChildVisit.
  virtual int32_t EnterContainer(CHTMLContainer* container);
  // Slot 9: the container's children are done (also when skipped).
  virtual void LeaveContainer(CHTMLContainer* container);
  // Slot 10: a list ended directly after a line end, whose indentation was
  // that of the list: the last TAB of it is taken back, so that what
  // follows stands at the level of the list around it. Nothing when the
  // text does not end with a line end and a TAB.
  virtual void TakeBackIndentTab();

  // out := the text written, trimmed of white space at both ends (a U+00A0
  // is kept and stops the trimming); out shares the buffer. When memory ran
  // out while writing, out is left as it was.
  void Finish(CRefString& out);
  // 1 when something was written.
  virtual int32_t HasOutput() const { return m_text.Length() > 0 ? 1 : 0; }
  // Memory ran out while writing: the text is incomplete.
  bool Failed() const { return m_failed; }

  const CRefString& Text() const { return m_text; }
  int32_t DocumentCodePage() const { return m_documentCodePage; }
  void SetDocumentCodePage(int32_t codePage) { m_documentCodePage = codePage; }
  int32_t OutputCodePage() const { return m_outputCodePage; }
  hostabi::HostValue* Owner() const { return m_owner; }
  // Whether a charset the document declares in a META element may still set
  // the document code page: not when its bytes were made from UTF-16 text
  // or a byte-order mark named their encoding (the parser says which, see
  // CHTMLParser::ReadsDeclaredCharset), and not once a first declaration
  // was read. True at construction.
  bool ReadsDeclaredCharset() const { return m_readsDeclaredCharset; }
  void SetReadsDeclaredCharset(bool reads) { m_readsDeclaredCharset = reads; }
  int32_t Indent() const { return m_indent; }
  int32_t Flags() const { return m_flags; }

 protected:
  // The line breaks an element asks for (start tags, end tags and empty
  // elements), through NewLines.
  void LineBreaks(CHTMLElement* element);
  // Line breaks and cell separator of a container; 0 for the document,
  // SCRIPT and form controls, which write nothing, else 1.
  int32_t OpenElement(CHTMLContainer* container);
  // The preformatting rule at a container's start: the outermost open PRE,
  // TEXTAREA, BLOCKQUOTE or SCRIPT.
  void NotePreformatted(CHTMLContainer* container);
  // The rules every end tag follows first: the end tag of the preformatted
  // element ends the preformatting, an UL or OL end tag the list's level.
  void NoteEndTag(CHTMLElement* element);
  // HEAD and STYLE: the charset is read; answers what of the children the
  // walk visits (none, or the body left inside a HEAD without end tag).
  int32_t EnterHead(CHTMLContainer* container);
  // The document and HTML elements: a META among their children declares
  // the charset as well as one in a HEAD would (a page that leaves its HEAD
  // out).
  void ReadTopLevelCharset(CHTMLContainer* container);
  // In a HEAD without its end tag, the first child that cannot be part of
  // a head (a BODY, text, or an element other than TITLE, META, LINK, STYLE,
  // SCRIPT, BASE or NOSCRIPT): the body starts there. Null for a HEAD that
  // was closed or holds only head content.
  static CHTMLNode* BodyStartOf(const CHTMLContainer* head);
  // The text of a text node after the case transforms of the STYLE
  // attributes of its ancestors.
  void ApplyTextTransform(CHTMLNode* node, CPlainString& text);
  // out := the value of the element's attribute of that name, decoded as
  // the texts are (the document's code page, character references); false
  // when the element has no such attribute or its value is empty.
  bool AttributeText(const CHTMLElement* element, const char16_t* name, CPlainString& out);
  // Appends a text with the collapsing rules (owed blank, leading blank
  // after a line end, trailing blank owed to the next text).
  void WriteText(const CPlainString& text, bool collapse);

  // Memory ran out: the text is incomplete.
  void SetFailed() { m_failed = true; }
  // Appends text; false when memory ran out (the visitor has failed).
  // Writers with an output of their own override it (and HasOutput).
  virtual bool Append(const char16_t* text, int32_t count);
  // Appends a separator, TAB, blank or line end: clears both flags.
  void AppendDirect(const char16_t* text, int32_t count);
  void AppendTabs(int32_t count);
  // TABs written after a line end for the current indentation.
  int32_t IndentTabs() const;

  CRefString m_text;
  CPlainString m_cellSeparator;
  int32_t m_documentCodePage;
  int32_t m_outputCodePage;
  // Texts of a document in another code page than this one are decoded
  // again in the document's page: the host's current page, in which the
  // reader widened them. Both writers' outputs hold every character (UTF-16
  // text, RTF with \u), so that is the only comparison that matters; the
  // output code page may differ from it when the host's character set and
  // code page do not agree.
  int32_t m_textCodePage;
  int32_t m_indent = 0;
  int32_t m_ddIndent = 0;
  CHTMLNode* m_preformatted = nullptr;
  int32_t m_options;
  hostabi::HostValue* m_owner;
  int32_t m_flags = kLineBreakWritten;
  bool m_readsDeclaredCharset = true;

 private:
  // Case transforms in the order they apply to a text.
  enum Transform : uint8_t { kUpper, kLower, kCapitalize };
  struct TransformLevel {
    const CHTMLContainer* container;
    uint8_t count;
    Transform transforms[kMaxTextTransforms];
  };
  static void AddOwnTransforms(const CHTMLContainer* container, std::vector<Transform>& out);
  static void ApplyTransform(Transform transform, CPlainString& text);
  void PushTransforms(const CHTMLContainer* container);
  static CHTMLNode* FirstVisited(CHTMLContainer* container, int32_t visit);
  void Leave(CHTMLContainer* container);

  bool m_failed = false;
  int32_t m_walkDepth = 0;
  CHTMLContainer* m_walkTop = nullptr;
  CHTMLNode* m_walkAt = nullptr;  // the next node of the walk; null when it is done
  // Stands for a preformatted element that was written and destroyed before
  // its end tag came: no end tag ends it any more.
  CHTMLComment m_writtenPreformatted{u""};
  CPlainString m_scratch;                          // the text being prepared
  std::vector<TransformLevel> m_transforms;        // open containers with case transforms
  std::vector<Transform> m_transformScratch;
};

}  // namespace vl

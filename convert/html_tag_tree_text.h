// CHtmlTagTreeText: the plain text of a tag tree, written straight from it.
//
// The text is by definition what the HTML text writer (CHTMLTextVisitor,
// with leading blanks kept) writes of the parser's tree for the HTML the
// tag tree serialises to, read as bytes in a code page; CHtmlTagTreeReader
// builds that tree node for node. This writer builds nothing: it walks the
// tag tree once and makes the same decisions the text writer makes on the
// tree the reader would build (line breaks of DIV, LI and BR and their
// conditions on the neighbours of an element, white space collapsed,
// blanks owed from one text to the next, character references decoded,
// texts decoded again when the document's code page is not the host's).
//
// It is made for the markup of the RTF-to-HTML writer: the elements DIV,
// LI, FONT, A, B, I, U, S, SUP and SUB, the empty tags BR and WBR (which
// the parser keeps open, hanging what follows under it), and texts. A tree
// with any other piece is declined (Write answers false) and the caller
// reads it another way:
//  - a tag outside that vocabulary, or an empty tag other than BR and WBR;
//  - a tag the tree reader would not take either (see CHtmlTagTreeReader);
//  - a text whose bytes hold "<", ">" or a zero, or that starts the
//    document with a byte-order mark;
//  - an element whose STYLE attribute asks for a case transform.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/html_tag_tree.h"
#include "foundation/plain_string.h"
#include "foundation/ref_string.h"

namespace vl {

class CHTMLParser;

// Why a tag tree was declined.
enum class TagTreeTextDecline : int32_t {
  kNone = 0,
  kTag,            // a tag outside the vocabulary (or an empty tag but BR)
  kTagSyntax,      // a tag the tree reader does not take (it declines the tree too)
  kText,           // a text the tree reader does not take (it declines the tree too)
  kCaseTransform,  // a STYLE attribute with a case transform
};

class CHtmlTagTreeText {
 public:
  // codePage: the page the HTML's bytes would be in (and the parser's
  // document code page).
  CHtmlTagTreeText(const CHtmlTagTree& tree, uint32_t codePage);
  CHtmlTagTreeText(const CHtmlTagTreeText&) = delete;
  CHtmlTagTreeText& operator=(const CHtmlTagTreeText&) = delete;
  ~CHtmlTagTreeText();

  // out := the text of the whole tree, trimmed as the text writer trims
  // it, and true; or false (out untouched) at the first piece it does not
  // take, with the reason in Declined(). Throws std::bad_alloc.
  bool Write(CRefString& out);
  // The same for a tree handed over in segments (see
  // CHtmlTagTree::SetSegmentSink): Begin, then WritePart for each segment
  // and for the rest at the end (the root's children each time, which
  // need not stay after it), then Finish. False as for Write; the writer
  // is then done.
  void Begin();
  bool WritePart();
  bool Finish(CRefString& out);
  TagTreeTextDecline Declined() const { return m_declined; }

 private:
  // What a tag is to the text writer.
  enum TagClass : uint8_t {
    kInline,   // a container without line breaks of its own
    kDiv,      // DIV
    kListItem, // LI
    kBreak,    // the empty element BR
    kWordBreak,  // "<wbr />", which the parser keeps open
    kDeclined,
  };
  // What came last among the children of an open element.
  enum Last : uint8_t { kLastNone, kLastDiv, kLastBreak, kLastOther };
  struct Level {
    TagClass tag;
    Last last;
  };
  struct TagInfo {
    TagClass tag;
    TagTreeTextDecline why;
  };

  TagInfo Classify(const HtmlTagNode* node);
  TagInfo Analyse(std::u16string_view tag, bool empty);
  // The attribute value of a STYLE asks for a case transform.
  bool HasCaseTransform(const std::string& valueBytes);
  bool Open(const HtmlTagNode* node);
  void Close();
  bool FlushText();
  enum TextWrite : uint8_t { kTextWritten, kTextPrepare, kTextDeclined };
  // Writes a text straight into the output when it can; kTextPrepare when
  // the text is to be prepared first.
  TextWrite WriteInPlace(std::u16string_view text);
  // The text of one text token prepared as the text writer prepares it
  // (into m_prepared); false when the token is declined.
  bool PrepareText(std::u16string_view text);
  bool PrepareSlow(std::u16string_view text);
  // The element follows the start of an element of that class: the last
  // child before it, or its parent when it is the first.
  static bool FollowsStartOf(const Level& parent, TagClass tag);
  // The line break of DIV and LI (start and end), given whether the rule's
  // "not after" element and a BR start come directly before.
  void SingleBreak(bool notAfter, bool afterBreak);
  void NewLine();
  void WriteText(const char16_t* text, size_t length);
  // Room for needed characters in the output. Throws std::bad_alloc.
  void Reserve(size_t needed);
  void Append(const char16_t* text, size_t count);
  void AppendDirect(const char16_t* text, size_t count);
  bool HasOutput() const { return m_text.Length() > 0; }
  // A parser of its own for widening bytes exactly as the tree reader's
  // parser widens them.
  char16_t* Widen(const std::string& bytes, const void** raw);
  bool Decline(TagTreeTextDecline why);

  const CHtmlTagTree& m_tree;
  uint32_t m_codePage;
  uint32_t m_hostCodePage;
  bool m_fastText;  // ASCII texts read the same in both pages
  TagTreeTextDecline m_declined = TagTreeTextDecline::kNone;

  std::vector<Level> m_levels;
  // The texts since the last tag: the first one as a view, more copied.
  std::u16string_view m_firstText;
  std::u16string m_textRun;
  bool m_textJoined = false;
  bool m_started = false;  // a piece was read

  CRefString m_text;
  int32_t m_flags;
  std::u16string m_prepared;
  CPlainString m_preparedSlow;

  std::unique_ptr<CHTMLParser> m_widener;
  size_t m_widened = 0;  // bytes widened by m_widener since it last started

  // Classes of tags by their text's id (tag texts are kept once and
  // shared) and whether they are empty tags.
  std::unordered_map<uint64_t, TagInfo> m_classes;
  struct RecentTag {
    uint64_t key = UINT64_MAX;
    TagInfo info{kDeclined, TagTreeTextDecline::kNone};
  };
  static constexpr size_t kRecentTags = 64;  // a power of two
  std::array<RecentTag, kRecentTags> m_recent{};
};

}  // namespace vl

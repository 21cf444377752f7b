// CHTMLRtfVisitor: writes an HTML document tree as an RTF document.
//
// It is the plain-text writer with another output: it keeps that writer's
// walk, line-break decisions, white-space rules, HEAD/STYLE/SCRIPT/PRE and
// form-control handling and META charset detection, and overrides the start
// and end of containers, the end tags, the indentation of texts and the line
// ends. Tags and inline CSS become character formatting, line ends "\line "
// (or "\par " in front of a DIV end), list indentation "\tab ", links
// HYPERLINK fields; tables are written as text rows.
//
// The body is a flat run of groups: the document opens one, and every change
// of the character format closes the current group and opens one that
// restates the whole format ("}{" and the format words). A link's field is
// the only nesting: its result holds a group of its own, so that format
// changes inside the link stay inside the result.
//
// Text is escaped as it is written (\ { } become \\ \{ \}, line ends
// "\line ", tabs "\tab "); WriteDocument puts the header, font table, colour table and
// generator group in front of the body and turns the whole into bytes (see
// html_convert_rtf.h for the code page and the characters it cannot hold).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/html_convert_rtf.h"
#include "convert/html_text_visitor.h"
#include "foundation/ref_string.h"
#include "platform/win_types.h"

namespace vl {

// The character and paragraph format of the text being written.
struct RtfRunFormat {
  // flags bits.
  static constexpr int32_t kBold = 1;
  static constexpr int32_t kItalic = 2;
  static constexpr int32_t kUnderline = 4;
  static constexpr int32_t kHeading = 8;  // written as bold
  static constexpr int32_t kStrike = 16;

  int32_t flags = 0;
  int32_t size = -1;       // half-points, -1 none
  int32_t color = -1;      // colour-table index (1-based) of the text, -1 none
  int32_t highlight = -1;  // colour-table index of the background, -1 none
  int32_t alignment = 0;   // 0 none, 1 left, 2 right, 3 centred, 4 justified
  int32_t font = 0;        // font-table index

  bool operator==(const RtfRunFormat&) const = default;
};

class CHTMLRtfVisitor : public CHTMLTextVisitor {
 public:
  // Font sizes written, in half-points (larger values are cut to the last).
  static constexpr int32_t kMinFontSize = 1;
  static constexpr int32_t kMaxFontSize = 3276;
  // Characters of a face name kept in the font table.
  static constexpr int32_t kMaxFaceLength = 31;
  // The COLORREF of links.
  static constexpr COLORREF kLinkColor = 0xFF0000;

  // As the text writer's construction, with options 0. A cell separator
  // that is a TAB is written "\tab ", one that is CR LF "\par "; any other
  // is written as text. outputCodePage is the conversion's (already
  // resolved); the document declares the code page its bytes are in.
  CHTMLRtfVisitor(int32_t documentCodePage, int32_t outputCodePage,
                  const char16_t* cellSeparator, hostabi::HostValue* owner);
  ~CHTMLRtfVisitor();

  int32_t HasOutput() const override { return m_body.IsEmpty() ? 0 : 1; }
  int32_t VisitEndTag(CHTMLNode* node) override;
  void IndentText(CPlainString& text) override;
  void NewLines(int32_t count, int32_t divEndAhead) override;
  int32_t EnterContainer(CHTMLContainer* container) override;
  void LeaveContainer(CHTMLContainer* container) override;
  void TakeBackIndentTab() override;

  // out := the RTF document as bytes. Answers 1, or 0 when memory ran out
  // (out is then left as it was). The body is gone after it.
  int32_t WriteDocument(CRefString& out);
  // The body written so far, as the document's bytes.
  std::string Body() const { return m_body.Bytes(); }

  // The colour-table index (1-based) of a colour, appended when new.
  int32_t ColorIndex(COLORREF color);
  // The font-table index of a face, compared without regard to case and
  // appended when new; the face is first cleaned (CleanFaceName). -1 when
  // nothing is left of it.
  int32_t FontIndex(std::u16string_view face);
  // A face name fit for the font table: \ { } ; and control characters
  // removed, cut at kMaxFaceLength characters (never inside a surrogate
  // pair).
  static std::u16string CleanFaceName(std::u16string_view face);

  // The value of a CSS property in a STYLE text (see the .cpp for the
  // rules), or false when the property is not there.
  static bool GetCssProperty(const char16_t* style, const char16_t* name, std::u16string& value);
  // What a colour value sets: the colour index goes into the format's text
  // colour (background false) or its background.
  void ParseHtmlColor(const char16_t* value, bool background);
  // The COLORREF of a colour value: "#RRGGBB", "RRGGBB", "rgb(r, g, b)" or
  // a colour name; -1 when it is none of them.
  static COLORREF HtmlColorValue(const char16_t* value);

  const RtfRunFormat& Format() const { return m_format; }
  const std::vector<std::u16string>& Fonts() const { return m_fonts; }
  const std::vector<COLORREF>& Colors() const { return m_colors; }
  int32_t SavedFormatCount() const { return static_cast<int32_t>(m_savedFormats.size()); }

 protected:
  // The body is written as bytes of the document's encoding as it goes
  // (see CRtfBodyWriter); the text writer's own UTF-16 output stays empty.
  bool Append(const char16_t* text, int32_t count) override;
  // Markup: appended as it is, the flags unchanged.
  void AppendMarkup(std::u16string_view markup) {
    Append(markup.data(), static_cast<int32_t>(markup.size()));
  }
  // The format words, without blanks between them.
  void WriteFormat();
  // The blank that ends the format words (none after a "{").
  void EndFormatWords();
  // "}" (unless closeFirst is false), "{", the format words and their blank.
  void RestateFormat(bool closeFirst = true);
  // The current format changed to `format` and restated.
  void SwitchFormat(const RtfRunFormat& format);
  void SaveFormat() { m_savedFormats.push_back(m_format); }
  void RestoreFormat();
  void ResetFormat() { m_format = RtfRunFormat(); }

  // The start of an element: the text writer's line breaks and cell
  // separator, then the element's format. Answers the groups it leaves open.
  int32_t OpenRtfElement(CHTMLContainer* container);
  void OpenLink(const char16_t* href);
  void ApplyAlign(const CHTMLElement* element);
  void ApplySize(CHTMLElement* element, const char16_t* value);
  void ApplyStyle(const char16_t* style);

 private:
  struct OpenContainer {
    int32_t groups;  // groups to close after the children
    bool link;       // a link's field
  };

  std::vector<std::u16string> m_fonts;
  std::vector<COLORREF> m_colors;
  // Hash indexes beside the two tables: the font key is the face in lower case.
  std::unordered_map<std::u16string, int32_t> m_fontIndex;
  std::unordered_map<COLORREF, int32_t> m_colorIndex;
  RtfRunFormat m_format;
  std::vector<RtfRunFormat> m_savedFormats;
  std::vector<OpenContainer> m_open;  // the containers the walk is inside
  int32_t m_openLinks = 0;
  std::u16string m_escaped;  // the text being escaped
  CRtfBodyWriter m_body;
};

}  // namespace vl

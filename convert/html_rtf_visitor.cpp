/*
 * Builds an RTF document during a walk over an HTML tree: entering a container opens groups and
 * writes format words, an end tag takes the format back, and leaving closes the groups still owed.
 * The look of the text is kept in m_format, with a stack of saved formats behind it. A format
 * change closes the current group and opens one that states the whole format again, so the braces
 * must balance across these methods. Fonts and colours get their indexes while the body grows, so
 * WriteDocument can write the header with both tables only at the end.
 */
#include "convert/html_rtf_visitor.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "convert/html_attribute.h"
#include "convert/html_colors.h"
#include "convert/html_convert_rtf.h"
#include "convert/html_text_prep.h"
#include "foundation/host_services.h"
#include "foundation/text_utils.h"
#include "platform/format.h"
#include "platform/muldiv.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// Half-point sizes of the HTML font levels 1 to 7, and of H1 to H6.
constexpr int32_t kLevelSizes[7] = {18, 20, 24, 28, 36, 48, 72};
constexpr int32_t kHeadingSizes[6] = {48, 36, 27, 24, 20, 15};
constexpr const char16_t* kHeadingNames[6] = {u"H1", u"H2", u"H3", u"H4", u"H5", u"H6"};
// The groups a link leaves open: the field, its result and the result's own group.
constexpr int32_t kLinkGroups = 3;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The caller must have checked c with IsHexDigit. Setting bit 0x20 folds capitals to small
// letters: 'B' (0x42) becomes 'b' (0x62), and 0x62 - 0x61 + 10 is 11.
int32_t HexValue(char16_t c) {
  if (c <= u'9') return c - u'0';
  return (c | 0x20) - u'a' + 10;
}

// Blanks of CSS texts: they end a property's name and stand before one.
bool IsCssBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Gives 1 to 6 for H1 to H6, and 0 for other nodes, so that callers can use the result as a
// condition too. A size is looked up with level - 1.
int32_t HeadingLevel(const CHTMLNode* node) {
  for (int32_t i = 0; i < 6; ++i) {
    if (node->IsNamed(kHeadingNames[i])) return i + 1;
  }
  return 0;
}

// The value of an attribute when it is there and not empty, else null.
const char16_t* AttributeValue(const CHTMLElement* element, const char16_t* name) {
  // The pointer returned is the attribute's own text, not a copy, so it must not be used after the
  // attribute is gone or changed.
  const CHTMLAttribute* attribute = FindHTMLAttribute(element, name);
  if (attribute == nullptr || attribute->value == nullptr || attribute->value[0] == 0) {
    return nullptr;
  }
  return attribute->value;
}

void TrimRight(std::u16string& text) {
  while (!text.empty() && IsCssBlank(text.back())) text.pop_back();
}

// The first family of a CSS font-family list: the text before the first
// ",", without the blanks around it and without the quotes around a name.
std::u16string FirstFamily(std::u16string_view families) {
  // Without a comma find gives npos, and substr then takes the whole list. The text ` "Times New
  // Roman" , serif` gives Times New Roman.
  const size_t comma = families.find(u',');
  std::u16string family(families.substr(0, comma));
  TrimRight(family);
  size_t start = 0;
  while (start < family.size() && IsCssBlank(family[start])) ++start;
  family.erase(0, start);
  // Only a matching pair is removed; the length check keeps a lone quote from counting as both
  // ends.
  if (family.size() >= 2 && (family[0] == u'"' || family[0] == u'\'') &&
      family.back() == family[0]) {
    family = family.substr(1, family.size() - 2);
  }
  return family;
}

// Text escaped for RTF: \ { } get a backslash. In a field instruction a
// double quote, which would end the quoted target, is written %22.
void AppendEscaped(std::u16string_view text, bool instruction, std::u16string& out) {
  for (char16_t c : text) {
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += u'\\';
      out += c;
    } else if (instruction && c == u'"') {
      out += u"%22";
    } else {
      out += c;
    }
  }
}

}  // namespace

CHTMLRtfVisitor::CHTMLRtfVisitor(int32_t documentCodePage, int32_t outputCodePage,
                                 const char16_t* cellSeparator, hostabi::HostValue* owner)
    : CHTMLTextVisitor(documentCodePage, outputCodePage, cellSeparator, 0, owner),
      m_body(RtfEncodingForHost(HostCurrentCodePage())) {
  // The separator is turned into RTF once, here, so it must not be escaped again when it is
  // written. The blank after \tab and \par ends the control word; without it the letters of the
  // next cell would be read as part of the word.
  if (m_cellSeparator.IsEmpty()) return;
  bool ok;
  if (StrCmp(m_cellSeparator.Get(), u"\t") == 0) {
    ok = m_cellSeparator.Set(u"\\tab ");
  } else if (StrCmp(m_cellSeparator.Get(), u"\r\n") == 0) {
    ok = m_cellSeparator.Set(u"\\par ");
  } else {
    std::u16string escaped;
    AppendEscaped(std::u16string_view(m_cellSeparator.Get(),
                                      static_cast<size_t>(m_cellSeparator.Length())),
                  false, escaped);
    ok = m_cellSeparator.Set(escaped.c_str());
  }
  if (!ok) SetFailed();
}

CHTMLRtfVisitor::~CHTMLRtfVisitor() = default;

// ---- tables ----------------------------------------------------------------

int32_t CHTMLRtfVisitor::ColorIndex(COLORREF color) {
  // The result is the position in m_colors plus one, because index 0 means the default colour in
  // RTF: the first colour noted gets 1. A colour already noted keeps its index, so m_colors must
  // not be reordered once the body refers to it.
  const auto found = m_colorIndex.find(color);
  if (found != m_colorIndex.end()) return found->second + 1;
  const int32_t index = static_cast<int32_t>(m_colors.size());
  m_colors.push_back(color);
  m_colorIndex.emplace(color, index);
  return index + 1;
}

// Backslash and braces are RTF markup and a ";" ends an entry of the font table, so a face name
// holding them would break the header. Control characters are dropped as well.
std::u16string CHTMLRtfVisitor::CleanFaceName(std::u16string_view face) {
  std::u16string clean;
  for (char16_t c : face) {
    if (c == u'\\' || c == u'{' || c == u'}' || c == u';') continue;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) continue;
    clean += c;
    // One character more than allowed is collected, so that the check below can tell a name that
    // is too long from one that just fits.
    if (clean.size() > static_cast<size_t>(kMaxFaceLength)) break;
  }
  if (clean.size() > static_cast<size_t>(kMaxFaceLength)) {
    size_t cut = kMaxFaceLength;
    if (IsHighSurrogate(clean[cut - 1])) --cut;  // the pair would be split
    clean.resize(cut);
  }
  return clean;
}

// Gives the position in m_fonts, counted from 0, or -1 when cleaning leaves nothing of the name;
// callers then keep the font they have. "Arial" and "ARIAL" share one entry, which keeps the
// spelling met first.
int32_t CHTMLRtfVisitor::FontIndex(std::u16string_view face) {
  std::u16string clean = CleanFaceName(face);
  if (clean.empty()) return -1;
  std::u16string key = clean;
  for (char16_t& c : key) c = ToLower(c);  // the folding of StrICmp
  const auto found = m_fontIndex.find(key);
  if (found != m_fontIndex.end()) return found->second;
  const int32_t index = static_cast<int32_t>(m_fonts.size());
  m_fonts.push_back(std::move(clean));
  m_fontIndex.emplace(std::move(key), index);
  return index;
}

// ---- format ------------------------------------------------------------------

void CHTMLRtfVisitor::WriteFormat() {
  // Writes the whole of m_format, without the blank that ends the last word (see EndFormatWords).
  // Only what is set gets a word and nothing is switched off here, so a property goes away only
  // when the group that stated it is closed. The longest output is 79 characters: 35 of control
  // words and four numbers of up to 11 each.
  char16_t words[192];
  size_t n = 0;
  auto add = [&](const char16_t* format, int32_t value) {
    n += FormatW(words + n, sizeof(words) / sizeof(words[0]) - n, format, value);
  };
  const RtfRunFormat& f = m_format;
  // kHeading keeps a heading bold by itself: a </B> inside an H1 clears kBold, but \b is still
  // written.
  if (f.flags & (RtfRunFormat::kBold | RtfRunFormat::kHeading)) add(u"\\b", 0);
  if (f.flags & RtfRunFormat::kItalic) add(u"\\i", 0);
  if (f.flags & RtfRunFormat::kUnderline) add(u"\\ul", 0);
  if (f.flags & RtfRunFormat::kStrike) add(u"\\strike", 0);
  if (f.size != -1) add(u"\\fs%d", std::clamp(f.size, kMinFontSize, kMaxFontSize));
  static constexpr const char16_t* kAlignments[5] = {nullptr, u"\\ql", u"\\qr", u"\\qc", u"\\qj"};
  // The numbers are those set by ApplyAlign; 0 and other values outside 1 to 4 write no word.
  if (f.alignment >= 1 && f.alignment <= 4) add(kAlignments[f.alignment], 0);
  if (f.color != -1) add(u"\\cf%d", f.color);
  if (f.highlight != -1) add(u"\\highlight%d", f.highlight);
  // The font has no unset value, so this word is written every time.
  add(u"\\f%d", f.font);
  AppendMarkup(std::u16string_view(words, n));
}

// An empty text counts as success even after a failure. Running out of memory here does not leave
// as an exception: it is noted with SetFailed, and later calls add nothing more.
bool CHTMLRtfVisitor::Append(const char16_t* text, int32_t count) {
  if (count <= 0) return true;
  if (Failed()) return false;
  try {
    m_body.Append(std::u16string_view(text, static_cast<size_t>(count)));
  } catch (const std::bad_alloc&) {
    SetFailed();
    return false;
  }
  return true;
}

// The blank ends the last control word and is not shown: without it the text "12" after \f0 would
// be read as font 012. Directly after "{" no word is open, and the blank would appear in the text.
void CHTMLRtfVisitor::EndFormatWords() {
  if (m_body.EndsWith("{")) return;
  AppendMarkup(u" ");
}

// Closing the group drops all that it had set, and the new one states what remains. When bold ends
// in a bold italic text with font 0 and nothing else set, this writes "}{\i\f0 ". With closeFirst
// false the caller must have written the "}" itself, or a group stays open.
void CHTMLRtfVisitor::RestateFormat(bool closeFirst) {
  AppendMarkup(closeFirst ? u"}{" : u"{");
  WriteFormat();
  EndFormatWords();
}

void CHTMLRtfVisitor::SwitchFormat(const RtfRunFormat& format) {
  m_format = format;
  RestateFormat();
}

void CHTMLRtfVisitor::RestoreFormat() {
  // With nothing saved the current format stays, so an end tag without its start does no harm to
  // the stack.
  if (m_savedFormats.empty()) return;
  m_format = m_savedFormats.back();
  m_savedFormats.pop_back();
}

// ---- attributes and CSS ------------------------------------------------------

void CHTMLRtfVisitor::ApplyAlign(const CHTMLElement* element) {
  CPlainString align;
  // Without the attribute the alignment in force goes on. A value that is none of the four sets 0,
  // for which WriteFormat writes no alignment.
  if (!AttributeText(element, u"ALIGN", align)) return;
  const char16_t* value = align.CStr();
  // Compared as written: "Center" is no alignment.
  if (StrCmp(value, u"left") == 0) {
    m_format.alignment = 1;
  } else if (StrCmp(value, u"right") == 0) {
    m_format.alignment = 2;
  } else if (StrCmp(value, u"center") == 0) {
    m_format.alignment = 3;
  } else if (StrCmp(value, u"justify") == 0) {
    m_format.alignment = 4;
  } else {
    m_format.alignment = 0;
  }
}

void CHTMLRtfVisitor::ApplySize(CHTMLElement* element, const char16_t* value) {
  // "+n" is relative to the document's base level, anything else a level
  // ("-1" is the level -1); WToI saturates, the sum is taken in 64 bits.
  int64_t level = value[0] == u'+'
                      ? static_cast<int64_t>(element->GetBaseFontLevel()) + WToI(value + 1)
                      : static_cast<int64_t>(WToI(value));
  // The result must lie in 1 to 7 to index kLevelSizes. With a base level of 3, "+2" gives 5 and
  // so 36 half points; "9" is cut to 7. A sum or number of 0 becomes 1 when the text starts with
  // "0", else 3, which also covers a text without a number.
  if (level < 0) {
    level = 1;
  } else if (level > 7) {
    level = 7;
  } else if (level == 0) {
    level = value[0] == u'0' ? 1 : 3;
  }
  element->SetBaseFontLevel(static_cast<int32_t>(level));
  m_format.size = kLevelSizes[level - 1];
}

// Finds a property by name in any case and gives its value without the blanks around it. True with
// an empty value is possible, for "color:;".
bool CHTMLRtfVisitor::GetCssProperty(const char16_t* style, const char16_t* name,
                                     std::u16string& value) {
  value.clear();
  if (style == nullptr || name == nullptr || name[0] == 0) return false;
  const size_t nameLength = StrLen(name);
  const char16_t* from = style;
  for (;;) {
    const char16_t* hit = FindNoCaseW(from, name);
    if (hit == nullptr) return false;
    // The name must start the text or follow a ";" or a blank. In "background-color:red;
    // color:blue" the first hit for "color" follows a "-" and is passed over, and the second gives
    // "blue". The test for the start comes first because hit[-1] would lie before the text there.
    if (hit == style || hit[-1] == u';' || IsCssBlank(hit[-1])) {
      const char16_t* p = hit + nameLength;
      while (IsCssBlank(*p)) ++p;
      // This also keeps "Font" apart from "font-family": after the name comes "-" and not ":".
      if (*p != u':') return false;  // the first name that counts decides
      ++p;
      const char16_t* end = p;
      while (*end != 0 && *end != u';') ++end;
      while (p < end && IsSpace(*p)) ++p;
      while (end > p && IsSpace(end[-1])) --end;
      value.assign(p, static_cast<size_t>(end - p));
      return true;
    }
    from = hit + 1;
  }
}

// A COLORREF holds red in its lowest byte, the reverse of the HTML notation: "#FF8000" gives
// 0x0080FF. The value -1 for "no colour" cannot be a result of the two numeric forms, which use 24
// bits.
COLORREF CHTMLRtfVisitor::HtmlColorValue(const char16_t* value) {
  constexpr COLORREF kNone = static_cast<COLORREF>(-1);
  if (value == nullptr) return kNone;
  if (*value == u'#') ++value;
  if (StrNCmp(value, u"rgb(", 4) == 0) {
    // Three decimal numbers, each kept to its low 8 bits.
    const char16_t* p = value + 4;
    const uint32_t red = static_cast<uint32_t>(WToI(p));
    p = StrChr(p, u',');
    if (p == nullptr) return kNone;
    ++p;
    while (*p == u' ') ++p;
    const uint32_t green = static_cast<uint32_t>(WToI(p));
    p = StrChr(p, u',');
    if (p == nullptr) return kNone;
    ++p;
    while (*p == u' ') ++p;
    const uint32_t blue = static_cast<uint32_t>(WToI(p));
    return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
  }
  if (StrLen(value) == 6 && std::all_of(value, value + 6, IsHexDigit)) {
    const uint32_t red = static_cast<uint32_t>(HexValue(value[0]) * 16 + HexValue(value[1]));
    const uint32_t green = static_cast<uint32_t>(HexValue(value[2]) * 16 + HexValue(value[3]));
    const uint32_t blue = static_cast<uint32_t>(HexValue(value[4]) * 16 + HexValue(value[5]));
    return red | green << 8 | blue << 16;
  }
  // Six characters that are not all hexadecimal digits ("yellow") are a name.
  return LookupHTMLColor(value);
}

void CHTMLRtfVisitor::ParseHtmlColor(const char16_t* value, bool background) {
  const COLORREF color = HtmlColorValue(value);
  // A colour that was not understood leaves the one in force and adds nothing to the colour table.
  if (color == static_cast<COLORREF>(-1)) return;
  const int32_t index = ColorIndex(color);
  if (background) {
    m_format.highlight = index;
  } else {
    m_format.color = index;
  }
}

// Changes m_format and leaves the final writing to the caller, which must have opened a group
// before, since the bold and italic cases below write "}{" at once.
void CHTMLRtfVisitor::ApplyStyle(const char16_t* style) {
  std::u16string value;
  if (GetCssProperty(style, u"color", value)) ParseHtmlColor(value.c_str(), false);
  if (GetCssProperty(style, u"Font", value)) {
    // "[...] Npx family": the size in pixels, then the family.
    const size_t px = value.find(u"px ");
    // In "bold 16px Arial, serif" the "px " is found at 7 and the digits start at 5. 16 pixels are
    // 32 * 72 / 96 = 24 half points, and the family is read from 10 on, giving Arial. Without "px
    // " the family is read from the start of the value.
    size_t familyStart = 0;
    if (px != std::u16string::npos && px > 0) {
      size_t digits = px;
      while (digits > 0 && IsHexDigit(value[digits - 1])) --digits;
      int64_t pixels = digits < px ? WToI(value.c_str() + digits) : 0;
      if (pixels > 0) {
        // The limit also keeps 2 * pixels within the 32 bits that MulDiv takes.
        pixels = std::min<int64_t>(pixels, 1 << 20);  // far beyond the largest size written
        const int32_t size = MulDiv(static_cast<int32_t>(2 * pixels), 72, 96);
        m_format.size = std::clamp(size, kMinFontSize, kMaxFontSize);
      }
      familyStart = px + 3;
    }
    const int32_t font = FontIndex(FirstFamily(std::u16string_view(value).substr(familyStart)));
    if (font >= 0) m_format.font = font;
  }
  // Read after the short form, so that a font-family replaces the family found there.
  if (GetCssProperty(style, u"font-family", value)) {
    value.erase(std::remove(value.begin(), value.end(), u';'), value.end());
    const int32_t font = FontIndex(FirstFamily(value));
    if (font >= 0) m_format.font = font;
  }
  if (GetCssProperty(style, u"background-color", value)) ParseHtmlColor(value.c_str(), true);
  if (GetCssProperty(style, u"font-weight", value) && value == u"bold") {
    // SwitchFormat closes one group and opens another, so the brace count stays as it was. The
    // format the caller writes afterwards contains the new flag as well.
    RtfRunFormat format = m_format;
    format.flags |= RtfRunFormat::kBold;
    SwitchFormat(format);
  }
  if (GetCssProperty(style, u"font-style", value) && value == u"italic") {
    RtfRunFormat format = m_format;
    format.flags |= RtfRunFormat::kItalic;
    SwitchFormat(format);
  }
}

// ---- elements ----------------------------------------------------------------

void CHTMLRtfVisitor::OpenLink(const char16_t* href) {
  const int32_t color = ColorIndex(kLinkColor);
  // m_escaped is a scratch buffer shared with IndentText; each use starts it afresh, so nothing
  // may be kept in it between calls.
  m_escaped.clear();
  m_escaped += u"{\\field{\\*\\fldinst{HYPERLINK \"";
  AppendEscaped(href, true, m_escaped);
  // The result has a group of its own, so that the format changes of the
  // link's text ("}{") stay inside the result.
  m_escaped += u"\"}}{\\fldrslt{";
  // Of the groups opened, the two around the instruction are closed again. Open are still \field,
  // \fldrslt and the inner one: the three of kLinkGroups, which LeaveContainer closes. Text and
  // constant must be changed together.
  AppendMarkup(m_escaped);
  char16_t words[32];
  // The link's colour and underline come before the format words, so a colour set in m_format
  // comes later and wins.
  const size_t n = FormatW(words, 32, u"\\cf%d\\ul", color);
  AppendMarkup(std::u16string_view(words, std::min<size_t>(n, 31)));
  WriteFormat();
  EndFormatWords();
  ++m_openLinks;
}

// Gives the number of groups LeaveContainer has to close. The branches that write "}{" give 0,
// because they close one group and open one; they rely on the group EnterContainer opens for the
// document. Only a link adds groups of its own.
int32_t CHTMLRtfVisitor::OpenRtfElement(CHTMLContainer* container) {
  if (!OpenElement(container)) return 0;
  auto withFlag = [this](int32_t flag) {
    RtfRunFormat format = m_format;
    format.flags |= flag;
    SwitchFormat(format);
  };
  if (container->IsNamed(u"UL") || container->IsNamed(u"OL")) {
    // \tab needs no blank here: WriteFormat goes on with a backslash, which ends the word.
    AppendMarkup(u"}{\\tab");
    WriteFormat();
    EndFormatWords();
    if (m_indent < INT32_MAX) ++m_indent;
  } else if (container->IsNamed(u"B") || container->IsNamed(u"STRONG")) {
    withFlag(RtfRunFormat::kBold);
  } else if (container->IsNamed(u"U")) {
    withFlag(RtfRunFormat::kUnderline);
  } else if (container->IsNamed(u"I") || container->IsNamed(u"EM")) {
    withFlag(RtfRunFormat::kItalic);
  } else if (container->IsNamed(u"S")) {
    withFlag(RtfRunFormat::kStrike);
  } else if (container->IsNamed(u"P")) {
    AppendMarkup(u"}{");
    ApplyAlign(container);
    WriteFormat();
    EndFormatWords();
  } else if (container->IsNamed(u"FONT")) {
    CPlainString styleText;
    const char16_t* style = AttributeText(container, u"STYLE", styleText) ? styleText.CStr() : nullptr;
    // A blank owed to the text before stays out of the highlighted group.
    if (style != nullptr && StrStr(style, u"background-color") != nullptr &&
        (m_flags & kBlankOwed)) {
      AppendDirect(u" ", 1);
    }
    AppendMarkup(u"}{");
    // Saved before the attributes change it; VisitEndTag takes this entry back at the end tag, so
    // an element that saves here needs a branch there that restores.
    SaveFormat();
    CPlainString value;
    if (AttributeText(container, u"FACE", value)) {
      const int32_t font = FontIndex(value.CStr());
      if (font >= 0) m_format.font = font;
    }
    if (AttributeText(container, u"SIZE", value)) ApplySize(container, value.CStr());
    if (AttributeText(container, u"COLOR", value)) ParseHtmlColor(value.CStr(), false);
    // Comes after FACE, SIZE and COLOR, so that the style wins where both set the same property.
    if (style != nullptr) ApplyStyle(style);
    WriteFormat();
    EndFormatWords();
  } else if (container->IsNamed(u"FACE")) {
    // Changes m_format without writing anything; the font shows when the format is next stated.
    CPlainString face;
    if (AttributeText(container, u"FACE", face)) {
      const int32_t font = FontIndex(face.CStr());
      if (font >= 0) m_format.font = font;
    }
  } else if (container->IsNamed(u"A")) {
    // A link inside a link's text (which HTML does not allow) adds no
    // field: its text stays in the outer link.
    CPlainString href;
    // Giving 0 here also keeps EnterContainer from marking the container as a link, so m_openLinks
    // is not lowered for it later.
    if (m_openLinks > 0 || !AttributeText(container, u"HREF", href)) return 0;
    OpenLink(href.CStr());
    return kLinkGroups;
  } else if (container->IsNamed(u"SPAN") || container->IsNamed(u"DIV")) {
    AppendMarkup(u"}{");
    SaveFormat();
    ApplyAlign(container);
    CPlainString style;
    if (AttributeText(container, u"STYLE", style)) ApplyStyle(style.CStr());
    WriteFormat();
    EndFormatWords();
  } else if (const int32_t level = HeadingLevel(container)) {
    AppendMarkup(u"}{");
    SaveFormat();
    // A heading does not take over size, colour or flags from the text around it; the saved format
    // brings them back after the end tag.
    ResetFormat();
    m_format.flags = RtfRunFormat::kBold | RtfRunFormat::kHeading;
    m_format.size = kHeadingSizes[level - 1];
    WriteFormat();
    EndFormatWords();
  } else if (container->IsNamed(u"TABLE")) {
    AppendMarkup(u"}{");
    SaveFormat();
    ResetFormat();
    WriteFormat();
    EndFormatWords();
  }
  return 0;
}

int32_t CHTMLRtfVisitor::EnterContainer(CHTMLContainer* container) {
  OpenContainer open{0, false};
  int32_t visit = kVisitChildren;
  ReadTopLevelCharset(container);
  if (container->GetKind() == kHTMLDocument) {
    // The outermost group of the body. Every "}{" written later closes and reopens a group inside
    // the document's braces, starting with this one.
    AppendMarkup(u"{");
    open.groups = 1;
  } else if (container->IsNamed(u"HEAD") || container->IsNamed(u"STYLE")) {
    visit = EnterHead(container);
  } else {
    NotePreformatted(container);
    open.groups = OpenRtfElement(container);
    open.link = open.groups == kLinkGroups && container->IsNamed(u"A");
  }
  // An entry is pushed for each container, also when it opened no group, so that the pop in
  // LeaveContainer meets the entry of the same container.
  m_open.push_back(open);
  return visit;
}

void CHTMLRtfVisitor::LeaveContainer(CHTMLContainer*) {
  if (m_open.empty()) return;
  const OpenContainer open = m_open.back();
  m_open.pop_back();
  static constexpr char16_t kBraces[] = u"}}}";
  // The limit of 3 is the length of kBraces; an element that leaves more groups open needs a
  // longer text here.
  AppendMarkup(std::u16string_view(kBraces, static_cast<size_t>(std::clamp(open.groups, 0, 3))));
  if (open.link) --m_openLinks;
}

int32_t CHTMLRtfVisitor::VisitEndTag(CHTMLNode* node) {
  CHTMLElement* element = node->AsElement();
  if (element == nullptr) return 0;
  NoteEndTag(element);
  auto withoutFlag = [this](int32_t flag) {
    RtfRunFormat format = m_format;
    // RTF text loses the flag because SwitchFormat closes the group that stated it and the new
    // group no longer does.
    format.flags &= ~flag;
    SwitchFormat(format);
  };
  if (HeadingLevel(element) != 0) {
    // The brace closes the heading's group and RestateFormat(false) opens the next, so the count
    // is even again. The format must be restored in between, or the new group would repeat the
    // heading's.
    AppendMarkup(u"}");
    RestoreFormat();
    RestateFormat(false);
  } else if (element->IsNamed(u"TABLE") || element->IsNamed(u"SPAN") ||
             element->IsNamed(u"DIV") || element->IsNamed(u"FONT")) {
    const CHTMLContainer* parent = element->Parent();
    // The STYLE is read from the parent of the end tag's node, as the end tag itself is not where
    // it is looked for.
    const bool styled = parent != nullptr && AttributeValue(parent, u"STYLE") != nullptr;
    if (styled || element->IsNamed(u"FONT")) {
      AppendMarkup(u"}");
      RestoreFormat();
      RestateFormat(false);
    } else {
      // Only m_format goes back and no brace is written; the restored format reaches the output
      // when it is next stated.
      RestoreFormat();
    }
  } else if (element->IsNamed(u"B") || element->IsNamed(u"STRONG")) {
    // An end tag with no bold in force writes no new group.
    if (m_format.flags & RtfRunFormat::kBold) withoutFlag(RtfRunFormat::kBold);
  } else if (element->IsNamed(u"U")) {
    withoutFlag(RtfRunFormat::kUnderline);
  } else if (element->IsNamed(u"I") || element->IsNamed(u"EM")) {
    withoutFlag(RtfRunFormat::kItalic);
  } else if (element->IsNamed(u"S")) {
    withoutFlag(RtfRunFormat::kStrike);
  }
  // Comes after the format change, so that line ends written here fall into the restored format.
  LineBreaks(element);
  return 1;
}

// ---- texts and line ends -----------------------------------------------------

void CHTMLRtfVisitor::IndentText(CPlainString& text) {
  // Escapes a text for RTF and turns its line ends and tabs into control words. This is to be done
  // once per text: a second pass would escape the backslashes of the first.
  const char16_t* t = text.CStr();
  const size_t length = static_cast<size_t>(text.Length());
  size_t first = 0;
  while (first < length && t[first] != u'\\' && t[first] != u'{' && t[first] != u'}' &&
         t[first] != u'\r' && t[first] != u'\n' && t[first] != u'\t') {
    ++first;
  }
  // Nothing in the text needs a change, so it stays as it is without a copy.
  if (first == length) return;
  m_escaped.assign(t, first);
  const int32_t tabs = IndentTabs();
  for (size_t i = first; i < length; ++i) {
    const char16_t c = t[i];
    if (c == u'\r' || c == u'\n') {
      // CR LF, or a CR or LF alone, is one line end.
      if (c == u'\r' && i + 1 < length && t[i + 1] == u'\n') ++i;
      // With one tab of indentation, "a", CR LF, "b" becomes "a\line \tab b".
      m_escaped += u"\\line ";
      for (int32_t k = 0; k < tabs; ++k) m_escaped += u"\\tab ";
    } else if (c == u'\t') {
      m_escaped += u"\\tab ";
    } else if (c == u'\\' || c == u'{' || c == u'}') {
      m_escaped += u'\\';
      m_escaped += c;
    } else {
      m_escaped += c;
    }
  }
  // The length must fit the 32-bit count of SetN. On failure the text is emptied, so that its
  // unescaped braces cannot upset the groups.
  if (m_escaped.size() >= static_cast<size_t>(INT32_MAX) ||
      !text.SetN(m_escaped.data(), static_cast<int32_t>(m_escaped.size()))) {
    SetFailed();
    text.Free();
  }
}

void CHTMLRtfVisitor::NewLines(int32_t count, int32_t divEndAhead) {
  if (count == 0) return;
  // The extra indentation in m_ddIndent ends with the next line end. It is set to 0 so that it is
  // taken off once, and this must come before IndentTabs is asked below.
  m_indent -= m_ddIndent;
  m_ddIndent = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Only the last line end becomes a paragraph end: a count of 2 with divEndAhead 1 writes
    // "\line \par ". The numbers passed are the lengths of the texts, blank included.
    if (divEndAhead == 1 && i == count - 1) {
      AppendDirect(u"\\par ", 5);
    } else {
      AppendDirect(u"\\line ", 6);
    }
  }
  for (int32_t i = IndentTabs(); i > 0; --i) AppendDirect(u"\\tab ", 5);
}

void CHTMLRtfVisitor::TakeBackIndentTab() {
  static constexpr std::string_view kTab = "\\tab ";
  if (!m_body.EndsWith(kTab)) return;
  // Only the indentation of a line end: "\line " or "\par " and TABs.
  size_t before = kTab.size();
  while (m_body.EndsWith(kTab, before)) before += kTab.size();
  // For a body ending in "\line \tab \tab " the loop steps back over both tabs, 10 characters, and
  // finds "\line " in front, so one tab is dropped. After other text, as in "a\tab ", the tab
  // belongs to the content and stays.
  if (!m_body.EndsWith("\\line ", before) && !m_body.EndsWith("\\par ", before)) return;
  m_body.DropLast(kTab.size());
}

int32_t CHTMLRtfVisitor::WriteDocument(CRefString& out) {
  m_flags &= ~(kLineBreakWritten | kBlankOwed);
  if (Failed()) return 0;
  try {
    std::string header;
    // The header is made last because the body decides which fonts and colours exist, and it must
    // use the same encoding as the body.
    AppendRtfHeader(m_fonts, m_colors, m_body.Encoding(), header);
    CRefString result;
    m_body.Finish(header, result);
    // out is set only after everything has been built, so a failure gives 0 and leaves the
    // caller's text untouched.
    out = std::move(result);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace vl

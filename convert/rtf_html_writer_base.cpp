/*
 * Turns the tokenizer's calls for words, characters, groups and table entries into pieces of HTML
 * for WriteText and WriteKeptTag. Most control words only change the wanted format in chars, para
 * and the group's state. BeforeChar then opens a pending paragraph, or compares the wanted format
 * with the w fields, which hold the format last written, and writes the tags that differ; it has
 * to run before each piece of body text. Bytes that need a code page wait in pendingBytes and are
 * converted together, so they must be flushed before the charset changes.
 */
#include "convert/rtf_html_writer_base.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "convert/rtf_html_screen.h"
#include "foundation/code_pages.h"
#include "foundation/text_utils.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/muldiv.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// CRtfHtmlWriter compares pieces with this exact text and with the line break below to count each
// as one character. A change here has to be made there too.
constexpr char16_t kTabText[] = u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
constexpr char16_t kLineBreak[] = u"<br />";
// A \uc count beyond this is taken as this: no writer skips more.
constexpr int32_t kMaxFallbackBytes = 64;

// Document text made safe for an attribute value in double quotes.
void AppendEscaped(std::u16string& out, const char16_t* text) {
  if (text == nullptr) return;
  const char16_t* run = text;
  for (const char16_t* p = text;; ++p) {
    const char16_t c = *p;
    // Ordinary characters are copied a stretch at a time, and the terminator also ends a stretch.
    // For a&b the loop appends "a" and "&amp;", moves run past the ampersand, and appends "b" when
    // it meets the zero.
    if (c != 0 && c != u'&' && c != u'<' && c != u'>' && c != u'"') continue;
    out.append(run, static_cast<size_t>(p - run));
    if (c == 0) return;
    out.append(c == u'&' ? u"&amp;" : c == u'<' ? u"&lt;" : c == u'>' ? u"&gt;" : u"&quot;");
    run = p + 1;
  }
}

// The numbers of the tags, as "%d" and "%06X" write them. Tags are built for
// every format change, so they are put together here rather than formatted.
void AppendDecimal(std::u16string& out, int32_t value) {
  // The longest value, -2147483648, takes 11 units. The digits are filled in from the end, so
  // nothing has to be reversed.
  char16_t digits[12];
  char16_t* p = digits + 12;
  // Negating as unsigned also works for INT32_MIN, whose magnitude does not fit in an int32_t.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  do {
    *--p = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) *--p = u'-';
  out.append(p, static_cast<size_t>(digits + 12 - p));
}

// Pads to six digits but does not cut: 0xFF gives 0000FF, while a value above 0xFFFFFF keeps its
// seven or eight digits, for which the buffer has room.
void AppendHex6(std::u16string& out, uint32_t value) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  char16_t digits[8];
  char16_t* p = digits + 8;
  do {
    *--p = kHex[value & 15];
    value >>= 4;
  } while (value != 0);
  while (p > digits + 2) *--p = u'0';
  out.append(p, static_cast<size_t>(digits + 8 - p));
}

// Folds only A to Z, so the result does not depend on a locale. The last comparison is true only
// when both names end together: "pic" does not match "pict".
bool EqualsAsciiNoCase(const char* a, const char* b) {
  for (; *a != 0 && *b != 0; ++a, ++b) {
    char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
    char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
    if (x != y) return false;
  }
  return *a == *b;
}

// The named form of a byte, or null when the caller has to choose another form. No form here may
// be longer than 8 units, because AppendEscapedBytes reserves that much room per byte.
const char16_t* EntityOf(uint8_t b) {
  switch (b) {
    case 34: return u"&quot;";
    case 38: return u"&amp;";
    case 60: return u"&lt;";
    case 62: return u"&gt;";
    case 129:
    case 153: return u"&trade;";
    case 176: return u"&deg;";
    case 224: return u"&agrave;";
    case 231: return u"&ccedil;";
    case 232: return u"&egrave;";
    case 233: return u"&eacute;";
    case 234: return u"&ecirc;";
    case 249: return u"&ugrave;";
    default: return nullptr;
  }
}

// Stays at INT32_MAX, since overflow of a signed number is undefined. Blanks and tabs are counted
// with it, and a document may hold any number of both.
int32_t SaturatedIncrement(int32_t n) { return n < INT32_MAX ? n + 1 : n; }

}  // namespace

CRtfHtmlWriterBase::CRtfHtmlWriterBase() {
  // Together with the fallback in SetState this keeps state from ever being null.
  state = &m_ownState;
  chars.owner = this;
  para.owner = this;
  para.chars = &chars;
  screenDpi = RtfHtmlScreenDpiX();
}

CRtfHtmlWriterBase::~CRtfHtmlWriterBase() = default;

// ---- Sink operations --------------------------------------------------------

int32_t CRtfHtmlWriterBase::Begin() {
  DWORD created = 0;
  // The name is read here, so SetOutputFileName has to be called before. Failing to open answers
  // 0.
  if (!output.Open(outputName.CStr(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                   CREATE_ALWAYS, FILE_FLAG_RANDOM_ACCESS, &created))
    return 0;
  return 1;
}

int32_t CRtfHtmlWriterBase::SetOutputFileName(const char16_t* name) {
  outputName.Set(name);
  return 1;
}

int32_t CRtfHtmlWriterBase::OnChar(int32_t ch) { return WriteChar(ch); }

int32_t CRtfHtmlWriterBase::OnUnicodeChar(char16_t ch) {
  // Bytes collected before the character belong before it, in their own
  // code page.
  FlushPendingBytes();
  return WriteConvertedChar(ch);
}

int32_t CRtfHtmlWriterBase::End() {
  CloseOpenParagraph();
  return 1;
}

int32_t CRtfHtmlWriterBase::OnControlSymbol(int32_t ch) {
  // A blank after a symbol starts a new run and is therefore written as a plain one.
  spaceRun = 0;
  const char16_t* text = nullptr;
  switch (ch) {
    case '\'':
      // Nothing is written yet: the state makes the tokenizer read the digits that follow as one
      // byte.
      St().mode = kRtfModeSpecial;
      St().specialId = kRtfSpecialHexChar;
      return 1;
    case '*':
      St().ignorable = 1;
      return 1;
    case '\r':
    case '\n':
      // A backslash before a line end is a paragraph end, as "\par" is.
      if (St().mode != kRtfModeNormal) return 1;
      return OnControlWord("par", 0, 0) == kRtfWordDone ? 1 : 0;
    case '-': text = u"<wbr />"; break;
    case '~': text = u"&nbsp;"; break;
    case '_': text = u"-"; break;
    case '\\': text = u"\\"; break;
    case '{': text = u"{"; break;
    case '}': text = u"}"; break;
    default: return 1;
  }
  // The symbols that stand for text are text of the body only: inside a
  // font name, a table or an instruction the tokenizer reads them.
  if (St().mode != kRtfModeNormal) return 1;
  // Like a text byte, the symbol opens a pending paragraph and takes the
  // current format.
  BeforeChar();
  return WriteText(text) != 0 ? 1 : 0;
}

// Looks the name up among the known words first, then among the typographic ones, and only then
// decides whether an unknown word's group is skipped. The answer steers the tokenizer: go on, skip
// the rest of the group, or stop because a write failed.
int32_t CRtfHtmlWriterBase::OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) {
  const int32_t index = FindHtmlControlWord(name);
  if (index < 0) {
    if (const int32_t quote = FindTypographicWord(name); quote >= 0) {
      BeforeChar();
      return WriteSpecialChar(quote);
    }
    // An unknown word after "\*" names a destination this writer cannot read, so its group is
    // dropped, as RTF asks. Without "\*" an unknown word is ignored and the text of its group is
    // kept.
    if (St().ignorable != 0 || EqualsAsciiNoCase(name, "stylesheet") || EqualsAsciiNoCase(name, "info") ||
        EqualsAsciiNoCase(name, "pict"))
      return kRtfWordSkipGroup;
    return kRtfWordDone;
  }
  // Cases that use value get the word's default when no number was given; cases that use parameter
  // take what the tokenizer passed.
  const int32_t value = hasParameter ? parameter : HtmlControlWords[index].defaultValue;
  // RTF's meaning of a toggle: no parameter or any value but 0 switches on.
  const bool on = hasParameter == 0 || parameter != 0;
  RtfState& s = St();

  switch (index) {
    case kHwColortbl:
      s.mode = kRtfModeSpecial;
      s.specialId = kRtfSpecialColorTable;
      // An entry that names no component, such as the empty first one of many tables, thus becomes
      // 0, black.
      red = green = blue = 0;
      break;
    case kHwRed: red = parameter; break;
    case kHwGreen: green = parameter; break;
    case kHwBlue: blue = parameter; break;
    case kHwFonttbl:
      s.mode = kRtfModeNormal;
      // This mark, not the mode, is what makes the next "\f" define a font instead of selecting
      // one.
      s.specialId = kRtfSpecialFontTable;
      break;
    case kHwF:
      if (s.specialId == kRtfSpecialFontTable) {
        s.mode = kRtfModeSpecial;
        definingFont = parameter;
      } else {
        SelectFont(parameter);
      }
      break;
    case kHwFcharset:
      // charset serves two purposes: inside the font table it waits for AddFontEntry, which takes
      // and clears it; in the body it is the character set of the selected font.
      charset = parameter;
      m_definingCharsetGiven = 1;
      s.mode = kRtfModeSpecial;
      break;
    case kHwFprq: case kHwFswiss: case kHwFroman: case kHwFmodern: case kHwFnil: case kHwFscript:
    case kHwFdecor: case kHwFtech: case kHwFbidi: case kHwGenerator:
      s.mode = kRtfModeSpecial;
      break;
    case kHwB: case kHwI: case kHwSuper: case kHwSub: case kHwStrike:
      SetCharFlag(index, on);
      break;
    case kHwUl: case kHwUldash: case kHwUldashd: case kHwUldashdd: case kHwUldb: case kHwUlhwave:
    case kHwUlldash: case kHwUlth: case kHwUlthd: case kHwUllthdash: case kHwUllthdashd:
    case kHwUllthdashdd: case kHwUlthldash: case kHwUluldbwave: case kHwUlwave:
    case kHwUld: case kHwUlw:  // dotted and word underline are underlines too
      // All underline styles end in the same flag, so any of them with parameter 0 also ends an
      // underline begun by another.
      chars.underline = on ? 1 : 0;
      s.underline = chars.underline;
      break;
    case kHwUlnone:
      chars.underline = 0;
      s.underline = 0;
      break;
    case kHwCf: SetTextColor(value); break;
    case kHwHighlight: SetBackColor(value); break;
    // Alignment, like the indents below, is only stored. It shows when the next paragraph is
    // opened; the one already open keeps its tag.
    case kHwQr: para.alignment = kHtmlAlignRight; break;
    case kHwQl: para.alignment = kHtmlAlignLeft; break;
    case kHwQc: para.alignment = kHtmlAlignCenter; break;
    case kHwQj: para.alignment = kHtmlAlignJustify; break;
    case kHwFs:
      s.fontSize = value;
      chars.halfPoints = value;
      chars.sizeClass = FontSizeClass(value);
      break;
    case kHwPlain:
      ResetCharFormat();
      s.bold = s.italic = s.underline = s.strike = s.colorIndex = s.vertPos = 0;
      break;
    case kHwNosupersub:
      chars.vertical = 0;
      s.vertPos = 0;
      break;
    // Only counted here. The next BeforeChar writes the tabs, after it has opened a pending
    // paragraph, so that they land inside it.
    case kHwTab: pendingTabs = SaturatedIncrement(pendingTabs); break;
    case kHwEmdash: case kHwEndash: case kHwRquote:
      BeforeChar();
      return WriteSpecialChar(index);
    case kHwPar: case kHwLine: {
      // Opening the paragraph first gives an empty one its own element. With two "\par" in a row,
      // the second closes the first paragraph, opens another and writes a break into it, so the
      // blank line survives.
      BeforeChar();
      int32_t answer = WriteCountedText(kLineBreak);
      MarkParagraphEnd(index);
      return answer;
    }
    case kHwPard:
      ResetParagraph();
      MarkParagraphEnd(index);
      break;
    case kHwPage: return WriteCountedText(u"<div>");
    case kHwPntext:
      // The bullet or number text itself is skipped. The flag makes the next paragraph a list
      // item: CloseParagraph hands it on to listItemOpen, for which OpenParagraph writes "<li>".
      para.listItemNext = 1;
      return kRtfWordSkipGroup;
    case kHwLi:
      // Twips to pixels: 720 at 96 dots per inch is 720 * 96 / 1440 = 48.
      para.left = MulDiv(value, screenDpi, 1440);
      para.leftSet = 1;
      break;
    case kHwRi:
      para.right = MulDiv(value, screenDpi, 1440);
      para.rightSet = 1;
      break;
    case kHwFi:
      para.first = MulDiv(value, screenDpi, 1440);
      para.firstSet = 1;
      break;
    case kHwSb: chars.spaceBefore = parameter; break;
    case kHwSa: chars.spaceAfter = parameter; break;
    case kHwSl: chars.lineSpacing = parameter; break;
    case kHwSlmult:
      if (parameter == 1) chars.lineMultiple = 1;
      break;
    case kHwTx: AddTabStop(parameter); break;
    case kHwDeftab: defaultTab = parameter; break;
    case kHwAnsicpg:
      ansiCodePage = 1252;
      // 1252 is stored as 0, "no special code page", like a missing or invalid number.
      // CollectsBytes then lets the bytes be written directly instead of collecting them for a
      // conversion.
      documentCodePage = parameter != 1252 && parameter > 0 && IsValidCodePage(static_cast<UINT>(parameter))
                             ? static_cast<uint32_t>(parameter)
                             : 0;
      break;
    case kHwUc: SetUnicodeFallbackCount(value); break;
    case kHwU: {
      // In a table or an instruction the tokenizer collects the text: the
      // character is no text of the body, and its fallback is not offered.
      if (s.mode != kRtfModeNormal) break;
      BeforeChar();
      // RTF writes units above 32767 as negative numbers; the mask brings them back: -3913 becomes
      // 0xF0B7.
      int32_t answer = OnUnicodeChar(static_cast<char16_t>(parameter & 0xFFFF));
      skipNextChar = UnicodeFallbackCount();
      return answer != 0 ? 1 : kRtfWordStop;
    }
    // The three field words leave their mark in the state of the group, where OnGroupEnd looks to
    // see whether a link ends.
    case kHwField: s.fieldMark = kRtfFieldGroup; break;
    case kHwFldinst:
      s.fieldMark = kRtfFieldInstruction;
      s.mode = kRtfModeSpecial;
      break;
    case kHwFldrslt:
      s.fieldMark = kRtfFieldResult;
      s.mode = kRtfModeNormal;
      break;
    case kHwPict: return kRtfWordSkipGroup;
    case kHwTqdec: decimalTab = 1; break;
    default:
      // rtf, cbpat, pn, _sub_, _super_, _nosupersub_, *, nowidctlpar,
      // widctlpar, lang, rtlch, ltrch: nothing to do.
      break;
  }
  return kRtfWordDone;
}

int32_t CRtfHtmlWriterBase::SetState(RtfState* s) {
  state = s != nullptr ? s : &m_ownState;
  return 1;
}

// Takes the format of the enclosing group back into chars. It has to run while St() is still the
// group being closed, because the link test below compares the two. A null state answers 0 and
// leaves the format alone.
int32_t CRtfHtmlWriterBase::OnGroupEnd(const RtfState* restored) {
  spaceRun = 0;
  if (restored == nullptr) return 0;
  chars.bold = restored->bold;
  chars.italic = restored->italic;
  chars.underline = restored->underline;
  chars.strike = restored->strike;
  chars.vertical = restored->vertPos;
  chars.color = restored->colorIndex;
  chars.background = restored->highlight;
  // Zero means that the outer group never set a size, so the current one stays.
  if (restored->fontSize != 0) {
    chars.halfPoints = restored->fontSize;
    chars.sizeClass = FontSizeClass(restored->fontSize);
  }
  // A link ends with the groups of its field result, and with the result
  // group itself when its text stands directly in it.
  if (restored->fieldMark == kRtfFieldResult ||
      (St().fieldMark == kRtfFieldResult && restored->fieldMark != kRtfFieldResult)) {
    // Clearing the flag makes FontDiffers true while the written tag is still a link, and so
    // WriteFontChange closes it below.
    chars.link = 0;
    chars.linkTarget.Free();
  }
  while (!m_ucLevels.empty() && m_ucLevels.back().depth > restored->depth) m_ucLevels.pop_back();
  // Written at once rather than before the next character, so tags opened for the group do not
  // stay open behind it.
  WriteFontChange();
  return 1;
}

int32_t CRtfHtmlWriterBase::OnColorTableEntryEnd() {
  // The value is laid out as RRGGBB, the order AppendHex6 prints: 255, 128, 0 gives FF8000.
  // Colours are looked up by position, so an empty entry has to be appended as well.
  const uint32_t value = (static_cast<uint32_t>(red & 255) << 16) | (static_cast<uint32_t>(green & 255) << 8) |
                         static_cast<uint32_t>(blue & 255);
  // Grown by doubling: a document may define any number of colours.
  if (colors.Count() == colors.Capacity()) colors.ReserveMore(colors.Count() + 1);
  colors.Append(value);
  // A component that the next entry leaves out must not inherit this one's.
  red = green = blue = 0;
  return 1;
}

int32_t CRtfHtmlWriterBase::OnFontTableEntryEnd(const char16_t* text) {
  AddFontEntry(text);
  return 1;
}

int32_t CRtfHtmlWriterBase::SetBackgroundColor(int32_t) { return 1; }

// Only remembers the link. The "<A>" tag is written with the next font change, which the flag
// brings about. The target holds one byte per unit and is decoded in the code page of the current
// text; null counts as an empty target.
int32_t CRtfHtmlWriterBase::OnHyperlink(const char16_t* target) {
  std::u16string units(target != nullptr ? target : u"");
  std::u16string decoded;
  DecodeBytes(units, PendingCodePage(), decoded);
  chars.link = 1;
  chars.linkTarget.SetN(decoded.data(), static_cast<int32_t>(decoded.size()));
  return 1;
}

int32_t CRtfHtmlWriterBase::BeforeChar() {
  if (paragraphPending != 0) {
    // Closing comes first because it reads the w fields to know which tags are open, and opening
    // overwrites them.
    CloseParagraph();
    OpenParagraph();
    chars.lineSpacing = chars.lineMultiple = chars.spaceBefore = chars.spaceAfter = 0;
    // No font has this number, so the next "\f" is looked up again even if it names the same font
    // as before.
    fontNumber = -1;
    // paragraphPending is still set here; that is harmless because writing a tab does not call
    // BeforeChar again.
    WritePendingTabs();
    paragraphPending = 0;
  } else {
    // Before every character: the tabs are asked for only when there are some.
    if (pendingTabs != 0) WritePendingTabs();
    WriteFontChange();
  }
  return 1;
}

int32_t CRtfHtmlWriterBase::WriteMarkup(const char16_t* text) { return WriteText(text); }

// The key is not used at this level: the tag is written like any other text.
int32_t CRtfHtmlWriterBase::WriteKeptTag(const char16_t* tag, HtmlTagKey&) { return WriteText(tag); }

int32_t CRtfHtmlWriterBase::OnPictureData(const char*, int32_t, int64_t) { return 1; }

// ---- The writer's own operations ----------------------------------------------

void CRtfHtmlWriterBase::SetAnsiText(int32_t on) { ansiText = on; }

// Answers the character reference for a typographic word; any other index stops the parse. The two
// dashes have to keep exactly these forms, because CRtfHtmlWriter recognises them by their text
// when it counts characters.
int32_t CRtfHtmlWriterBase::WriteSpecialChar(int32_t wordIndex) {
  switch (wordIndex) {
    case kHwEmdash: return WriteCountedText(u"&#151;");
    case kHwEndash: return WriteCountedText(u"&#150;");
    case kHwRquote: return WriteCountedText(u"&#39;");
    case kHwLquote: return WriteCountedText(u"&#8216;");
    case kHwLdblquote: return WriteCountedText(u"&#8220;");
    case kHwRdblquote: return WriteCountedText(u"&#8221;");
    case kHwBullet: return WriteCountedText(u"&#8226;");
    default: return kRtfWordStop;
  }
}

void CRtfHtmlWriterBase::CloseOpenParagraph() { CloseParagraph(); }

int32_t CRtfHtmlWriterBase::WriteCountedText(const char16_t* text) {
  spaceRun = 0;
  return WriteText(text) != 0 ? 1 : kRtfWordStop;
}

int32_t CRtfHtmlWriterBase::WritePendingTabs() {
  int32_t answer = 1;
  // The first failing write ends the loop, and the count is cleared in either case, so no tab is
  // tried twice.
  for (int32_t i = 0; i < pendingTabs && answer == 1; ++i) answer = WriteCountedText(kTabText);
  pendingTabs = 0;
  return answer;
}

void CRtfHtmlWriterBase::MarkParagraphEnd(int32_t) { paragraphPending = 1; }

void CRtfHtmlWriterBase::FlushPendingBytes() {
  // Asked before every piece of text and markup: usually there is nothing.
  if (!pendingBytes.empty()) ConvertPendingBytes();
}

void CRtfHtmlWriterBase::ConvertPendingBytes() {
  std::string bytes;
  // Emptied before anything is written: WriteText may flush again, as CRtfHtmlWriter's does, and
  // must then find nothing waiting.
  bytes.swap(pendingBytes);
  // The code page is the one valid now, not the one at the time the bytes came in. That is why
  // SelectFont flushes before it changes the charset.
  const uint32_t codePage = PendingCodePage();
  char16_t* text = nullptr;
  int32_t count = 0;
  const int32_t n = static_cast<int32_t>(bytes.size());
  // All bytes are converted in one call, since a character of a multi-byte code page may have
  // arrived as two separate bytes.
  if (!MultiByteToWideAlloc(codePage, 0, bytes.data(), n, &text, &count)) {
    // A code page without a converter: the bytes keep their 1252 meaning
    // rather than being lost.
    text = static_cast<char16_t*>(std::malloc((bytes.size() + 1) * sizeof(char16_t)));
    if (text == nullptr) return;
    count = Cp1252ToWide(text, n, bytes.data(), n);
  }
  for (int32_t i = 0; i < count; ++i) WriteConvertedChar(text[i]);
  std::free(text);
}

// Maps a size to the HTML font sizes 1 to 7, taking the first step that is large enough. 24
// half-points are 12 points, which the third step holds, so the class is 3; anything above 24
// points is 7.
int32_t CRtfHtmlWriterBase::FontSizeClass(int32_t halfPoints) {
  static constexpr int32_t kPoints[] = {7, 10, 12, 14, 18, 24};
  const int32_t points = halfPoints / 2;
  for (int32_t i = 0; i < 6; ++i)
    if (kPoints[i] >= points) return i + 1;
  return 7;
}

// ---- Characters ------------------------------------------------------------

int32_t CRtfHtmlWriterBase::WriteChar(int32_t ch) {
  const uint8_t b = static_cast<uint8_t>(ch & 0xFF);
  // Converted characters come back through here by way of OnChar. They must be neither taken for a
  // fallback nor collected a second time.
  if (!m_writingConverted) {
    // A zero byte (the terminator of a text, a stray zero, or \'00) is no
    // text and no fallback: RTF readers ignore it.
    if (b == 0) return 1;
    // Line ends are no text, so they are no fallback either.
    if (skipNextChar > 0 && b != 13 && b != 10) {
      --skipNextChar;
      return 1;
    }
    if (CollectsBytes()) {
      pendingBytes.push_back(static_cast<char>(b));
      return 1;
    }
  }
  char16_t buffer[8];
  const char16_t* text = buffer;
  if (b == 10 || b == 13) {
    text = u"";
  } else if (const char16_t* entity = EntityOf(b)) {
    text = entity;
  } else if (b == ' ') {
    // HTML folds a run of blanks into one, so every second one is non-breaking: three blanks
    // become " ", "&nbsp;", " ".
    text = (spaceRun & 1) != 0 ? u"&nbsp;" : u" ";
  } else if (b > 127) {
    // "&#%u;": three digits, the byte being 128 to 255.
    buffer[0] = u'&';
    buffer[1] = u'#';
    buffer[2] = static_cast<char16_t>(u'0' + b / 100);
    buffer[3] = static_cast<char16_t>(u'0' + b / 10 % 10);
    buffer[4] = static_cast<char16_t>(u'0' + b % 10);
    buffer[5] = u';';
    buffer[6] = 0;
  } else {
    buffer[0] = HostCharOfAscii(b);
    buffer[1] = 0;
  }
  // Counted after the form was chosen, so the first blank of a run sees an even number.
  spaceRun = b == ' ' ? SaturatedIncrement(spaceRun) : 0;
  return WriteText(text);
}

// Does for many bytes what WriteChar does for one, and has to give the same text and leave the
// same spaceRun. It does not look at fallbacks or code pages, so the caller must first make sure
// that neither applies, as TakesRestOfRun does. The answer is the number of bytes done; if it is
// less than n, the next byte has to go through WriteChar. characters leaves out zeros and line
// ends.
size_t CRtfHtmlWriterBase::AppendEscapedBytes(const uint8_t* bytes, size_t n, std::u16string& out,
                                              size_t& characters) {
  // The forms of the bytes, as WriteChar writes them: entities, "&#N;" for
  // the other bytes above 127, the host's character for the ASCII ones.
  // CR and LF write nothing; a blank alternates with "&nbsp;".
  static constexpr auto kNumeric = [] {
    std::array<std::array<char16_t, 6>, 128> forms{};
    for (int b = 128; b < 256; ++b)
      forms[b - 128] = {u'&', u'#', static_cast<char16_t>(u'0' + b / 100),
                        static_cast<char16_t>(u'0' + b / 10 % 10), static_cast<char16_t>(u'0' + b % 10),
                        u';'};
    return forms;
  }();
  // The printable ASCII bytes that are neither blanks nor markup
  // characters: each is its host character, the usual byte of a text.
  static constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x21; b < 0x7F; ++b) plain[b] = b != '"' && b != '&' && b != '<' && b != '>';
    return plain;
  }();
  // The loop reads m_asciiChars directly, which would otherwise still be unfilled on the first
  // run.
  HostCharOfAscii(0);  // makes the table of ASCII characters
  // The forms are put together here and appended a block at a time.
  static constexpr size_t kBlock = 256;
  static constexpr size_t kLongestForm = 8;  // "&agrave;"
  char16_t block[kBlock];
  size_t used = 0;
  size_t i = 0;
  size_t dropped = 0;  // zeros and line ends
  while (i < n) {
    // Past 248 used units, fewer than 8 may be left. Flushing here lets the single-byte branches
    // below write their form without a check of their own.
    if (used > kBlock - kLongestForm) {
      out.append(block, used);
      used = 0;
    }
    uint8_t b = bytes[i];
    if (kPlain[b]) {
      // A run of plain bytes, as far as the block has room.
      const size_t room = std::min(n - i, kBlock - used);
      const size_t stop = i + room;
      char16_t c = m_asciiChars[b];
      for (;;) {
        if (c == u'<') {
          // WriteChar would make it a piece of markup.
          out.append(block, used);
          characters = i - dropped;
          return i;
        }
        block[used++] = c;
        if (++i == stop) break;
        b = bytes[i];
        if (!kPlain[b]) break;
        c = m_asciiChars[b];
      }
      // At least one plain byte was stored by now; a "<" at the very start returned before this
      // and left spaceRun as it was.
      spaceRun = 0;
      continue;
    }
    if (b == ' ') {
      if ((spaceRun & 1) != 0) {
        std::char_traits<char16_t>::copy(block + used, u"&nbsp;", 6);
        used += 6;
      } else {
        block[used++] = u' ';
      }
      spaceRun = SaturatedIncrement(spaceRun);
      ++i;
      continue;
    }
    if (b == 0) {  // dropped, as WriteChar drops it
      ++dropped;
      ++i;
      continue;
    }
    // A line end resets the run of blanks, while a zero leaves it alone; WriteChar makes the same
    // difference.
    if (b == 10 || b == 13) {
      spaceRun = 0;
      ++dropped;
      ++i;
      continue;
    }
    if (const char16_t* entity = EntityOf(b)) {
      for (; *entity != 0; ++entity) block[used++] = *entity;
    } else if (b > 127) {
      std::char_traits<char16_t>::copy(block + used, kNumeric[b - 128].data(), 6);
      used += 6;
    } else {
      // Left for this branch are control characters and 127, which are written as the host's
      // character.
      const char16_t c = m_asciiChars[b];
      if (c == u'<') break;  // WriteChar would make it a piece of markup
      block[used++] = c;
    }
    spaceRun = 0;
    ++i;
  }
  // Also reached from the break above: what was put together before that byte still counts as
  // done.
  out.append(block, used);
  characters = i - dropped;
  return i;
}

char16_t CRtfHtmlWriterBase::HostCharOfAscii(uint8_t b) {
  // Zero marks the table as not yet made.
  if (m_asciiCodePage == 0) {
    // The host's code page, read once: a conversion runs in one code page.
    m_asciiCodePage = GetACP();
    for (int i = 0; i < 128; ++i) {
      const char16_t c = WideCharOfByte(static_cast<uint8_t>(i), m_asciiCodePage, 0);
      // A byte without a character in the host's code page stands for itself, so only entry 0 can
      // hold a zero.
      m_asciiChars[i] = c != 0 ? c : static_cast<char16_t>(i);
    }
  }
  // The mask keeps the index inside the 128 entries.
  return m_asciiChars[b & 0x7F];
}

int32_t CRtfHtmlWriterBase::WriteConvertedChar(char16_t ch) {
  if (ch == 0) return 1;
  const int32_t savedCharset = charset;
  const bool savedConverting = m_writingConverted;
  // With the charset cleared and the flag set, CollectsBytes answers false, so the character is
  // written instead of going back into pendingBytes. Both are restored below because they belong
  // to the text still to come.
  charset = 0;
  m_writingConverted = true;
  int32_t answer;
  if (ch < 128) {
    // Characters below 128 take the way of a byte, because "<" and "&" still need their entities
    // and blanks their alternation. The others need no escaping and go out as they are.
    answer = OnChar(ch);
  } else {
    // A character other than a blank ends a run of blanks, so the blank
    // after it is a plain one again.
    spaceRun = 0;
    const char16_t one[2] = {ch, 0};
    answer = WriteText(one);
  }
  charset = savedCharset;
  m_writingConverted = savedConverting;
  return answer;
}

// The order decides: SetAnsiText overrides everything, then comes the font's charset, then the
// document's code page, but only for a font that gave no charset. With a document code page of
// 1251, a font with an explicit charset 0 is read as 1252 and one without any charset as 1251.
uint32_t CRtfHtmlWriterBase::PendingCodePage() const {
  if (ansiText != 0) return 1252;
  if (charset != 0) return CodePageOfCharset(charset);
  if (fontHasCharset == 0 && documentCodePage != 0) return documentCodePage;
  return 1252;
}

uint32_t CRtfHtmlWriterBase::CodePageOfCharset(int32_t fontCharset) const {
  // A character set the table does not know (the default set, a symbol
  // set) is read in the document's own code page.
  const uint32_t codePage = CharsetToCodePage(fontCharset);
  if (codePage != 0) return codePage;
  return documentCodePage != 0 ? documentCodePage : 1252;
}

// False means the byte can be written right away by WriteChar. The last condition mirrors
// PendingCodePage, and the two have to change together.
bool CRtfHtmlWriterBase::CollectsBytes() const {
  if (m_writingConverted) return false;
  if (charset != 0) return true;
  return ansiText == 0 && fontHasCharset == 0 && documentCodePage != 0;
}

void CRtfHtmlWriterBase::DecodeBytes(const std::u16string& units, uint32_t codePage, std::u16string& out) const {
  out.clear();
  if (units.empty()) return;
  std::string bytes;
  bytes.reserve(units.size());
  // Each unit stands for one byte of the RTF, not for a character; only the conversion below makes
  // characters of them.
  for (char16_t u : units) bytes.push_back(static_cast<char>(RtfUnitToByte(u)));
  char16_t* text = nullptr;
  int32_t count = 0;
  const int32_t n = static_cast<int32_t>(bytes.size());
  if (MultiByteToWideAlloc(codePage, 0, bytes.data(), n, &text, &count)) {
    out.assign(text, static_cast<size_t>(count));
    std::free(text);
    return;
  }
  out.resize(bytes.size());
  out.resize(static_cast<size_t>(Cp1252ToWide(out.data(), n, bytes.data(), n)));
}

int32_t CRtfHtmlWriterBase::UnicodeFallbackCount() const {
  return m_ucLevels.empty() ? 1 : m_ucLevels.back().count;
}

void CRtfHtmlWriterBase::SetUnicodeFallbackCount(int32_t count) {
  if (count < 0) count = 0;
  if (count > kMaxFallbackBytes) count = kMaxFallbackBytes;
  const int32_t depth = St().depth;
  if (!m_ucLevels.empty() && m_ucLevels.back().depth == depth)
    m_ucLevels.back().count = count;
  else
    m_ucLevels.push_back({depth, count});
}

// ---- Tables ----------------------------------------------------------------

void CRtfHtmlWriterBase::AddFontEntry(const char16_t* text) {
  HtmlFontEntry entry{};
  entry.number = definingFont;
  entry.charset = charset;
  entry.charsetGiven = m_definingCharsetGiven;
  // Cleared so that neither the next font entry nor the body text inherits this font's character
  // set.
  charset = 0;
  m_definingCharsetGiven = 0;

  // The name is the text without its semicolon, in the font's own code page.
  std::u16string units(text != nullptr ? text : u"");
  if (!units.empty()) units.pop_back();
  uint32_t codePage = 1252;
  if (entry.charsetGiven != 0)
    codePage = entry.charset != 0 ? CodePageOfCharset(entry.charset) : 1252;
  else if (documentCodePage != 0)
    codePage = documentCodePage;
  std::u16string name;
  DecodeBytes(units, codePage, name);
  // Leaves room for the terminator. If the cut falls between the halves of a surrogate pair, the
  // first half goes too.
  size_t n = name.size() < kHtmlFontNameSize - 1 ? name.size() : kHtmlFontNameSize - 1;
  if (n > 0 && n < name.size() && name[n - 1] >= 0xD800 && name[n - 1] <= 0xDBFF) --n;  // no half pair
  std::char_traits<char16_t>::copy(entry.name, name.data(), n);
  entry.name[n] = 0;

  if (!fonts.Append(&entry)) return;
  // The default face may change below.
  m_wFaceOf = nullptr;
  // Kept tags are matched by the address of the face, and defaultFace keeps its address when its
  // text changes, so they would go on matching with the old name.
  for (FontTag& known : m_fontTags) known.face = nullptr;
  auto* stored = static_cast<HtmlFontEntry*>(fonts.Last());
  // The first definition of a number wins. The index, and later chars.face, point into the stored
  // entry, so entries must stay where they are while the table grows.
  m_fontIndex.try_emplace(stored->number, stored);

  if (fonts.Count() == 1) {
    // The first font opens an outer "<div>" and "<font>". They give the first font change or
    // CloseParagraph, which write closing tags without asking, something to close.
    WriteText(u"<div>");
    m_tag.assign(u"<font face=\"");
    AppendEscaped(m_tag, stored->name);
    m_tag.append(u"\" >");
    WriteText(m_tag.c_str());
    CopyBounded(defaultFace, stored->name, kHtmlDefaultFaceSize - 1, kHtmlDefaultFaceSize);
  }
}

void CRtfHtmlWriterBase::SelectFont(int32_t number) {
  if (number == fontNumber) return;
  fontNumber = number;
  // The waiting bytes were read under the old font and need its code page, so this has to come
  // before charset changes.
  FlushPendingBytes();
  auto it = m_fontIndex.find(number);
  // A number missing from the table leaves face and charset as they are.
  if (it == m_fontIndex.end()) return;
  chars.face = it->second->name;
  charset = it->second->charset;
  fontHasCharset = it->second->charsetGiven;
}

void CRtfHtmlWriterBase::SetTextColor(int32_t index) {
  // An index outside the table is ignored and the current colour stays.
  if (index < 0 || index >= colors.Count()) return;
  chars.color = static_cast<int32_t>(colors[index]);
  // Despite its name the field holds the colour value, which OnGroupEnd copies straight back into
  // chars.color.
  St().colorIndex = chars.color;
}

void CRtfHtmlWriterBase::SetBackColor(int32_t index) {
  if (colors.IsEmpty() || index < 0 || index >= colors.Count()) return;
  // Index 0 switches the highlight off: -1 is the value for which WriteStyledFontTag writes no
  // background.
  chars.background = index == 0 ? -1 : static_cast<int32_t>(colors[index]);
  St().highlight = chars.background;
}

void CRtfHtmlWriterBase::SetCharFlag(int32_t wordIndex, bool on) {
  RtfState& s = St();
  const int32_t flag = on ? 1 : 0;
  switch (wordIndex) {
    case kHwB: chars.bold = s.bold = flag; break;
    case kHwI: chars.italic = s.italic = flag; break;
    case kHwUl: chars.underline = s.underline = flag; break;
    case kHwStrike: chars.strike = s.strike = flag; break;
    // Superscript is 1 and subscript 2 in one shared field, so each replaces the other and
    // switching either off ends both.
    case kHwSuper: chars.vertical = s.vertPos = on ? 1 : 0; break;
    case kHwSub: chars.vertical = s.vertPos = on ? 2 : 0; break;
    default: break;
  }
}

void CRtfHtmlWriterBase::ResetParagraph() {
  para.alignment = kHtmlAlignNone;
  // The measures keep their old values; without these flags OpenParagraph does not write them.
  para.leftSet = para.rightSet = para.firstSet = 0;
  para.listItemNext = 0;
  para.inTable = 0;
  para.tabStops.RemoveAll();
  chars.lineSpacing = chars.lineMultiple = chars.spaceBefore = chars.spaceAfter = 0;
  fontNumber = -1;
}

void CRtfHtmlWriterBase::AddTabStop(int32_t twips) {
  // Grown by doubling: a document may hold any number of \tx.
  if (para.tabStops.Count() == para.tabStops.Capacity()) para.tabStops.ReserveMore(para.tabStops.Count() + 1);
  para.tabStops.Append(twips);
}

// ---- Markup ----------------------------------------------------------------

void CRtfHtmlWriterBase::OpenParagraph() {
  if (para.listItemOpen != 0) WriteKeptTag(u"<li>", m_styleKeys[kKeyLi]);
  // The most frequent case uses a fixed tag with a kept key, so it need not be put together each
  // time.
  if (para.alignment == kHtmlAlignNone && para.leftSet == 0 && para.rightSet == 0 && para.firstSet == 0) {
    WriteKeptTag(u"<div>", m_styleKeys[kKeyDiv]);
  } else {
    const char16_t* align = u"";
    switch (para.alignment) {
      case kHtmlAlignRight: align = u"align=\"right\" "; break;
      case kHtmlAlignLeft: align = u"align=\"left\" "; break;
      case kHtmlAlignCenter: align = u"align=\"center\" "; break;
      case kHtmlAlignJustify: align = u"align=\"justify\" "; break;
      default: break;
    }
    m_tag.assign(u"<div ").append(align);
    // Only indents that were set are written: a left indent of 720 twips and a first line of -360
    // give margin-left:48px;text-indent:-24px;.
    if (para.leftSet != 0 || para.rightSet != 0 || para.firstSet != 0) {
      m_tag.append(u" style=\"");
      if (para.leftSet != 0) {
        m_tag.append(u"margin-left:");
        AppendDecimal(m_tag, para.left);
        m_tag.append(u"px;");
      }
      if (para.rightSet != 0) {
        m_tag.append(u"margin-right:");
        AppendDecimal(m_tag, para.right);
        m_tag.append(u"px;");
      }
      if (para.firstSet != 0) {
        m_tag.append(u"text-indent:");
        AppendDecimal(m_tag, para.first);
        m_tag.append(u"px;");
      }
      m_tag.append(u"\" ");
    }
    m_tag.append(u">");
    WriteText(m_tag.c_str());
  }
  WriteFontTag();
}

void CRtfHtmlWriterBase::CloseParagraph() {
  // Tags close from the inside out: styles, font or link, paragraph, list item.
  CloseStyleTags();
  WriteText(OpenFontClose());
  WriteText(u"</div>");
  if (para.listItemOpen != 0) WriteText(u"</li>");
  // Moved on only after the old item was closed. listItemNext itself stays set, so the paragraphs
  // that follow are items too until ResetParagraph clears it.
  para.listItemOpen = para.listItemNext;
}

const char16_t* CRtfHtmlWriterBase::OpenFontClose() const {
  // Asks the written format, not the wanted one, since the tag to close is the one already open.
  // Only WriteStyledFontTag writes links, and it runs only for a size other than 0, hence both
  // conditions.
  return chars.wHalfPoints != 0 && chars.wLink != 0 ? u"</A>" : u"</font>";
}

bool CRtfHtmlWriterBase::FaceDiffers() {
  // Asked before every character: the face whose copy wFace is needs no
  // comparison.
  if (chars.face == m_wFaceOf) return false;
  if (StrCmp(chars.face, chars.wFace) != 0) return true;
  // Equal text at another address: remembering it spares the comparison next time.
  m_wFaceOf = chars.face;
  return false;
}

bool CRtfHtmlWriterBase::FontDiffers() {
  const HtmlCharState& c = chars;
  return FaceDiffers() || c.sizeClass != c.wSizeClass || c.halfPoints != c.wHalfPoints ||
         c.color != c.wColor || c.background != c.wBackground || c.link != c.wLink;
}

bool CRtfHtmlWriterBase::StyleDiffers() const {
  const HtmlCharState& c = chars;
  return c.underline != c.wUnderline || c.italic != c.wItalic || c.bold != c.wBold ||
         c.strike != c.wStrike || c.vertical != c.wVertical || c.lineSpacing != c.wLineSpacing ||
         c.spaceBefore != c.wSpaceBefore;
}

bool CRtfHtmlWriterBase::FormatChangePending() { return FontDiffers() || StyleDiffers(); }

void CRtfHtmlWriterBase::WriteFontChange() {
  if (FontDiffers()) {
    // The style tags lie inside the font tag, so they have to close first; WriteFontTag opens them
    // again.
    CloseStyleTags();
    WriteText(OpenFontClose());
    WriteFontTag();
    return;
  }
  if (StyleDiffers()) {
    CloseStyleTags();
    // Has to stand between the two calls: closing reads the old w fields and opening the new ones.
    // Bold switched on in italic text thus gives "</i>" and then "<b><i>".
    CommitCharFormat();
    OpenStyleTags();
  }
}

CRtfHtmlWriterBase::FontTag* CRtfHtmlWriterBase::KnownFontTag() {
  const char16_t* face = chars.face[0] != 0 ? chars.face : defaultFace;
  // The size is compared too, which keeps the tags of WriteFontTag, made for size 0, apart from
  // the styled ones. Faces are compared by address only.
  for (FontTag& known : m_fontTags)
    if (known.face == face && known.halfPoints == chars.halfPoints && known.color == chars.color &&
        known.background == chars.background)
      return &known;
  return nullptr;
}

CRtfHtmlWriterBase::FontTag* CRtfHtmlWriterBase::KeepFontTag() {
  FontTag& slot = m_fontTags[m_nextFontTag];
  // The slots are used in turn, so the oldest kept tag is replaced.
  m_nextFontTag = (m_nextFontTag + 1) % m_fontTags.size();
  // A slot without a face matches nothing. It stays that way if copying the text throws, and so
  // cannot pair an old format with a half-replaced tag.
  slot.face = nullptr;
  // The key belongs to the old text and must not be used with the new one.
  slot.key = HtmlTagKey{};
  try {
    slot.tag = m_tag;
  } catch (const std::bad_alloc&) {
    return nullptr;  // not kept
  }
  slot.face = chars.face[0] != 0 ? chars.face : defaultFace;
  slot.halfPoints = chars.halfPoints;
  slot.color = chars.color;
  slot.background = chars.background;
  return &slot;
}

void CRtfHtmlWriterBase::WriteNewFontTag(FontTag* kept) {
  // A tag that was not kept is still in m_tag and is written from there.
  if (kept != nullptr)
    WriteKeptTag(kept->tag.c_str(), kept->key);
  else
    WriteText(m_tag.c_str());
}

void CRtfHtmlWriterBase::WriteFontTag() {
  // Without a size the tag uses the face and color attributes; with one it needs a style, which
  // also carries background and link.
  if (chars.halfPoints != 0) {
    WriteStyledFontTag();
    return;
  }
  if (FontTag* known = KnownFontTag()) {
    WriteKeptTag(known->tag.c_str(), known->key);
    CommitCharFormat();
    OpenStyleTags();
    return;
  }
  m_tag.assign(u"<font face=\"");
  AppendEscaped(m_tag, chars.face[0] != 0 ? chars.face : defaultFace);
  m_tag.append(u"\" color=\"");
  AppendHex6(m_tag, static_cast<uint32_t>(chars.color));
  m_tag.append(u"\"  >");
  WriteNewFontTag(KeepFontTag());
  CommitCharFormat();
  OpenStyleTags();
}

void CRtfHtmlWriterBase::WriteStyledFontTag() {
  // Links are neither looked up nor kept, because the comparison in KnownFontTag does not include
  // the target.
  FontTag* known = chars.link == 0 ? KnownFontTag() : nullptr;
  if (known != nullptr) {
    WriteKeptTag(known->tag.c_str(), known->key);
    CommitCharFormat();
    OpenStyleTags();
    return;
  }
  if (chars.link != 0) {
    m_tag.assign(u"<A HREF=\"");
    AppendEscaped(m_tag, chars.linkTarget.CStr());
    m_tag.append(u"\"  Style=\"");
  } else {
    m_tag.assign(u"<font Style=\"");
  }
  m_tag.append(u"Font: ");
  // Half-points to pixels: 24 are 12 points, and 12 * 96 / 72 = 16.
  AppendDecimal(m_tag, MulDiv(chars.halfPoints / 2, 96, 72));
  m_tag.append(u"px ");
  AppendEscaped(m_tag, chars.face[0] != 0 ? chars.face : defaultFace);
  m_tag.append(u"; color:#");
  AppendHex6(m_tag, static_cast<uint32_t>(chars.color));
  m_tag.append(u";");
  if (chars.background != -1) {
    m_tag.append(u" background-color :#");
    AppendHex6(m_tag, static_cast<uint32_t>(chars.background));
    m_tag.append(u";");
  }
  m_tag.append(u"\">");
  WriteNewFontTag(chars.link == 0 ? KeepFontTag() : nullptr);
  CommitCharFormat();
  OpenStyleTags();
}

// Records the wanted format as written. Called after the font tag went out, or between closing and
// opening the style tags; any earlier, and the closing tags would be chosen by the new format.
void CRtfHtmlWriterBase::CommitCharFormat() {
  HtmlCharState& c = chars;
  c.wUnderline = c.underline;
  c.wItalic = c.italic;
  c.wBold = c.bold;
  c.wStrike = c.strike;
  c.wSizeClass = c.sizeClass;
  c.wHalfPoints = c.halfPoints;
  c.wColor = c.color;
  c.wBackground = c.background;
  if (c.face != m_wFaceOf) {
    const int32_t n = CopyBounded(c.wFace, c.face, -1, kHtmlFontNameSize);
    // Only a face that was copied to its end may be recognised by its address later; a shortened
    // copy has to be compared by its text.
    m_wFaceOf = c.face[n] == 0 ? c.face : nullptr;
  }
  c.wVertical = c.vertical;
  c.wLineSpacing = c.lineSpacing;
  c.wLineMultiple = c.lineMultiple;
  c.wSpaceBefore = c.spaceBefore;
  c.wSpaceAfter = c.spaceAfter;
  c.wLink = c.link;
}

// The order here and the reverse order in CloseStyleTags have to match, or the tags would not
// nest. Both look only at the w fields.
void CRtfHtmlWriterBase::OpenStyleTags() {
  if (chars.wBold != 0) WriteKeptTag(u"<b>", m_styleKeys[kKeyB]);
  if (chars.wUnderline != 0) WriteKeptTag(u"<u>", m_styleKeys[kKeyU]);
  if (chars.wItalic != 0) WriteKeptTag(u"<i>", m_styleKeys[kKeyI]);
  if (chars.wStrike != 0) WriteKeptTag(u"<s>", m_styleKeys[kKeyS]);
  if (chars.wVertical == 1) WriteKeptTag(u"<sup>", m_styleKeys[kKeySup]);
  else if (chars.wVertical == 2) WriteKeptTag(u"<sub>", m_styleKeys[kKeySub]);
}

void CRtfHtmlWriterBase::CloseStyleTags() {
  if (chars.wVertical == 2) WriteText(u"</sub>");
  else if (chars.wVertical == 1) WriteText(u"</sup>");
  if (chars.wStrike != 0) WriteText(u"</s>");
  if (chars.wItalic != 0) WriteText(u"</i>");
  if (chars.wUnderline != 0) WriteText(u"</u>");
  if (chars.wBold != 0) WriteText(u"</b>");
}

// Changes just the wanted format. The w fields still describe the open tags, so the next
// comparison finds the difference and writes it.
void CRtfHtmlWriterBase::ResetCharFormat() {
  HtmlCharState& c = chars;
  c.underline = c.italic = c.bold = c.strike = c.vertical = c.link = c.color = c.halfPoints = 0;
  c.lineSpacing = c.spaceBefore = c.spaceAfter = 0;
  c.background = -1;
  // Class 3 is the normal HTML size, and the one FontSizeClass gives for 12 points.
  c.sizeClass = 3;
  c.face = defaultFace;
}

}  // namespace vl

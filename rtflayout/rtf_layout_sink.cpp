/*
 * Turns the tokenizer's calls and the table events into layout nodes. Text gathers as raw bytes in
 * m_bytes and as converted characters in m_text, under the formats StartRun recorded, until
 * FlushPendingText makes one text run of it. Tabs, page breaks and pictures flush that text before
 * they make their own node, so that nodes keep the order of the document. Append then hands the
 * node to a table row or to the target list. RowEvent and ApplyRowDefinition move m_row and
 * m_lastRow, which decide where Append puts what follows.
 */
#include "rtflayout/rtf_layout_sink.h"

#include <cstring>
#include <new>

#include "foundation/code_pages.h"
#include "platform/muldiv.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_break_node.h"
#include "rtflayout/picture_node.h"
#include "rtflayout/tab_node.h"
#include "rtflayout/table_row_node.h"
#include "rtflayout/text_run_node.h"

namespace vl {
namespace {

// Swaps the outer bytes, since the colours here are 0xRRGGBB and a COLORREF is 0x00BBGGRR:
// 0xFF8000 becomes 0x0080FF.
COLORREF ColorRefOf(int32_t rgb) {
  const auto v = static_cast<uint32_t>(rgb);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// n x factor, kept within int32 (sizes and spacings come from the document).
int32_t SaturatedTimes(int32_t n, int32_t factor) {
  const int64_t v = static_cast<int64_t>(n) * factor;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// value x percent / 100, kept within int32.
int32_t ScaledBy(int32_t value, int32_t percent) {
  // The product is formed in 64 bits, so only the final quotient has to be clamped. The division
  // drops the fraction: 15 at 50 percent gives 7.
  const int64_t v = static_cast<int64_t>(value) * percent / 100;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

bool Is(const char* name, const char* word) { return std::strcmp(name, word) == 0; }

}  // namespace

CRtfLayoutSink::CRtfLayoutSink(CLayoutNodeList* target) : m_target(target) {}

// A row is otherwise marked empty only when a later one starts by definition, so the last row is
// dealt with here. The row belongs to the target list, which must therefore still hold it when the
// sink is destroyed.
CRtfLayoutSink::~CRtfLayoutSink() {
  if (m_lastRow != nullptr && m_lastRow->HoldsNoContent()) m_lastRow->MarkEmpty();
}

// With bit 0 clear only the destructor runs and the storage stays with the caller. After a delete
// the returned pointer is a mere address and must not be used as an object.
void* CRtfLayoutSink::DeletingDestructor(uint32_t flags) {
  if ((flags & 1) != 0) {
    delete this;
  } else {
    this->~CRtfLayoutSink();
  }
  return this;
}

// ---- characters ----------------------------------------------------------------

void CRtfLayoutSink::StartRun() {
  if (m_runStarted) return;
  m_runChar = CurrentCharacterRecord();
  m_runPara = CurrentParagraphRecord();
  m_runStarted = true;
}

void CRtfLayoutSink::AppendText(char16_t c) {
  StartRun();
  ConvertBytes();
  m_text.push_back(c);
}

// The bytes are decoded as one batch, not one by one, so that the two halves of a double-byte
// character meet in the same call.
void CRtfLayoutSink::ConvertBytes() {
  if (m_bytes.empty()) return;
  std::u16string decoded;
  DecodeBytes(m_bytes, PendingCodePage(), decoded);
  m_bytes.clear();
  m_text += decoded;
}

int32_t CRtfLayoutSink::OnChar(int32_t ch) {
  const auto b = static_cast<uint8_t>(ch & 0xFF);
  if (b == 0) return 1;  // a terminator or a stray zero is no text
  // Line ends in the source are not text, so they do not use up the count of fallback characters
  // to skip.
  if (skipNextChar > 0 && b != '\r' && b != '\n') {
    --skipNextChar;  // the fallback of a \u
    return 1;
  }
  if (b == '\r' || b == '\n') return 1;
  if (b == 0xA1) {
    // A byte that the font's code page has no character for: another code
    // page of the document may have one; else it shows as a space.
    const uint32_t codePage = PendingCodePage();
    const char16_t c = WideCharOfByte(b, codePage, 0);
    if (c == 0 || c == u'?') {
      const char16_t other = documentCodePage != 0 && documentCodePage != codePage
                                 ? WideCharOfByte(b, documentCodePage, 0)
                                 : 0;
      AppendText(other != 0 && other != u'?' ? other : u' ');
      return 1;
    }
  }
  if (b == '"' && chars.italic != 0 && std::char_traits<char16_t>::compare(chars.face, u"Times New Roman", 16) == 0) {
    // An italic straight quote in Times New Roman slants into the next
    // letter: it is a run of its own.
    FlushPendingText();
    AppendText(u'"');
    FlushPendingText();
    return 1;
  }
  StartRun();
  m_bytes.push_back(static_cast<char16_t>(b));
  return 1;
}

int32_t CRtfLayoutSink::OnUnicodeChar(char16_t ch) {
  if (ch == u'\r' || ch == u'\n' || ch == 0) return 1;
  AppendText(ch);
  return 1;
}

// The symbols only set the reading state or pass on a character. \~ goes on as the byte 0xA0 and
// so takes the same path through the font's code page as other text bytes.
int32_t CRtfLayoutSink::OnControlSymbol(int32_t ch) {
  switch (ch) {
    case '\'':
      St().mode = kRtfModeSpecial;
      St().specialId = kRtfSpecialHexChar;
      return 1;
    case '*':
      St().ignorable = 1;
      return 1;
    case '-': case '\\': case '{': case '}': case '_': case '~':
      // Text of the body only: in a font name or a table the tokenizer reads them.
      if (St().mode != kRtfModeNormal) return 1;
      // Any waiting paragraph or change of format is settled first, so that the symbol falls into
      // the right run.
      BeforeChar();
      return OnChar(ch == '~' ? 0xA0 : ch);
    default:
      return 1;
  }
}

int32_t CRtfLayoutSink::WriteSpecialChar(int32_t wordIndex) {
  switch (wordIndex) {
    // The dashes are laid out as the characters they stand for, the ones the
    // HTML writer writes for them too.
    case kHwEmdash: AppendText(u'\u2014'); break;
    case kHwEndash: AppendText(u'\u2013'); break;
    case kHwRquote: AppendText(u'\''); break;
    case kHwLquote: AppendText(u'\u2018'); break;
    case kHwLdblquote: AppendText(u'\u201C'); break;
    case kHwRdblquote: AppendText(u'\u201D'); break;
    case kHwBullet: AppendText(u'\u2022'); break;
    default: break;
  }
  return 1;
}

// \par puts its line feed into the run it closes and leaves the paragraph change to the next
// BeforeChar. \line adds the line feed alone, so the run and the paragraph go on.
void CRtfLayoutSink::MarkParagraphEnd(int32_t wordIndex) {
  switch (wordIndex) {
    case kHwPar:
      AppendText(u'\n');
      paragraphPending = 1;
      break;
    case kHwLine:
      AppendText(u'\n');
      break;
    case kHwPard:
      paragraphPending = 1;
      FlushPendingText();
      break;
    default:
      paragraphPending = 1;
      break;
  }
}

int32_t CRtfLayoutSink::BeforeChar() {
  bool changed = false;
  // The formats are compared only when nothing else ends the run: a waiting paragraph or tab does
  // so anyway. Paragraph formats are not compared, so a change in them alone does not split a run.
  if (m_runStarted && paragraphPending == 0 && pendingTabs == 0) {
    const hostabi::CharacterRecord now = CurrentCharacterRecord();
    changed = std::memcmp(&now, &m_runChar, sizeof now) != 0;
  }
  if (paragraphPending != 0 || changed || pendingTabs > 0) {
    MakeTabNode();
    FlushPendingText();
  }
  if (paragraphPending != 0) {
    CloseParagraph();
    OpenParagraph();
    paragraphPending = 0;
  }
  return 1;
}

// ---- nodes --------------------------------------------------------------------

void CRtfLayoutSink::FlushPendingBytes() { FlushPendingText(); }

// The run gets the formats recorded at its first character, not the current ones, which may
// already belong to the text that follows. Clearing m_runStarted makes the next character record
// new formats. The buffers are emptied even when no node could be made, so that text is dropped
// and not carried into the next run.
void CRtfLayoutSink::FlushPendingText() {
  ConvertBytes();
  if (!m_text.empty()) {
    if (CTextRunNode* run = CTextRunNode::New(m_target)) {
      if (run->SetText(m_text.data(), static_cast<int32_t>(m_text.size()))) {
        run->CharFormat() = m_runChar;
        run->ParaFormat() = m_runPara;
        Append(run);
      } else {
        // The node has not reached a list or row yet, so its only reference is given up here.
        run->Release();
      }
    }
  }
  m_text.clear();
  m_bytes.clear();
  m_runStarted = false;
}

int32_t CRtfLayoutSink::WritePendingTabs() {
  MakeTabNode();
  return 1;
}

// Makes one node for the whole count, with the current formats and a copy of the tab stops. The
// count is cleared before the node is made, so the same tabs cannot be written twice, and they are
// dropped if creation fails.
void CRtfLayoutSink::MakeTabNode() {
  if (pendingTabs <= 0) {
    pendingTabs = 0;
    return;
  }
  const int32_t tabs = pendingTabs;
  pendingTabs = 0;
  CTabNode* tab = CTabNode::New(m_target, tabs);
  if (tab == nullptr) return;
  if (defaultTab > 0) tab->SetDefaultInterval(defaultTab);
  for (int32_t i = 0; i < para.tabStops.Count(); ++i) tab->Stops().Append(para.tabStops[i]);
  tab->SetDecimal(decimalTab != 0);
  tab->CharFormat() = CurrentCharacterRecord();
  tab->ParaFormat() = CurrentParagraphRecord();
  Append(tab);
}

// Takes over the caller's reference: the row or list keeps the node, or it is released here, so
// the caller must not touch it afterwards. Between rows m_row is null and content still marked as
// in a table goes to the last row made. With no row at all it goes to the target list.
void CRtfLayoutSink::Append(CLayoutNode* node) {
  CTableRowNode* row = m_row != nullptr ? m_row : m_lastRow;
  if (para.inTable != 0 && row != nullptr) {
    if (!row->AddNode(node)) node->Release();
    return;
  }
  if (!m_target->Append(node)) node->Release();
}

hostabi::CharacterRecord CRtfLayoutSink::CurrentCharacterRecord() const {
  hostabi::CharacterRecord r;
  const char16_t* face = chars.face != nullptr ? chars.face : u"";
  int32_t halfPoints = chars.halfPoints;
  // With neither a face nor a size set, and a font table present, the default face is used at 24
  // half-points, which is 12 points or 240 twips. If only one of the two is missing, it stays
  // unset in the record.
  if (face[0] == 0 && halfPoints == 0 && fonts.Count() > 0) {
    face = defaultFace;
    halfPoints = 24;
  }
  if (face[0] != 0) {
    size_t n = std::char_traits<char16_t>::length(face);
    // A longer face name is cut so that the last unit of the array stays free for the terminator.
    if (n > hostabi::kFontFaceSize - 1) n = hostabi::kFontFaceSize - 1;
    std::char_traits<char16_t>::copy(r.face, face, n);
    r.flags |= hostabi::kCharFaceSet;
  }
  if (halfPoints != 0) {
    r.sizeTwips = SaturatedTimes(halfPoints, 10);
    r.flags |= hostabi::kCharSizeSet;
  }
  if (chars.bold != 0) r.flags |= hostabi::kCharBold;
  if (chars.italic != 0) r.flags |= hostabi::kCharItalic;
  if (chars.underline != 0) r.flags |= hostabi::kCharUnderline;
  if (chars.strike != 0) r.flags |= hostabi::kCharStrikeOut;
  if (chars.vertical == 1) r.flags |= hostabi::kCharSuperscript;
  if (chars.vertical == 2) r.flags |= hostabi::kCharSubscript;
  r.baselineOffset = chars.vertical != 0 ? 3 : 0;
  // -1 stands for no colour, because 0 is a real one (black).
  if (chars.color != -1) {
    r.color = ColorRefOf(chars.color);
    r.flags |= hostabi::kCharColorSet;
  }
  if (chars.background != -1) {
    r.backColor = ColorRefOf(chars.background);
    r.flags |= hostabi::kCharBackColorSet;
  }
  return r;
}

ParagraphRecord CRtfLayoutSink::CurrentParagraphRecord() const {
  ParagraphRecord r;
  switch (para.alignment) {
    case kHtmlAlignRight: r.alignment = kAlignRight; break;
    case kHtmlAlignLeft: r.alignment = kAlignLeft; break;
    case kHtmlAlignCenter: r.alignment = kAlignCentre; break;
    case kHtmlAlignJustify: r.alignment = kAlignJustified; break;
    default: r.alignment = kAlignNone; break;
  }
  // Indents are converted from pixels to twips: 48 pixels at 96 dpi give 720. The fallback also
  // keeps a zero out of the divisor.
  const int32_t dpi = screenDpi > 0 ? screenDpi : 96;
  if (para.firstSet != 0) r.firstLineIndent = MulDiv(para.first, 1440, dpi);
  if (para.leftSet != 0) r.leftIndent = MulDiv(para.left, 1440, dpi);
  r.spaceBefore = chars.spaceBefore;
  r.spaceAfter = chars.spaceAfter;
  if (chars.lineMultiple != 0) {
    r.lineSpacingMode = kLineSpacingMultiple;
    // A multiple counts 240 as a single line in RTF and 20 in the record, so 360 becomes 30, one
    // and a half lines.
    r.lineSpacing = MulDiv(chars.lineSpacing, 20, 240);
  } else {
    r.lineSpacingMode = kLineSpacingLength;
    r.lineSpacing = chars.lineSpacing;
  }
  r.listItem = para.listItemOpen != 0 ? 1 : 0;
  return r;
}

// ---- words and groups ----------------------------------------------------------------

int32_t CRtfLayoutSink::OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) {
  // Inside a picture group no word reaches the base class. Only the size and scale words are kept,
  // and a scale word without a parameter means 100 percent.
  if (InPicture()) {
    const int32_t value = hasParameter != 0 ? parameter : 0;
    if (Is(name, "picw")) m_picw = value;
    else if (Is(name, "pich")) m_pich = value;
    else if (Is(name, "picwgoal")) m_picwgoal = value;
    else if (Is(name, "pichgoal")) m_pichgoal = value;
    else if (Is(name, "picscalex")) m_picscalex = hasParameter != 0 ? parameter : 100;
    else if (Is(name, "picscaley")) m_picscaley = hasParameter != 0 ? parameter : 100;
    return kRtfWordDone;
  }
  if (Is(name, "tab")) {
    FlushPendingText();
    BeforeChar();
    // Set only after BeforeChar, which would otherwise make the tab node before it opens a waiting
    // paragraph.
    pendingTabs = 1;
    MakeTabNode();
    return kRtfWordDone;
  }
  if (Is(name, "pict")) {
    FlushPendingText();
    St().mode = kRtfModeSpecial;
    St().specialId = kRtfSpecialPicture;
    // The flag is part of the group state, which lets OnGroupEnd tell the end of the picture from
    // the end of a group nested in it.
    St().pictureFlag = 1;
    m_picture.clear();
    m_picw = m_pich = m_picwgoal = m_pichgoal = 0;
    m_picscalex = m_picscaley = 100;
    return kRtfWordDone;
  }
  // The text so far becomes a node before the base class handles the word, so what follows starts
  // a run with the new paragraph format.
  if (Is(name, "pard")) FlushPendingText();
  if (Is(name, "cbpat")) {
    if (m_row != nullptr) m_row->SetPendingPattern(hasParameter != 0 ? parameter : 0);
    return kRtfWordDone;
  }
  if (Is(name, "page")) {
    FlushPendingText();
    if (CLineBreakNode* page = CLineBreakNode::New(m_target)) {
      page->CharFormat() = CurrentCharacterRecord();
      page->ParaFormat() = CurrentParagraphRecord();
      Append(page);
    }
  }
  // \page and \pard come here as well: the base class still handles them after the work above.
  return CRtfHtmlWriterBase::OnControlWord(name, parameter, hasParameter);
}

int32_t CRtfLayoutSink::OnPictureData(const char* data, int32_t length, int64_t position) {
  // The tokenizer's position lies just after the first digit of the data.
  m_picturePosition = position > 0 ? position - 1 : 0;
  if (data != nullptr && length > 0) {
    m_picture.assign(data, static_cast<size_t>(length));
  } else {
    m_picture.clear();
  }
  return 1;
}

// A picture with \picw100, no goal and \picscalex50 becomes 1500 and then 750 twips wide.
void CRtfLayoutSink::EndPicture() {
  // The goal size, scaled; a picture without one takes its own size in
  // pixels (15 twips each at 96 dpi).
  const int32_t goalWidth = m_picwgoal != 0 ? m_picwgoal : SaturatedTimes(m_picw, 15);
  const int32_t goalHeight = m_pichgoal != 0 ? m_pichgoal : SaturatedTimes(m_pich, 15);
  const int32_t width = ScaledBy(goalWidth, m_picscalex);
  const int32_t height = ScaledBy(goalHeight, m_picscaley);
  m_picscalex = m_picscaley = 100;
  if (CPictureNode* picture = CPictureNode::New(m_target)) {
    picture->Load(width, height, reinterpret_cast<const uint8_t*>(m_picture.c_str()),
                  static_cast<int32_t>(m_picture.size()), m_picturePosition);
    picture->ParaFormat() = CurrentParagraphRecord();
    Append(picture);
  }
  // \pict flushed the text before the picture, so what is dropped here was collected inside the
  // picture group.
  m_text.clear();
  m_bytes.clear();
  m_runStarted = false;
  // The swap gives the buffer's memory back, which clear() need not do; the hexadecimal text can
  // be large.
  std::string().swap(m_picture);
  St().pictureFlag = 0;
}

int32_t CRtfLayoutSink::OnGroupEnd(const RtfState* restored) {
  // The picture is complete only when the state returned to is outside it; a nested group returns
  // to a state that still has the flag.
  if (restored != nullptr && InPicture() && restored->pictureFlag == 0) EndPicture();
  FlushPendingText();
  return CRtfHtmlWriterBase::OnGroupEnd(restored);
}

int32_t CRtfLayoutSink::End() {
  MakeTabNode();
  FlushPendingText();
  return 1;
}

// ---- table events -----------------------------------------------------------------

void CRtfLayoutSink::GetPosition(int32_t* pair) {
  if (pair == nullptr) return;
  pair[0] = 0;
  pair[1] = 0;
}

// Closes the row being filled. Until the next row starts, nodes and cell ends go to m_lastRow
// instead.
void CRtfLayoutSink::ApplyRowDefinition(const TableRowDef& row, std::span<const TableCellDef> cells) {
  if (m_row != nullptr) m_row->ApplyDefinition(row, cells, Colors());
  m_row = nullptr;
}

void CRtfLayoutSink::RowEvent(int32_t start, int32_t code) {
  if (start != 0 && code == kTableRowByDefinition && m_lastRow != nullptr && m_lastRow->HoldsNoContent())
    m_lastRow->MarkEmpty();
  // The flush comes before m_row changes, so that waiting text lands in the old row and not in the
  // new one.
  FlushPendingText();
  if (start == 0) return;
  CTableRowNode* row = CTableRowNode::New(m_target);
  if (row == nullptr) return;
  // The row becomes current only once the list has accepted it, so neither pointer is left on a
  // released row.
  if (!m_target->Append(row)) {
    row->Release();
    return;
  }
  m_row = m_lastRow = row;
}

// An open row ends its own current cell; once its definition has been applied, the cell has to be
// named by its index.
void CRtfLayoutSink::CellEnd(int32_t index) {
  if (m_row != nullptr) {
    m_row->EndCell();
  } else if (m_lastRow != nullptr) {
    m_lastRow->EndCellAt(index);
  }
}

void CRtfLayoutSink::CentredRow() {
  if (m_row != nullptr) m_row->SetCentred();
}

}  // namespace vl

/*
 * Copies what the export needs from a host element once, at construction, and afterwards answers
 * from its own fields. The geometry, RTF, drawing and colour readers fill those fields in a fixed
 * order, because later ones depend on the type, text and data already read. Layout then compares
 * records in pairs through ComesBefore, which rests on IsAbove and Encloses; some of these tests
 * change flags, so the sequence of calls affects later answers. The table methods finally move
 * rectangles, colours and text between a cell and its neighbours.
 */
#include "rtfexport/report_element.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "platform/codepage.h"
#include "richtext/text_format_properties.h"

namespace vl {

namespace {

// Edges are computed in 64 bits and clamped here, so a sum never wraps: x 2000000000 with width
// 500000000 gives a right edge of 2147483647, not a negative one.
int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CReportElement::CReportElement(hostabi::IReportElement* d, bool pageBreak, CRtfFormatList* formats)
    : m_pageBreak(pageBreak ? 1 : 0), m_formats(formats) {
  // Comes before the null test so that an empty record has a set-up stream too, and before
  // ReadRtfData, which copies into it.
  ResetFragment();
  if (d == nullptr) return;
  ReadGeometry(d);
  m_text.Set(d->GetText());
  m_secondText.Set(d->GetSecondText());
  ReadRtfData(d);
  const hostabi::ElementPropertyBlock* block = d->GetPropertyBlock();
  // An element without a property block counts as version 0; ReadDrawing and ReadStyleColors each
  // compare the version with their own minimum.
  const uint32_t version = block != nullptr ? block->version : 0;
  ReadDrawing(d, version);
  ReadStyleColors(d, version);
  // Depends on the type from ReadGeometry and the data from ReadRtfData, so it cannot move above
  // them.
  if (m_type == hostabi::kElementRichText && m_rtfData != nullptr) ExtractFragment(d);
  // Replaces the text set above, so it has to follow m_text.Set.
  if (m_type == hostabi::kElementText) DecodeUtf8Text(d);
  // Both host flags must be set; one alone leaves the record outside the table.
  m_inTable = d->GetInTableSecond() != 0 && d->GetInTableFirst() != 0 ? 1 : 0;
  m_rowEnd = 0;
}

// ReleaseDrawing clears the pointer, so a drawing given up earlier is not released a second time
// here.
CReportElement::~CReportElement() { ReleaseDrawing(); }

// The caller owns the result. The nothrow form covers the memory of the record itself: when that
// fails, the constructor does not run and null comes back.
CReportElement* CReportElement::Create(hostabi::IReportElement* element, bool pageBreak,
                                       CRtfFormatList* formats) {
  return new (std::nothrow) CReportElement(element, pageBreak, formats);
}

void CReportElement::ResetFragment() {
  m_fragment.Setup(kBufferModePlain, 0, kFragmentBufferSize, 0, nullptr, nullptr, nullptr);
}

// Width and height are the largest of their candidates (the far edge minus
// the origin, the size, the minimum size); the border width is the smallest
// of the border width and the two sizes.
void CReportElement::ReadGeometry(hostabi::IReportElement* d) {
  m_type = d->GetType();
  m_x = d->GetX();
  m_y = d->GetY();
  const int32_t width = d->GetWidth();
  const int32_t height = d->GetHeight();
  const int32_t minimum = d->GetMinimumSize();
  // Uses m_x, so the origin must be read first. With x 1000, right 6000, width 4800 and minimum 0
  // the candidates are 5000, 4800 and 0, and the width becomes 5000.
  m_width = std::max({Saturate(int64_t{d->GetRight()} - m_x), width, minimum});
  m_height = std::max({Saturate(int64_t{d->GetBottom()} - m_y), height, minimum});
  // Compares with the host's own width and height, not the enlarged members: a host height of 0
  // gives a border of 0 even when m_height came out larger.
  m_borderWidth = std::min({d->GetBorderWidth(), width, height});
}

// A buffer object is copied into the fragment stream (unsealed, as plain
// bytes); plain bytes are copied as they are. When the copy cannot be made
// the record keeps no RTF data.
void CReportElement::ReadRtfData(hostabi::IReportElement* d) {
  void* data = d->GetRtfData();
  const uint32_t buffered = d->IsRtfDataBuffer() != 0 ? 1 : 0;
  m_rtfDataSize = d->GetRtfDataSize();
  if (data == nullptr) return;
  if (buffered) {
    if (!m_fragment.CopyData(*static_cast<hostabi::BufferObject*>(data))) {
      ResetFragment();
      return;
    }
    // Pointer and flag are set only after the copy succeeded, so a failed copy never looks like a
    // usable stream.
    m_rtfData = &m_fragment;
    m_rtfDataBuffered = 1;
    return;
  }
  // Empty data still gets one byte, so that m_rtfData is non-null and present but empty data stays
  // distinct from none.
  m_rtfBytes.reset(new (std::nothrow) uint8_t[m_rtfDataSize == 0 ? 1 : m_rtfDataSize]);
  if (!m_rtfBytes) {
    // Keeps the size from describing bytes that were not copied.
    m_rtfDataSize = 0;
    return;
  }
  if (m_rtfDataSize != 0) std::memcpy(m_rtfBytes.get(), data, m_rtfDataSize);
  m_rtfData = m_rtfBytes.get();
}

void CReportElement::ReadDrawing(hostabi::IReportElement* d, uint32_t version) {
  if (version < hostabi::kElementVersionWithDrawing) return;
  hostabi::IHostDrawing* drawing = d->GetDrawing();
  if (drawing == nullptr) return;
  // The record takes its own reference, which ReleaseDrawing gives back.
  drawing->AddRef();
  m_drawing = drawing;
}

// The five colours come from the style of the parent object; every object
// on the way may be missing, which leaves the colours at kNoColor.
void CReportElement::ReadStyleColors(hostabi::IReportElement* d, uint32_t version) {
  if (version < hostabi::kElementVersionWithStyle) return;
  hostabi::IHostParentObject* parent = d->GetParent();
  if (parent == nullptr) return;
  hostabi::IHostStyleSource* source = parent->GetStyleSource();
  if (source == nullptr) return;
  hostabi::IHostStyle* style = source->GetStyle();
  if (style == nullptr) return;
  auto colorOf = [](const hostabi::HostStyleBorder* border) {
    return border != nullptr ? border->color : kNoColor;
  };
  const hostabi::HostStyleBackground* background = style->GetBackground();
  m_background = background != nullptr ? background->color : kNoColor;
  m_top = colorOf(style->GetTopBorder());
  m_bottom = colorOf(style->GetBottomBorder());
  m_left = colorOf(style->GetLeftBorder());
  m_right = colorOf(style->GetRightBorder());
  // Released last, since the background and border records are read through the style; the colours
  // themselves are copied by value.
  style->Release();
}

// A text whose format has the UTF-8 character set comes from the host as
// zero-terminated UTF-8 bytes in place of UTF-16. Valid UTF-8 is decoded;
// anything else keeps the text as it was read.
void CReportElement::DecodeUtf8Text(hostabi::IReportElement* d) {
  hostabi::IHostFormatHolder* holder = d->GetFormatHolder();
  if (holder == nullptr) return;
  ITextFormatProperties* format = holder->GetFormat(1);
  if (format == nullptr || format->GetCharset() != static_cast<int32_t>(CP_UTF8)) return;
  const char* bytes = reinterpret_cast<const char*>(d->GetText());
  if (bytes == nullptr) return;
  char16_t* wide = nullptr;
  int32_t count = 0;
  // The count includes the terminator.
  if (MultiByteToWideAlloc(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, -1, &wide, &count) != 0) {
    // With the terminator counted, "abc" gives 4 and stores 3 characters, while an empty text
    // gives 1 and clears the text.
    if (count <= 1)
      m_text.Free();
    else
      m_text.SetN(wide, count - 1);
  }
  // Runs on success and failure alike; wide starts as null, which free accepts.
  std::free(wide);
}

// ---- Slots ------------------------------------------------------------------

void CReportElement::Destroy() { delete this; }

// The member is cleared before Release is called, so a repeated or nested call finds null and does
// nothing.
void CReportElement::ReleaseDrawing() {
  hostabi::IHostDrawing* drawing = m_drawing;
  m_drawing = nullptr;
  if (drawing != nullptr) drawing->Release();
}

int32_t CReportElement::GetType() { return m_type; }
int32_t CReportElement::GetX() { return m_x; }
int32_t CReportElement::GetY() { return m_y; }
int32_t CReportElement::GetWidth() { return m_width; }
int32_t CReportElement::GetHeight() { return m_height; }
int32_t CReportElement::GetBorderWidth() { return m_borderWidth; }
// Computed from the current x and width, so after AttachToContainer this is the container's edge.
int32_t CReportElement::GetRight() { return Saturate(int64_t{m_x} + m_width); }
int32_t CReportElement::GetBottom() { return Saturate(int64_t{m_y} + m_height); }

// Negative when the two overlap vertically: with this bottom at 1500, an other y of 1700 gives 200
// and one of 1400 gives -100.
int32_t CReportElement::VerticalGap(CReportElement* other) {
  return other != nullptr ? Saturate(int64_t{other->m_y} - GetBottom()) : 0;
}

int32_t CReportElement::IsAbove(CReportElement* other) {
  if (m_pageBreak || other == nullptr) return 0;
  // Two cells skip the enclosure tests, so comparing them never sets the flag. For other pairs the
  // flag is tested before Encloses: with equal tops, the call that first finds the enclosure
  // answers 1 and a repeat answers 0.
  if (!(m_inTable && other->m_inTable)) {
    if (m_enclosesAnother) return m_y < other->m_y ? 1 : 0;
    if (Encloses(other)) return 1;
  }
  // The last tenth of the height may overlap the next line. With y 1000 and height 500 the limit
  // is 1450: another record at 1451 is below, one at 1440 is not.
  return m_y + 0.9 * m_height < other->m_y ? 1 : 0;
}

int32_t CReportElement::IsRightOf(CReportElement* other) {
  if (other == nullptr) return m_x > 0 ? 1 : 0;
  return other->GetRight() <= m_x ? 1 : 0;
}

// Equal rectangles enclose each other. The flag belongs to the enclosing record and stays set when
// a later call answers 0.
int32_t CReportElement::Encloses(CReportElement* other) {
  if (other == nullptr || other->m_width <= 0 || other->m_height <= 0) return 0;
  if (m_x <= other->m_x && m_y <= other->m_y && GetRight() >= other->GetRight() &&
      GetBottom() >= other->GetBottom()) {
    m_enclosesAnother = 1;
    return 1;
  }
  return 0;
}

int32_t CReportElement::IsOnSameLine(CReportElement* other) {
  if (other == nullptr) return 1;
  if (m_pageBreak || other->m_pageBreak) return 0;
  // Either call may set an encloses-another flag, and the second is skipped when the first answers
  // 1, so swapping them can change later comparisons.
  if (other->IsAbove(this) || IsAbove(other)) return 0;
  return 1;
}

int32_t CReportElement::ComesBefore(CReportElement* other) {
  if (other == nullptr) return 0;
  // Must precede IsAbove: a picture that joins the table here is then compared with this cell as
  // cell to cell, without enclosure tests.
  other->MatchPictureCell(this);
  if (IsAbove(other)) return 1;
  // Equal x answers 0, so an insertion that looks for the first record to go before leaves equals
  // in order of arrival.
  return IsOnSameLine(other) && m_x < other->m_x ? 1 : 0;
}

int32_t CReportElement::HasText() { return m_text.IsEmpty() ? 0 : 1; }
const char16_t* CReportElement::GetText() { return m_text.CStr(); }
int32_t CReportElement::SetText(const char16_t* text) { return m_text.Set(text) ? 1 : 0; }
void CReportElement::SetFormatIndex(int32_t index) { m_formatIndex = index; }
int32_t CReportElement::GetFormatIndex() { return m_formatIndex; }
int32_t CReportElement::HasFormat() { return m_formatIndex >= 0 ? 1 : 0; }
int32_t CReportElement::HasDrawing() { return m_drawing != nullptr ? 1 : 0; }
const char16_t* CReportElement::GetSecondText() { return m_secondText.CStr(); }
// Hands out the pointer without a new reference; it is the record's only until ReleaseDrawing.
hostabi::IHostDrawing* CReportElement::GetDrawing() { return m_drawing; }
// Points into storage the record owns, so it must not be freed or outlive the record.
const void* CReportElement::GetRtfData() { return m_rtfData; }
uint32_t CReportElement::IsRtfDataBuffered() { return m_rtfDataBuffered; }
uint32_t CReportElement::GetRtfDataSize() { return m_rtfDataSize; }
uint32_t CReportElement::IsPageBreak() { return m_pageBreak; }
uint32_t CReportElement::EnclosesAnother() { return m_enclosesAnother; }

int32_t CReportElement::EscapeText(uint32_t options) {
  if (m_text.IsEmpty()) return 1;
  // Built in a separate string, so a failed conversion leaves m_text untouched. The vl:: below is
  // needed because the member of the same name hides the free function.
  std::u16string escaped;
  if (!vl::EscapeText(m_text.CStr(), options, HostCurrentCodePage(), escaped)) return 0;
  return m_text.SetN(escaped.data(), static_cast<int32_t>(escaped.size())) ? 1 : 0;
}

// Not repeatable: "50%" becomes "50%%", and a second call would make it "50%%%%".
int32_t CReportElement::DoublePercent() {
  if (m_text.IsEmpty()) return 1;
  std::u16string doubled;
  if (!vl::DoublePercent(m_text.CStr(), doubled)) return 0;
  return m_text.SetN(doubled.data(), static_cast<int32_t>(doubled.size())) ? 1 : 0;
}

uint32_t CReportElement::IsInTable() { return m_inTable; }
uint32_t CReportElement::IsRowEnd() { return m_rowEnd; }
void CReportElement::SetRowEnd(uint32_t flag) { m_rowEnd = flag; }

void CReportElement::AttachToContainer(CReportElement* container) {
  if (!m_inTable || container == nullptr) return;
  // The distances must be taken before the rectangle is overwritten. For a cell from x 1200 to
  // 5200 in a container from 1000 to 6000 they are 200 on the left and 800 on the right; a second
  // call with the same container would make them 0.
  m_topDistance = Saturate(int64_t{m_y} - container->m_y);
  m_bottomDistance = Saturate(int64_t{container->GetBottom()} - GetBottom());
  m_leftDistance = Saturate(int64_t{m_x} - container->m_x);
  m_rightDistance = Saturate(int64_t{container->GetRight()} - GetRight());
  m_x = container->m_x;
  m_y = container->m_y;
  m_width = container->m_width;
  m_height = container->m_height;
  m_background = container->m_background;
  m_top = container->m_top;
  m_bottom = container->m_bottom;
  m_left = container->m_left;
  m_right = container->m_right;
}

// Only a text of zero width outside a table can join, by its origin alone. Left and top edges
// count as inside, right and bottom do not: in a cell from 1000 to 6000, x 1000 joins and x 6000
// does not.
void CReportElement::JoinCellIfInside(CReportElement* other) {
  if (other == nullptr || m_type != hostabi::kElementText || m_width != 0 || m_inTable) return;
  if (!other->m_inTable) return;
  if (m_x >= other->m_x && m_x < other->GetRight() && m_y >= other->m_y && m_y < other->GetBottom())
    m_inTable = 1;
}

// The match is exact in position and size; a picture one micrometre off stays outside the table.
void CReportElement::MatchPictureCell(CReportElement* other) {
  if (other == nullptr || m_type != hostabi::kElementPicture || m_inTable || !other->m_inTable) return;
  if (m_x == other->m_x && m_y == other->m_y && m_width == other->m_width &&
      m_height == other->m_height)
    m_inTable = 1;
}

// The cell must be an empty text, so the move overwrites nothing. Encloses also marks the cell as
// enclosing another record.
void CReportElement::AbsorbIntoCell(CReportElement* previous) {
  if (previous == nullptr || m_inTable || !previous->m_inTable) return;
  if (previous->m_type != hostabi::kElementText || previous->HasText()) return;
  if (!previous->Encloses(this)) return;
  // Besides marking the record, this makes a second call return at once.
  m_inTable = 1;
  // The text moves: the cell takes this record's buffer as it is.
  previous->m_text = std::move(m_text);
  // Leaves this record with no text, whatever state the move left behind.
  m_text.Free();
  // Keeps the indent of the moved text: x 1300 in a cell at x 1000 gives 300. The other three
  // distances stay as they were.
  previous->m_leftDistance = Saturate(int64_t{m_x} - previous->m_x);
}

uint32_t CReportElement::GetBackgroundColor() { return m_background; }
uint32_t CReportElement::GetTopBorderColor() { return m_top; }
uint32_t CReportElement::GetBottomBorderColor() { return m_bottom; }
uint32_t CReportElement::GetLeftBorderColor() { return m_left; }
uint32_t CReportElement::GetRightBorderColor() { return m_right; }
int32_t CReportElement::GetTopDistance() { return m_topDistance; }
int32_t CReportElement::GetBottomDistance() { return m_bottomDistance; }
int32_t CReportElement::GetLeftDistance() { return m_leftDistance; }
// Overrides the value from AttachToContainer or AbsorbIntoCell; attaching the cell afterwards
// computes it anew.
void CReportElement::SetLeftDistance(int32_t distance) { m_leftDistance = distance; }
int32_t CReportElement::GetRightDistance() { return m_rightDistance; }

}  // namespace vl

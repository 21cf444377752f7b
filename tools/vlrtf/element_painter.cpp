/*
 * Draws the display elements of a laid-out block through a host painter. PaintElements takes the
 * elements in block order, asks each which kind it is and hands it to the matching helper, so
 * later elements paint over earlier ones. The helpers build their pen, brush and text records on
 * the stack for the painter call. One colour rule runs through them: a COLORREF with a non-zero
 * high byte, -1 included, does not paint. Elements, fonts and images obtained along the way are
 * released after use.
 */
#include "tools/vlrtf/element_painter.h"

#include <algorithm>
#include <string>

namespace vl::vlrtf {
namespace {

// The record type of the brushes made here; painters do not read it.
struct BrushType {
  void (*destroy)();
};
const BrushType kBrushType{nullptr};

// A colour that paints: not -1 and without a high byte.
bool Paints(COLORREF color) { return (color & 0xFF000000u) == 0; }

hostabi::PenRecord Pen(uint32_t style, int32_t width, COLORREF color) {
  hostabi::PenRecord pen{};
  pen.size = hostabi::kPenRecordSize;
  pen.style = style;
  pen.width = width;
  pen.color = color;
  pen.opacity = 255;
  pen.join = 2;
  pen.miterLimit = 10.0;
  return pen;
}

hostabi::BrushRecord Brush(COLORREF color) {
  hostabi::BrushRecord brush{};
  brush.recordType = &kBrushType;
  brush.size = hostabi::kBrushRecordSize;
  brush.style = hostabi::kBrushStyleSolid;
  brush.color = color;
  brush.opacity = 255;
  return brush;
}

// Subtracts in 64 bits, since two 32-bit edges can lie further apart than int32_t holds:
// -2000000000 to 2000000000 is 4000000000 and becomes INT32_MAX. A reversed pair becomes 0.
int32_t Span(int32_t from, int32_t to) {
  const int64_t span = int64_t{to} - from;
  return static_cast<int32_t>(std::clamp<int64_t>(span, 0, INT32_MAX));
}

hostabi::PainterRect Placed(const RECT& r) { return {r.left, r.top, Span(r.left, r.right), Span(r.top, r.bottom)}; }

void Fill(hostabi::IHostPainter* painter, const RECT& r, COLORREF color) {
  if (!Paints(color) || r.right <= r.left || r.bottom <= r.top) return;
  const hostabi::BrushRecord brush = Brush(color);
  const hostabi::PenRecord none = Pen(hostabi::kPenStyleNone, 0, 0);
  const hostabi::PainterRect placed = Placed(r);
  painter->FillRectangle(&brush, &none, &placed);
}

void PaintBox(hostabi::IHostPainter* painter, hostabi::ILayoutBox* box, const RECT& r) {
  const bool ellipse = box->GetShape() == 1;
  const hostabi::PainterRect placed = Placed(r);
  if (Paints(box->GetFillColor())) {
    const hostabi::BrushRecord brush = Brush(box->GetFillColor());
    const hostabi::PenRecord none = Pen(hostabi::kPenStyleNone, 0, 0);
    if (ellipse)
      painter->FillEllipse(&brush, &none, &placed);
    else
      painter->FillRectangle(&brush, &none, &placed);
  }
  if (ellipse) {
    // An ellipse has one outline, so the top side's width and colour stand for the whole border.
    const int32_t width = box->GetBorderWidth(hostabi::kSideTop);
    if (width > 0 && Paints(box->GetBorderColor(hostabi::kSideTop))) {
      const hostabi::PenRecord pen = Pen(0, width, box->GetBorderColor(hostabi::kSideTop));
      painter->EllipseOutline(&pen, &placed);
    }
    return;
  }
  // Each side as a strip inside the rectangle.
  for (int32_t side = hostabi::kSideTop; side <= hostabi::kSideLeft; ++side) {
    const int32_t w = box->GetBorderWidth(side);
    if (w <= 0) continue;
    RECT strip = r;
    // Added in 64 bits so a huge width cannot overflow, then held to the opposite edge: with top 0
    // and bottom 10, a width of 3 gives bottom 3 and a width of 20 gives 10.
    if (side == hostabi::kSideTop) strip.bottom = static_cast<int32_t>(std::min<int64_t>(r.bottom, int64_t{r.top} + w));
    if (side == hostabi::kSideBottom) strip.top = static_cast<int32_t>(std::max<int64_t>(r.top, int64_t{r.bottom} - w));
    if (side == hostabi::kSideLeft) strip.right = static_cast<int32_t>(std::min<int64_t>(r.right, int64_t{r.left} + w));
    if (side == hostabi::kSideRight) strip.left = static_cast<int32_t>(std::max<int64_t>(r.left, int64_t{r.right} - w));
    // A line one unit thick still shows.
    if (strip.bottom == strip.top) strip.bottom = strip.top + 1;
    // Fill skips empty rectangles, so a box of no width or height would lose borders; widening the
    // strip to one unit keeps them visible.
    if (strip.right == strip.left) strip.right = strip.left + 1;
    Fill(painter, strip, box->GetBorderColor(side));
  }
}

void PaintPolygon(hostabi::IHostPainter* painter, hostabi::ILayoutPolygon* polygon) {
  const POINT* points = polygon->GetPoints();
  const int32_t count = points != nullptr ? polygon->GetPointCount() : 0;
  if (count <= 0) return;
  const COLORREF outline = polygon->GetOutlineColor();
  const hostabi::PenRecord pen = polygon->HasOutline() != 0 && Paints(outline)
                                     ? Pen(0, 1, outline)
                                     : Pen(hostabi::kPenStyleNone, 0, 0);
  if (polygon->IsClosed() != 0) {
    const COLORREF fill = polygon->GetFillColor();
    // A closed polygon without a paintable fill still needs a brush for the call, so it gets a
    // black one with opacity 0 and just the outline can show.
    hostabi::BrushRecord brush = Brush(Paints(fill) ? fill : 0);
    if (!Paints(fill)) brush.opacity = 0;
    painter->Polygon(&brush, &pen, points, count);
  } else {
    painter->Polyline(&pen, points, count);
  }
}

// The font record of the text made into a LOGFONTW at `dpi`.
LOGFONTW LogFontOf(hostabi::ILayoutText* text, int32_t dpi) {
  // Lives on the stack, so neither DeletingDestructor nor Release may free it.
  struct Description final : hostabi::CFontDescription {
    void* DeletingDestructor(uint32_t) override { return this; }
    uint32_t Release() override { return 1; }
  } description;
  text->GetFont(&description);
  LOGFONTW font{};
  // Points to pixels, rounded to nearest by adding half of 72: 14 points at 96 dpi is (1344 + 36)
  // / 72 = 19. The minus sign makes GDI read the value as character height, without internal
  // leading.
  font.lfHeight = -static_cast<LONG>((int64_t{description.size} * dpi + 36) / 72);
  font.lfWeight = (description.flags & hostabi::kFontBold) != 0 ? 700 : 400;
  font.lfItalic = (description.flags & hostabi::kFontItalic) != 0 ? 1 : 0;
  font.lfUnderline = (description.flags & hostabi::kFontUnderline) != 0 ? 1 : 0;
  font.lfStrikeOut = (description.flags & hostabi::kFontStrikeOut) != 0 ? 1 : 0;
  // LOGFONTW counts tenths of a degree, so an angle of 90 becomes 900.
  font.lfEscapement = description.angle * 10;
  font.lfOrientation = font.lfEscapement;
  font.lfCharSet = static_cast<BYTE>(description.charset);
  std::copy(std::begin(description.face), std::end(description.face), std::begin(font.lfFaceName));
  font.lfFaceName[std::size(font.lfFaceName) - 1] = 0;
  return font;
}

void PaintText(hostabi::IHostPainter* painter, hostabi::ILayoutText* text, const RECT& r, int32_t dpi) {
  const std::u16string chars = text->GetText() != nullptr ? text->GetText() : u"";
  // Comes before the empty check, so an element with no characters still shows its background, and
  // before the text so that the glyphs lie on top.
  Fill(painter, r, text->GetBackColor());
  if (chars.empty()) return;
  hostabi::IHostFont* font = painter->CreateFont();
  if (font == nullptr) return;
  const LOGFONTW logFont = LogFontOf(text, dpi);
  font->SetLogFont(&logFont);
  hostabi::TextDrawRecord record{};
  record.size = hostabi::kTextDrawRecordSize;
  record.rect = r;
  record.color = Paints(text->GetColor()) ? text->GetColor() : 0;
  record.quality = 0xFF;
  record.background = 0xFF000000u;
  painter->DrawTextRecord(font, chars.c_str(), static_cast<int32_t>(std::min<size_t>(chars.size(), INT32_MAX)),
                          &record);
  font->Release();
}

void PaintPicture(hostabi::IHostPainter* painter, hostabi::ILayoutPicture* picture, const RECT& r) {
  hostabi::IHostImage* image = picture->GetImage();
  if (image == nullptr) return;
  painter->DrawImageAt(image, r.left, r.top, Span(r.left, r.right), Span(r.top, r.bottom));
  image->Release();
}

}  // namespace

void PaintElements(hostabi::IHostPainter* painter, hostabi::ILayoutBlock* block, int32_t count, int32_t dpi) {
  const int32_t elements = std::min(count, block->GetElementCount());
  for (int32_t i = 0; i < elements; ++i) {
    hostabi::ILayoutElement* element = block->GetElement(i);
    if (element == nullptr) continue;
    RECT r{};
    element->GetRect(&r);
    if (hostabi::ILayoutBox* box = element->AsBox()) {
      PaintBox(painter, box, r);
    } else if (hostabi::ILayoutPolygon* polygon = element->AsPolygon()) {
      PaintPolygon(painter, polygon);
    } else if (hostabi::ILayoutText* text = element->AsText()) {
      PaintText(painter, text, r, dpi);
    } else if (hostabi::ILayoutPicture* picture = element->AsPicture()) {
      PaintPicture(painter, picture, r);
    } else if (hostabi::ILayoutTabFill* fill = element->AsKind7()) {
      Fill(painter, r, fill->GetColor());
    }
    // Gives back the reference from GetElement. The As... pointers above are used without a
    // release of their own, so this must come after the painting is done.
    element->Release();
  }
}

}  // namespace vl::vlrtf

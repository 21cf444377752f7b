/*
 * Draws with Cairo on a device context's pixels or on a private white surface, and keeps a log of
 * calls with their arguments. Drawing calls are logged before anything is drawn; each then builds
 * a short-lived canvas that applies the current clip rectangle, clip paths and transform. That
 * state persists between calls and can be pushed and popped. Text is rendered by FreeType into
 * glyph bitmaps that serve as masks for the text colour. The painter and its device share one
 * reference count, and a device information object keeps its painter alive.
 */
#include "hoststub/painter/stub_painter.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "hoststub/painter/stub_font.h"
#include "host/painter_path_records.h"
#include "hoststub/painter/stub_image.h"
#include "hoststub/painter/utf16_text.h"
#include "platform/interlocked.h"

namespace vl::hoststub {
namespace {

// More points than this in one call draw nothing.
constexpr int32_t kMaxPoints = 1000000;

// Two values stand for the absence of a colour and make a pen, brush or background draw nothing.
// Black is 0x00000000 and does draw.
bool NoColor(COLORREF c) { return c == 0xFF000000u || c == 0xFFFFFFFFu; }

// A COLORREF keeps red in the low byte and blue in the third: 0x000000FF is pure red. Its top byte
// is ignored here, since opacity comes separately.
void SetColor(cairo_t* cr, COLORREF c, uint8_t opacity) {
  cairo_set_source_rgba(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0,
                        opacity / 255.0);
}

// Also the null check for the pen: PenWidth, PenOffset and Stroke dereference it without a test,
// so they may run only after this has returned true.
bool PenDraws(const hostabi::PenRecord* pen) {
  return pen != nullptr && pen->style != hostabi::kPenStyleNone && pen->opacity != 0 && !NoColor(pen->color);
}

bool BrushPaints(const hostabi::BrushRecord* brush) {
  return brush != nullptr && brush->opacity != 0 && !NoColor(brush->color);
}

double PenWidth(const hostabi::PenRecord* pen) { return pen->width < 1 ? 1.0 : static_cast<double>(pen->width); }

// Odd widths sit on pixel centres so that a 1-pixel line covers one row.
double PenOffset(const hostabi::PenRecord* pen) {
  // With width 1, a line at y = 5 is moved to 5.5 and covers exactly row 5. With width 2 it stays
  // at 5 and covers rows 4 and 5 without blurring.
  return static_cast<int64_t>(PenWidth(pen)) % 2 == 1 ? 0.5 : 0.0;
}

// Dash lengths scale with the pen: a style 1 pen of width 2 draws 6 units and skips 2. PenWidth is
// at least 1, so the lengths are never all zero, which Cairo would treat as an error.
void SetPen(cairo_t* cr, const hostabi::PenRecord* pen) {
  SetColor(cr, pen->color, pen->opacity);
  const double width = PenWidth(pen);
  cairo_set_line_width(cr, width);
  const double dash[] = {3 * width, width};
  const double dot[] = {width, width};
  const double dashDot[] = {3 * width, width, width, width};
  switch (pen->style) {
    case 1:
      cairo_set_dash(cr, dash, 2, 0);
      break;
    case 2:
      cairo_set_dash(cr, dot, 2, 0);
      break;
    case 3:
    // Styles 3 and 4 share one dash-dot pattern.
    case 4:
      cairo_set_dash(cr, dashDot, 4, 0);
      break;
    default:
      cairo_set_dash(cr, nullptr, 0, 0);
      break;
  }
}

// cairo_stroke measures the line width under the matrix in force now and then clears the path, so
// an outline that follows a fill has to build its path again.
void Stroke(cairo_t* cr, const hostabi::PenRecord* pen) {
  SetPen(cr, pen);
  cairo_stroke(cr);
}


// Appends a path's commands to cairo's current path; malformed data ends it.
void AddPath(cairo_t* cr, const uint32_t* commands, int32_t commandCount, const double* values,
             int32_t valueCount) {
  int32_t v = 0;
  // Tests that n more values are present without consuming them; each command advances v itself
  // after reading.
  auto take = [&](int32_t n) { return v + n <= valueCount; };
  // Line and curve commands carry their own start point. A start equal to the current point adds
  // nothing, so (0,0)-(10,0) followed by (10,0)-(10,5) is one contour with a proper corner. A
  // different start is bridged by a straight line instead of opening a new contour.
  auto joinTo = [&](double x, double y) {
    if (cairo_has_current_point(cr)) {
      double cx = 0, cy = 0;
      cairo_get_current_point(cr, &cx, &cy);
      if (cx == x && cy == y) return;
      cairo_line_to(cr, x, y);
    } else {
      cairo_move_to(cr, x, y);
    }
  };
  for (int32_t i = 0; i < commandCount; ++i) {
    switch (commands[i]) {
      case hostabi::kPathClose:
        cairo_close_path(cr);
        break;
      case hostabi::kPathLine:
        if (!take(4)) return;
        joinTo(values[v], values[v + 1]);
        cairo_line_to(cr, values[v + 2], values[v + 3]);
        v += 4;
        break;
      case hostabi::kPathArc: {
        if (!take(6)) return;
        const double rx = values[v + 2], ry = values[v + 3], start = values[v + 4], sweep = values[v + 5];
        // An arc with a radius that is not positive, or with an angle that is not finite, is left
        // out, but its six values are still skipped below so that the next command reads from the
        // right place.
        if (rx > 0 && ry > 0 && std::isfinite(start) && std::isfinite(sweep)) {
          cairo_matrix_t saved;
          cairo_get_matrix(cr, &saved);
          // The arc is a unit circle under a temporary translate and scale, which yields an
          // ellipse. The matrix is put back before any stroking; otherwise the pen would be
          // stretched with the shape.
          cairo_translate(cr, values[v], values[v + 1]);
          cairo_scale(cr, rx, ry);
          // The direction needs its own call because cairo_arc raises an end angle below the start
          // by full turns. Start 0 with sweep -pi/2 would otherwise run three quarters of the
          // circle the other way.
          if (sweep >= 0) {
            cairo_arc(cr, 0, 0, 1, start, start + sweep);
          } else {
            cairo_arc_negative(cr, 0, 0, 1, start, start + sweep);
          }
          cairo_set_matrix(cr, &saved);
        }
        v += 6;
        break;
      }
      case hostabi::kPathBezier:
        if (!take(8)) return;
        joinTo(values[v], values[v + 1]);
        cairo_curve_to(cr, values[v + 2], values[v + 3], values[v + 4], values[v + 5], values[v + 6], values[v + 7]);
        v += 8;
        break;
      case hostabi::kPathPolygon: {
        if (!take(1)) return;
        const double n = values[v];
        // The point count is stored as a double. The negated comparison also rejects NaN, and the
        // range is checked before the casts, which would be undefined for huge values. A count of
        // 3 needs 7 values: the count itself and three pairs.
        if (!(n >= 0) || n > kMaxPoints || !take(1 + 2 * static_cast<int32_t>(n))) return;
        const int32_t points = static_cast<int32_t>(n);
        ++v;
        for (int32_t p = 0; p < points; ++p, v += 2) {
          if (p == 0) {
            // Unlike lines and curves, a polygon opens its own contour and is not joined to what
            // came before.
            cairo_move_to(cr, values[v], values[v + 1]);
          } else {
            cairo_line_to(cr, values[v], values[v + 1]);
          }
        }
        if (points > 0) cairo_close_path(cr);
        break;
      }
      default:
        return;  // an unknown command: its values cannot be skipped
    }
  }
}

void AddPathData(cairo_t* cr, const hostabi::PathData* path) {
  AddPath(cr, path->commands.Items(), path->commands.Count(), path->values.Items(), path->values.Count());
}

void AddPoints(cairo_t* cr, const POINT* points, int32_t count, double offset) {
  for (int32_t i = 0; i < count; ++i) {
    if (i == 0) {
      cairo_move_to(cr, points[i].x + offset, points[i].y + offset);
    } else {
      cairo_line_to(cr, points[i].x + offset, points[i].y + offset);
    }
  }
}

void AddEllipse(cairo_t* cr, double x, double y, double w, double h) {
  // Scaling by zero would give a matrix that cannot be inverted and put the Cairo context into an
  // error state, after which it draws nothing more.
  if (w <= 0 || h <= 0) return;
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  // Without a new sub-path, cairo_arc would draw a line from an existing current point to the
  // start of the ellipse.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_set_matrix(cr, &saved);
}

// An image's pixels as a Cairo surface (not owned data: the image outlives it).
cairo_surface_t* ImageSurface(StubImage* image) {
  if (image == nullptr || image->Width() <= 0 || image->Height() <= 0) return nullptr;
  // The surface wraps the image's own memory, so it must be destroyed before the image is
  // reloaded, resized or released. The stride is exactly four bytes per pixel because the rows are
  // packed.
  return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image->MutablePixels()),
                                             CAIRO_FORMAT_ARGB32, image->Width(), image->Height(),
                                             image->Width() * 4);
}

// Maps the source rectangle onto the destination by clipping to the destination and scaling the
// whole image behind it. For source (10, 10, 20, 20) and destination (100, 100, 40, 40) the scale
// is 2, and image column 10 lands on x = 100, column 30 on x = 140.
void PaintImage(cairo_t* cr, StubImage* image, double sx, double sy, double sw, double sh, double dx, double dy,
                double dw, double dh) {
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  cairo_surface_t* surface = ImageSurface(image);
  if (surface == nullptr) return;
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, dw, dh);
  cairo_clip(cr);
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, dw / sw, dh / sh);
  cairo_set_source_surface(cr, surface, -sx, -sy);
  // Samples outside the image repeat its edge pixels. Otherwise filtering would blend the border
  // with transparency and leave faint edges.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  // Enlarged pixels stay sharp, as a device context stretches them; reduced
  // images are filtered.
  cairo_pattern_set_filter(cairo_get_source(cr), dw >= sw && dh >= sh ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  // Ends the clip and scale, and drops the context's reference to the surface, so that the destroy
  // that follows releases the last one.
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

// Gives null both for a null pointer and for an image of another class; callers test the result
// before drawing.
StubImage* AsImage(hostabi::IHostImage* image) { return dynamic_cast<StubImage*>(image); }
StubFont* AsFont(hostabi::IHostFont* font) { return dynamic_cast<StubFont*>(font); }

class StubDeviceInformation final : public hostabi::IHostDeviceInformation {
 public:
  // The reference taken here keeps the painter, and with it the device returned by Device, alive
  // for as long as this object exists. Release gives it back just before the object deletes
  // itself.
  explicit StubDeviceInformation(StubPainter* painter) : painter_(painter) { painter_->AddRef(); }
  uint32_t AddRef() override { return InterlockedIncrement(&refCount_); }
  uint32_t Release() override {
    const uint32_t count = InterlockedDecrement(&refCount_);
    if (count == 0) {
      painter_->Release();
      delete this;
    }
    return count;
  }
  hostabi::IHostDevice* Device() override { return &painter_->Device(); }

 private:
  uint32_t refCount_ = 1;
  StubPainter* painter_;
};

}  // namespace

int32_t DeviceTechnology(HDC dc) {
  // The magic and kind are checked before the technology is read, so a handle to some other
  // object, like a null one, reports a raster display.
  if (dc == nullptr || dc->header.magic != kGdiMagic || dc->header.kind != kGdiDeviceContext) return DT_RASDISPLAY;
  return dc->technology;
}

// ---- the device ---------------------------------------------------------------

// The device lives inside its painter and counts with it.
uint32_t StubDevice::AddRef() { return owner_->AddRef(); }
uint32_t StubDevice::Release() { return owner_->Release(); }

hostabi::PainterDC StubDevice::GetDC() {
  // Only a real context is counted. A painter with its own surface has none, returns null and
  // expects no matching release.
  if (dc_ != nullptr) ++outstanding_;
  return dc_;
}

void StubDevice::ReleaseDC(hostabi::PainterDC dc) {
  // A foreign context or a surplus release is ignored, so the counter never falls below zero.
  if (dc != nullptr && dc == dc_ && outstanding_ > 0) --outstanding_;
}

// ---- drawing surface of one call ------------------------------------------------

// A Cairo context over the painter's pixels as they are now, with the
// painter's transform and clip; flushed and freed at the end of the call.
class StubPainter::Canvas {
 public:
  // Without pixels the canvas stays empty and tests false, and callers then draw nothing.
  // Otherwise the steps must keep their order: rectangle clip, path clips, and the drawing matrix
  // last.
  explicit Canvas(StubPainter& painter) {
    unsigned char* data = nullptr;
    int width = 0, height = 0, stride = 0;
    if (painter.dc_ != nullptr) {
      GdiPixels pixels = DeviceContextPixels(painter.dc_);
      data = reinterpret_cast<unsigned char*>(pixels.bits);
      width = pixels.width;
      height = pixels.height;
      // The context's stride is multiplied by four because Cairo takes bytes per row.
      stride = pixels.stride * 4;
    } else if (!painter.surface_.empty()) {
      data = reinterpret_cast<unsigned char*>(painter.surface_.data());
      width = painter.surfaceWidth_;
      height = painter.surfaceHeight_;
      stride = width * 4;
    }
    if (data == nullptr || width <= 0 || height <= 0) return;
    // The surface is a view on the target's memory, so drawing lands there directly. RGB24 ignores
    // the top byte of each pixel, and the target counts as opaque.
    surface_ = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, width, height, stride);
    cr_ = cairo_create(surface_);
    const State& state = painter.state_;
    if (state.clipped) {
      // The clip box is already in device coordinates, so it is applied while the context still
      // has its identity matrix.
      cairo_rectangle(cr_, state.clip[0], state.clip[1], state.clip[2] - state.clip[0], state.clip[3] - state.clip[1]);
      cairo_clip(cr_);
    }
    for (const ClipPath& path : state.paths) {
      cairo_matrix_t m;
      cairo_matrix_init(&m, path.matrix[0], path.matrix[1], path.matrix[2], path.matrix[3], path.matrix[4],
                        path.matrix[5]);
      // Each path is clipped under the matrix recorded with it, not the current one. Successive
      // clips intersect, and cairo_clip also clears the path for the next round.
      cairo_set_matrix(cr_, &m);
      AddPath(cr_, path.commands.data(), static_cast<int32_t>(path.commands.size()), path.values.data(),
              static_cast<int32_t>(path.values.size()));
      cairo_clip(cr_);
    }
    cairo_matrix_t m;
    cairo_matrix_init(&m, state.matrix[0], state.matrix[1], state.matrix[2], state.matrix[3], state.matrix[4],
                      state.matrix[5]);
    cairo_set_matrix(cr_, &m);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) {
      // Flushing makes Cairo finish pending work on the wrapped pixels before anyone else reads
      // them.
      cairo_surface_flush(surface_);
      cairo_surface_destroy(surface_);
    }
  }
  cairo_t* get() const { return cr_; }
  explicit operator bool() const { return cr_ != nullptr; }

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

// ---- the painter ---------------------------------------------------------------

StubPainter::StubPainter(HDC dc, HDC deviceDc)
    : dc_(dc), device_(this, dc, DeviceTechnology(deviceDc != nullptr ? deviceDc : dc)) {}

// Sizes below 1 become 1, and a surface above the pixel limit shrinks to 1 x 1, so this kind of
// painter has pixels to draw on. It starts out white.
StubPainter::StubPainter(int32_t width, int32_t height) : device_(this, nullptr, DT_RASDISPLAY) {
  surfaceWidth_ = width < 1 ? 1 : width;
  surfaceHeight_ = height < 1 ? 1 : height;
  if (int64_t{surfaceWidth_} * surfaceHeight_ > kMaxImagePixels) surfaceWidth_ = surfaceHeight_ = 1;
  surface_.assign(static_cast<size_t>(surfaceWidth_) * surfaceHeight_, 0x00FFFFFFu);
}

void StubPainter::Log(int slot, std::vector<int64_t> values, std::u16string text) {
  calls_.push_back(PainterCall{slot, std::move(values), std::move(text)});
}

// Records a call that has no drawing effect, with its raw argument words.
void StubPainter::Ignore(int slot, std::initializer_list<uintptr_t> words) {
  std::vector<int64_t> values;
  for (uintptr_t w : words) values.push_back(static_cast<int64_t>(w));
  Log(slot, std::move(values));
}

uint32_t StubPainter::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t StubPainter::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  // References taken through the device count here as well, so the painter goes only when both
  // kinds are released.
  if (count == 0) delete this;
  return count;
}

uint32_t StubPainter::Query2(uintptr_t a) {
  Ignore(2, {a});
  return 0;
}

// 3: pen style, width, colour, opacity; x1, y1, x2, y2.
void StubPainter::Line(const hostabi::PenRecord* pen, POINT from, POINT to) {
  // Logged before the visibility test, so a call that paints nothing still appears. A missing pen
  // shows as -1 in its four places.
  Log(3, {pen ? int64_t{pen->style} : -1, pen ? pen->width : -1, pen ? int64_t{pen->color} : -1, pen ? pen->opacity : -1, from.x,
          from.y, to.x, to.y});
  if (!PenDraws(pen)) return;
  Canvas c(*this);
  if (!c) return;
  const double o = PenOffset(pen);
  cairo_move_to(c.get(), from.x + o, from.y + o);
  cairo_line_to(c.get(), to.x + o, to.y + o);
  Stroke(c.get(), pen);
}

// 5 and 11: pen style, width, colour, opacity; x, y, width, height.
void StubPainter::RectangleOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) {
  if (rect == nullptr) return;
  Log(5, {pen ? int64_t{pen->style} : -1, pen ? pen->width : -1, pen ? int64_t{pen->color} : -1, pen ? pen->opacity : -1, rect->x,
          rect->y, rect->width, rect->height});
  // A null rectangle returns before the log entry is made, while an empty one is logged and then
  // dropped here. For x 10, width 20 and a pen of width 2, the path below runs from 11 to 29 and
  // the stroke covers 10 to 30.
  if (!PenDraws(pen) || rect->width <= 0 || rect->height <= 0) return;
  Canvas c(*this);
  if (!c) return;
  const double w = PenWidth(pen);
  // The outline lies inside the rectangle, as a Windows pen draws it.
  cairo_rectangle(c.get(), rect->x + w / 2, rect->y + w / 2, rect->width - w, rect->height - w);
  Stroke(c.get(), pen);
}

// 6 and 12: brush colour, opacity; pen width or -1 without a pen; x, y, width, height.
void StubPainter::FillRectangle(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                                const hostabi::PainterRect* rect) {
  if (rect == nullptr) return;
  Log(6, {brush ? int64_t{brush->color} : -1, brush ? brush->opacity : -1, pen ? pen->width : -1, rect->x, rect->y,
          rect->width, rect->height});
  if (rect->width <= 0 || rect->height <= 0) return;
  Canvas c(*this);
  if (!c) return;
  // The fill comes first so that the outline lies on top of its edge. Either part may be absent
  // without affecting the other.
  if (BrushPaints(brush)) {
    cairo_rectangle(c.get(), rect->x, rect->y, rect->width, rect->height);
    SetColor(c.get(), brush->color, brush->opacity);
    cairo_fill(c.get());
  }
  if (PenDraws(pen)) {
    const double w = PenWidth(pen);
    cairo_rectangle(c.get(), rect->x + w / 2, rect->y + w / 2, rect->width - w, rect->height - w);
    Stroke(c.get(), pen);
  }
}

// 8 and 9: pen colour (-1 without), brush colour (-1 without), count, then the points.
void StubPainter::Polyline(const hostabi::PenRecord* pen, const POINT* points, int32_t count) {
  std::vector<int64_t> values{pen ? int64_t{pen->color} : -1, -1, count};
  // A count outside 1 to kMaxPoints is logged as given but without points, which keeps a bogus
  // count from reading past the array or filling the log.
  if (points != nullptr && count > 0 && count <= kMaxPoints)
    for (int32_t i = 0; i < count; ++i) values.insert(values.end(), {points[i].x, points[i].y});
  Log(8, std::move(values));
  if (!PenDraws(pen) || points == nullptr || count < 1 || count > kMaxPoints) return;
  Canvas c(*this);
  if (!c) return;
  // The points are joined in order and the line stays open; Polygon closes it.
  AddPoints(c.get(), points, count, PenOffset(pen));
  Stroke(c.get(), pen);
}

void StubPainter::Polygon(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen, const POINT* points,
                          int32_t count) {
  std::vector<int64_t> values{pen ? int64_t{pen->color} : -1, brush ? int64_t{brush->color} : -1, count};
  if (points != nullptr && count > 0 && count <= kMaxPoints)
    for (int32_t i = 0; i < count; ++i) values.insert(values.end(), {points[i].x, points[i].y});
  Log(9, std::move(values));
  if (points == nullptr || count < 1 || count > kMaxPoints) return;
  Canvas c(*this);
  if (!c) return;
  if (BrushPaints(brush)) {
    // The fill uses the exact coordinates, while the outline below is shifted by the pen offset.
    // The path is built twice because cairo_fill clears it.
    AddPoints(c.get(), points, count, 0);
    cairo_close_path(c.get());
    SetColor(c.get(), brush->color, brush->opacity);
    cairo_fill(c.get());
  }
  if (PenDraws(pen)) {
    AddPoints(c.get(), points, count, PenOffset(pen));
    cairo_close_path(c.get());
    Stroke(c.get(), pen);
  }
}

void StubPainter::EllipseOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) {
  if (rect == nullptr) return;
  Log(11, {pen ? int64_t{pen->style} : -1, pen ? pen->width : -1, pen ? int64_t{pen->color} : -1, pen ? pen->opacity : -1, rect->x,
           rect->y, rect->width, rect->height});
  if (!PenDraws(pen)) return;
  Canvas c(*this);
  if (!c) return;
  const double w = PenWidth(pen);
  // Insetting by half the pen keeps the stroke inside the rectangle. If nothing remains,
  // AddEllipse adds no path and the stroke has nothing to draw.
  AddEllipse(c.get(), rect->x + w / 2, rect->y + w / 2, rect->width - w, rect->height - w);
  Stroke(c.get(), pen);
}

void StubPainter::FillEllipse(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                              const hostabi::PainterRect* rect) {
  if (rect == nullptr) return;
  Log(12, {brush ? int64_t{brush->color} : -1, brush ? brush->opacity : -1, pen ? pen->width : -1, rect->x, rect->y,
           rect->width, rect->height});
  Canvas c(*this);
  if (!c) return;
  if (BrushPaints(brush)) {
    // Needs no size check of its own, since AddEllipse skips a width or height that is not
    // positive.
    AddEllipse(c.get(), rect->x, rect->y, rect->width, rect->height);
    SetColor(c.get(), brush->color, brush->opacity);
    cairo_fill(c.get());
  }
  if (PenDraws(pen)) {
    const double w = PenWidth(pen);
    AddEllipse(c.get(), rect->x + w / 2, rect->y + w / 2, rect->width - w, rect->height - w);
    Stroke(c.get(), pen);
  }
}

// 14: count; the text; answers (width, height) in the log too.
uint32_t StubPainter::TextExtent(hostabi::IHostFont* font, const char16_t* text, int32_t count, SIZE* out) {
  StubFont* f = AsFont(font);
  SIZE size{0, 0};
  const uint32_t done = f != nullptr ? f->MeasureText(this, text, count, &size) : 0;
  // The size is written even on failure: a font that is not a StubFont gives 0 x 0 and a result of
  // 0. Logging waits until now because the entry includes the answer.
  if (out != nullptr) *out = size;
  Log(14, {count, size.cx, size.cy}, text != nullptr && count > 0 ? std::u16string(text, count) : std::u16string());
  return done;
}

// Draws one line of text from x along the baseline. Advances are indexed by UTF-16 unit, so the
// array needs count entries. Each glyph is rendered by FreeType, copied into an alpha mask and
// painted in the text colour; a glyph that is missing or fails to load draws nothing but still
// moves the pen.
void StubPainter::DrawText(cairo_t* cr, StubFont* font, const char16_t* text, int32_t count,
                           const int32_t* advances, double x, double baseline, COLORREF color) {
  GlyphFaces* faces = font->Faces();
  if (faces == nullptr || count <= 0) return;
  SetColor(cr, color, 255);
  double pen = x;
  for (int32_t i = 0, units = 1; i < count; i += units) {
    const char32_t ch = CodePointAt(text, count, i, &units);
    GlyphFaces::Glyph glyph = faces->GlyphFor(ch);
    if (glyph.face != nullptr && ch != u' ' &&
        FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0) {
      FT_GlyphSlot slot = glyph.face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.buffer != nullptr &&
          (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO)) {
        // The copy is needed because the two libraries may lay out rows differently: Cairo chooses
        // its own stride, and FreeType's pitch can be negative, hence the signed row offset.
        cairo_surface_t* mask =
            cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
        if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
          cairo_surface_flush(mask);
          unsigned char* data = cairo_image_surface_get_data(mask);
          const int stride = cairo_image_surface_get_stride(mask);
          for (unsigned row = 0; row < bitmap.rows; ++row) {
            const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            unsigned char* dst = data + static_cast<size_t>(row) * stride;
            for (unsigned col = 0; col < bitmap.width; ++col) {
              // Grey bitmaps hold one byte per pixel. Mono ones hold eight pixels per byte with
              // the leftmost in the high bit: column 10 is bit 5 of byte 1.
              dst[col] = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? src[col]
                                                                  : ((src[col / 8] >> (7 - col % 8)) & 1 ? 255 : 0);
            }
          }
          // Cairo must be told that the bytes were changed behind its back before it uses the
          // mask.
          cairo_surface_mark_dirty(mask);
          // The position is rounded to whole units so the mask is not blurred by a fractional
          // offset. bitmap_top counts upwards from the baseline, so it is subtracted.
          cairo_mask_surface(cr, mask, std::round(pen) + slot->bitmap_left, std::round(baseline) - slot->bitmap_top);
        }
        cairo_surface_destroy(mask);
      }
    }
    pen += advances[i];
    // A surrogate pair is one glyph but has two advances, and both move the pen.
    if (units == 2) pen += advances[i + 1];
  }
  const LOGFONTW& lf = font->LogFont();
  if (lf.lfUnderline || lf.lfStrikeOut) {
    // One fourteenth of the em, at least 1: an em of 28 gives 2, an em of 16 gives 1.
    const double thickness = std::max(1.0, std::round(faces->EmPixels() / 14.0));
    cairo_set_line_width(cr, thickness);
    if (lf.lfUnderline) {
      // Adding half the thickness puts the upper edge of the line on a whole unit. With baseline
      // 20, descent 4 and thickness 1, y is 22.5 and the line fills row 22.
      const double y = std::round(baseline + std::max(1.0, faces->Descent() / 2.0)) + thickness / 2;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, pen, y);
    }
    if (lf.lfStrikeOut) {
      const double y = std::round(baseline - faces->Ascent() / 3.0) + thickness / 2;
      cairo_move_to(cr, x, y);
      cairo_line_to(cr, pen, y);
    }
    cairo_stroke(cr);
  }
}

// 16: count, left, top, right, bottom, colour, quality; the text.
uint32_t StubPainter::DrawTextRecord(hostabi::IHostFont* font, const char16_t* text, int32_t count,
                                     const hostabi::TextDrawRecord* record) {
  if (record == nullptr) return 0;
  Log(16, {count, record->rect.left, record->rect.top, record->rect.right, record->rect.bottom, record->color,
           record->quality},
      text != nullptr && count > 0 ? std::u16string(text, count) : std::u16string());
  StubFont* f = AsFont(font);
  // With a usable font an empty text counts as success and returns 1; without one the result is 0.
  if (f == nullptr || !f->HasLogFont() || text == nullptr || count <= 0) return f != nullptr && f->HasLogFont();
  std::vector<int32_t> advances;
  try {
    advances.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return 0;  // nothing drawn rather than a crash
  }
  f->Measure(text, count, advances.data());
  Canvas c(*this);
  if (!c) return 1;
  const RECT& r = record->rect;
  // The differences are taken as doubles because int32 subtraction could overflow for extreme
  // rectangles.
  cairo_rectangle(c.get(), r.left, r.top, static_cast<double>(r.right) - r.left, static_cast<double>(r.bottom) - r.top);
  if (!NoColor(record->background)) {
    SetColor(c.get(), record->background, 255);
    // Preserving the path lets the same rectangle serve as the clip for the text. The background
    // goes first, beneath the glyphs.
    cairo_fill_preserve(c.get());
  }
  cairo_clip(c.get());
  // The record gives the top of the text, so the font's ascent is added to reach the baseline that
  // DrawText expects.
  DrawText(c.get(), f, text, count, advances.data(), r.left, static_cast<double>(r.top) + f->Metrics().ascent,
           record->color);
  return 1;
}

// 18: x, y, width, height, the image's width and height.
uint32_t StubPainter::DrawImageAt(hostabi::IHostImage* image, int32_t x, int32_t y, int32_t width, int32_t height) {
  StubImage* img = AsImage(image);
  Log(18, {x, y, width, height, img ? img->Width() : -1, img ? img->Height() : -1});
  // Returns 0 only for a foreign or empty image. A painter without pixels, or a destination
  // without area, still reports 1.
  if (img == nullptr || img->Width() <= 0) return 0;
  Canvas c(*this);
  if (c) PaintImage(c.get(), img, 0, 0, img->Width(), img->Height(), x, y, width, height);
  return 1;
}

// 19: x, y, width, height, mode.
void StubPainter::Clip(const hostabi::PainterRect* rect, uint32_t mode) {
  if (rect == nullptr) return;
  Log(19, {rect->x, rect->y, rect->width, rect->height, mode});
  // The rectangle in device space (its bounding box under the transform).
  cairo_matrix_t m;
  cairo_matrix_init(&m, state_.matrix[0], state_.matrix[1], state_.matrix[2], state_.matrix[3], state_.matrix[4],
                    state_.matrix[5]);
  double xs[4] = {double(rect->x), double(rect->x) + rect->width, double(rect->x), double(rect->x) + rect->width};
  double ys[4] = {double(rect->y), double(rect->y), double(rect->y) + rect->height, double(rect->y) + rect->height};
  double box[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < 4; ++i) {
    // All four corners are needed because a rotation can make any of them the extreme one. Under a
    // scale of 2, the rectangle (10, 10, 5, 5) becomes the box 20, 20, 30, 30.
    cairo_matrix_transform_point(&m, &xs[i], &ys[i]);
    box[0] = std::min(box[0], xs[i]);
    box[1] = std::min(box[1], ys[i]);
    box[2] = std::max(box[2], xs[i]);
    box[3] = std::max(box[3], ys[i]);
  }
  if (state_.clipped) {
    // A second clip intersects the first: a box of 20 to 30 within an earlier 0 to 25 leaves 20 to
    // 25.
    box[0] = std::max(box[0], state_.clip[0]);
    box[1] = std::max(box[1], state_.clip[1]);
    box[2] = std::min(box[2], state_.clip[2]);
    box[3] = std::min(box[3], state_.clip[3]);
  }
  // Disjoint clips would leave the right edge before the left, and Cairo would accept that as a
  // mirrored rectangle with area. Collapsing it to zero width clips everything away.
  if (box[2] < box[0]) box[2] = box[0];
  if (box[3] < box[1]) box[3] = box[1];
  std::memcpy(state_.clip, box, sizeof box);
  state_.clipped = true;
}

void StubPainter::Save() {
  Log(22, {});
  // Copies the whole state, so the transform, clip box and clip paths return together on Restore.
  saved_.push_back(state_);
}

void StubPainter::Restore() {
  Log(23, {});
  // A Restore without a matching Save is logged and changes nothing.
  if (saved_.empty()) return;
  state_ = std::move(saved_.back());
  saved_.pop_back();
}

hostabi::IHostDeviceInformation* StubPainter::DeviceInformation() {
  Log(25, {});
  if (noDeviceInformation_) return nullptr;
  // The new object starts with one reference, which the caller must release; until then it also
  // holds the painter.
  return new StubDeviceInformation(this);
}

hostabi::IHostFont* StubPainter::CreateFont() {
  Log(26, {});
  return new StubFont();
}

void* StubPainter::Query27() {
  Log(27, {});
  return nullptr;
}

// 34: source x, y, width, height; destination x, y, width, height.
void StubPainter::DrawImage(hostabi::IHostImage* image, const void*, const hostabi::PainterRect* source,
                            const hostabi::PainterRect* dest) {
  if (source == nullptr || dest == nullptr) return;
  Log(34, {source->x, source->y, source->width, source->height, dest->x, dest->y, dest->width, dest->height});
  StubImage* img = AsImage(image);
  if (img == nullptr) return;
  Canvas c(*this);
  if (c) PaintImage(c.get(), img, source->x, source->y, source->width, source->height, dest->x, dest->y, dest->width,
                    dest->height);
}

// 39: pen style, width, colour; command count, value count.
void StubPainter::StrokePath(const hostabi::PenRecord* pen, const hostabi::PathData* path) {
  if (path == nullptr) return;
  Log(39, {pen ? int64_t{pen->style} : -1, pen ? pen->width : -1, pen ? int64_t{pen->color} : -1, path->commands.Count(),
           path->values.Count()});
  if (!PenDraws(pen)) return;
  Canvas c(*this);
  if (!c) return;
  // Contours stay open unless the path holds a close command or a polygon; FillPath treats them as
  // closed, as Cairo does for any fill.
  AddPathData(c.get(), path);
  Stroke(c.get(), pen);
}

// 40: colour, alpha; command count, value count.
void StubPainter::FillPath(const hostabi::PathFillRecord* fill, const hostabi::PathData* path) {
  if (fill == nullptr || path == nullptr) return;
  Log(40, {fill->color, fill->alpha, path->commands.Count(), path->values.Count()});
  if (NoColor(fill->color)) return;
  Canvas c(*this);
  if (!c) return;
  AddPathData(c.get(), path);
  // An alpha of 0 paints fully opaque here, unlike a brush, whose opacity of 0 paints nothing.
  SetColor(c.get(), fill->color, fill->alpha == 0 ? 255 : fill->alpha);
  cairo_fill(c.get());
}

// 41: the nine values (times 1000, rounded).
void StubPainter::Transform(const CMatrix* matrix) {
  if (matrix == nullptr) return;
  std::vector<int64_t> values;
  for (uint32_t i = 0; i < 9; ++i) values.push_back(std::llround(matrix->Values()[i] * 1000.0));
  Log(41, std::move(values));
  // A matrix that is not 3 x 3, or has a value in its first six that is not finite, is refused
  // after logging and leaves the transform as it was.
  if (matrix->Order() != 3) return;
  for (uint32_t i = 0; i < 6; ++i)
    if (!std::isfinite(matrix->Values()[i])) return;
  cairo_matrix_t current, next, result;
  cairo_matrix_init(&current, state_.matrix[0], state_.matrix[1], state_.matrix[2], state_.matrix[3],
                    state_.matrix[4], state_.matrix[5]);
  // Cairo takes its values column by column, with the translation from the matrix's third column;
  // the bottom row is not used.
  cairo_matrix_init(&next, matrix->At(0, 0), matrix->At(1, 0), matrix->At(0, 1), matrix->At(1, 1), matrix->At(0, 2),
                    matrix->At(1, 2));
  // The new matrix acts on a point first and the existing transform second, so calls nest. With a
  // scale of 2 in force, adding a translation by 10 takes x = 1 to 11 and then to 22.
  cairo_matrix_multiply(&result, &next, &current);
  const double values6[6] = {result.xx, result.yx, result.xy, result.yy, result.x0, result.y0};
  std::memcpy(state_.matrix, values6, sizeof values6);
}

uint32_t StubPainter::Query43(uintptr_t a) {
  Ignore(43, {a});
  return 0;
}

// 49: the colour.
COLORREF StubPainter::ResolveColor(const COLORREF* color) {
  // The colour comes back unchanged, and a null pointer gives 0, which is black.
  const COLORREF value = color != nullptr ? *color : 0;
  Log(49, {value});
  return value;
}

const char16_t* StubPainter::Query50() {
  Log(50, {});
  return u"";
}

uint8_t StubPainter::Query51(uintptr_t a) {
  Ignore(51, {a});
  return 255;
}

const char16_t* StubPainter::Query52() {
  Log(52, {});
  return u"";
}

double StubPainter::Query55(uintptr_t a) {
  Ignore(55, {a});
  return 0.0;
}

uint32_t StubPainter::Query58(uintptr_t a, uintptr_t b) {
  Ignore(58, {a, b});
  return 0;
}

// 62: command count, value count, mode.
void StubPainter::ApplyPath(const hostabi::PathData* path, uint32_t mode) {
  if (path == nullptr) return;
  Log(62, {path->commands.Count(), path->values.Count(), mode});
  ClipPath clip;
  clip.commands.assign(path->commands.begin(), path->commands.end());
  clip.values.assign(path->values.begin(), path->values.end());
  // The commands and values are copied and the matrix is frozen with them, so neither a later
  // Transform nor a change to the caller's path moves this clip.
  std::memcpy(clip.matrix, state_.matrix, sizeof clip.matrix);
  state_.paths.push_back(std::move(clip));
}

// 63: origin x, y, colour, advance count, character count, mode; the text.
void StubPainter::DrawTextRun(hostabi::IHostFont* font, const hostabi::TextRunRecord* run, POINT origin,
                              uint32_t mode) {
  if (run == nullptr) return;
  // The count is capped while still unsigned, so a huge value cannot turn negative in the cast.
  // The log keeps the original count beside the shortened text.
  const int32_t count = run->chars != nullptr ? static_cast<int32_t>(std::min<uint32_t>(run->charCount, kMaxPoints)) : 0;
  Log(63, {origin.x, origin.y, run->color, run->advanceCount, run->charCount, mode},
      count > 0 ? std::u16string(run->chars, count) : std::u16string());
  StubFont* f = AsFont(font);
  if (f == nullptr || !f->HasLogFont() || count <= 0) return;
  std::vector<int32_t> advances;
  try {
    advances.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return;
  }
  // The caller's advances are used only if there is one for every unit drawn; a shorter array is
  // ignored as a whole and the font measures the text instead.
  if (run->advances != nullptr && run->advanceCount >= static_cast<uint32_t>(count)) {
    std::memcpy(advances.data(), run->advances, sizeof(int32_t) * static_cast<size_t>(count));
  } else {
    f->Measure(run->chars, count, advances.data());
  }
  Canvas c(*this);
  // The origin's y is already the baseline, so no ascent is added as in DrawTextRecord, and no
  // rectangle limits the text.
  if (c) DrawText(c.get(), f, run->chars, count, advances.data(), origin.x, origin.y, run->color);
}

}  // namespace vl::hoststub

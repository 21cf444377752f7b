/*
 * Turns litehtml's callbacks into calls on a host canvas, and keeps the fonts, images and waiting
 * text that those callbacks share. A font given to litehtml is a pointer to a small record of host
 * handle, decoration bits and metrics, and the measuring and drawing calls cast it back. Drawing
 * text only queues it; the other drawing and clipping callbacks flush the queue first, so that
 * things reach the canvas in painting order. Drawing needs a BeginPaint before it and an EndPaint
 * after it, while measuring uses the bundle's own canvas and works outside a paint.
 */
#include "hoststub/webengine/engine_container.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "hoststub/webengine/engine_text.h"

namespace vl::hoststub {
namespace {

using hostabi::IHostImageHolder;
using hostabi::IPainterHandle;
using hostabi::IWebCanvas;

// Stroke styles of the canvas.
constexpr uint32_t kStrokeSolid = 1;
constexpr uint32_t kStrokeDotted = 2;
constexpr uint32_t kStrokeDashed = 3;

// Packs a colour with alpha in the top byte, then red, green and blue: opaque red becomes
// 0xFFFF0000.
uint32_t Argb(const litehtml::web_color& c) {
  return (uint32_t{c.alpha} << 24) | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
}

// The canvas is given three stroke styles here, so double, groove, inset and the other visible
// styles are all drawn solid.
uint32_t StrokeOf(litehtml::border_style style) {
  switch (style) {
    case litehtml::border_style_dotted:
      return kStrokeDotted;
    case litehtml::border_style_dashed:
      return kStrokeDashed;
    default:
      return kStrokeSolid;
  }
}

// A side needs a width, a drawn style and some opacity; draw_borders skips it otherwise.
bool Visible(const litehtml::border& b) {
  return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden &&
         b.color.alpha != 0;
}

bool SameBorder(const litehtml::border& a, const litehtml::border& b) {
  return a.width == b.width && a.style == b.style && Argb(a.color) == Argb(b.color);
}

// The first family of a CSS font list, quotes removed, generic families
// named by the faces the host has for them.
std::u16string FaceOf(const char* list) {
  // A null list counts as an empty one, which ends as the serif face below.
  std::string face = list != nullptr ? list : "";
  face = face.substr(0, face.find(','));
  // Quotes count as blanks, so one trim at each end handles both: "Courier New", monospace gives
  // Courier New.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
  while (!face.empty() && blank(face.back())) face.pop_back();
  size_t first = 0;
  while (first < face.size() && blank(face[first])) ++first;
  face.erase(0, first);
  // The lower-case copy serves only the comparison with the generic names; a real face name keeps
  // its own case.
  std::string lower = face;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "serif" || face.empty()) face = "Times New Roman";
  else if (lower == "sans-serif") face = "Arial";
  else if (lower == "monospace") face = "Courier New";
  return Utf8ToUtf16(face);
}

// The text of a numbered list marker.
std::string MarkerText(const litehtml::list_marker& marker) {
  // Indexes below 1 are shown as 1, which also keeps the letter loop below from returning a bare
  // dot.
  const int index = std::max(marker.index, 1);
  switch (marker.marker_type) {
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin:
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin: {
      const bool upper = marker.marker_type == litehtml::list_style_type_upper_alpha ||
                         marker.marker_type == litehtml::list_style_type_upper_latin;
      std::string text;
      // Letters count without a zero digit, hence the n - 1 in both places. Index 26 gives "z.";
      // index 28 gives 'b' first, then n becomes 1 and 'a' goes in front, making "ab.".
      for (int n = index; n > 0; n = (n - 1) / 26)
        text.insert(text.begin(), static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
      return text + ".";
    }
    // Each type without letters, roman numerals included, is numbered in decimal.
    default:
      return std::to_string(index) + ".";
  }
}

}  // namespace

void EngineContainer::SetBundle(hostabi::IHostServicesBundle* bundle) {
  // The new reference is taken before the old one is dropped, so that setting the same bundle
  // again cannot release its last reference in between.
  if (bundle != nullptr) bundle->AddRef();
  if (bundle_ != nullptr) bundle_->Release();
  bundle_ = bundle;
}

// Images go back first, while the bundle that made them is still held.
EngineContainer::~EngineContainer() {
  ForgetImages();
  if (bundle_ != nullptr) bundle_->Release();
}

// Releases the one reference the cache holds on each image. Null entries, which record failed
// loads, are dropped too, so those addresses are tried again afterwards.
void EngineContainer::ForgetImages() {
  for (auto& [src, image] : images_)
    if (image != nullptr) image->Release();
  images_.clear();
}

// Cache keys are the references as written in the page, not resolved addresses, so the same key
// could mean another image under a new base.
void EngineContainer::SetBase(const std::u16string& baseAddress) {
  ForgetImages();
  resources_.SetBase(baseAddress);
}

void EngineContainer::SetPageSize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
}

// The canvas is borrowed without a reference and must outlive the paint, up to the end of
// EndPaint.
void EngineContainer::BeginPaint(IWebCanvas* canvas) {
  canvas_ = canvas;
  clipDepth_ = 0;
}

void EngineContainer::EndPaint() {
  // Waiting text is sent before the clips are undone, because it was queued under them and must be
  // drawn inside them.
  Flush();
  for (; clipDepth_ > 0; --clipDepth_)
    if (canvas_ != nullptr) canvas_->Restore();
  canvas_ = nullptr;
}

IWebCanvas* EngineContainer::MeasuringCanvas() const {
  return bundle_ != nullptr ? static_cast<IWebCanvas*>(bundle_->MeasuringCanvas()) : nullptr;
}

// Returns 0 when the host gives no handle or memory runs out; the other methods take 0 as "no
// font" and measure or draw nothing with it.
litehtml::uint_ptr EngineContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                                litehtml::font_style italic, unsigned int decoration,
                                                litehtml::font_metrics* fm) {
  auto* handle = bundle_ != nullptr ? static_cast<IPainterHandle*>(bundle_->NewFontHandle()) : nullptr;
  if (handle == nullptr) return 0;
  LOGFONTW log{};
  // A negative lfHeight asks for the character height rather than the cell height, so a CSS size
  // of 16 is passed as -16. The clamp keeps it from being 0, which would mean a default size.
  log.lfHeight = -std::clamp(size, 1, 100000);
  log.lfWeight = weight;
  log.lfItalic = italic == litehtml::fontStyleItalic ? 1 : 0;
  log.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0 ? 1 : 0;
  log.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0 ? 1 : 0;
  const std::u16string face = FaceOf(faceName);
  // The structure was zeroed, so copying at most LF_FACESIZE - 1 units leaves a terminator; longer
  // names are cut.
  std::memcpy(log.lfFaceName, face.data(), sizeof(char16_t) * std::min<size_t>(face.size(), LF_FACESIZE - 1));
  handle->SetLogFont(&log);
  auto* font = new (std::nothrow) Font{handle, decoration, {0, 0, 0}};
  if (font == nullptr) {
    handle->Release();
    return 0;
  }
  // The metrics are kept with the font because draw_text and the list markers need the descent to
  // find the baseline.
  handle->GetMetrics(MeasuringCanvas(), &font->metrics);
  if (fm != nullptr) {
    fm->height = font->metrics.lineHeight;
    fm->ascent = font->metrics.ascent;
    fm->descent = font->metrics.descent;
    // The x-height is an estimate of half the ascent, not a value from the font.
    fm->x_height = font->metrics.ascent / 2;
    // Spaces are drawn too, so that the words of a line join into one run.
    fm->draw_spaces = true;
  }
  return reinterpret_cast<litehtml::uint_ptr>(font);
}

void EngineContainer::delete_font(litehtml::uint_ptr hFont) {
  auto* font = reinterpret_cast<Font*>(hFont);
  if (font == nullptr) return;
  // The waiting run points at this font and would be left dangling, so it is sent, or dropped when
  // no paint is in progress, before the handle is released.
  if (run_.font == font) Flush();
  font->handle->Release();
  delete font;
}

// The one place where widths are worked out, so layout through text_width and drawing through
// draw_text agree to the pixel and neighbouring words can meet exactly.
int EngineContainer::Measure(Font* font, const std::u16string& text, std::vector<int32_t>* advances) {
  // Sized before the early returns: even on failure there is one advance per unit, which keeps the
  // run's text and advances the same length in draw_text.
  advances->assign(text.size(), 0);
  if (font == nullptr || text.empty() || text.size() > INT32_MAX) return 0;
  // The record lends the text and the advance buffer to the host for this call; the advances are
  // written straight into the vector.
  hostabi::FontTextRecord record{text.data(), static_cast<int32_t>(text.size()), advances->data()};
  int32_t out[7] = {};
  if (font->handle->MeasureRun(MeasuringCanvas(), &record, out) == 0) return 0;
  int64_t sum = 0;
  // A character outside the basic plane is two units, such as D83D DE00. The first keeps its
  // advance and the second is set to 0, so the pair is not counted twice.
  for (size_t i = 0; i < text.size(); ++i) {
    // The second unit of a surrogate pair takes no room of its own.
    if (i > 0 && text[i] >= 0xDC00 && text[i] <= 0xDFFF && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
      (*advances)[i] = 0;
    sum += (*advances)[i];
  }
  // The sum is made in 64 bits and capped at half the int range, which leaves headroom when
  // callers add it to a position.
  return static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX / 2));
}

int EngineContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
  std::vector<int32_t> advances;
  return Measure(reinterpret_cast<Font*>(hFont), Utf8ToUtf16(text != nullptr ? text : ""), &advances);
}

void EngineContainer::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                                litehtml::web_color color, const litehtml::position& pos) {
  auto* font = reinterpret_cast<Font*>(hFont);
  if (canvas_ == nullptr || font == nullptr || text == nullptr || *text == 0) return;
  const std::u16string chars = Utf8ToUtf16(text);
  std::vector<int32_t> advances;
  const int width = Measure(font, chars, &advances);
  // The box's bottom less the descent is the baseline: a box ending at 118 with a descent of 4
  // puts it at 114.
  const int baseline = pos.bottom() - font->metrics.descent;
  const uint32_t argb = Argb(color);
  // Joining needs the new word to start exactly where the run ends. A run from 5 with width 10
  // ends at 15, so a word at 15 joins and one at 16 starts a new run.
  const bool joins = run_.font == font && run_.argb == argb && run_.baseline == baseline && run_.end == pos.x;
  if (!joins) {
    Flush();
    run_.font = font;
    run_.argb = argb;
    run_.x = pos.x;
    run_.baseline = baseline;
  }
  run_.chars += chars;
  run_.advances.insert(run_.advances.end(), advances.begin(), advances.end());
  // Moves the end on for a joined word as well as for a new run, ready for the next comparison.
  run_.end = pos.x + width;
}

void EngineContainer::Flush() {
  Font* font = run_.font;
  if (font == nullptr) return;
  // A null font is the mark for "nothing waiting", so it is cleared at once on each path, while
  // the local copy serves the drawing below.
  run_.font = nullptr;
  // Without a canvas the text is discarded, not kept for a later paint.
  if (canvas_ == nullptr || run_.chars.empty()) {
    run_.chars.clear();
    run_.advances.clear();
    return;
  }
  const auto count = static_cast<uint32_t>(run_.chars.size());
  canvas_->SetFillColor(run_.argb, 0);
  canvas_->DrawText(font->handle, 0, 0, run_.advances.data(), count, run_.x, run_.baseline, run_.chars.data(),
                    count);
  // Decorations across the whole run, from the bits the font was made with.
  const auto length = static_cast<float>(run_.end - run_.x);
  const auto x = static_cast<float>(run_.x);
  const auto y = static_cast<float>(run_.baseline);
  // The line sits one pixel under the baseline. The strike-through is a third of the ascent above
  // it, 5 pixels for an ascent of 15, and the overline is a full ascent above.
  if (font->decoration & litehtml::font_decoration_underline)
    canvas_->DrawLineForText(x, y + 1, length, 1, run_.argb, 0, 0);
  if (font->decoration & litehtml::font_decoration_linethrough)
    canvas_->DrawLineForText(x, y - static_cast<float>(font->metrics.ascent) / 3, length, 1, run_.argb, 0, 0);
  if (font->decoration & litehtml::font_decoration_overline)
    canvas_->DrawLineForText(x, y - static_cast<float>(font->metrics.ascent), length, 1, run_.argb, 0, 0);
  run_.chars.clear();
  run_.advances.clear();
}

// At 96 pixels and 72 points to the inch, 12pt is 16px; 10pt is 13.33 and is cut to 13. The
// product is made in 64 bits so that it cannot overflow.
int EngineContainer::pt_to_px(int pt) const { return static_cast<int>(int64_t{pt} * 96 / 72); }

void EngineContainer::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
  Flush();
  if (canvas_ == nullptr) return;
  const litehtml::position& p = marker.pos;
  const auto x = static_cast<float>(p.x);
  const auto y = static_cast<float>(p.y);
  const auto w = static_cast<float>(p.width);
  const auto h = static_cast<float>(p.height);
  const uint32_t argb = Argb(marker.color);
  // A marker image that cannot be loaded falls through to the marker type, so the item still gets
  // its bullet or number.
  if (!marker.image.empty()) {
    if (IHostImageHolder* image = Image(marker.image)) {
      canvas_->DrawImage(image, x, y, w, h, 0, 0, static_cast<float>(image->Width()),
                         static_cast<float>(image->Height()), 0, 0, 0, 0);
      return;
    }
  }
  switch (marker.marker_type) {
    case litehtml::list_style_type_none:
      return;
    case litehtml::list_style_type_disc:
      // The disc passes the colour for both outline and fill; the circle below passes 0 as its
      // fill and so stays hollow.
      canvas_->DrawEllipse(x, y, w, h, kStrokeSolid, argb, 0, argb, 0);
      return;
    case litehtml::list_style_type_circle:
      canvas_->DrawEllipse(x, y, w, h, kStrokeSolid, argb, 0, 0, 0);
      return;
    case litehtml::list_style_type_square:
      canvas_->FillRectangle(x, y, w, h, argb, 0);
      return;
    default:
      break;
  }
  auto* font = reinterpret_cast<Font*>(marker.font);
  if (font == nullptr) return;
  const std::u16string chars = Utf8ToUtf16(MarkerText(marker));
  std::vector<int32_t> advances;
  // The width is needed to right-align: a box at 10 of width 20 ends at 30, so text 14 wide starts
  // at 16. Wider text than the box sticks out to the left.
  const int width = Measure(font, chars, &advances);
  const auto count = static_cast<uint32_t>(chars.size());
  canvas_->SetFillColor(argb, 0);
  // Right-aligned before the marker box, on the line's baseline.
  canvas_->DrawText(font->handle, 0, 0, advances.data(), count, p.x + p.width - width,
                    p.bottom() - font->metrics.descent, chars.data(), count);
}

// On failure the caller's string is left as it was, which is why import_css clears it itself.
bool EngineContainer::Read(const std::string& reference, std::string* data) {
  if (bundle_ == nullptr) return false;
  const std::u16string address = resources_.Resolve(reference);
  if (address.empty()) return false;
  const void* bytes = nullptr;
  uint32_t size = 0;
  if (bundle_->LoadResource(address.c_str(), &bytes, &size) == 0 || bytes == nullptr) return false;
  // Copies the bytes, so the result does not depend on how long the host keeps its buffer.
  data->assign(static_cast<const char*>(bytes), size);
  return true;
}

// The pointer returned belongs to the cache: callers must not release it, nor keep it past
// ForgetImages.
IHostImageHolder* EngineContainer::Image(const std::string& src) {
  auto found = images_.find(src);
  if (found != images_.end()) return found->second;
  IHostImageHolder* image = nullptr;
  std::string data;
  // Read succeeds only with a bundle set, so bundle_ can be used here without another test.
  if (Read(src, &data) && !data.empty()) {
    const std::u16string name = Utf8ToUtf16(src);
    image = static_cast<IHostImageHolder*>(
        bundle_->NewImageFromBytes(data.data(), static_cast<uint32_t>(data.size()), name.c_str()));
    // An image the painting module could not read is missing.
    if (image != nullptr && (image->Width() <= 0 || image->Height() <= 0)) {
      image->Release();
      image = nullptr;
    }
  }
  // Failures are stored as null too, so a missing image is not asked for again at each layout or
  // paint.
  images_.emplace(src, image);
  return image;
}

// Only fills the cache; the later size and drawing calls find the image there.
void EngineContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) {
  if (src != nullptr) Image(src);
}

// A missing image measures 0 by 0.
void EngineContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) {
  IHostImageHolder* image = src != nullptr ? Image(src) : nullptr;
  sz.width = image != nullptr ? image->Width() : 0;
  sz.height = image != nullptr ? image->Height() : 0;
}

void EngineContainer::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
  Flush();
  if (canvas_ == nullptr) return;
  // The colour goes down first and the image over it; a fully transparent colour draws nothing.
  if (bg.color.alpha != 0) {
    if (bg.is_root) {
      // The root's background is the whole page's.
      canvas_->FillRectangle(0, 0, static_cast<float>(width_), static_cast<float>(height_), Argb(bg.color), 0);
    } else {
      const litehtml::position& b = bg.border_box;
      canvas_->FillRectangle(static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width),
                             static_cast<float>(b.height), Argb(bg.color), 0);
    }
  }
  if (bg.image.empty()) return;
  IHostImageHolder* image = Image(bg.image);
  if (image == nullptr) return;
  const litehtml::position& clip = bg.clip_box;
  // A size worked out by litehtml wins; where a dimension is not positive, the image's own is
  // used.
  const int w = bg.image_size.width > 0 ? bg.image_size.width : image->Width();
  const int h = bg.image_size.height > 0 ? bg.image_size.height : image->Height();
  // This save is matched by the restore below within the same call, so clipDepth_ is not touched.
  canvas_->Save();
  canvas_->Clip(static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.width),
                static_cast<float>(clip.height));
  canvas_->DrawImage(image, static_cast<float>(bg.position_x), static_cast<float>(bg.position_y),
                     static_cast<float>(w), static_cast<float>(h), 0, 0, static_cast<float>(image->Width()),
                     static_cast<float>(image->Height()), 0, 0, 0, 0);
  canvas_->Restore();
}

void EngineContainer::draw_borders(litehtml::uint_ptr, const litehtml::borders& borders,
                                   const litehtml::position& p, bool) {
  Flush();
  if (canvas_ == nullptr) return;
  const litehtml::border& top = borders.top;
  // Four equal one-pixel sides go out as a single rectangle call. Anything else is drawn side by
  // side, each with its own style, width and colour.
  if (Visible(top) && top.width == 1 && SameBorder(top, borders.left) && SameBorder(top, borders.right) &&
      SameBorder(top, borders.bottom)) {
    canvas_->DrawRectangle(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.width),
                           static_cast<float>(p.height), StrokeOf(top.style), Argb(top.color), 0, 0, 0);
    return;
  }
  const auto left = static_cast<float>(p.left());
  const auto right = static_cast<float>(p.right());
  const auto topY = static_cast<float>(p.top());
  const auto bottom = static_cast<float>(p.bottom());
  // Each side is a line along the middle of its width.
  const auto half = [](const litehtml::border& b) { return static_cast<float>(b.width) / 2; };
  // A stroke spreads evenly about its line: a top border of width 4 at y 10 is drawn along y 12
  // and covers 10 to 14. Right and bottom step inwards in the same way.
  if (Visible(borders.top))
    canvas_->DrawLine(left, topY + half(top), right, topY + half(top), StrokeOf(top.style),
                      static_cast<float>(top.width), Argb(top.color), 0);
  const litehtml::border& r = borders.right;
  if (Visible(r))
    canvas_->DrawLine(right - half(r), topY, right - half(r), bottom, StrokeOf(r.style), static_cast<float>(r.width),
                      Argb(r.color), 0);
  const litehtml::border& b = borders.bottom;
  if (Visible(b))
    canvas_->DrawLine(left, bottom - half(b), right, bottom - half(b), StrokeOf(b.style),
                      static_cast<float>(b.width), Argb(b.color), 0);
  const litehtml::border& l = borders.left;
  if (Visible(l))
    canvas_->DrawLine(left + half(l), topY, left + half(l), bottom, StrokeOf(l.style), static_cast<float>(l.width),
                      Argb(l.color), 0);
}

void EngineContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (tt == litehtml::text_transform_none || text.empty()) return;
  std::u16string chars = Utf8ToUtf16(text);
  // Overlong text is left unchanged, since the mapping takes its lengths as 32-bit counts.
  if (chars.size() > INT32_MAX / 2) return;
  const auto count = static_cast<int32_t>(chars.size());
  std::u16string mapped(chars.size(), u'\0');
  if (tt == litehtml::text_transform_capitalize) {
    // The first letter of the text upper-cased (litehtml gives one word).
    strings_.MapCase(StubStringService::kUpperCase, mapped.data(), 1, chars.data(), 1);
    chars[0] = mapped[0];
  } else {
    const uint32_t mode =
        tt == litehtml::text_transform_uppercase ? StubStringService::kUpperCase : StubStringService::kLowerCase;
    // The result is taken only when as many units came back as went in; otherwise the text keeps
    // its case.
    if (strings_.MapCase(mode, mapped.data(), count, chars.data(), count) == count) chars = mapped;
  }
  text = Utf16ToUtf8(chars);
}

void EngineContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring&) {
  // A style sheet that may not be read is ignored.
  if (!Read(url, &text)) text.clear();
}

void EngineContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
  // Text queued so far belongs to the old clip and must be drawn before the new one narrows the
  // canvas.
  Flush();
  if (canvas_ == nullptr) return;
  canvas_->Save();
  canvas_->Clip(static_cast<float>(pos.x), static_cast<float>(pos.y), static_cast<float>(pos.width),
                static_cast<float>(pos.height));
  // Counts the saves still open, so that EndPaint can undo those that del_clip has not.
  ++clipDepth_;
}

void EngineContainer::del_clip() {
  Flush();
  // A del_clip with no clip open is ignored, so that it cannot undo a state saved by the canvas's
  // owner.
  if (canvas_ == nullptr || clipDepth_ == 0) return;
  canvas_->Restore();
  --clipDepth_;
}

void EngineContainer::get_client_rect(litehtml::position& client) const {
  client = litehtml::position(0, 0, width_, height_);
}

// The page stands in for the whole device, so width and device-width queries give the same answer.
// The resolution of 96 matches the scale in pt_to_px.
void EngineContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  media.width = width_;
  media.height = height_;
  media.device_width = width_;
  media.device_height = height_;
  media.color = 8;
  media.color_index = 256;
  media.monochrome = 0;
  media.resolution = 96;
}

}  // namespace vl::hoststub

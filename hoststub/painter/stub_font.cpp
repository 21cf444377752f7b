/*
 * Answers text widths, advances and line metrics for one LOGFONTW. SetLogFont comes first; until
 * then the measuring calls answer 0. Every host-facing measuring method goes through Measure or
 * Metrics, which either compute from the fixed metrics or ask the lazily opened GlyphFaces. Widths
 * are summed in 64 bits and saturated to int32_t on the way out.
 */
#include "hoststub/painter/stub_font.h"

#include <cstring>

#include "hoststub/painter/utf16_text.h"
#include "hoststub/services/stub_trap.h"
#include "platform/interlocked.h"

namespace vl::hoststub {
namespace {

int32_t Saturate(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace

void StubFont::Trap(int slot) { TrapUnusedSlot("Quorvel font", slot); }

uint32_t StubFont::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t StubFont::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) delete this;
  return count;
}

void StubFont::SetLogFont(const LOGFONTW* font) {
  // Null is ignored, and a font set earlier stays in force.
  if (font == nullptr) return;
  std::memcpy(&font_, font, sizeof font_);
  // Guarantees a terminated name whatever the caller passed.
  font_.lfFaceName[LF_FACESIZE - 1] = 0;
  hasFont_ = true;
  // The old faces belong to the old font. Any pointer obtained from Faces() before this call is
  // invalid afterwards.
  faces_.reset();
  facesTried_ = false;
}

void StubFont::GetLogFont(LOGFONTW* font) {
  if (font != nullptr) std::memcpy(font, &font_, sizeof font_);
}

GlyphFaces* StubFont::Faces() {
  if (!hasFont_) return nullptr;
  if (!facesTried_) {
    // Set before the attempt, so a font that can't be opened is not tried again until SetLogFont
    // resets the flag.
    facesTried_ = true;
    auto faces = std::make_unique<GlyphFaces>();
    if (faces->Open(font_)) faces_ = std::move(faces);
  }
  return faces_.get();
}

hostabi::FontMetrics StubFont::Metrics() {
  if (!hasFont_) return hostabi::FontMetrics{0, 0, 0};
  if (mode_ == FontMetricsMode::kFixed) {
    // For a height of -13, px is 13, the ascent floor(9.75) = 9 and the descent 4.
    const FixedFontMetrics fixed = FixedMetricsFor(font_.lfHeight);
    return hostabi::FontMetrics{Saturate(fixed.px), Saturate(fixed.ascent), Saturate(fixed.descent)};
  }
  GlyphFaces* faces = Faces();
  if (faces == nullptr) return hostabi::FontMetrics{0, 0, 0};
  return hostabi::FontMetrics{Saturate(int64_t{faces->Ascent()} + faces->Descent()), faces->Ascent(),
                              faces->Descent()};
}

int32_t StubFont::Measure(const char16_t* text, int32_t count, int32_t* advances) {
  if (!hasFont_ || text == nullptr || count <= 0) return 0;
  if (mode_ == FontMetricsMode::kFixed) {
    const int64_t advance = FixedMetricsFor(font_.lfHeight).advance;
    if (advances != nullptr)
      for (int32_t i = 0; i < count; ++i) advances[i] = Saturate(advance);
    return Saturate(advance * count);
  }
  GlyphFaces* faces = Faces();
  if (faces == nullptr) {
    // The caller's array is filled even without a face, so it never keeps stale values.
    if (advances != nullptr) std::memset(advances, 0, sizeof(int32_t) * static_cast<size_t>(count));
    return 0;
  }
  // Summed in 26.6 and rounded once; each advance is the step between the
  // rounded positions, so the advances add up to the width.
  int64_t sum = 0;
  int64_t previous = 0;
  // Moves by one code point: units is 2 for a surrogate pair, and the write to i + 1 below relies
  // on that happening only when i + 1 < count.
  for (int32_t i = 0, units = 1; i < count; i += units) {
    sum += faces->Advance26(CodePointAt(text, count, i, &units));
    // Adding 32 rounds to the nearest pixel. Three advances of 410 (about 6.4 pixels) give
    // positions 6, 13 and 19, so the steps are 6, 7 and 6; rounding each alone would give 18.
    const int64_t position = (sum + 32) >> 6;
    if (advances != nullptr) {
      advances[i] = Saturate(position - previous);
      if (units == 2) advances[i + 1] = 0;
    }
    previous = position;
  }
  return Saturate((sum + 32) >> 6);
}

uint32_t StubFont::GetMetrics(hostabi::FontMetrics* out, hostabi::IHostDeviceInformation*) {
  // Sizes are in device pixels already (the LOGFONTW's height), whatever the device.
  if (out == nullptr || !hasFont_) return 0;
  *out = Metrics();
  return 1;
}

uint32_t StubFont::MeasureText(hostabi::IHostPainter*, const char16_t* text, int32_t count, SIZE* out) {
  if (out == nullptr || !hasFont_) return 0;
  // Null text or a count of 0 gives width 0, yet the call succeeds and the height is still one
  // line.
  out->cx = Measure(text, count, nullptr);
  out->cy = Metrics().lineHeight;
  return 1;
}

uint32_t StubFont::MeasureRun(hostabi::IHostPainter*, hostabi::FontTextRecord* text, int32_t* r, int32_t* s,
                              uint32_t) {
  if (text == nullptr || !hasFont_) return 0;
  // A run without characters is measured as empty, and the reported count is then 0, not the
  // record's own value.
  const int32_t count = text->count > 0 && text->chars != nullptr ? text->count : 0;
  const int32_t width = Measure(text->chars, count, text->advances);
  if (r != nullptr) {
    r[0] = 0;
    r[1] = 0;
    r[2] = width;
    r[3] = Metrics().lineHeight;
  }
  if (s != nullptr) {
    s[0] = width;
    s[1] = count;
  }
  return 1;
}

uint32_t StubFont::GetAdvances(hostabi::IHostPainter*, const char16_t* text, int32_t* advances, int32_t count) {
  // Stricter than MeasureText: empty or null text is refused here and advances is left untouched.
  if (advances == nullptr || text == nullptr || count <= 0 || !hasFont_) return 0;
  Measure(text, count, advances);
  return 1;
}

}  // namespace vl::hoststub

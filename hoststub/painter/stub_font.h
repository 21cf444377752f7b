// The stand-in's font object: a LOGFONTW and its metrics in one of the two
// modes (font_metrics_mode.h). Real metrics come from GlyphFaces; the
// painter draws with the same faces. Reference counted; one thread at a
// time.
#pragma once
#include <cstdint>
#include <memory>

#include "hostabi/host_painter.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/glyph_faces.h"

namespace vl::hoststub {

class StubFont final : public hostabi::IHostFont {
 public:
  StubFont() : mode_(CurrentFontMetricsMode()) {}
  StubFont(const StubFont&) = delete;
  StubFont& operator=(const StubFont&) = delete;

  uint32_t AddRef() override;
  uint32_t Release() override;
  void SetLogFont(const LOGFONTW* font) override;
  void GetLogFont(LOGFONTW* font) override;
  void Placeholder4(uintptr_t) override { Trap(4); }
  void Placeholder5(uintptr_t) override { Trap(5); }
  uint32_t GetMetrics(hostabi::FontMetrics* out, hostabi::IHostDeviceInformation* info) override;
  void Placeholder7(uintptr_t) override { Trap(7); }
  void Placeholder8(uintptr_t) override { Trap(8); }
  void Placeholder9(uintptr_t) override { Trap(9); }
  void Placeholder10(uintptr_t) override { Trap(10); }
  void Placeholder11(uintptr_t) override { Trap(11); }
  void Placeholder12(uintptr_t) override { Trap(12); }
  void Placeholder13(uintptr_t) override { Trap(13); }
  uint32_t MeasureText(hostabi::IHostPainter* painter, const char16_t* text, int32_t count, SIZE* out) override;
  uint32_t MeasureRun(hostabi::IHostPainter* painter, hostabi::FontTextRecord* text, int32_t* r, int32_t* s,
                      uint32_t zero) override;
  void Placeholder16(uintptr_t) override { Trap(16); }
  void Placeholder17(uintptr_t) override { Trap(17); }
  uint32_t GetAdvances(hostabi::IHostPainter* painter, const char16_t* text, int32_t* advances,
                       int32_t count) override;

  bool HasLogFont() const { return hasFont_; }
  const LOGFONTW& LogFont() const { return font_; }
  FontMetricsMode Mode() const { return mode_; }

  // Measures count UTF-16 units; writes one advance per unit when advances
  // is not null (a surrogate pair's second unit advances 0). Answers the
  // width (saturated to int32); 0 without a LOGFONTW.
  int32_t Measure(const char16_t* text, int32_t count, int32_t* advances);
  hostabi::FontMetrics Metrics();
  // The real faces (opened on first use, in either mode: fixed fonts still
  // draw real glyphs); null when no face could be opened.
  GlyphFaces* Faces();

 private:
  [[noreturn]] static void Trap(int slot);

  uint32_t refCount_ = 1;
  FontMetricsMode mode_;
  LOGFONTW font_{};
  bool hasFont_ = false;
  std::unique_ptr<GlyphFaces> faces_;
  bool facesTried_ = false;
};

}  // namespace vl::hoststub

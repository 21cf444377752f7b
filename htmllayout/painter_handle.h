// CPainterHandle: a font object of the painting module as the web engine
// holds it. Its operations forward to the font with the painter of the
// canvas they are given (none without a canvas).
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "hostabi/web_canvas.h"

namespace vl {

class CPainterHandle final : public hostabi::IPainterHandle, public hostabi::IDeletingDestructor {
 public:
  // Takes its own reference to the font (which may be null).
  explicit CPainterHandle(hostabi::IHostFont* font);
  CPainterHandle(const CPainterHandle&) = delete;
  CPainterHandle& operator=(const CPainterHandle&) = delete;

  uint32_t GetVersion() override { return hostabi::kPainterHandleVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  void SetLogFont(const LOGFONTW* font) override;
  void GetMetrics(hostabi::IWebCanvas* canvas, hostabi::FontMetrics* metrics) override;
  uint32_t MeasureRun(hostabi::IWebCanvas* canvas, hostabi::FontTextRecord* text, int32_t* out) override;
  uint32_t MeasureText(hostabi::IWebCanvas* canvas, const char16_t* text, int32_t count, SIZE* out) override;
  uint32_t GetAdvances(hostabi::IWebCanvas* canvas, const char16_t* text, uintptr_t ignored, int32_t count,
                       int32_t* advances) override;

  void* DeletingDestructor(uint32_t flags) override;

  hostabi::IHostFont* Font() const { return font_; }

 private:
  ~CPainterHandle();

  uint32_t refCount_ = 1;
  hostabi::IHostFont* font_;
};

}  // namespace vl

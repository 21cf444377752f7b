/*
 * Passes the web engine's font requests on to one font, which the handle keeps referenced from
 * construction to destruction. For measuring, the canvas is first turned into its painter, and the
 * font's answer is reduced to 0 or 1 or rearranged for the engine. Without a font the requests do
 * nothing or answer 0.
 */
#include "htmllayout/painter_handle.h"

#include <new>

#include "htmllayout/web_canvas.h"
#include "platform/interlocked.h"

namespace vl {
namespace {

// Null for a null canvas, which dynamic_cast accepts, and for a canvas that is not a CWebCanvas.
hostabi::IHostPainter* PainterOf(hostabi::IWebCanvas* canvas) {
  auto* ours = dynamic_cast<CWebCanvas*>(canvas);
  return ours != nullptr ? ours->Painter() : nullptr;
}

}  // namespace

CPainterHandle::CPainterHandle(hostabi::IHostFont* font) : font_(font) {
  if (font_ != nullptr) font_->AddRef();
}

CPainterHandle::~CPainterHandle() {
  if (font_ != nullptr) font_->Release();
}

uint32_t CPainterHandle::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CPainterHandle::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  // Bit 0 of the flags asks for the memory to be freed as well as the object destroyed.
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CPainterHandle::DeletingDestructor(uint32_t flags) {
  this->~CPainterHandle();
  if (flags & 1) ::operator delete(this);
  return this;
}

void CPainterHandle::SetLogFont(const LOGFONTW* font) {
  if (font_ != nullptr) font_->SetLogFont(font);
}

void CPainterHandle::GetMetrics(hostabi::IWebCanvas* canvas, hostabi::FontMetrics* metrics) {
  if (font_ == nullptr) return;
  hostabi::IHostPainter* painter = PainterOf(canvas);
  hostabi::IHostDeviceInformation* info = painter != nullptr ? painter->DeviceInformation() : nullptr;
  font_->GetMetrics(metrics, info);
  // The device information is held only for this call, so its reference is given back once the
  // metrics are read.
  if (info != nullptr) info->Release();
}

uint32_t CPainterHandle::MeasureRun(hostabi::IWebCanvas* canvas, hostabi::FontTextRecord* text, int32_t* out) {
  if (font_ == nullptr) return 0;
  int32_t r[4] = {0, 0, 0, 0};
  int32_t s[2] = {0, 0};
  if (font_->MeasureRun(PainterOf(canvas), text, r, s, 0) == 0) return 0;
  // Position and extent become edges: r = {10, 20, 30, 40} and s = {5, 6} give out[1] to out[6] =
  // 20, 10, 40, 60, 5, 6. out[0] is not written, and after a failed measurement nothing is.
  if (out != nullptr) {
    out[1] = r[1];
    out[2] = r[0];
    out[3] = static_cast<int32_t>(static_cast<int64_t>(r[0]) + r[2]);
    out[4] = static_cast<int32_t>(static_cast<int64_t>(r[1]) + r[3]);
    out[5] = s[0];
    out[6] = s[1];
  }
  return 1;
}

uint32_t CPainterHandle::MeasureText(hostabi::IWebCanvas* canvas, const char16_t* text, int32_t count, SIZE* out) {
  if (font_ == nullptr) return 0;
  return font_->MeasureText(PainterOf(canvas), text, count, out) != 0 ? 1 : 0;
}

uint32_t CPainterHandle::GetAdvances(hostabi::IWebCanvas* canvas, const char16_t* text, uintptr_t, int32_t count,
                                     int32_t* advances) {
  if (font_ == nullptr) return 0;
  // The font takes the advances before the count.
  return font_->GetAdvances(PainterOf(canvas), text, advances, count) != 0 ? 1 : 0;
}

}  // namespace vl

// CGdiContext: the component's graphics context over a device context,
// made from a DC (over a memory DC of its own, compatible with the given
// one) or from a painter of the host's painting module (over the painter's
// DC, borrowed). It converts between twips, device units and screen pixels
// at its resolution per axis, hands out the painter of its device (made on
// first use when it was not given one) and keeps a copy of the caller's
// parameter block.
//
// Conversions take any int32: products are 64-bit and results saturated.
// The screen's resolution is asked of the screen's DC at every conversion
// that needs it, so a context never holds a stale copy and nothing is
// shared between threads. A context is used by one thread at a time (each
// RTF document under its lock); its reference count is interlocked.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "hostabi/host_painter.h"
#include "hostabi/layout.h"
#include "platform/gdi.h"

namespace vl {

class CGdiContext final : public hostabi::IGraphicsContext,
                          public hostabi::IDeletingDestructor,
                          public hostabi::IUnitConverter {
 public:
  // A resolution given as this is read from the device context.
  static constexpr int32_t kResolutionOfDevice = -1;
  static constexpr int32_t kDefaultResolution = 96;

  // Over a new memory DC compatible with dc (owned); a resolution of -1 is
  // read from dc itself, any other is kept as given. The parameter block,
  // when given and at least its 4-byte count long, is copied whole. One
  // reference for the caller; null when memory is short.
  static CGdiContext* FromDC(HDC dc, int32_t resolutionX, int32_t resolutionY, const void* parameterBlock);
  // Over the painter's DC (borrowed, handed back at once and again at the
  // destruction) at 96 x 96; the painter is borrowed, neither AddRef'ed nor
  // released. One reference for the caller; null when memory is short.
  static CGdiContext* FromPainter(hostabi::IHostPainter* painter);

  CGdiContext(const CGdiContext&) = delete;
  CGdiContext& operator=(const CGdiContext&) = delete;

  // IGraphicsContext
  int32_t GetVersion() override { return hostabi::kGraphicsContextVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  hostabi::IUnitConverter* GetUnits() override { return this; }
  int32_t IsSameDevice(hostabi::IGraphicsContext* other) override;
  int32_t TwipsToDevice(int32_t value, int32_t horizontal) override;
  int32_t DeviceToTwips(int32_t value, int32_t horizontal) override;
  int32_t GetResolution() override { return m_resolutionX; }
  // The given painter, else the cached one, else a new one for the device
  // record (kept; asked again next time when the module answers none).
  hostabi::IHostPainter* GetPainter() override;
  hostabi::IFontAdjuster* GetFontAdjuster() override { return nullptr; }

  // IDeletingDestructor
  void* DeletingDestructor(uint32_t flags) override;

  // IUnitConverter
  hostabi::PainterDC GetDC() override { return m_dc; }
  int32_t ScreenToDevice(int32_t value, int32_t horizontal) override;
  int32_t DeviceToScreen(int32_t value, int32_t horizontal) override;
  const void* GetParameterBlock() override { return m_parameterBlock; }

  int32_t VerticalResolution() const { return m_resolutionY; }
  bool OwnsDC() const { return m_ownsDC != 0; }

 private:
  CGdiContext() = default;
  ~CGdiContext();

  int32_t ResolutionOf(int32_t horizontal) const { return horizontal != 0 ? m_resolutionX : m_resolutionY; }
  void CopyParameterBlock(const void* block);

  uint32_t m_refCount = 1;
  HDC m_dc = nullptr;
  uint32_t m_ownsDC = 0;
  int32_t m_resolutionX = kDefaultResolution;
  int32_t m_resolutionY = kDefaultResolution;
  hostabi::PainterDeviceRecord m_device{nullptr, nullptr, {0, 0, 0, 0, 0, 0, 0, 0}, 0};
  hostabi::IHostPainter* m_cachedPainter = nullptr;  // owned: one reference
  hostabi::IHostPainter* m_givenPainter = nullptr;   // borrowed
  void* m_parameterBlock = nullptr;                  // owned copy
};

// The screen's resolution on one axis (horizontal when the flag is
// non-zero), read from the screen's DC; 0 when there is no screen.
int32_t ScreenResolutionOfAxis(int32_t horizontal);

// The device object behind a painter (borrowed from it), or null: asked
// through the painter's device information, which is released at once.
hostabi::IHostDevice* DeviceOfPainter(hostabi::IHostPainter* painter);

}  // namespace vl

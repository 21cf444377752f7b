#include "rtflayout/gdi_context.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "host/host_painter.h"
#include "platform/interlocked.h"
#include "rtflayout/device_units.h"

namespace vl {

int32_t ScreenResolutionOfAxis(int32_t horizontal) {
  HDC screen = ::vl::GetDC(nullptr);
  if (screen == nullptr) return 0;
  const int32_t resolution = GetDeviceCaps(screen, horizontal != 0 ? LOGPIXELSX : LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return resolution;
}

hostabi::IHostDevice* DeviceOfPainter(hostabi::IHostPainter* painter) {
  if (painter == nullptr) return nullptr;
  hostabi::IHostDeviceInformation* information = painter->DeviceInformation();
  if (information == nullptr) return nullptr;
  hostabi::IHostDevice* device = information->Device();
  information->Release();
  return device;
}

CGdiContext* CGdiContext::FromDC(HDC dc, int32_t resolutionX, int32_t resolutionY, const void* parameterBlock) {
  auto* context = new (std::nothrow) CGdiContext();
  if (context == nullptr) return nullptr;
  context->m_dc = CreateCompatibleDC(dc);
  context->m_ownsDC = context->m_dc != nullptr ? 1 : 0;
  context->m_resolutionX = resolutionX == kResolutionOfDevice ? GetDeviceCaps(dc, LOGPIXELSX) : resolutionX;
  context->m_resolutionY = resolutionY == kResolutionOfDevice ? GetDeviceCaps(dc, LOGPIXELSY) : resolutionY;
  context->m_device.dc = context->m_dc;
  context->CopyParameterBlock(parameterBlock);
  return context;
}

CGdiContext* CGdiContext::FromPainter(hostabi::IHostPainter* painter) {
  auto* context = new (std::nothrow) CGdiContext();
  if (context == nullptr) return nullptr;
  context->m_givenPainter = painter;
  if (hostabi::IHostDevice* device = DeviceOfPainter(painter)) {
    context->m_dc = device->GetDC();
    device->ReleaseDC(context->m_dc);
  }
  context->m_device.dc = context->m_dc;
  return context;
}

void CGdiContext::CopyParameterBlock(const void* block) {
  if (block == nullptr) return;
  uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  // A block shorter than its own count field would be over-read by whoever
  // reads the count back.
  if (size < sizeof size) return;
  void* copy = std::malloc(size);
  if (copy == nullptr) return;
  std::memcpy(copy, block, size);
  m_parameterBlock = copy;
}

CGdiContext::~CGdiContext() {
  if (m_dc != nullptr) {
    if (m_ownsDC != 0) {
      DeleteDC(m_dc);
    } else if (hostabi::IHostPainter* painter = GetPainter()) {
      painter->AddRef();
      if (hostabi::IHostDevice* device = DeviceOfPainter(painter)) device->ReleaseDC(m_dc);
      painter->Release();
    }
  }
  std::free(m_parameterBlock);
  if (m_cachedPainter != nullptr) m_cachedPainter->Release();
}

void* CGdiContext::DeletingDestructor(uint32_t flags) {
  this->~CGdiContext();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t CGdiContext::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CGdiContext::Release() {
  const uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) DeletingDestructor(1);
  return count;
}

int32_t CGdiContext::IsSameDevice(hostabi::IGraphicsContext* other) {
  if (other == nullptr || other->GetResolution() != GetResolution()) return 0;
  hostabi::IUnitConverter* mine = GetUnits();
  hostabi::IUnitConverter* theirs = other->GetUnits();
  if (mine == nullptr || theirs == nullptr) return mine == theirs ? 1 : 0;
  return mine->ScreenToDevice(1000, 1) == theirs->ScreenToDevice(1000, 1) &&
                 mine->ScreenToDevice(1000, 0) == theirs->ScreenToDevice(1000, 0)
             ? 1
             : 0;
}

int32_t CGdiContext::TwipsToDevice(int32_t value, int32_t horizontal) {
  return TwipsToDeviceUnits(value, ResolutionOf(horizontal));
}

int32_t CGdiContext::DeviceToTwips(int32_t value, int32_t horizontal) {
  return DeviceUnitsToTwips(value, ResolutionOf(horizontal));
}

int32_t CGdiContext::ScreenToDevice(int32_t value, int32_t horizontal) {
  return ScaleRounded(value, ResolutionOf(horizontal), ScreenResolutionOfAxis(horizontal));
}

int32_t CGdiContext::DeviceToScreen(int32_t value, int32_t horizontal) {
  return ScaleRounded(value, ScreenResolutionOfAxis(horizontal), ResolutionOf(horizontal));
}

hostabi::IHostPainter* CGdiContext::GetPainter() {
  if (m_givenPainter != nullptr) return m_givenPainter;
  if (m_cachedPainter == nullptr) m_cachedPainter = CreatePainterForDC(&m_device, nullptr);
  return m_cachedPainter;
}

}  // namespace vl

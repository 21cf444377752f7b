// The stand-in of the host's painting module "Quorvel": makes painters over a
// device context, over two (drawing on the first for the device of the
// second) and over an image surface of a size, new images and new fonts. It
// records which of its operations were called. One object serves every
// thread; it outlives its registrations.
#pragma once
#include <cstdint>
#include <vector>

#include "hostabi/host_painter.h"
#include "hoststub/painter/operation_log.h"

namespace vl::hoststub {

class StubPainterModule final : public hostabi::IHostPainterModule {
 public:
  StubPainterModule() = default;
  StubPainterModule(const StubPainterModule&) = delete;
  StubPainterModule& operator=(const StubPainterModule&) = delete;

  void Release() override;
  hostabi::IHostPainter* CreatePainterForDC(hostabi::PainterDC dc, uint32_t flags) override;
  hostabi::IHostPainter* CreatePainterForSize(const hostabi::PainterSizeRecord* size, uint32_t mode,
                                              uint32_t value) override;
  hostabi::IHostImage* NewImage(uint32_t a, uint32_t b, uint32_t c) override;
  hostabi::IHostPainter* CreatePainterForTwoDCs(hostabi::PainterDC dc, hostabi::PainterDC secondDc,
                                                uint32_t flags) override;
  hostabi::IHostFont* NewFont() override;

  // The operations called, by slot number, in order.
  std::vector<int> Operations() const { return log_.Operations(); }
  void ClearOperations() { log_.Clear(); }

#define VL_MODULE_TRAP(n) \
  void Placeholder##n() override { Trap(n); }
  VL_MODULE_TRAP(0) VL_MODULE_TRAP(1) VL_MODULE_TRAP(2) VL_MODULE_TRAP(3) VL_MODULE_TRAP(4) VL_MODULE_TRAP(5)
  VL_MODULE_TRAP(8) VL_MODULE_TRAP(10) VL_MODULE_TRAP(11) VL_MODULE_TRAP(12) VL_MODULE_TRAP(13)
  VL_MODULE_TRAP(14) VL_MODULE_TRAP(15) VL_MODULE_TRAP(16) VL_MODULE_TRAP(17) VL_MODULE_TRAP(18)
  VL_MODULE_TRAP(19) VL_MODULE_TRAP(21) VL_MODULE_TRAP(22) VL_MODULE_TRAP(24) VL_MODULE_TRAP(25)
  VL_MODULE_TRAP(26)
#undef VL_MODULE_TRAP

 private:
  [[noreturn]] static void Trap(int slot);
  void Note(int operation) { log_.Note(operation); }

  OperationLog log_;
};

}  // namespace vl::hoststub

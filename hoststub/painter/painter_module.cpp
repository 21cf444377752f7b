/*
 * Makes the painters, images and fonts that callers ask the painting module for, and logs each
 * served slot number. The module keeps no pointer to what it makes. Creation uses the non-throwing
 * new, so running out of memory for the object gives null.
 */
#include "hoststub/painter/painter_module.h"

#include <new>

#include "hoststub/painter/stub_font.h"
#include "hoststub/painter/stub_image.h"
#include "hoststub/painter/stub_painter.h"
#include "hoststub/services/stub_trap.h"

namespace vl::hoststub {

void StubPainterModule::Trap(int slot) { TrapUnusedSlot("Quorvel", slot); }

// Only logs the call; the module object is not destroyed by it.
void StubPainterModule::Release() { Note(6); }

hostabi::IHostPainter* StubPainterModule::CreatePainterForDC(hostabi::PainterDC dc, uint32_t) {
  Note(7);
  return new (std::nothrow) StubPainter(dc, nullptr);
}

hostabi::IHostPainter* StubPainterModule::CreatePainterForSize(const hostabi::PainterSizeRecord* size, uint32_t,
                                                               uint32_t) {
  // Logged before the null check, so a refused call also shows up in Operations().
  Note(9);
  if (size == nullptr) return nullptr;
  return new (std::nothrow) StubPainter(size->width, size->height);
}

hostabi::IHostImage* StubPainterModule::NewImage(uint32_t, uint32_t, uint32_t) {
  Note(20);
  return new (std::nothrow) StubImage();
}

hostabi::IHostPainter* StubPainterModule::CreatePainterForTwoDCs(hostabi::PainterDC dc, hostabi::PainterDC secondDc,
                                                                 uint32_t) {
  Note(23);
  // Same constructor as for a single context, which passes null as the second one.
  return new (std::nothrow) StubPainter(dc, secondDc);
}

hostabi::IHostFont* StubPainterModule::NewFont() {
  Note(27);
  return new (std::nothrow) StubFont();
}

}  // namespace vl::hoststub

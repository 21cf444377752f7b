// Painters of the host's painting module "Quorvel", for both layouts: a
// painter for a device record laid down by a graphics context, and a painter
// over an image surface of a given size. Each call obtains the module from
// the host's module manager and gives it back.
#pragma once
#include <cstdint>

#include "hostabi/host_painter.h"

namespace vl {

// The painting module, or null (no module manager, or the host has none);
// the error context, when given, receives the host's error. Give it back
// with its Release.
hostabi::IHostPainterModule* GetPainterModule(void* errorContext);

// A painter for the record's device context, one reference for the caller:
// the module's two-DC painter when the record's second device context is set
// and differs from the first, else its one-DC painter. Null without a module
// or a record.
hostabi::IHostPainter* CreatePainterForDC(const hostabi::PainterDeviceRecord* record, void* errorContext);

// A painter over an image surface of the record's size (module operation 9).
hostabi::IHostPainter* CreateHostPainter(const hostabi::PainterSizeRecord* size, uint32_t mode, uint32_t value,
                                         void* errorContext);

}  // namespace vl

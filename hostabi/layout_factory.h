// The layout factory that pQueryProxy hands out for kind 2: graphics
// contexts over a device context or a painter of the painting module, RTF
// documents and HTML layout blocks. Every object it makes comes with one
// reference for the caller and may outlive the factory.
#pragma once
#include <cstdint>

#include "hostabi/host_painter.h"
#include "hostabi/layout.h"
#include "platform/win_types.h"

namespace vl::hostabi {

inline constexpr int32_t kLayoutFactoryVersion = 3;

struct ILayoutFactory {
  virtual int32_t GetVersion() = 0;  // 0: 3
  virtual uint32_t AddRef() = 0;     // 1
  virtual uint32_t Release() = 0;    // 2: destroys at 0
  // 3: a context over a memory DC compatible with dc; a resolution of -1
  // is read from dc. The parameter block (its 32-bit byte count first) may
  // be null.
  virtual IGraphicsContext* CreateGraphicsContext(PainterDC dc, int32_t resolutionX, int32_t resolutionY,
                                                  const void* parameterBlock) = 0;
  // 4: a document over a copy of the zero-terminated RTF bytes (null: an
  // empty text), laying out positions first..last (last -1: to the end).
  virtual ILayoutBlock* CreateRtfDocument(const char* rtf, int32_t first, int32_t last) = 0;
  // 5: a block over HTML (a host string's data holding UTF-8 bytes) with a
  // base path (a host string's data), both borrowed.
  virtual ILayoutBlock* CreateHtmlLayout(const void* html, const void* basePath, int32_t first, int32_t last) = 0;
  // 6: a 96-dpi context over a painter of the painting module.
  virtual IGraphicsContext* CreateGraphicsContextFromPainter(IHostPainter* painter) = 0;
};

}  // namespace vl::hostabi

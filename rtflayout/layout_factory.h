// CLayoutFactory: the component's layout factory (kind 2 of pQueryProxy).
// It holds nothing but its interlocked reference count; HTML layout blocks
// come from the HTML layout, which provides NewHtmlLayoutBlock.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "hostabi/layout_factory.h"

namespace vl {

// Made by the HTML layout; the weak default answers null.
hostabi::ILayoutBlock* NewHtmlLayoutBlock(const void* html, const void* basePath, int32_t first, int32_t last);

class CLayoutFactory final : public hostabi::ILayoutFactory, public hostabi::IDeletingDestructor {
 public:
  // One reference for the caller; null when memory is short.
  static CLayoutFactory* New();

  int32_t GetVersion() override { return hostabi::kLayoutFactoryVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  hostabi::IGraphicsContext* CreateGraphicsContext(hostabi::PainterDC dc, int32_t resolutionX, int32_t resolutionY,
                                                   const void* parameterBlock) override;
  hostabi::ILayoutBlock* CreateRtfDocument(const char* rtf, int32_t first, int32_t last) override;
  hostabi::ILayoutBlock* CreateHtmlLayout(const void* html, const void* basePath, int32_t first,
                                          int32_t last) override;
  hostabi::IGraphicsContext* CreateGraphicsContextFromPainter(hostabi::IHostPainter* painter) override;

  void* DeletingDestructor(uint32_t flags) override;

 private:
  CLayoutFactory() = default;
  ~CLayoutFactory() = default;

  uint32_t m_refCount = 1;
};

}  // namespace vl

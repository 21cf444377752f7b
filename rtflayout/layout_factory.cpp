#include "rtflayout/layout_factory.h"

#include <new>

#include "host/object_factory.h"
#include "platform/interlocked.h"
#include "rtflayout/gdi_context.h"
#include "rtflayout/rtf_document.h"

namespace vl {

[[gnu::weak]] hostabi::ILayoutBlock* NewHtmlLayoutBlock(const void*, const void*, int32_t, int32_t) {
  return nullptr;
}

CLayoutFactory* CLayoutFactory::New() { return new (std::nothrow) CLayoutFactory; }

uint32_t CLayoutFactory::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CLayoutFactory::Release() {
  const uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CLayoutFactory::DeletingDestructor(uint32_t flags) {
  if ((flags & 1) != 0) {
    delete this;
  } else {
    this->~CLayoutFactory();
  }
  return this;
}

hostabi::IGraphicsContext* CLayoutFactory::CreateGraphicsContext(hostabi::PainterDC dc, int32_t resolutionX, int32_t resolutionY,
                                                                 const void* parameterBlock) {
  return CGdiContext::FromDC(dc, resolutionX, resolutionY, parameterBlock);
}

hostabi::ILayoutBlock* CLayoutFactory::CreateRtfDocument(const char* rtf, int32_t first, int32_t last) {
  CRtfDocument* document = CRtfDocument::New(rtf);
  if (document != nullptr && (first != 0 || last != -1)) document->SetRange(first, last);
  return document;
}

hostabi::ILayoutBlock* CLayoutFactory::CreateHtmlLayout(const void* html, const void* basePath, int32_t first,
                                                        int32_t last) {
  return NewHtmlLayoutBlock(html, basePath, first, last);
}

hostabi::IGraphicsContext* CLayoutFactory::CreateGraphicsContextFromPainter(hostabi::IHostPainter* painter) {
  return CGdiContext::FromPainter(painter);
}

void* NewLayoutFactory() { return static_cast<hostabi::ILayoutFactory*>(CLayoutFactory::New()); }

}  // namespace vl

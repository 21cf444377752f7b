#include "rtflayout/conversion_service.h"

#include <memory>
#include <new>
#include <string_view>

#include "convert/conversion_workers.h"
#include "convert/html_parser.h"
#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "host/host_value.h"
#include "host/object_factory.h"
#include "platform/gdi.h"
#include "rtflayout/layout_factory.h"
#include "rtflayout/png_picture_rewrite.h"
#include "rtflayout/rtf_document.h"

namespace vl {
namespace {

constexpr const char16_t* kCellSeparator = u"\t";

std::u16string_view TextOf(const char16_t* text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

// The code page the HTML parser reads in for codePage (-1: the host's
// document code page, as the parser resolves it).
int32_t ParseCodePage(int32_t codePage) {
  if (codePage != -1) return codePage;
  return static_cast<int32_t>(CharsetToCodePage(ConversionCharset(-1)));
}

// A parser that has read the UTF-16 HTML, turned into bytes in the code
// page the parse uses (characters it cannot hold as "&#N;"), or null: no
// text, or HTML the grammar rejects (nothing raised).
std::unique_ptr<CHTMLParser> ParseHtml(const char16_t* html, int32_t codePage) {
  const std::u16string_view text = TextOf(html);
  if (text.empty()) return nullptr;
  if (text.size() >= kRefStringCountLimit / 2) throw std::bad_alloc();
  CRefString holder;
  if (holder.Assign(text.data(), static_cast<int32_t>(text.size())) != 0) throw std::bad_alloc();
  HostValue value;
  value.SetType(hostabi::kTypeRefString);
  void* data = holder.data;
  value.SetValue(&data);
  return ParseHtmlValue(nullptr, value.Record(), ParseCodePage(codePage));
}

struct LayoutReleaser {
  template <typename T>
  void operator()(T* object) const {
    object->Release();
  }
};

// The device context of the desktop window, given back when the call ends.
class DesktopDC {
 public:
  DesktopDC() : m_window(GetDesktopWindow()), m_dc(GetDC(m_window)) {}
  ~DesktopDC() {
    if (m_dc != nullptr) ReleaseDC(m_window, m_dc);
  }
  DesktopDC(const DesktopDC&) = delete;
  DesktopDC& operator=(const DesktopDC&) = delete;
  HDC Get() const { return m_dc; }

 private:
  HWND m_window;
  HDC m_dc;
};

// Runs a conversion into out, which is emptied first and stays empty when
// memory runs out.
template <typename Convert>
void Run(CRefString* out, Convert convert) {
  if (out == nullptr) return;
  out->Release();
  try {
    convert(*out);
  } catch (const std::bad_alloc&) {
    out->Release();
  }
}

}  // namespace

CConversionService* CConversionService::New() { return new (std::nothrow) CConversionService; }

void CConversionService::Release() { delete this; }

void CConversionService::HtmlToRtf(const char16_t* html, int32_t codePage, uintptr_t, CRefString* out) {
  Run(out, [&](CRefString& result) {
    std::unique_ptr<CHTMLParser> parser = ParseHtml(html, codePage);
    if (!parser) return;
    CRefString rtf;
    if (!parser->ConvertToRtf(rtf, -1, kCellSeparator)) throw std::bad_alloc();
    if (rtf.ByteLength() == 0) return;
    if (rtf.ByteLength() >= kRefStringCountLimit / 2) throw std::bad_alloc();
    if (result.AssignMultiByte(rtf.Bytes(), static_cast<int32_t>(rtf.ByteLength()), HostCurrentCodePage()) != 0)
      throw std::bad_alloc();
  });
}

void CConversionService::RtfToHtml(const char16_t* rtf, uintptr_t, CRefString* out) {
  // Without a call context the writer's text mode is 0 and nothing is raised.
  Run(out, [&](CRefString& result) { result = vl::RtfToHtml(nullptr, TextOf(rtf)); });
}

void CConversionService::HtmlToText(const char16_t* html, int32_t codePage, int32_t options, CRefString* out) {
  Run(out, [&](CRefString& result) {
    std::unique_ptr<CHTMLParser> parser = ParseHtml(html, codePage);
    if (parser && !parser->ConvertToText(result, -1, kCellSeparator, options)) throw std::bad_alloc();
  });
}

void CConversionService::RtfToText(const char16_t* rtf, CRefString* out) {
  Run(out, [&](CRefString& result) {
    const std::u16string_view text = TextOf(rtf);
    if (text.empty()) return;
    CRefString bytes;
    if (bytes.AssignFromWide(text.data(), static_cast<int32_t>(text.size()), 0, HostCurrentCodePage()) != 0)
      throw std::bad_alloc();
    std::unique_ptr<CRtfDocument, LayoutReleaser> document(CRtfDocument::New(bytes.Bytes(), bytes.ByteLength()));
    if (!document) throw std::bad_alloc();
    if (!document->GetPlainText(&result)) result.Release();
  });
}

void CConversionService::ConvertPngPicturesToWmf(const char* rtf, CRefString* out) {
  Run(out, [&](CRefString& result) {
    const std::string_view text = rtf != nullptr ? std::string_view(rtf) : std::string_view();
    if (text.empty()) return;
    std::unique_ptr<CLayoutFactory, LayoutReleaser> factory(CLayoutFactory::New());
    if (!factory) throw std::bad_alloc();
    std::unique_ptr<hostabi::ILayoutBlock, LayoutReleaser> document(factory->CreateRtfDocument(rtf, 0, -1));
    if (!document) throw std::bad_alloc();
    // Declared in this order so that the device context is given back
    // first, then the graphics context, then the document.
    std::unique_ptr<hostabi::IGraphicsContext, LayoutReleaser> context;
    const DesktopDC desktop;
    if (desktop.Get() != nullptr) context.reset(factory->CreateGraphicsContext(desktop.Get(), -1, -1, nullptr));
    RewritePngPictures(text, document.get(), context.get(), result);
  });
}

void* NewConversionService() { return static_cast<hostabi::IConversionService*>(CConversionService::New()); }

}  // namespace vl

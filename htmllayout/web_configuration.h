// CWebConfiguration: the host web engine's view and page that one HTML
// layout drives, created through the module manager by the engine's class
// name; loading an HTML text (or navigating to a web address), painting the
// page onto a canvas for one call, and the trimmed, case-blind comparison
// that recognises the web schemes.
#pragma once
#include <cstdint>
#include <string>

#include "hostabi/deleting_destructor.h"
#include "hostabi/host_painter.h"
#include "hostabi/host_service_modules.h"
#include "hostabi/web_canvas.h"
#include "hostabi/web_engine.h"
#include "platform/win_types.h"

namespace vl {

class CXError;

// Loading may navigate to http:// and https:// addresses.
inline constexpr uint32_t kWebNavigate = 1;

class CWebConfiguration final : public hostabi::IDeletingDestructor {
 public:
  // The view and page of a new configuration object of the engine; null
  // when the class, the view or the page is missing (the host's error is
  // then in `error`).
  static CWebConfiguration* Create(CXError* error, uint32_t flags);
  CWebConfiguration(const CWebConfiguration&) = delete;
  CWebConfiguration& operator=(const CWebConfiguration&) = delete;

  uint32_t AddRef();
  uint32_t Release();
  void* DeletingDestructor(uint32_t flags) override;

  hostabi::IWebPage* Page() const { return page_; }
  hostabi::IWebView* View() const { return view_; }
  uint32_t Flags() const { return flags_; }

  // The base address of a base path: empty when the path is empty, names
  // nothing on disk or does not fit; else "file://" and the absolute path
  // with slashes, "%" and "?" escaped, converted by the virtual machine,
  // and "#" escaped.
  std::u16string BaseAddress(const char16_t* basePath);
  // The virtual machine's conversion of an address (unchanged without the
  // machine or when its function fails; empty when it answers no text).
  std::u16string ConvertAddress(const std::u16string& address);

 private:
  explicit CWebConfiguration(uint32_t flags) : flags_(flags) {}
  ~CWebConfiguration();
  hostabi::IVmModule* Vm();

  uint32_t refCount_ = 1;
  hostabi::IWebPage* page_ = nullptr;
  uint32_t flags_;
  hostabi::IWebView* view_ = nullptr;
  hostabi::IVmModule* vm_ = nullptr;
  bool vmAsked_ = false;
};

// Loads `text` (`length` characters, -1: up to its terminating zero) into
// the page: navigation when allowed and the text begins with a web scheme,
// else the text as HTML with the base address of `basePath`. A U+0000
// inside the text is loaded as U+FFFD.
void LoadPageContent(CWebConfiguration* configuration, const char16_t* text, int32_t length,
                     const char16_t* basePath);

// The page paints `rect` onto a canvas over `painter` and `sink` at
// `origin`; the canvas lives only for the call.
void PaintPage(CWebConfiguration* configuration, hostabi::IHostPainter* painter, const RECT& rect, POINT origin,
               hostabi::IImageSink* sink);

// Compares a and b (lengths given) with leading and trailing spaces left
// out, one character at a time through the host string service, case and
// accents ignored; in prefix mode a is cut to b's length. Negative, 0 or
// positive.
int32_t CompareTrimmed(const char16_t* a, const char16_t* b, int32_t lengthA, int32_t lengthB, uint32_t prefix);

}  // namespace vl

// The host web-engine component's objects as the component drives them:
// the configuration object that the module manager creates by the class
// name "WebKitConfiguration", the view it makes and the page the view
// holds. Slot orders are the engine's; slots the component does not call
// are placeholders.
#pragma once
#include <cstdint>

#include "hostabi/web_canvas.h"
#include "platform/win_types.h"

namespace vl::hostabi {

inline constexpr const char* kWebConfigurationClass = "WebKitConfiguration";
// The words CreateObject is given before and after the class name.
inline constexpr uint32_t kWebConfigurationWords[5] = {42, 5, 1, 1, 5};
inline constexpr uint32_t kWebViewVersion = 4;

struct IWebPage {
  virtual uint32_t GetVersion() = 0;  // 0
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2
  // 3: the size of the page in screen pixels.
  virtual void SetSize(int32_t width, int32_t height) = 0;
  // 4: loads an HTML text (zero-terminated) with its base address (may be
  // empty): relative references resolve against it.
  virtual void Load(const char16_t* text, const char16_t* baseAddress) = 0;
  // 5: paints the page onto the canvas, limited to the rectangle.
  virtual void Paint(IWebCanvas* canvas, RECT rect) = 0;
  // 6: navigates to a web address.
  virtual void Navigate(const char16_t* address) = 0;
};

struct IWebView {
  virtual uint32_t GetVersion() = 0;  // 0: 4
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2
  virtual void Placeholder3() = 0;
  // 4: the view's page with one reference for the caller; null without one.
  virtual IWebPage* GetPage() = 0;
  virtual void Placeholder5() = 0;
  virtual void StopPainting() = 0;  // 6
  virtual void DropDocument() = 0;  // 7: views of version 4 and later
};

struct IWebConfigurationObject {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  // 6: gives the object back; it is destroyed with its last reference.
  virtual void Release() = 0;
  virtual void Placeholder7() = 0;
  // 8: a new view with one reference for the caller, or null (the host's
  // error then goes to the error context).
  virtual IWebView* CreateView(void* errorContext) = 0;
};

}  // namespace vl::hostabi

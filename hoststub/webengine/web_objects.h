// The engine stand-in's configuration object, view and page.
#pragma once
#include <litehtml/litehtml.h>

#include <cstdint>
#include <memory>
#include <string>

#include "hostabi/web_engine.h"
#include "hoststub/webengine/engine_container.h"
#include "hoststub/webengine/web_engine.h"

namespace vl::hoststub {

// Starts with one reference, owned by its maker. The destructor is private, so a page can neither
// live on the stack nor be deleted from outside; Release is the way to end it.
class StubWebPage final : public hostabi::IWebPage {
 public:
  explicit StubWebPage(StubWebEngine& engine);
  StubWebPage(const StubWebPage&) = delete;
  StubWebPage& operator=(const StubWebPage&) = delete;

  uint32_t GetVersion() override { return 1; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  void SetSize(int32_t width, int32_t height) override;
  void Load(const char16_t* text, const char16_t* baseAddress) override;
  void Paint(hostabi::IWebCanvas* canvas, RECT rect) override;
  void Navigate(const char16_t* address) override;

  // Forgets the document (the view's operation 7).
  void DropDocument();
  // The laid-out height of the document; 0 without one.
  int DocumentHeight();

 private:
  ~StubWebPage();
  void Render();

  std::atomic<uint32_t> refCount_{1};
  StubWebEngine& engine_;
  // Declared before document_, and so destroyed after it: the document keeps a pointer to this
  // container.
  EngineContainer container_;
  std::shared_ptr<litehtml::document> document_;
  // Never negative, since SetSize turns negative sizes into 0. The width is what the layout is
  // made for.
  int width_ = 0;
  int height_ = 0;
  // True while document_ is laid out for the current width_; whatever replaces the document or
  // changes the size must clear it.
  bool rendered_ = false;
};

// Owns one reference to its page for its whole life, so page_ stays valid until the destructor.
// Painting goes through the page directly; the view only drops the document and counts stop
// requests.
class StubWebView final : public hostabi::IWebView {
 public:
  explicit StubWebView(StubWebEngine& engine);
  StubWebView(const StubWebView&) = delete;
  StubWebView& operator=(const StubWebView&) = delete;

  uint32_t GetVersion() override { return hostabi::kWebViewVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  hostabi::IWebPage* GetPage() override;
  void StopPainting() override { engine_.CountStop(); }
  void DropDocument() override;

  void Placeholder3() override { Trap(3); }
  void Placeholder5() override { Trap(5); }

 private:
  ~StubWebView();
  [[noreturn]] static void Trap(int slot);

  std::atomic<uint32_t> refCount_{1};
  StubWebEngine& engine_;
  StubWebPage* page_;
};

// A factory for views that keeps no list of them: a view has its own count and may outlive the
// configuration.
class StubWebConfiguration final : public hostabi::IWebConfigurationObject {
 public:
  explicit StubWebConfiguration(StubWebEngine& engine);
  StubWebConfiguration(const StubWebConfiguration&) = delete;
  StubWebConfiguration& operator=(const StubWebConfiguration&) = delete;

  void Release() override;
  hostabi::IWebView* CreateView(void* errorContext) override;

// Defines a slot that must not be called: its number goes to Trap, which does not return.
#define VL_TRAP(n) \
  void Placeholder##n() override { Trap(n); }
  VL_TRAP(0) VL_TRAP(1) VL_TRAP(2) VL_TRAP(3) VL_TRAP(4) VL_TRAP(5) VL_TRAP(7)
#undef VL_TRAP

 private:
  ~StubWebConfiguration();
  [[noreturn]] static void Trap(int slot);

  std::atomic<uint32_t> refCount_{1};
  StubWebEngine& engine_;
};

}  // namespace vl::hoststub

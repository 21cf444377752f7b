/*
 * Turns HTML into a litehtml document and paints it onto the host's canvas. A configuration makes
 * views, and each view makes one page, which does the work: Load parses, Render lays out when a
 * height or a painting is asked for, and Paint draws. A new document or size clears rendered_, so
 * layout is done again at the next need. Objects delete themselves at their last Release and
 * report their making and end to the engine, which must outlive them.
 */
#include "hoststub/webengine/web_objects.h"

#include <cstdio>
#include <new>

#include "hoststub/services/stub_trap.h"
#include "hoststub/webengine/engine_text.h"
#include "hoststub/webengine/html_limits.h"

namespace vl::hoststub {
namespace {

hostabi::IHostServicesBundle* TakeBundle(StubWebEngine& engine) {
  hostabi::IHostServicesBundle* bundle = engine.Bundle();
  return bundle;
}

}  // namespace

// ---- page ------------------------------------------------------------------------

StubWebPage::StubWebPage(StubWebEngine& engine) : engine_(engine) {
  engine_.ObjectMade();
  if (hostabi::IHostServicesBundle* bundle = TakeBundle(engine)) {
    container_.SetBundle(bundle);
    // Gives back the reference that Bundle() added for this call.
    bundle->Release();
  }
}

StubWebPage::~StubWebPage() {
  // The document goes first, while the container it was created with still exists.
  document_.reset();
  engine_.ObjectGone();
}

uint32_t StubWebPage::AddRef() { return ++refCount_; }

uint32_t StubWebPage::Release() {
  const uint32_t count = --refCount_;
  if (count == 0) delete this;
  return count;
}

void StubWebPage::SetSize(int32_t width, int32_t height) {
  if (width == width_ && height == height_) return;
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  container_.SetPageSize(width_, height_);
  rendered_ = false;
}

void StubWebPage::Render() {
  // Without a document the flag stays false, so one loaded later is still laid out.
  if (rendered_ || !document_) return;
  document_->render(width_);
  rendered_ = true;
}

void StubWebPage::Load(const char16_t* text, const char16_t* baseAddress) {
  // Set before parsing, because litehtml may ask the container for style sheets while it builds
  // the document.
  container_.SetBase(baseAddress != nullptr ? std::u16string(baseAddress) : std::u16string());
  const std::string html = LimitNesting(Utf16ToUtf8(text));
  document_.reset();
  document_ = litehtml::document::createFromString(html.c_str(), &container_,
                                                   const_cast<litehtml::context*>(&engine_.Context()));
  rendered_ = false;
}

void StubWebPage::Navigate(const char16_t* address) {
  engine_.CountNavigation();
  std::fprintf(stderr, "webengine: navigation disabled: %s\n", Utf16ToUtf8(address).c_str());
  // The page ends up with no base and an empty document, so nothing of the previous page is
  // painted after a navigation.
  container_.SetBase(std::u16string());
  document_.reset();
  document_ = litehtml::document::createFromString("", &container_, const_cast<litehtml::context*>(&engine_.Context()));
  rendered_ = false;
}

void StubWebPage::Paint(hostabi::IWebCanvas* canvas, RECT rect) {
  // Counted before the checks, so a paint without a canvas or document counts too.
  engine_.CountPaint();
  if (canvas == nullptr || !document_) return;
  Render();
  // litehtml takes a width and height where RECT has edges: (10, 20, 110, 70) becomes position 10,
  // 20 with size 100 by 50.
  const litehtml::position clip(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  container_.BeginPaint(canvas);
  document_->draw(reinterpret_cast<litehtml::uint_ptr>(canvas), 0, 0, &clip);
  container_.EndPaint();
}

void StubWebPage::DropDocument() {
  document_.reset();
  rendered_ = false;
}

int StubWebPage::DocumentHeight() {
  Render();
  return document_ ? document_->height() : 0;
}

// ---- view ------------------------------------------------------------------------

StubWebView::StubWebView(StubWebEngine& engine) : engine_(engine), page_(new StubWebPage(engine)) {
  engine_.ObjectMade();
}

StubWebView::~StubWebView() {
  page_->Release();
  engine_.ObjectGone();
}

void StubWebView::Trap(int slot) { TrapUnusedSlot("NRVWebKit view", slot); }

uint32_t StubWebView::AddRef() { return ++refCount_; }

uint32_t StubWebView::Release() {
  const uint32_t count = --refCount_;
  if (count == 0) delete this;
  return count;
}

hostabi::IWebPage* StubWebView::GetPage() {
  // The caller must release this reference; a page still held by someone else outlives its view.
  page_->AddRef();
  return page_;
}

void StubWebView::DropDocument() {
  engine_.CountDrop();
  page_->DropDocument();
}

// ---- configuration ------------------------------------------------------------------

StubWebConfiguration::StubWebConfiguration(StubWebEngine& engine) : engine_(engine) { engine_.ObjectMade(); }

StubWebConfiguration::~StubWebConfiguration() { engine_.ObjectGone(); }

void StubWebConfiguration::Trap(int slot) { TrapUnusedSlot("WebKitConfiguration", slot); }

void StubWebConfiguration::Release() {
  if (--refCount_ == 0) delete this;
}

hostabi::IWebView* StubWebConfiguration::CreateView(void*) {
  return new (std::nothrow) StubWebView(engine_);
}

}  // namespace vl::hoststub

// The web-engine stand-in over the component's bundle of host services,
// painting onto a canvas that logs what it is asked to draw.
#pragma once
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "hostabi/web_engine.h"
#include "host/host_services_bundle.h"
#include "hoststub/webengine/web_engine.h"

namespace vl::test {

// One drawing call as the logging canvas saw it.
struct CanvasCall {
  std::string op;
  // Numbers in the order each method logs them. A double holds every 32-bit colour exactly, so
  // colours can be compared for equality.
  std::vector<double> values;
  std::u16string text;
  std::vector<int32_t> advances;
};

// Logs drawing calls in the order they arrive and draws nothing. AddRef and Release answer fixed
// numbers and never destroy the canvas, so it can live on the stack and be returned by value.
class LoggingCanvas final : public hostabi::IWebCanvas {
 public:
  std::vector<CanvasCall> calls;

  // Returns copies in their original order. Filtering loses the position relative to other
  // operations, so checks on order across operations need `calls` itself.
  std::vector<CanvasCall> Of(const std::string& op) const {
    std::vector<CanvasCall> found;
    for (const CanvasCall& c : calls)
      if (c.op == op) found.push_back(c);
    return found;
  }

  uint32_t GetVersion() override { return hostabi::kWebCanvasVersion; }
  uint32_t AddRef() override { return 2; }
  uint32_t Release() override { return 1; }
  void DrawText(hostabi::IPainterHandle*, uint32_t, uintptr_t, const int32_t* advances, uint32_t count, int32_t x,
                int32_t y, const char16_t* chars, uint32_t length) override {
    // The text is taken by length and the advances by their own count, and both are copied because
    // the pointers belong to the caller.
    calls.push_back({"text", {double(x), double(y)}, std::u16string(chars, length),
                     std::vector<int32_t>(advances, advances + count)});
  }
  void SetFillColor(uint32_t argb, uintptr_t) override { Log("fill", {double(argb)}); }
  void SetStrokeColor(uint32_t argb, uintptr_t) override { Log("stroke", {double(argb)}); }
  // Opacity leaves no trace in the log.
  void SetOpacity(float) override {}
  void DrawLineForText(float x, float y, float length, float thickness, uint32_t argb, uintptr_t,
                       uintptr_t) override {
    Log("textline", {x, y, length, thickness, double(argb)});
  }
  void DrawLine(float x1, float y1, float x2, float y2, uint32_t style, float width, uint32_t argb,
                uintptr_t) override {
    Log("line", {x1, y1, x2, y2, double(style), width, double(argb)});
  }
  void DrawRectangle(float x, float y, float w, float h, uint32_t style, uint32_t stroke, uintptr_t, uint32_t fill,
                     uintptr_t) override {
    Log("rectangle", {x, y, w, h, double(style), double(stroke), double(fill)});
  }
  void FillRectangle(float x, float y, float w, float h, uint32_t argb, uintptr_t) override {
    Log("fillrect", {x, y, w, h, double(argb)});
  }
  // Only the fact of the call is kept; the arguments are dropped.
  void FillRectEdges(float, float, float, float) override { Log("edges", {}); }
  void DrawImage(hostabi::IHostImageHolder* image, float dx, float dy, float dw, float dh, float sx, float sy,
                 float sw, float sh, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {
    // The target rectangle comes first and the part of the image second. The image is identified
    // by its name, so the holder must not be null.
    calls.push_back({"image", {dx, dy, dw, dh, sx, sy, sw, sh}, image->Name(), {}});
  }
  void DrawPolygon(int32_t, const double*, uintptr_t, uint32_t, uint32_t, uintptr_t, uint32_t, uintptr_t) override {
    Log("polygon", {});
  }
  void DrawEllipse(float x, float y, float w, float h, uint32_t, uint32_t, uintptr_t, uint32_t, uintptr_t) override {
    Log("ellipse", {x, y, w, h});
  }
  void ApplyPath(hostabi::IDrawPath*, uintptr_t) override { Log("applypath", {}); }
  void DrawPath(hostabi::IDrawPath*, uintptr_t, int32_t, uint32_t, uint32_t, uintptr_t, uint32_t, uintptr_t) override {
    Log("path", {});
  }
  void DrawImageScaled(hostabi::IHostImageHolder*, float, float, float, float, float, float, float, float, double,
                       double, uintptr_t, uintptr_t, uintptr_t) override {
    Log("imagescaled", {});
  }
  hostabi::PainterDC GetNativeHandle() override { return nullptr; }
  void Save() override { Log("save", {}); }
  void Restore() override { Log("restore", {}); }
  void Clip(float x, float y, float w, float h) override { Log("clip", {x, y, w, h}); }

 private:
  // Text and advances stay empty for calls logged this way.
  void Log(const char* op, std::vector<double> values) { calls.push_back({op, std::move(values), {}, {}}); }
};

// Makes a real PNG in memory of the given size, with all four channels of each pixel at 0x80. A 2
// by 3 image starts from 2 * 3 * 4 = 24 bytes.
inline std::vector<uint8_t> PngOfSize(uint32_t width, uint32_t height) {
  std::vector<uint8_t> rgba(size_t{width} * height * 4, 0x80);
  // libpng requires the unused fields, its opaque pointer among them, to be zero before the
  // version is set.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only reports the size needed. The second call then writes into a
  // buffer of that size.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  // The second call stores the number of bytes actually written, so the buffer is cut to it.
  out.resize(size);
  return out;
}

class WebEngineTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    engine_.RegisterOn(manager_);
    hostabi::IHostServicesBundle* bundle = CreateHostServicesBundle(nullptr);
    ASSERT_NE(bundle, nullptr);
    engine_.SetHostServices(bundle);
    // The engine keeps the bundle alive from here on, until DropHostServices in TearDown, so the
    // test returns its own reference at once.
    bundle->Release();
    // The process number and the test name keep tests that run at the same time out of each
    // other's folders.
    folder_ = std::filesystem::temp_directory_path() /
              ("vl_webengine_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The page goes first, while the engine and its host services still exist. The base fixture
    // comes last because `manager_` is needed until then.
    if (page_ != nullptr) page_->Release();
    engine_.DropHostServices();
    hoststub::StubWebEngine::RemoveFrom(manager_);
    // The overload with an error code does not throw, so a failed cleanup can't end the test run.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    CanvasTest::TearDown();
  }
  // A page of a fresh view; the configuration object and view are given back.
  hostabi::IWebPage* Page() {
    // The page is made once and then reused. `page_` owns the reference and TearDown releases it,
    // so callers must not.
    if (page_ != nullptr) return page_;
    auto* configuration = static_cast<hostabi::IWebConfigurationObject*>(
        manager_.CreateObject(42, 5, 1, 1, hostabi::kWebConfigurationClass, 5, nullptr));
    EXPECT_NE(configuration, nullptr);
    if (configuration == nullptr) return nullptr;
    hostabi::IWebView* view = configuration->CreateView(nullptr);
    // The view lives on without its configuration object, and the page without its view, so both
    // can be released as soon as the next object is obtained.
    configuration->Release();
    page_ = view->GetPage();
    view->Release();
    return page_;
  }
  // Loads and paints `html` at `width` with `base` (an address) onto a fresh log.
  LoggingCanvas Paint(const std::u16string& html, int width, const std::u16string& base = u"") {
    hostabi::IWebPage* page = Page();
    LoggingCanvas canvas;
    // Creation has already been reported as a failure by Page, so an empty log is enough here.
    if (page == nullptr) return canvas;
    // The width has to be known before loading and painting. The same very large height is used
    // for the size and the rectangle, so that ordinary test pages are not cut off at the bottom.
    page->SetSize(width, 10000000);
    page->Load(html.c_str(), base.c_str());
    page->Paint(&canvas, RECT{0, 0, width, 10000000});
    return canvas;
  }
  // Nothing is escaped and no slash is added at the end, so callers add their own before a file
  // name.
  std::u16string FolderAddress() const { return u"file://" + folder_.u16string(); }
  void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = folder_ / relative;
    // Creates missing parent folders, so a relative name such as "img/a.png" works at once.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }

  hoststub::StubWebEngine engine_;
  hostabi::IWebPage* page_ = nullptr;
  std::filesystem::path folder_;
};

// Removes plain spaces from both ends and keeps tabs, line breaks and inner spaces. For two spaces
// both positions end at 2, and the result is empty.
inline std::u16string Trimmed(const std::u16string& s) {
  size_t a = 0;
  size_t b = s.size();
  while (a < b && s[a] == u' ') ++a;
  while (b > a && s[b - 1] == u' ') --b;
  return s.substr(a, b - a);
}

// Put in front of a page's HTML, this removes the margins of the body and of paragraphs, so
// expected positions can be counted from 0.
inline constexpr char16_t kNoMargins[] = u"<style>body,p{margin:0}</style>";

}  // namespace vl::test

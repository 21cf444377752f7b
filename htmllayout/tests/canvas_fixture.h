// A canvas over the painting module's logging stand-in painter, for the
// tests of the canvas, its paths and the objects of the services bundle.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "foundation/host_services.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/painter/stub_painter.h"
#include "htmllayout/web_canvas.h"

namespace vl::test {

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hoststub::SetFontMetricsMode(hoststub::FontMetricsMode::kFixed);
    modules_.RegisterOn(manager_);
    gHostModuleManager.store(&manager_);
    const hostabi::PainterSizeRecord size{64, 64, 0, 0};
    painter_ = static_cast<hoststub::StubPainter*>(modules_.Painter().CreatePainterForSize(&size, 0, 0));
  }
  void TearDown() override {
    if (canvas_ != nullptr) canvas_->Release();
    painter_->Release();
    gHostModuleManager.store(nullptr);
    hoststub::UnsetFontMetricsMode();
  }
  // The canvas under test (one at a time), over the logging painter.
  CWebCanvas& Canvas(int32_t x = 0, int32_t y = 0, hostabi::IImageSink* sink = nullptr) {
    if (canvas_ != nullptr) canvas_->Release();
    canvas_ = new CWebCanvas(painter_, sink, x, y);
    painter_->ClearCalls();
    return *canvas_;
  }
  std::vector<int> Slots() const {
    std::vector<int> slots;
    for (const hoststub::PainterCall& call : painter_->Calls()) slots.push_back(call.slot);
    return slots;
  }
  const std::vector<int64_t>& Values(size_t index) const { return painter_->Calls().at(index).values; }

  hoststub::StubModuleManager manager_;
  hoststub::StandardModules modules_;
  hoststub::StubPainter* painter_ = nullptr;
  CWebCanvas* canvas_ = nullptr;
};

}  // namespace vl::test

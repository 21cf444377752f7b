// RTF documents from arbitrary bytes: the first two bytes choose the width
// and the page height, the rest is the RTF text. The document is laid out,
// its elements are asked for, the positions that fit a page are counted and
// the rest after them is cloned and laid out again, as the front end pages.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/host_services.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_module_manager.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"
#include "rtflayout/layout_factory.h"

namespace {

struct Host {
  Host() {
    vl::hoststub::SetFontMetricsMode(vl::hoststub::FontMetricsMode::kFixed);
    vl::SetScreenResolution(96);
    vl::gHostAllocator.store(new vl::hoststub::StubAllocator());
    modules.RegisterOn(manager);
    vl::gHostModuleManager.store(&manager);
    dc = vl::CreateDeviceMemoryDC(vl::DT_RASDISPLAY, 96, 96);
    factory = vl::CLayoutFactory::New();
    context = factory->CreateGraphicsContext(dc, -1, -1, nullptr);
  }
  vl::hoststub::StubModuleManager manager;
  vl::hoststub::StandardModules modules;
  vl::HDC dc = nullptr;  // kept for the process's life, like the context
  vl::CLayoutFactory* factory = nullptr;
  vl::hostabi::IGraphicsContext* context = nullptr;
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void Elements(vl::hostabi::ILayoutBlock* block) {
  const int32_t count = block->GetElementCount();
  for (int32_t i = 0; i < count; ++i) {
    vl::hostabi::ILayoutElement* element = block->GetElement(i);
    Check(element != nullptr);
    vl::RECT rect{};
    element->GetRect(&rect);
    element->Release();
  }
  Check(block->GetElement(count) == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host host;
  if (size < 2) return 0;
  const int32_t width = data[0] * 4;
  const int32_t pageHeight = data[1] * 2;
  const std::string rtf(reinterpret_cast<const char*>(data + 2), size - 2);
  vl::hostabi::ILayoutBlock* block = host.factory->CreateRtfDocument(rtf.c_str(), 0, -1);
  Check(block != nullptr);
  const vl::SIZE size0{width, 0};
  if (block->Layout(host.context, &size0) != 0) {
    Elements(block);
    const vl::SIZE page{width, pageHeight};
    const int32_t fitting = block->CountFitting(host.context, &page);
    Check(fitting >= 0);
    vl::hostabi::ILayoutBlock* rest = block->Clone(fitting, -1);
    Check(rest != nullptr);
    Check(rest->Layout(host.context, &page) == 1);
    Elements(rest);
    Check(rest->GetContentHeight(host.context, width) >= 0);
    rest->Release();
  }
  block->Release();
  return 0;
}

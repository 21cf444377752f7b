// PNG pictures rewritten as metafiles, from arbitrary bytes: the first
// byte gives a number of picture spans (0 to 7) read from the next 4 bytes
// each (16-bit position and length), the rest is the RTF text. The spans
// are applied to the text as reported by a layout would be, and the text
// is also converted whole by the conversion service. Nothing may be lost:
// the output of spans that all fail is the text itself, and a text always
// converts into something.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_module_manager.h"
#include "platform/gdi.h"
#include "rtflayout/conversion_service.h"
#include "rtflayout/png_picture_rewrite.h"

namespace {

struct Host {
  Host() {
    vl::hoststub::SetFontMetricsMode(vl::hoststub::FontMetricsMode::kFixed);
    vl::SetScreenResolution(96);
    vl::gHostAllocator.store(new vl::hoststub::StubAllocator());
    modules.RegisterOn(manager);
    vl::gHostModuleManager.store(&manager);
    service = vl::CConversionService::New();
  }
  vl::hoststub::StubModuleManager manager;
  vl::hoststub::StandardModules modules;
  vl::CConversionService* service = nullptr;  // kept for the process's life
};

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host host;
  if (size < 1) return 0;
  const size_t spans = data[0] % 8;
  if (size < 1 + 4 * spans) return 0;
  std::vector<vl::PictureReplacement> replacements;
  for (size_t i = 0; i < spans; ++i) {
    const uint8_t* p = data + 1 + 4 * i;
    replacements.push_back({p[0] | (p[1] << 8), p[2] | (p[3] << 8), std::string(1 + i, 'A')});
  }
  const std::string text(reinterpret_cast<const char*>(data) + 1 + 4 * spans, size - 1 - 4 * spans);

  vl::CRefString out;
  const int32_t applied = vl::ApplyPictureReplacements(text, replacements, out);
  Check(applied >= 0 && applied <= static_cast<int32_t>(spans));
  if (applied == 0) Check(std::string(out.Bytes() ? out.Bytes() : "", out.ByteLength()) == text);

  const std::string zeroTerminated = text.substr(0, text.find('\0'));
  vl::CRefString converted;
  host.service->ConvertPngPicturesToWmf(zeroTerminated.c_str(), &converted);
  Check(zeroTerminated.empty() == (converted.ByteLength() == 0));
  return 0;
}

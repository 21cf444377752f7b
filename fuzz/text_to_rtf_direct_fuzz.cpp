// Text to RTF written straight from the text, and with its HTML read
// straight from its pieces, against the composition (TextToHtml, then
// HtmlToRtf of the HTML as a host value read as bytes): on every input each
// path that takes the text gives the same RTF bytes and the same error.
// The first byte picks the host's code page and character set (its low
// four bits) and the string mode; the rest is the text, as UTF-8. How
// often the straight writing took the text, and why it left it, is printed
// at every power of two of the inputs run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "convert/conversion_workers.h"
#include "convert/text_to_rtf_direct.h"
#include "foundation/ref_string.h"
#include "fuzz/fuzz_support.h"
#include "host/host_value.h"

namespace {

using vl::fuzz::Call;

// Inputs by the answer of the straight writing.
void CountPath(vl::TextRtfFallback fallback) {
  static uint64_t counts[4];
  static uint64_t runs;
  ++counts[static_cast<size_t>(fallback) & 3];
  ++runs;
  if ((runs & (runs - 1)) != 0) return;
  std::fprintf(stderr, "text_to_rtf_direct: %llu runs: written %llu, pages %llu, character %llu, length %llu\n",
               static_cast<unsigned long long>(runs), static_cast<unsigned long long>(counts[0]),
               static_cast<unsigned long long>(counts[1]), static_cast<unsigned long long>(counts[2]),
               static_cast<unsigned long long>(counts[3]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 18)) return 0;
  struct Host {
    uint32_t codePage;
    int32_t charset;
  };
  // Hosts whose pages agree, hosts whose character set is another page's,
  // and pages the straight writing leaves (437, 65001 as the host's page).
  static const Host kHosts[] = {{1252, 0},   {1251, 204},   {932, 128},   {1252, 204},
                                {1252, 128}, {936, 134},    {65001, 0},   {437, 0},
                                {1252, 65001}, {65001, 65001}, {949, 129}, {1250, 238},
                                {874, 222},  {1252, 255},   {950, 136},   {1251, 0}};
  const uint8_t control = data[0];
  const Host host = kHosts[control & 15];
  vl::fuzz::StringService().SetCodePage(host.codePage);
  vl::fuzz::StringService().SetCharset(host.charset);
  const int32_t stringMode = (control >> 4) % 3;
  vl::CRefString text = vl::CRefString::FromMultiByte(reinterpret_cast<const char*>(data + 1), 65001,
                                                      static_cast<int32_t>(size - 1));

  Call composed(stringMode);
  vl::CRefString html = vl::TextToHtml(composed.Object(), -1, text.View());
  vl::HostValue value;
  value.SetType(vl::hostabi::kTypeRefString);
  void* htmlData = html.data;
  value.SetValue(&htmlData);
  const vl::CRefString expected = vl::HtmlToRtf(composed.Object(), value.Record(), -1);

  Call written(stringMode);
  vl::CRefString straight;
  const vl::TextRtfFallback fallback = vl::TextToRtfDirect(written.Object(), text.View(), straight);
  CountPath(fallback);
  if (fallback == vl::TextRtfFallback::kNone &&
      (straight.ByteView() != expected.ByteView() || written.Error() != composed.Error()))
    std::abort();

  Call direct(stringMode);
  vl::CRefString rtf;
  vl::CRefString held = html;  // the direct reading lets go of its HTML
  if (!vl::HtmlToRtfDirect(direct.Object(), held, rtf)) return 0;
  if (rtf.ByteView() != expected.ByteView() || direct.Error() != composed.Error()) std::abort();
  return 0;
}

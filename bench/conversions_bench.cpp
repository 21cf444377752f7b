// The six conversion functions, called through their entries as the host
// calls them, on about 1 MB of ordinary input each; throughput in bytes of
// input per second.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "host/component_object.h"
#include "host/host_value.h"
#include "host/language_functions.h"
#include "hoststub/services/stub_call_frame.h"
#include "hoststub/services/stub_string_service.h"

namespace {

using namespace vl;

constexpr size_t kInputBytes = 1 << 20;

// As the front end has it: results are written whole.
void InstallServices() { vl::bench::InstallServices(vl::bench::FreshBuffers::kUnfilled); }

// A letter-like RTF document: font and colour tables, paragraphs of
// formatted text with accented characters, lines and a table row now and then.
std::string OrdinaryRtf(size_t bytes) {
  std::string out =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\\f0\\fs20\n";
  for (int n = 0; out.size() < bytes; ++n) {
    const std::string k = std::to_string(n);
    out += "\\pard\\sa120 Paragraph " + k + ": the figures of this part are shown {\\b below}, with "
           "{\\i caf\\'e9} and {\\cf1 r\\'e9sum\\'e9} notes\\line second line {\\f1\\fs24 in Times}.\\par\n";
    if (n % 10 == 9)
      out += "\\trowd\\cellx2000\\cellx4000\\intbl item " + k + "\\cell " + k + "\\cell\\row\\pard\n";
  }
  return out + "}";
}

std::string OrdinaryText(size_t bytes) {
  std::string out;
  for (int n = 0; out.size() < bytes; ++n)
    out += "Line " + std::to_string(n) + " of the notes:  two blanks, <markup> & \"quotes\", caf\xC3\xA9 \xE2\x82\xAC.\r\n";
  return out;
}

std::string OrdinaryHtml(size_t bytes) {
  std::string out = "<html><head><title>Report</title></head><body>\n";
  for (int n = 0; out.size() < bytes; ++n) {
    const std::string k = std::to_string(n);
    out += "<h2>Part " + k + "</h2><p>The figures of this part are shown <b>below</b>, with <i>caf&eacute;</i> "
           "&amp; notes &#8364;.<br>Second line.</p><ul><li>first</li><li>second</li></ul>"
           "<table><tr><td>item " + k + "</td><td>" + k + "</td></tr></table>\n";
  }
  return out + "</body></html>";
}

// A text argument is a host string: the entries read its length from the
// header before its characters.
CRefString Widen(const std::string& bytes, int32_t codePage) {
  return CRefString::FromMultiByte(bytes.data(), codePage, static_cast<int32_t>(bytes.size()));
}

// One call: the host's frame, a component object as call context, and the
// argument array ended by a null pointer.
void RunEntry(benchmark::State& state, hostabi::LanguageEntryFn entry, const void* argument,
              size_t inputBytes, int32_t stringMode = 1) {
  for (auto _ : state) {
    hoststub::StubCallFrame frame;
    frame.VirtualMachine().SetStringMode(stringMode);
    CComponentObject* object = CComponentObject::Create();
    object->SetCallContext(frame.Context());
    hostabi::HostArgument record{argument};
    hostabi::HostArgument* args[] = {&record, nullptr};
    entry(frame.Block(), object, args);
    benchmark::DoNotOptimize(frame.Host().Results().size());
    object->DeletingDestructor(1);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputBytes));
}

void BM_RtfToHtml(benchmark::State& state) {
  InstallServices();
  const std::string rtf = OrdinaryRtf(kInputBytes);
  const CRefString text = Widen(rtf, 1252);
  RunEntry(state, &LangRtfToHtml, text.Text(), rtf.size());
}

void BM_RtfToText(benchmark::State& state) {
  InstallServices();
  const std::string rtf = OrdinaryRtf(kInputBytes);
  const CRefString text = Widen(rtf, 1252);
  RunEntry(state, &LangRtfToText, text.Text(), rtf.size());
}

// The same with the host's string mode 0, in which the HTML of the text is
// read as UTF-8: the direct reading.
void BM_RtfToTextUtf8(benchmark::State& state) {
  InstallServices();
  static const std::string rtf = OrdinaryRtf(kInputBytes);
  static const CRefString text = Widen(rtf, 1252);
  RunEntry(state, &LangRtfToText, text.Text(), rtf.size(), 0);
}

void BM_TextToHtml(benchmark::State& state) {
  InstallServices();
  const std::string utf8 = OrdinaryText(kInputBytes);
  const CRefString text = Widen(utf8, 65001);
  RunEntry(state, &LangTextToHtml, text.Text(), utf8.size());
}

void BM_TextToRtf(benchmark::State& state) {
  InstallServices();
  const std::string utf8 = OrdinaryText(kInputBytes);
  const CRefString text = Widen(utf8, 65001);
  RunEntry(state, &LangTextToRtf, text.Text(), utf8.size(), 0);
}

// Lines of Cyrillic words and Latin markup, for a host whose character set
// holds the Cyrillic letters (204, page 1251): the encoder keeps them as
// they are, and the RTF holds them as bytes of 1251.
std::string CyrillicText(size_t bytes) {
  std::string out;
  for (int n = 0; out.size() < bytes; ++n)
    out += "\xD0\xA1\xD1\x82\xD1\x80\xD0\xBE\xD0\xBA\xD0\xB0 " + std::to_string(n) +
           ": \xD0\xB4\xD0\xB2\xD0\xB0  \xD0\xBF\xD1\x80\xD0\xBE\xD0\xB1\xD0\xB5\xD0\xBB\xD0\xB0, <b> & "
           "\"\xD0\xBA\xD0\xB0\xD0\xB2\xD1\x8B\xD1\x87\xD0\xBA\xD0\xB8\", caf\xC3\xA9 \xE2\x82\xAC.\r\n";
  return out;
}

void BM_TextToRtfCyrillic(benchmark::State& state) {
  InstallServices();
  auto* service = static_cast<hoststub::StubStringService*>(gHostStringManager.load());
  service->SetCharset(204);
  service->SetCodePage(1251);
  const std::string utf8 = CyrillicText(kInputBytes);
  const CRefString text = Widen(utf8, 65001);
  RunEntry(state, &LangTextToRtf, text.Text(), utf8.size(), 0);
  service->SetCharset(0);
  service->SetCodePage(1252);
}

// HTML as the host's byte value (type 19).
void HtmlBytes(benchmark::State& state, hostabi::LanguageEntryFn entry) {
  InstallServices();
  const std::string html = OrdinaryHtml(kInputBytes);
  HostValue value;
  value.SetType(hostabi::kTypeRefAnsiString);
  value.SetFromBuffer(html.data(), static_cast<uint32_t>(html.size()));
  RunEntry(state, entry, value.Record(), html.size());
}

void BM_HtmlToText(benchmark::State& state) { HtmlBytes(state, &LangHtmlToText); }
void BM_HtmlToRtf(benchmark::State& state) { HtmlBytes(state, &LangHtmlToRtf); }

// Every conversion on one thread and on four at once: conversions share
// nothing, so with 4 threads the throughput (bytes per second of wall time)
// should be near 4 times that of one.
BENCHMARK(BM_RtfToHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(BM_RtfToText)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(BM_RtfToTextUtf8)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(BM_TextToHtml)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(BM_TextToRtf)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(BM_TextToRtfCyrillic)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(BM_HtmlToText)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);
BENCHMARK(BM_HtmlToRtf)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(1)->Threads(4);

}  // namespace

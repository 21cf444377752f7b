// Throughput of RTF to HTML (tokenizer, writer, tag tree, serialisation) on
// text whose every word changes the format, at 1 MB and 4 MB: the time per
// byte must stay the same. Also a Cyrillic text converted through its code
// page, plain paragraphs without format changes (a pasted document), and
// the two 8 MB documents of bench/compare (a letter formatted every few
// words, and prose) through the conversion worker, as the front end runs it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "convert/conversion_workers.h"
#include "convert/rtf_html_writer.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

using namespace vl;

// As the front end's host: the result is not filled before it is written.
void InstallServices() { vl::bench::InstallServices(vl::bench::FreshBuffers::kUnfilled); }

constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New Roman;}"
    "{\\f2\\fcharset204 Arial Cyr;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\pard\\f0\\fs20 ";

// Every word in its own format: bold, italic, underline, colour, size and
// font changes in turn, some as groups and some as switches.
std::string FormatPerWord(size_t bytes) {
  static const char* const kWords[] = {
      "{\\b lorem} ", "\\i ipsum\\i0  ", "{\\ul dolor} ", "\\cf1 sit\\cf0  ", "{\\fs28 amet,} ",
      "\\f1 consectetur\\f0  ", "{\\cf2\\b adipiscing} ", "\\strike elit\\strike0  ", "{\\super 2} ",
      "{\\i\\ul sed} ", "do\\par ",
  };
  std::string out = kHeader;
  out.reserve(bytes + 64);
  for (size_t i = 0; out.size() < bytes; ++i) out += kWords[i % (sizeof kWords / sizeof kWords[0])];
  out += "}";
  return out;
}

std::string Cyrillic(size_t bytes) {
  std::string out = kHeader;
  out += "\\f2 ";
  while (out.size() < bytes) out += "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 {\\b \\'ec\\'e8\\'f0} \\par ";
  out += "}";
  return out;
}

std::string PlainParagraphs(size_t bytes) {
  std::string out = kHeader;
  out.reserve(bytes + 128);
  while (out.size() < bytes)
    out += "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore "
           "et dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.\\par\n";
  out += "}";
  return out;
}

// A document as bench/compare grows it: the head, then chunks of 200 bodies
// until about bytes, then the tail.
std::u16string Grown(const char* head, const char* body, size_t bytes) {
  std::string chunk;
  for (int i = 0; i < 200; ++i) chunk += body;
  std::string out = head;
  for (size_t i = 0; i < bytes / chunk.size() + 1; ++i) out += chunk;
  out += "}";
  // The worker takes the RTF bytes as UTF-16 units; these are all ASCII.
  return std::u16string(out.begin(), out.end());
}

std::u16string DenseLetter(size_t bytes) {
  return Grown("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
               "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20\n",
               "\\pard\\sa120 The figures of this part are shown {\\b below}, with {\\i caf\\'e9} and "
               "{\\cf1 r\\'e9sum\\'e9} notes\\line second line {\\f1\\fs24 in Times}.\\par\n",
               bytes);
}

std::u16string Prose(size_t bytes) {
  return Grown("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n",
               "\\pard\\sa120 It was the best of times, it was the worst of times, it was the age of wisdom, it was "
               "the age of foolishness, it was the epoch of belief, it was the epoch of incredulity, and so the "
               "letter goes on, line after line, with hardly a format change.\\par\n",
               bytes);
}

void ConvertThroughWorker(benchmark::State& state, const std::u16string& rtf) {
  InstallServices();
  size_t htmlChars = 0;
  for (auto _ : state) {
    const CRefString html = RtfToHtml(nullptr, rtf);
    if (html.Length() == 0) {
      state.SkipWithError("conversion failed");
      break;
    }
    htmlChars = html.Length();
    benchmark::DoNotOptimize(html.Text());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
  state.counters["html_chars"] = static_cast<double>(htmlChars);
}

void Convert(benchmark::State& state, const std::string& rtf) {
  InstallServices();
  size_t htmlChars = 0;
  for (auto _ : state) {
    CRtfHtmlWriter writer;
    CRtfTextTokenizer tok;
    tok.AddSink(&writer);
    tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
    if (!tok.Begin() || !tok.Run()) {
      state.SkipWithError("conversion failed");
      break;
    }
    tok.End();
    const char16_t* html = writer.GetResultText();
    size_t n = 0;
    while (html[n] != 0) ++n;
    htmlChars = n;
    benchmark::DoNotOptimize(html);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
  state.counters["html_chars"] = static_cast<double>(htmlChars);
}

void BM_RtfToHtmlFormatPerWord(benchmark::State& state) {
  const std::string rtf = FormatPerWord(static_cast<size_t>(state.range(0)) << 20);
  Convert(state, rtf);
}
BENCHMARK(BM_RtfToHtmlFormatPerWord)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->ArgName("MB");

void BM_RtfToHtmlCyrillic(benchmark::State& state) {
  const std::string rtf = Cyrillic(static_cast<size_t>(state.range(0)) << 20);
  Convert(state, rtf);
}
BENCHMARK(BM_RtfToHtmlCyrillic)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->ArgName("MB");

void BM_RtfToHtmlPlainParagraphs(benchmark::State& state) {
  const std::string rtf = PlainParagraphs(static_cast<size_t>(state.range(0)) << 20);
  Convert(state, rtf);
}
BENCHMARK(BM_RtfToHtmlPlainParagraphs)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->ArgName("MB");

void BM_RtfToHtmlDenseLetter(benchmark::State& state) {
  static const std::u16string rtf = DenseLetter(static_cast<size_t>(state.range(0)) << 20);
  ConvertThroughWorker(state, rtf);
}
BENCHMARK(BM_RtfToHtmlDenseLetter)->Arg(8)->Unit(benchmark::kMillisecond)->ArgName("MB");

void BM_RtfToHtmlProse(benchmark::State& state) {
  static const std::u16string rtf = Prose(static_cast<size_t>(state.range(0)) << 20);
  ConvertThroughWorker(state, rtf);
}
BENCHMARK(BM_RtfToHtmlProse)->Arg(8)->Unit(benchmark::kMillisecond)->ArgName("MB");

}  // namespace

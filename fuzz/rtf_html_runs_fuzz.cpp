// The RTF-to-HTML writer taking text in runs against the same writer taking
// it byte by byte (a derived class, which gets no runs): on every input both
// runs end alike and write the same HTML.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "convert/rtf_html_writer.h"
#include "platform/utf16.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

class PerCharWriter : public vl::CRtfHtmlWriter {};

int32_t Convert(vl::CRtfHtmlWriter& writer, const uint8_t* data, size_t size, bool ansi) {
  writer.SetAnsiText(ansi ? 1 : 0);
  vl::CRtfTextTokenizer tok;
  tok.AddSink(&writer);
  tok.SetMemoryLimit(64u << 20);
  tok.AttachBytes(data, static_cast<uint32_t>(size));
  const int32_t ok = tok.Begin() && tok.Run();
  if (ok) tok.End();
  return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const bool ansi = (size & 1) != 0;
  vl::CRtfHtmlWriter runs;
  PerCharWriter chars;
  if (Convert(runs, data, size, ansi) != Convert(chars, data, size, ansi)) std::abort();
  if (vl::StrCmp(runs.GetResultText(), chars.GetResultText()) != 0) std::abort();
  return 0;
}

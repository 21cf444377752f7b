// Converts arbitrary bytes from RTF to HTML with the tokenizer and the
// writer, in either text mode. Nothing may crash, hang or read outside the
// input, and the result must be markup that document text cannot break: no
// "<" or ">" outside a tag, none inside one, and the double quotes of every
// tag paired.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "convert/rtf_html_writer.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

void CheckMarkup(const char16_t* html) {
  bool inTag = false;
  int quotes = 0;
  for (const char16_t* p = html; *p != 0; ++p) {
    if (*p == u'<') {
      if (inTag) std::abort();
      inTag = true;
      quotes = 0;
    } else if (*p == u'>') {
      if (!inTag || (quotes & 1) != 0) std::abort();
      inTag = false;
    } else if (*p == u'"' && inTag) {
      ++quotes;
    }
  }
  if (inTag) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  vl::CRtfHtmlWriter writer;
  if ((size & 1) != 0) writer.SetAnsiText(1);
  vl::CRtfTextTokenizer tok;
  tok.AddSink(&writer);
  tok.SetMemoryLimit(64u << 20);
  tok.AttachBytes(data, static_cast<uint32_t>(size));
  if (tok.Begin() && tok.Run()) tok.End();
  CheckMarkup(writer.GetResultText());
  return 0;
}

// Fuzzes HTML to plain text: any bytes are parsed and written as text. The
// first byte picks the host's code page, the options and whether the bytes
// are the document's own (so that a byte-order mark or META names their
// encoding) or were made from text; the text must come out whole, whatever
// the input.
#include <cstddef>
#include <cstdint>

#include "convert/html_convert_text.h"
#include "convert/html_parser.h"
#include "foundation/ref_string.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t control = vl::fuzz::TakeControlByte(data, size);
  const uint32_t codePage = vl::fuzz::kHostPages[control & 3];
  vl::fuzz::StringService().SetCodePage(codePage);
  const int32_t options = (control >> 2) & 3;
  vl::CHTMLParser parser(nullptr, nullptr);
  parser.SetCodePageFixed((control & 0x10) != 0);
  parser.Parse(static_cast<int32_t>(codePage), data, size);
  vl::CRefString out;
  if (!vl::ConvertHTMLToText(parser, out, -1, control & 0x20 ? u" | " : u"\t", options)) {
    __builtin_trap();  // nothing but memory may fail
  }
  // The text never ends or starts with a line end.
  const int32_t n = out.Length();
  if (n > 0 && (out.Text()[0] == u'\n' || out.Text()[n - 1] == u'\n')) __builtin_trap();
  return 0;
}

// Fuzzes HTML to text and to RTF written while the document is parsed: any
// bytes are converted from the whole tree and again with the parser cutting
// every few nodes, and both ways must give the same answers, errors, text
// and RTF. The first byte picks the host's code page, the document's code
// page, whether the bytes are the document's own (a byte-order mark or META
// may name their encoding) or were made from text, the cell separator and
// the text writer's options; inputs of a length divisible by three also get
// an arena limit taken from their last byte, so that parses fail half way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/html_convert_rtf.h"
#include "convert/html_convert_text.h"
#include "convert/html_parser.h"
#include "convert/html_stream_writer.h"
#include "foundation/ref_string.h"
#include "fuzz/fuzz_support.h"

namespace {

struct Settings {
  int32_t documentPage;
  bool fixed;
  const char16_t* separator;
  int32_t options;
  size_t arenaLimit;
};

struct Result {
  int32_t parsed = 0;
  std::u16string error;
  int32_t line = 0;
  int32_t converted = -1;
  std::string bytes;

  bool operator==(const Result&) const = default;
};

std::string BytesOf(const vl::CRefString& out, vl::CHTMLStreamWriter::Output output) {
  if (output == vl::CHTMLStreamWriter::Output::kRtf) return std::string(out.ByteView());
  const std::u16string_view text = out.View();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

void Prepare(vl::CHTMLParser& parser, const Settings& how) {
  parser.SetCodePageFixed(how.fixed);
  parser.SetArenaLimit(how.arenaLimit);
}

void NoteParse(const vl::CHTMLParser& parser, Result& result) {
  result.error = parser.ErrorMessage().CStr();
  result.line = parser.ErrorLine();
}

Result Whole(const uint8_t* data, size_t size, vl::CHTMLStreamWriter::Output output,
             const Settings& how) {
  vl::CHTMLParser parser(nullptr, nullptr);
  Prepare(parser, how);
  Result result;
  result.parsed = parser.Parse(how.documentPage, data, size);
  NoteParse(parser, result);
  if (result.parsed) {
    vl::CRefString out;
    result.converted = output == vl::CHTMLStreamWriter::Output::kRtf
                           ? vl::ConvertHTMLToRtf(parser, out, -1, how.separator)
                           : vl::ConvertHTMLToText(parser, out, -1, how.separator, how.options);
    result.bytes = BytesOf(out, output);
  }
  return result;
}

Result Streamed(const uint8_t* data, size_t size, vl::CHTMLStreamWriter::Output output,
                const Settings& how, size_t interval) {
  vl::CHTMLParser parser(nullptr, nullptr);
  Prepare(parser, how);
  parser.SetCutInterval(interval);
  vl::CHTMLStreamWriter writer(output, -1, how.separator, how.options);
  Result result;
  result.parsed = writer.Parse(parser, how.documentPage, data, size);
  NoteParse(parser, result);
  if (result.parsed) {
    vl::CRefString out;
    result.converted = writer.Finish(parser, out);
    result.bytes = BytesOf(out, output);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t control = vl::fuzz::TakeControlByte(data, size);
  vl::fuzz::StringService().SetCodePage(vl::fuzz::kHostPages[control & 3]);
  const Settings how{vl::fuzz::kDocumentPages[(control >> 2) & 3], (control & 0x10) != 0,
                     control & 0x20 ? u" {|} " : control & 0x40 ? u"\r\n" : u"\t",
                     (control >> 6) & 3,
                     size > 0 && size % 3 == 0 ? size_t{data[size - 1]} * 64 : SIZE_MAX};
  for (auto output : {vl::CHTMLStreamWriter::Output::kText, vl::CHTMLStreamWriter::Output::kRtf}) {
    const Result whole = Whole(data, size, output, how);
    for (size_t interval : {1, 2, 5}) {
      vl::fuzz::Check(Streamed(data, size, output, how, interval) == whole);
    }
  }
  return 0;
}

// Fuzzes HTML to RTF: any bytes are parsed and written as an RTF document.
// The first byte picks the host's code page, the document's code page, the
// cell separator and whether the bytes are the document's own (a byte-order
// mark or META may name their encoding) or were made from text. Whatever the
// input, the conversion succeeds, the document never declares UTF-8, and
// our own tokenizer reads it to its end with every group closed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/html_parser.h"
#include "foundation/ref_string.h"
#include "fuzz/fuzz_support.h"
#include "richtext/rtf_sink.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {


// Takes every word and byte; counts closing braces with no group open.
class BalanceSink : public vl::IRtfSink {
 public:
  int32_t Begin() override { return 1; }
  int32_t SetOutputFileName(const char16_t*) override { return 1; }
  int32_t OnChar(int32_t) override { return 1; }
  int32_t OnUnicodeChar(char16_t) override { return 1; }
  int32_t End() override { return 1; }
  int32_t OnControlSymbol(int32_t) override { return 1; }
  int32_t OnControlWord(const char*, int32_t, int32_t) override { return vl::kRtfWordDone; }
  int32_t SetState(vl::RtfState*) override { return 1; }
  int32_t OnGroupEnd(const vl::RtfState* restored) override {
    if (restored == nullptr) ++unopened;
    return 1;
  }
  int32_t OnColorTableEntryEnd() override { return 1; }
  int32_t OnFontTableEntryEnd(const char16_t*) override { return 1; }
  int32_t SetBackgroundColor(int32_t) override { return 1; }
  int32_t OnHyperlink(const char16_t*) override { return 1; }
  int32_t BeforeChar() override { return 1; }
  int32_t WriteMarkup(const char16_t*) override { return 1; }
  int32_t OnPictureData(const char*, int32_t, int64_t) override { return 1; }

  int32_t unopened = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t control = vl::fuzz::TakeControlByte(data, size);
  vl::fuzz::StringService().SetCodePage(vl::fuzz::kHostPages[control & 3]);
  vl::CHTMLParser parser(nullptr, nullptr);
  parser.SetCodePageFixed((control & 0x10) != 0);
  parser.Parse(vl::fuzz::kDocumentPages[(control >> 2) & 3], data, size);
  vl::CRefString out;
  const char16_t* separator = control & 0x20 ? u" {|} " : control & 0x40 ? u"\r\n" : u"\t";
  if (!parser.ConvertToRtf(out, control & 0x80 ? 65001 : -1, separator)) {
    __builtin_trap();  // nothing but memory may fail
  }
  const std::string_view rtf = out.ByteView();
  // The header and tables, in front of the generator group (faces hold no
  // backslash or brace, so the words found there are the writer's own).
  const std::string_view tables = rtf.substr(0, rtf.find("{\\*\\generator"));
  if (rtf.substr(0, 12) != "{\\rtf1\\ansi\\" || tables.find("\\ansicpg65001") != rtf.npos ||
      tables.find("\\fcharset65001") != rtf.npos) {
    __builtin_trap();
  }
  vl::CRtfTextTokenizer tokenizer;
  BalanceSink sink;
  tokenizer.AddSink(&sink);
  tokenizer.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  if (tokenizer.Begin() != 1 || tokenizer.Run() != 1) __builtin_trap();
  if (tokenizer.SavedCount() != 0 || sink.unopened != 0 || tokenizer.Position() != rtf.size()) {
    __builtin_trap();
  }
  tokenizer.End();
  return 0;
}

// Feeds arbitrary bytes to the RTF tokenizer with a sink that claims every
// word and takes every reading (hexadecimal characters, tables, fields,
// pictures). Nothing may crash, hang or read outside the input.
#include <cstddef>
#include <cstdint>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

// The recorder, without keeping its lines (they would grow with the input).
class FuzzSink : public vl::CRtfEventRecorder {
 public:
  int32_t OnChar(int32_t) override { return 1; }
  int32_t BeforeChar() override { return 1; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  FuzzSink sink;
  vl::CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  tok.SetMemoryLimit(64u << 20);
  tok.AttachBytes(data, static_cast<uint32_t>(size));
  if (tok.Begin() && tok.Run()) tok.End();
  return 0;
}

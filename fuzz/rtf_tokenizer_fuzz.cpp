// Feeds arbitrary bytes to the RTF tokenizer with a sink that claims every
// word and takes every reading (hexadecimal characters, tables, fields,
// pictures). Nothing may crash, hang or read outside the input.
#include <cstddef>
#include <cstdint>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  // The recorder takes every reading; its lines are not kept.
  vl::CRtfEventRecorder::Options options;
  options.record = false;
  vl::CRtfEventRecorder sink(options);
  vl::CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  tok.SetMemoryLimit(64u << 20);
  tok.AttachBytes(data, static_cast<uint32_t>(size));
  if (tok.Begin() && tok.Run()) tok.End();
  return 0;
}

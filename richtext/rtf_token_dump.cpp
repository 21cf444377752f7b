#include "richtext/rtf_token_dump.h"

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"

namespace vl {

int32_t DumpRtfTokens(const void* data, uint32_t size, std::string& out, std::string& error) {
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  tok.AttachBytes(data, size);
  bool ok = tok.Begin() != 0 && tok.Run() != 0;
  if (ok) tok.End();
  out += sink.Text();
  if (ok) return 0;
  error += "error: ";
  error += RtfFailName(tok.FailReason());
  error += "\n";
  return 2;
}

}  // namespace vl

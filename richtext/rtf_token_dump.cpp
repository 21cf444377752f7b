/*
 * Runs a tokenizer over bytes or a file with one recording sink and turns the outcome into text
 * and an exit status.
 */
#include "richtext/rtf_token_dump.h"

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_file_tokenizer.h"
#include "richtext/rtf_text_tokenizer.h"

namespace vl {

namespace {

// Events recorded before a failure still reach out; End follows only a successful run.
int32_t Dump(CRtfTokenizer& tok, std::string& out, std::string& error) {
  CRtfEventRecorder sink;
  tok.AddSink(&sink);
  bool ok = tok.Begin() != 0 && tok.Run() != 0;
  if (ok) tok.End();
  out += sink.Text();
  if (ok) return 0;
  error += "error: ";
  error += RtfFailName(tok.FailReason());
  error += "\n";
  return 2;
}

}  // namespace

// No terminating zero is added, so an unfinished word at the last byte, such as a final "\par",
// yields no event.
int32_t DumpRtfTokens(const void* data, uint32_t size, std::string& out, std::string& error) {
  CRtfTextTokenizer tok;
  tok.AttachBytes(data, size);
  return Dump(tok, out, error);
}

int32_t DumpRtfTokenFile(const char16_t* path, std::string& out, std::string& error) {
  CRtfFileTokenizer tok;
  tok.SetInputFile(path);
  return Dump(tok, out, error);
}

}  // namespace vl

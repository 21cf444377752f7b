// Sinks and helpers for the tokenizer tests.
#pragma once
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"

namespace vl::test {

// A recorder whose answers to control words are scripted by name; words not
// in the script get `otherWords`.
class ScriptedSink : public CRtfEventRecorder {
 public:
  using CRtfEventRecorder::CRtfEventRecorder;
  std::map<std::string, int32_t> answers;
  int32_t otherWords = kRtfWordDone;

  int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) override {
    CRtfEventRecorder::OnControlWord(name, parameter, hasParameter);
    auto it = answers.find(name);
    return it != answers.end() ? it->second : otherWords;
  }
};

struct RunResult {
  int32_t begin = 0;
  int32_t run = 0;
  RtfFail reason = RtfFail::None;
  uint64_t position = 0;   // input position when Run returned
  int32_t savedCount = 0;  // state levels still saved
  RtfState state{};        // the live state when Run returned
};

// Tokenizes `rtf` (bytes as written, no terminator) with the given sinks;
// `configure` may set the tokenizer's limits before Begin.
inline RunResult Tokenize(const std::string& rtf, std::vector<IRtfSink*> sinks,
                          const std::function<void(CRtfTextTokenizer&)>& configure = {}) {
  CRtfTextTokenizer tok;
  for (IRtfSink* s : sinks) tok.AddSink(s);
  if (configure) configure(tok);
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  RunResult r;
  r.begin = tok.Begin();
  if (r.begin) r.run = tok.Run();
  r.reason = tok.FailReason();
  r.position = tok.Position();
  r.savedCount = tok.SavedCount();
  r.state = *tok.State();
  if (r.begin && r.run) tok.End();
  return r;
}

inline std::vector<std::string> Lines(std::initializer_list<const char*> lines) {
  std::vector<std::string> v;
  for (const char* l : lines) v.emplace_back(l);
  return v;
}

// The events between "state" and the end, without begin/state/end.
inline std::vector<std::string> Body(const CRtfEventRecorder& sink) {
  std::vector<std::string> v;
  for (const std::string& e : sink.Events())
    if (e != "begin" && e != "state" && e != "end") v.push_back(e);
  return v;
}

}  // namespace vl::test

// Tokenizes arbitrary RTF from a file, which is read in chunks, and from
// memory, and compares what a recording sink saw. The first byte places the
// rest of the input just before a chunk boundary (0-255 bytes before it),
// behind a skipped destination that fills the first chunk, so that control
// words, parameters, hexadecimal characters, "\binN" data and picture data
// are cut by the boundary.
//
// Beyond not crashing or reading outside either input: the events, the
// answer of the run and the reason of a failure are the same wherever the
// chunk boundary falls.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_file_tokenizer.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

struct Outcome {
  std::vector<std::string> events;
  int32_t run = 0;
  vl::RtfFail reason = vl::RtfFail::None;
};

template <typename Tokenizer, typename Attach>
Outcome Tokenize(Attach attach) {
  vl::CRtfEventRecorder sink;
  Tokenizer tok;
  tok.AddSink(&sink);
  tok.SetMemoryLimit(64u << 20);
  Outcome o;
  if (!attach(tok)) std::abort();
  if (tok.Begin()) {
    o.run = tok.Run();
    if (o.run) tok.End();
  }
  o.reason = tok.FailReason();
  o.events = sink.Events();
  return o;
}

const std::string& FilePath() {
  static const std::string path = "/tmp/vl_rtf_file_tokenizer_fuzz_" + std::to_string(getpid()) + ".rtf";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  // The padding ends `before` bytes ahead of the first chunk boundary.
  const size_t before = data[0];
  std::string bytes = "{\\rtf1{\\*\\pad ";
  bytes.append(vl::CRtfFileTokenizer::kChunk - before - bytes.size() - 1, 'a');
  bytes.push_back('}');
  bytes.append(reinterpret_cast<const char*>(data + 1), size - 1);

  FILE* f = std::fopen(FilePath().c_str(), "wb");
  if (f == nullptr) return 0;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0 || !written) return 0;

  const std::u16string path(FilePath().begin(), FilePath().end());
  const Outcome fromFile =
      Tokenize<vl::CRtfFileTokenizer>([&](vl::CRtfFileTokenizer& t) { return t.SetInputFile(path.c_str()); });
  std::remove(FilePath().c_str());  // read: it is not kept between inputs
  const Outcome fromMemory = Tokenize<vl::CRtfTextTokenizer>([&](vl::CRtfTextTokenizer& t) {
    return t.AttachBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  });
  if (fromFile.run != fromMemory.run || fromFile.reason != fromMemory.reason ||
      fromFile.events != fromMemory.events)
    std::abort();
  return 0;
}

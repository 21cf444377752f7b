// Tokenizes a UTF-16 text given with SetText, converted a window at a time,
// against the same text converted whole and attached as bytes. The first
// byte picks the host's code page, the second the window's size in
// characters (1-256); the rest is the text: a byte below 0x80 is that
// character, a higher byte takes the next two as any UTF-16 unit (surrogate
// halves included).
//
// Beyond not crashing or reading outside the text: the events, the answers,
// the reason and offset of a failure and the final position are the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/ref_string.h"
#include "fuzz_support.h"
#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

struct Outcome {
  int32_t given = 0;
  int32_t run = 0;
  vl::RtfFail reason = vl::RtfFail::None;
  uint64_t failOffset = 0;
  uint64_t position = 0;
  std::vector<std::string> events;

  bool operator==(const Outcome&) const = default;
};

template <typename Give>
Outcome Tokenize(Give give) {
  vl::CRtfEventRecorder sink;
  vl::CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  tok.SetMemoryLimit(64u << 20);
  Outcome o;
  o.given = give(tok);
  if (o.given && tok.Begin()) {
    o.run = tok.Run();
    if (o.run) tok.End();
  }
  o.reason = tok.FailReason();
  o.failOffset = tok.FailOffset();
  o.position = tok.Position();
  o.events = sink.Events();
  return o;
}

constexpr uint32_t kPages[] = {1252, 932, 936,   949,   950, 65001, 1250, 1251, 1255,
                               874,  437, 20932, 51949, 54936, 42,  28591, 10000, 20866};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const uint8_t page = vl::fuzz::TakeControlByte(data, size);
  vl::fuzz::StringService().SetCodePage(kPages[page % (sizeof(kPages) / sizeof(kPages[0]))]);
  const int32_t windowChars = vl::fuzz::TakeControlByte(data, size) + 1;
  std::u16string text;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] < 0x80) {
      text.push_back(data[i]);
    } else if (i + 2 < size) {
      text.push_back(static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]));
      i += 2;
    }
  }
  const auto count = static_cast<int32_t>(text.size());

  const Outcome windowed = Tokenize([&](vl::CRtfTextTokenizer& tok) {
    tok.SetWindowChars(windowChars);
    return tok.SetText(text.data(), count);
  });
  vl::CRefString bytes;
  if (count > 0) bytes = vl::CRefString::FromWide(text.data(), vl::kRefStringCurrentCodePage, count);
  const Outcome whole = Tokenize([&](vl::CRtfTextTokenizer& tok) -> int32_t {
    static constexpr uint8_t kTerminator = 0;
    if (count == 0) return tok.AttachBytes(&kTerminator, 1);
    if (bytes.IsNull()) return 0;
    return tok.AttachBytes(bytes.Bytes(), bytes.ByteLength() + 1);
  });
  vl::fuzz::Check(windowed == whole);
  return 0;
}

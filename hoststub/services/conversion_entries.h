// The stand-in's value-conversion and calculation entries, which the host
// module exports under the host's names (nConversionDepassementExt,
// FinConversion and the 30 calculation entries of hostabi/host_value.h) and
// hands to the component through bInitVXConvFromVM / bInitVXCalcFromVM.
//
// The conversion entry knows a small table of conversions, enough to drive
// a component through the host's conversion path:
//   int32 (8)  -> int64 (9), real64 (12), UTF-16 text (110), ANSI text (18)
//   int64 (9)  -> int32 (8)             (answers kOutOfRange beyond int32)
//   UTF-16 text (110) -> int32 (8)      (answers kOutOfRange for a text that is no int32)
// Texts are temporaries of the stand-in: the conversion writes their
// pointer at the start of the result buffer and FinConversion frees them.
// Every other pair answers kUnsupported. In the "answer 100+" mode every
// conversion answers a given code of 100 or more and writes nothing.
//
// The calculation entries are logged stubs that answer 0. Every call of
// every entry is recorded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vl::hoststub {

struct ConversionEntryCall {
  std::string entry;     // the exported name
  uint32_t fromType = 0;  // nConversionDepassementExt only
  uint32_t toType = 0;    // nConversionDepassementExt and FinConversion
  uintptr_t word1 = 0;
  uintptr_t word2 = 0;
};

class ConversionStandIn {
 public:
  static constexpr uint32_t kUnsupported = 100;
  static constexpr uint32_t kOutOfRange = 101;

  // Back to the table of conversions, with no calls recorded. Temporaries
  // not yet released stay counted.
  void Reset();
  // Every conversion answers `answer` (100 or more); 0 ends the mode.
  void AnswerEveryConversion(uint32_t answer);
  uint32_t ForcedAnswer();

  std::vector<ConversionEntryCall> Calls();
  size_t CallCount(const std::string& entry);
  // Texts handed out by conversions and not yet released by FinConversion.
  int64_t LiveTemporaries();

  // What the entries do (the exported functions forward here).
  uint32_t Convert(const void* valueBytes, uint32_t fromType, void* result, uint32_t toType,
                   uintptr_t word1, uintptr_t word2);
  uint32_t Finish(void* result, uint32_t toType);
  void Record(ConversionEntryCall call);

 private:
  std::mutex mutex_;  // guards what follows
  uint32_t forcedAnswer_ = 0;
  std::vector<ConversionEntryCall> calls_;
  int64_t liveTemporaries_ = 0;
};

// The one stand-in behind the exported entries.
ConversionStandIn& ConversionEntries();

// The exported entry of that name (conversion or calculation), as the
// system loader would find it in the host module; null for any other name.
void* FindConversionEntry(const char* name);

}  // namespace vl::hoststub

#include "hoststub/services/conversion_entries.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

#include "hostabi/host_value.h"

// Exported by the host module under these names.
#define VL_HOST_ENTRY extern "C" __attribute__((visibility("default")))

namespace vl::hoststub {
namespace {

using namespace hostabi;

constexpr const char* kConversionName = kConversionEntryName;
constexpr const char* kFinishName = kFinishConversionEntryName;

template <typename T>
T Read(const void* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

template <typename T>
void Write(void* bytes, const T& v) {
  std::memcpy(bytes, &v, sizeof v);
}

// A zero-terminated copy of the decimal digits in memory of the stand-in.
template <typename Unit>
Unit* DecimalText(int64_t v) {
  const std::string digits = std::to_string(v);
  auto* text = static_cast<Unit*>(std::malloc((digits.size() + 1) * sizeof(Unit)));
  if (!text) return nullptr;
  for (size_t i = 0; i < digits.size(); ++i) text[i] = static_cast<Unit>(digits[i]);
  text[digits.size()] = 0;
  return text;
}

// An optional "-" and decimal digits, nothing else, within int32.
bool ParseInt32(const char16_t* text, int32_t* out) {
  if (!text) return false;
  bool negative = *text == u'-';
  if (negative) ++text;
  if (*text == 0) return false;
  int64_t v = 0;
  for (; *text; ++text) {
    if (*text < u'0' || *text > u'9') return false;
    v = v * 10 + (*text - u'0');
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  v = negative ? -v : v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

bool IsTextType(uint32_t type) {
  return type == kTypeTextPointer || type == kTypeAnsiString || type == kTypeWideString;
}

}  // namespace

void ConversionStandIn::Reset() {
  std::lock_guard lock(mutex_);
  forcedAnswer_ = 0;
  calls_.clear();
}

void ConversionStandIn::AnswerEveryConversion(uint32_t answer) {
  std::lock_guard lock(mutex_);
  forcedAnswer_ = answer;
}

uint32_t ConversionStandIn::ForcedAnswer() {
  std::lock_guard lock(mutex_);
  return forcedAnswer_;
}

std::vector<ConversionEntryCall> ConversionStandIn::Calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

size_t ConversionStandIn::CallCount(const std::string& entry) {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& call : calls_) n += call.entry == entry ? 1 : 0;
  return n;
}

int64_t ConversionStandIn::LiveTemporaries() {
  std::lock_guard lock(mutex_);
  return liveTemporaries_;
}

void ConversionStandIn::Record(ConversionEntryCall call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

uint32_t ConversionStandIn::Convert(const void* valueBytes, uint32_t fromType, void* result,
                                    uint32_t toType, uintptr_t word1, uintptr_t word2) {
  Record({kConversionName, fromType, toType, word1, word2});
  if (const uint32_t forced = ForcedAnswer()) return forced;
  if (!valueBytes || !result) return kUnsupported;

  void* text = nullptr;
  switch (fromType << 8 | toType) {
    case kTypeInt32 << 8 | kTypeInt64:
      Write(result, int64_t{Read<int32_t>(valueBytes)});
      return 0;
    case kTypeInt32 << 8 | kTypeReal64:
      Write(result, static_cast<double>(Read<int32_t>(valueBytes)));
      return 0;
    case kTypeInt64 << 8 | kTypeInt32: {
      const auto v = Read<int64_t>(valueBytes);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return kOutOfRange;
      Write(result, static_cast<int32_t>(v));
      return 0;
    }
    case kTypeWideString << 8 | kTypeInt32: {
      int32_t v = 0;
      if (!ParseInt32(Read<const char16_t*>(valueBytes), &v)) return kOutOfRange;
      Write(result, v);
      return 0;
    }
    case kTypeInt32 << 8 | kTypeWideString:
      text = DecimalText<char16_t>(Read<int32_t>(valueBytes));
      break;
    case kTypeInt32 << 8 | kTypeAnsiString:
      text = DecimalText<char>(Read<int32_t>(valueBytes));
      break;
    default:
      return kUnsupported;
  }
  if (!text) return kOutOfRange;
  Write(result, text);
  std::lock_guard lock(mutex_);
  ++liveTemporaries_;
  return 0;
}

uint32_t ConversionStandIn::Finish(void* result, uint32_t toType) {
  Record({kFinishName, 0, toType, 0, 0});
  if (!result || !IsTextType(toType)) return 0;
  void* text = Read<void*>(result);
  if (!text) return 0;
  std::free(text);
  Write(result, static_cast<void*>(nullptr));
  std::lock_guard lock(mutex_);
  --liveTemporaries_;
  return 0;
}

ConversionStandIn& ConversionEntries() {
  // Never destroyed: a component may convert while the host module unloads.
  static auto* standIn = new ConversionStandIn;
  return *standIn;
}

}  // namespace vl::hoststub

// ---- The exported entries ---------------------------------------------------------

VL_HOST_ENTRY uint32_t nConversionDepassementExt(const void* valueBytes, uint32_t fromType, void* result,
                                                 uint32_t toType, uintptr_t word1, uintptr_t word2) {
  return vl::hoststub::ConversionEntries().Convert(valueBytes, fromType, result, toType, word1, word2);
}

VL_HOST_ENTRY uint32_t FinConversion(void* result, uint32_t toType) {
  return vl::hoststub::ConversionEntries().Finish(result, toType);
}

// The calculation entries: the host's names, in the host's order.
#define VL_CALCULATION_ENTRIES(X)                                                                  \
  X(bCanCompareEx) X(wAjouteEx) X(wSoustraitEx) X(wMultiplieEx) X(wDiviseEx) X(wModuloEx)          \
  X(nComparaisonEx) X(nEgaliteEx) X(nSuperieurEx) X(nInferieurEx) X(nPresqueEgalEx)                \
  X(nSoupleEgalEx) X(nCommenceParEx) X(nCommenceParSoupleEx) X(nCommenceParTresSoupleEx)           \
  X(nContientEx) X(nContientSoupleEx) X(nContientTresSoupleEx) X(nTermineParEx)                    \
  X(nTermineParSoupleEx) X(nTermineParTresSoupleEx) X(nETLogiqueEx) X(nOULogiqueEx)                \
  X(nNONLogiqueEx) X(nNegationEx) X(nAdditionEx) X(nSoustractionEx) X(nMultiplicationEx)           \
  X(nDivisionEx) X(nModuloEx)

#define VL_DEFINE_CALCULATION_ENTRY(name)                                                          \
  VL_HOST_ENTRY uint32_t name(uintptr_t a, uintptr_t b, uintptr_t, uintptr_t) {                    \
    vl::hoststub::ConversionEntries().Record({#name, 0, 0, a, b});                                 \
    return 0;                                                                                      \
  }
VL_CALCULATION_ENTRIES(VL_DEFINE_CALCULATION_ENTRY)

namespace vl::hoststub {
namespace {

struct NamedEntry {
  const char* name;
  void* entry;
};

#define VL_NAMED_ENTRY(name) NamedEntry{#name, reinterpret_cast<void*>(&::name)},
const NamedEntry kEntries[] = {
    NamedEntry{kConversionName, reinterpret_cast<void*>(&::nConversionDepassementExt)},
    NamedEntry{kFinishName, reinterpret_cast<void*>(&::FinConversion)},
    VL_CALCULATION_ENTRIES(VL_NAMED_ENTRY)};
static_assert(std::size(kEntries) == 2 + kCalculationEntryCount);

}  // namespace

void* FindConversionEntry(const char* name) {
  if (!name) return nullptr;
  for (const NamedEntry& e : kEntries)
    if (std::strcmp(e.name, name) == 0) return e.entry;
  return nullptr;
}

}  // namespace vl::hoststub

// The stand-in for the host's string service: the current character set and
// code page (settable; by default character set 0 and code page 1252), and
// comparison, case mapping and locale mapping of UTF-16 text through ICU.
//
// Case mapping and locale mapping work code point by code point with ICU's
// simple mappings, so a text keeps its length: a caller that maps one
// character at a time gets one character back.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "hostabi/host_string_manager.h"

struct UCollator;

namespace vl::hoststub {

class StubStringService final : public hostabi::IHostStringManager {
 public:
  static constexpr int32_t kDefaultCharset = 0;
  static constexpr uint32_t kDefaultCodePage = 1252;
  static constexpr uint32_t kVersion = 1;

  // Compare options.
  static constexpr uint32_t kIgnoreCase = 1;
  static constexpr uint32_t kIgnoreAccents = 2;
  // MapCase modes.
  static constexpr uint32_t kUpperCase = 1;
  static constexpr uint32_t kLowerCase = 0x100;
  // MapLocale mode bits: 1 folds case, 2 removes accents (3: both).
  static constexpr uint32_t kFoldCase = 1;
  static constexpr uint32_t kStripAccents = 2;

  StubStringService() = default;
  StubStringService(const StubStringService&) = delete;
  StubStringService& operator=(const StubStringService&) = delete;
  ~StubStringService();

  // IHostStringManager
  uint32_t Version() override;
  void Reserved1() override;
  int32_t CurrentCharset() override;
  uint32_t CurrentCodePage(intptr_t a, intptr_t b) override;
  void Reserved4() override;
  void Reserved5() override;
  void Reserved6() override;
  int32_t Compare(uint32_t locale, uint32_t options, const char16_t* a, int32_t na,
                  const char16_t* b, int32_t nb) override;
  void Reserved8() override;
  void Reserved9() override;
  void Reserved10() override;
  int32_t MapCase(uint32_t mode, char16_t* dst, int32_t dstSize, const char16_t* src,
                  int32_t count) override;
  void Reserved12() override;
  int32_t MapLocale(uint32_t locale, uint32_t mode, char16_t* dst, int32_t dstSize,
                    const char16_t* src, int32_t count) override;

  // Controls.
  void Reset();
  void SetCharset(int32_t charset) { charset_.store(charset); }
  void SetCodePage(uint32_t codePage) { codePage_.store(codePage); }

 private:
  UCollator* CollatorFor(uint32_t locale, uint32_t options);

  std::atomic<int32_t> charset_{kDefaultCharset};
  std::atomic<uint32_t> codePage_{kDefaultCodePage};
  std::mutex mutex_;  // guards the collators
  std::map<std::pair<uint32_t, uint32_t>, UCollator*> collators_;
};

}  // namespace vl::hoststub

// CConversionService: the conversion service of the object factory (kind
// 1). It holds nothing but its operation table: each call builds its own
// parser, writer, tokenizer, document or graphics context and destroys it
// before returning, so calls on different threads share nothing. Memory
// running out leaves `out` empty.
#pragma once
#include <cstdint>

#include "hostabi/conversion_service.h"

namespace vl {

class CConversionService final : public hostabi::IConversionService {
 public:
  // A new service, or null when memory is short.
  static CConversionService* New();

  void Release() override;
  void HtmlToRtf(const char16_t* html, int32_t codePage, uintptr_t unused, CRefString* out) override;
  void RtfToHtml(const char16_t* rtf, uintptr_t unused, CRefString* out) override;
  void HtmlToText(const char16_t* html, int32_t codePage, int32_t options, CRefString* out) override;
  void RtfToText(const char16_t* rtf, CRefString* out) override;
  void ConvertPngPicturesToWmf(const char* rtf, CRefString* out) override;

 private:
  CConversionService() = default;
  ~CConversionService() = default;
};

}  // namespace vl

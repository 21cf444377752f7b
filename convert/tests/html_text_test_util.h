// Helpers of the HTML-to-text tests: converting HTML bytes to text and
// showing UTF-16 texts as UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/html_convert_text.h"
#include "convert/html_parser.h"
#include "foundation/plain_string.h"
#include "foundation/ref_string.h"
#include "platform/codepage.h"

namespace vl::test {

inline std::string Utf8(std::u16string_view text) {
  if (text.empty()) return {};
  std::string out(text.size() * 3, '\0');
  const int32_t n = WideCharToMultiByte(65001, 0, text.data(), static_cast<int32_t>(text.size()),
                                        out.data(), static_cast<int32_t>(out.size()), nullptr,
                                        nullptr);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

inline std::string Utf8(const CPlainString& text) {
  return Utf8(std::u16string_view(text.CStr(), static_cast<size_t>(text.Length())));
}

inline std::string Utf8(const CRefString& text) { return Utf8(text.View()); }

// Stands for the host value a conversion is made for; only its presence counts.
inline hostabi::HostValue* SomeOwner() {
  static int owner;
  return reinterpret_cast<hostabi::HostValue*>(&owner);
}

struct TextConversion {
  int32_t options = 0;
  const char16_t* separator = u"\t";
  bool withOwner = false;
  bool codePageFixed = false;  // the bytes were made from UTF-16 text
  int32_t documentCodePage = 1252;
  int32_t outputCodePage = 1252;
};

// The plain text of HTML bytes, as UTF-8.
inline std::string HtmlToText(std::string_view html, const TextConversion& how = {}) {
  CHTMLParser parser(nullptr, how.withOwner ? SomeOwner() : nullptr);
  parser.SetCodePageFixed(how.codePageFixed);
  parser.Parse(how.documentCodePage, html.data(), html.size());
  CRefString out;
  if (!ConvertHTMLToText(parser, out, how.outputCodePage, how.separator, how.options)) {
    return "<failed>";
  }
  return Utf8(out);
}

}  // namespace vl::test

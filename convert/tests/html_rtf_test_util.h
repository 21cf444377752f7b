// Helpers of the HTML-to-RTF tests: converting HTML bytes to an RTF
// document and taking the body out of it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/html_convert_rtf.h"
#include "convert/html_parser.h"
#include "foundation/ref_string.h"
#include "html_text_test_util.h"

namespace vl::test {

struct RtfConversion {
  const char16_t* separator = u"\t";
  int32_t documentCodePage = 1252;
  int32_t outputCodePage = -1;
  hostabi::HostValue* owner = nullptr;
};

// The RTF document of HTML bytes, as its bytes.
inline std::string HtmlToRtf(std::string_view html, const RtfConversion& how = {}) {
  CHTMLParser parser(nullptr, how.owner);
  parser.Parse(how.documentCodePage, html.data(), html.size());
  CRefString out;
  if (!parser.ConvertToRtf(out, how.outputCodePage, how.separator)) return "<failed>";
  return std::string(out.ByteView());
}

// An ASCII text as UTF-16.
inline std::u16string Utf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// What follows the generator group, without the document's closing brace.
inline std::string RtfBody(const std::string& rtf) {
  static constexpr std::string_view kGenerator = "{\\*\\generator Velnor 20.0.22.0;}";
  const size_t at = rtf.find(kGenerator);
  if (at == std::string::npos || rtf.empty() || rtf.back() != '}') return "<no body>";
  const size_t start = at + kGenerator.size();
  return rtf.substr(start, rtf.size() - 1 - start);
}

inline std::string HtmlToRtfBody(std::string_view html, const RtfConversion& how = {}) {
  return RtfBody(HtmlToRtf(html, how));
}

// The tables in front of the generator group: from "{\fonttbl" on.
inline std::string RtfTables(const std::string& rtf) {
  const size_t start = rtf.find("{\\fonttbl");
  const size_t end = rtf.find("{\\*\\generator");
  if (start == std::string::npos || end == std::string::npos || end < start) return "<none>";
  return rtf.substr(start, end - start);
}

}  // namespace vl::test

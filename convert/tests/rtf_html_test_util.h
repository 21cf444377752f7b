// Helpers of the RTF-to-HTML writer tests: one conversion of RTF bytes, and
// UTF-16 to UTF-8 for readable expectations.
#pragma once
#include <string>
#include <string_view>

#include "convert/rtf_html_writer.h"
#include "html_test_util.h"
#include "foundation/ref_string.h"
#include "richtext/rtf_text_tokenizer.h"

namespace vl::test {

inline std::string ToUtf8(const char16_t* text) { return Utf8(text); }

struct Conversion {
  int32_t begin = 0;
  int32_t run = 0;
  std::string html;
};

// Runs the tokenizer over the bytes with the writer (or a writer of a
// derived class) as its sink.
inline Conversion Convert(std::string_view rtf, CRtfHtmlWriter& writer) {
  CRtfTextTokenizer tok;
  tok.AddSink(&writer);
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  Conversion c;
  c.begin = tok.Begin();
  if (c.begin) c.run = tok.Run();
  if (c.begin && c.run) tok.End();
  c.html = ToUtf8(writer.GetResultText());
  return c;
}

// The HTML of RTF bytes; with ansiText the writer's text mode is set.
inline std::string RtfToHtml(std::string_view rtf, bool ansiText = false) {
  CRtfHtmlWriter writer;
  if (ansiText) writer.SetAnsiText(1);
  return Convert(rtf, writer).html;
}

// The same for an RTF text given as a host string, read with its
// terminating zero byte as the conversions read it.
inline std::string RtfTextToHtml(std::string_view rtf) {
  CRtfHtmlWriter writer;
  CRtfTextTokenizer tok;
  tok.AddSink(&writer);
  CRefString text = CRefString::FromMultiByte(rtf.data(), 1252, static_cast<int32_t>(rtf.size()));
  tok.SetText(text);
  if (tok.Begin() && tok.Run()) tok.End();
  return ToUtf8(writer.GetResultText());
}

}  // namespace vl::test

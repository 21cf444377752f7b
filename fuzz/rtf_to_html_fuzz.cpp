// Converts arbitrary bytes from RTF to HTML with the tokenizer and the
// writer, in either text mode. Nothing may crash, hang or read outside the
// input, and the result must be markup that document text cannot break: no
// "<" or ">" outside a tag, none inside one, and the double quotes of every
// tag paired. A second writer hands its tag tree over in segments as small
// as they come: they and the tidied rest must be that result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "convert/rtf_html_writer.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

void CheckMarkup(const char16_t* html) {
  bool inTag = false;
  int quotes = 0;
  for (const char16_t* p = html; *p != 0; ++p) {
    if (*p == u'<') {
      if (inTag) std::abort();
      inTag = true;
      quotes = 0;
    } else if (*p == u'>') {
      if (!inTag || (quotes & 1) != 0) std::abort();
      inTag = false;
    } else if (*p == u'"' && inTag) {
      ++quotes;
    }
  }
  if (inTag) std::abort();
}

// Serialises every segment it is handed, one after the other.
class CollectSegments final : public vl::IHtmlTagSegmentSink, private vl::IHtmlTagOutput {
 public:
  bool TakeSegment(const vl::CHtmlTagTree& tree) override { return tree.SerialisePieces(tree.Root(), *this); }
  std::u16string text;

 private:
  bool Write(const char16_t* units, size_t count) override {
    text.append(units, count);
    return true;
  }
};

bool Convert(vl::CRtfHtmlWriter& writer, const uint8_t* data, size_t size) {
  if ((size & 1) != 0) writer.SetAnsiText(1);
  vl::CRtfTextTokenizer tok;
  tok.AddSink(&writer);
  tok.SetMemoryLimit(64u << 20);
  tok.AttachBytes(data, static_cast<uint32_t>(size));
  if (!tok.Begin() || !tok.Run()) return false;
  tok.End();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  vl::CRtfHtmlWriter writer;
  const bool ended = Convert(writer, data, size);
  CheckMarkup(writer.GetResultText());
  vl::CRtfHtmlWriter streamed;
  CollectSegments segments;
  streamed.KeepTreeAtEnd();
  streamed.StreamSegmentsTo(&segments, 0);
  if (Convert(streamed, data, size) != ended) std::abort();
  if (const vl::CHtmlTagTree* rest = streamed.KeptTree()) {
    segments.TakeSegment(*rest);
    // The result text ends at its first zero.
    const std::u16string expected(writer.GetResultText());
    if (segments.text.substr(0, segments.text.find(u'\0')) != expected) std::abort();
  }
  return 0;
}

// Copies arbitrary RTF through the range-copy filter into a target list,
// then writes the target's font and colour tables. The first byte chooses
// the range (bit 0: a length is given; bits 1-3: the start; bits 4-7: the
// length); the rest is the source.
//
// Beyond not crashing, hanging or reading outside the input: a copy that
// ran to its end is ASCII with balanced braces (escaped braces aside), and
// every font-table entry is one balanced group.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "richtext/rtf_copy_filter.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

// Braces balance and never close more than was opened; a backslash takes
// the next unit with it. Answers false for text outside ASCII too.
bool BalancedAscii(const char16_t* text, size_t length) {
  int64_t depth = 0;
  for (size_t i = 0; i < length; ++i) {
    char16_t c = text[i];
    if (c >= 0x80) return false;
    if (c == u'\\') {
      ++i;
      if (i == length) return false;
      if (text[i] >= 0x80) return false;
    } else if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (--depth < 0) return false;
    }
  }
  return depth == 0;
}

// The same for a font entry, where units outside ASCII stand as they are.
bool BalancedEntry(const std::u16string& entry) {
  int64_t depth = 0;
  for (size_t i = 0; i < entry.size(); ++i) {
    char16_t c = entry[i];
    if (c == u'\\') {
      ++i;
    } else if (c == u'{') {
      ++depth;
    } else if (c == u'}') {
      if (--depth < 0) return false;
      if (depth == 0 && i + 1 != entry.size()) return false;
    }
  }
  return depth == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 24)) return 0;
  const uint8_t range = data[0];
  vl::CRtfFormatList target;
  target.SetEntryLimit(4096);
  vl::CTextFormat first;
  first.SetFace(u"Base;");
  vl::FindOrAddFormatEntry(&target, &first, false);

  vl::CRtfCopyFilter filter((range >> 1) & 7, range & 1, range >> 4);
  filter.SetTargetList(&target);
  vl::CRtfTextTokenizer tok;
  tok.AddSink(&filter);
  tok.SetMemoryLimit(64u << 20);
  tok.AttachBytes(data + 1, static_cast<uint32_t>(size - 1));
  if (tok.Begin() && tok.Run()) {
    tok.End();
    if (!filter.Failed() && !BalancedAscii(filter.GetOutput(), filter.OutputLength())) std::abort();
  }

  vl::CRtfStringOutput out;
  for (int32_t i = 0; i < target.Count(); ++i) {
    out.Clear();
    vl::CRtfFormatEntry* entry = target.At(i);
    if (entry->WriteFontEntry(&out, i) != 1 || !BalancedEntry(out.Text())) std::abort();
    entry->WriteColorEntry(&out);
    entry->WriteCharFormat(&out, i);
  }
  return 0;
}

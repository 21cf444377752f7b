/*
 * Walks the RTF bytes once from left to right, copying them whole and adding the given words
 * behind each \pard that has no number.
 */
#include "rtfexport/rtf_paragraph_words.h"

namespace vl {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string KeepParagraphWords(std::string_view rtf, std::string_view words) {
  std::string out;
  out.reserve(rtf.size() + words.size() * 4);
  size_t i = 0;
  while (i < rtf.size()) {
    const char c = rtf[i];
    if (c != '\\' || i + 1 == rtf.size()) {
      out += c;
      ++i;
      continue;
    }
    // Both characters are taken together, so in \\pard the second backslash does not start a
    // control word and the text pard gets no words.
    if (!IsLetter(rtf[i + 1])) {  // a control symbol: \\ \{ \} \' \* ...
      out.append(rtf.substr(i, 2));
      i += 2;
      continue;
    }
    size_t end = i + 1;
    while (end < rtf.size() && IsLetter(rtf[end])) ++end;
    const std::string_view name = rtf.substr(i + 1, end - i - 1);
    const bool parameter = end < rtf.size() && (rtf[end] == '-' || IsDigit(rtf[end]));
    out.append(rtf.substr(i, end - i));
    if (name == "pard" && !parameter) out.append(words);
    i = end;
  }
  return out;
}

}  // namespace vl

#include "rtflayout/png_picture_rewrite.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "rtflayout/metafile_hex.h"

namespace vl {
namespace {

constexpr std::string_view kPngKeyword = "\\pngblip";
constexpr std::string_view kMetafileKeyword = "\\wmetafile8";
constexpr int32_t kLayoutWidth = 1000;
// A \binN count saturates here: any count past the text skips to its end.
constexpr int64_t kBinLengthLimit = INT64_MAX / 16;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Hexadecimal digits and the white space that pictures put between lines.
bool IsHexData(std::string_view span) {
  for (char c : span) {
    const bool hex = IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex && c != '\r' && c != '\n' && c != ' ' && c != '\t') return false;
  }
  return true;
}

// Drops the replacements whose span does not lie inside the text, is empty,
// overlaps the one before or holds more than hexadecimal data.
void KeepSoundSpans(std::string_view text, std::vector<PictureReplacement>& replacements) {
  const int64_t size = static_cast<int64_t>(text.size());
  std::stable_sort(replacements.begin(), replacements.end(),
                   [](const PictureReplacement& a, const PictureReplacement& b) { return a.position < b.position; });
  int64_t end = 0;
  size_t kept = 0;
  for (PictureReplacement& r : replacements) {
    if (r.position < end || r.length <= 0 || r.position > size || r.length > size - r.position) continue;
    if (!IsHexData(text.substr(static_cast<size_t>(r.position), static_cast<size_t>(r.length)))) continue;
    end = r.position + r.length;
    if (&replacements[kept] != &r) replacements[kept] = std::move(r);
    ++kept;
  }
  replacements.resize(kept);
}

// Walks the text once, as the tokenizer reads groups and control words,
// and finds for every replacement the \pngblip of the group its data lies
// in directly (-1 when that group has none, or when the walk never starts
// at the data, as inside a \bin run).
std::vector<int64_t> OwnKeywords(std::string_view text, const std::vector<PictureReplacement>& replacements) {
  std::vector<int64_t> keywords(replacements.size(), -1);
  std::vector<int64_t> groups;  // per open group: its \pngblip, or -1
  const int64_t n = static_cast<int64_t>(text.size());
  size_t r = 0;
  int64_t i = 0;
  while (i < n && r < replacements.size()) {
    while (r < replacements.size() && replacements[r].position < i) ++r;  // passed over
    if (r < replacements.size() && replacements[r].position == i) {
      if (!groups.empty()) keywords[r] = groups.back();
      i += replacements[r].length;
      ++r;
      continue;
    }
    const char c = text[static_cast<size_t>(i)];
    if (c == '{') {
      groups.push_back(-1);
      ++i;
    } else if (c == '}') {
      if (!groups.empty()) groups.pop_back();
      ++i;
    } else if (c == '\\' && i + 1 < n && IsLetter(text[static_cast<size_t>(i + 1)])) {
      const int64_t start = i;
      int64_t j = i + 1;
      while (j < n && IsLetter(text[static_cast<size_t>(j)])) ++j;
      const std::string_view word = text.substr(static_cast<size_t>(start), static_cast<size_t>(j - start));
      const bool negative = j < n && text[static_cast<size_t>(j)] == '-';
      if (negative) ++j;
      int64_t parameter = 0;
      while (j < n && IsDigit(text[static_cast<size_t>(j)])) {
        parameter = std::min(parameter * 10 + (text[static_cast<size_t>(j)] - '0'), kBinLengthLimit);
        ++j;
      }
      if (j < n && text[static_cast<size_t>(j)] == ' ') ++j;
      if (word == kPngKeyword && !groups.empty() && groups.back() == -1) groups.back() = start;
      if (word == "\\bin" && !negative && parameter > 0) j = parameter > n - j ? n : j + parameter;
      i = j;
    } else if (c == '\\') {
      i += 2;  // a control symbol: \\, \{, \}, \' and the others
    } else {
      ++i;
    }
  }
  return keywords;
}

struct ElementReleaser {
  void operator()(hostabi::ILayoutElement* element) const { element->Release(); }
};

}  // namespace

int32_t ApplyPictureReplacements(std::string_view text, std::vector<PictureReplacement>& replacements,
                                 CRefString& out) {
  KeepSoundSpans(text, replacements);
  std::vector<int64_t> keywords = OwnKeywords(text, replacements);
  // A keyword must lie after the data replaced before it, so that no
  // keyword serves two pictures and the output is written strictly forward.
  int64_t end = 0;
  for (size_t r = 0; r < replacements.size(); ++r) {
    if (keywords[r] < end) {
      keywords[r] = -1;
      continue;
    }
    end = replacements[r].position + replacements[r].length;
  }
  const int64_t growth = static_cast<int64_t>(kMetafileKeyword.size() - kPngKeyword.size());
  int64_t size = static_cast<int64_t>(text.size());
  int32_t applied = 0;
  for (size_t r = 0; r < replacements.size(); ++r) {
    if (keywords[r] < 0) continue;
    size += static_cast<int64_t>(replacements[r].hex.size()) - replacements[r].length + growth;
    ++applied;
  }
  if (size >= static_cast<int64_t>(kRefStringCountLimit)) throw std::bad_alloc();
  out.Release();
  if (size == 0) return applied;
  if (out.AllocBytes(static_cast<int32_t>(size)) != 0) throw std::bad_alloc();
  char* p = out.ByteBuffer();
  size_t from = 0;
  auto copyUpTo = [&](size_t to) {
    std::memcpy(p, text.data() + from, to - from);
    p += to - from;
    from = to;
  };
  for (size_t r = 0; r < replacements.size(); ++r) {
    if (keywords[r] < 0) continue;
    const PictureReplacement& replacement = replacements[r];
    copyUpTo(static_cast<size_t>(keywords[r]));
    std::memcpy(p, kMetafileKeyword.data(), kMetafileKeyword.size());
    p += kMetafileKeyword.size();
    from += kPngKeyword.size();
    copyUpTo(static_cast<size_t>(replacement.position));
    std::memcpy(p, replacement.hex.data(), replacement.hex.size());
    p += replacement.hex.size();
    from += static_cast<size_t>(replacement.length);
  }
  copyUpTo(text.size());
  out.SetByteLength(static_cast<uint32_t>(size));
  return applied;
}

int32_t RewritePngPictures(std::string_view text, hostabi::ILayoutBlock* document,
                           hostabi::IGraphicsContext* context, CRefString& out) {
  if (text.size() >= kRefStringCountLimit) throw std::bad_alloc();
  out.Release();
  if (text.empty()) return 0;
  if (out.AssignBytes(text.data(), static_cast<int32_t>(text.size())) != 0) throw std::bad_alloc();
  if (document == nullptr || context == nullptr) return 0;
  const SIZE size{kLayoutWidth, 0};
  if (!document->Layout(context, &size)) return 0;

  std::vector<PictureReplacement> replacements;
  size_t room = kRefStringCountLimit - 1 - text.size();
  const int32_t count = document->GetElementCount();
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<hostabi::ILayoutElement, ElementReleaser> element(document->GetElement(i));
    if (!element) continue;
    hostabi::ILayoutPicture* picture = element->AsPicture();
    if (picture == nullptr || !IsPngPicture(picture)) continue;
    PictureReplacement replacement;
    if (!WriteWmfHex(picture, replacement.hex, room)) continue;
    int32_t length = 0;
    picture->GetSourcePosition(&replacement.position, &length);
    replacement.length = length;
    room -= replacement.hex.size();
    replacements.push_back(std::move(replacement));
  }
  if (replacements.empty()) return 0;
  CRefString rewritten;
  const int32_t applied = ApplyPictureReplacements(text, replacements, rewritten);
  if (applied > 0) out = std::move(rewritten);
  return applied;
}

}  // namespace vl

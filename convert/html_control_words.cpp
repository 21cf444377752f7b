#include "convert/html_control_words.h"

#include <array>
#include <cstring>
#include <string_view>

namespace vl {

constexpr HtmlControlWord HtmlControlWords[kHtmlControlWordCount] = {
    {"rtf", 1},       {"colortbl", 0},   {"red", 0},         {"green", 0},       {"blue", 0},
    {"fonttbl", 0},   {"f", 0},          {"fcharset", 0},    {"fprq", 0},        {"fswiss", 0},
    {"froman", 0},    {"fmodern", 0},    {"fnil", 0},        {"fscript", 0},     {"fdecor", 0},
    {"ftech", 0},     {"fbidi", 0},      {"b", 1},           {"i", 1},           {"ul", 1},
    {"uld", 1},       {"uldash", 1},     {"uldashd", 1},     {"uldashdd", 1},    {"uldb", 1},
    {"ulhwave", 1},   {"ulldash", 1},    {"ulth", 1},        {"ulthd", 1},       {"ullthdash", 1},
    {"ullthdashd", 1}, {"ullthdashdd", 1}, {"ulthldash", 1}, {"ululdbwave", 1},  {"ulw", 1},
    {"ulwave", 1},    {"ulnone", 1},     {"cf", 0},          {"qc", 0},          {"qj", 0},
    {"ql", 0},        {"qr", 0},         {"fs", 0},          {"plain", 0},       {"super", 0},
    {"sub", 0},       {"nosupersub", 0}, {"tab", 0},         {"emdash", 0},      {"endash", 0},
    {"par", 0},       {"pard", 0},       {"page", 0},        {"rquote", 0},      {"pntext", 0},
    {"fi", 0},        {"ri", 0},         {"li", 0},          {"generator", 0},   {"sb", 0},
    {"sa", 0},        {"tx", 0},         {"deftab", 720},    {"sl", 0},          {"slmult", 0},
    {"_sub_", 0},     {"_super_", 0},    {"_nosupersub_", 0}, {"line", 0},       {"*", 0},
    {"nowidctlpar", 0}, {"widctlpar", 0}, {"lang", 0},       {"rtlch", 0},       {"ltrch", 0},
    {"ansicpg", 0},   {"uc", 0},         {"u", 0},           {"strike", 1},      {"highlight", 0},
    {"field", 0},     {"fldinst", 0},    {"fldrslt", 0},     {"pict", 0},        {"tqdec", 0},
    {"cbpat", 0},     {"pn", 0},
};

namespace {

// The table's indexes by a hash of the name, for a lookup in one or two
// probes: every control word of a document is looked up, and most of them
// are not in the table.
constexpr uint32_t HashName(const char* name, size_t& length) {
  uint32_t h = 2166136261u;
  size_t n = 0;
  for (; name[n] != 0; ++n) h = (h ^ static_cast<uint8_t>(name[n])) * 16777619u;
  length = n;
  return h;
}

struct NameIndex {
  static constexpr uint32_t kSlots = 256;  // a power of two, about three times the words
  std::array<int8_t, kSlots> slot{};
  std::array<uint8_t, kHtmlControlWordCount> length{};
  constexpr NameIndex() {
    for (int8_t& s : slot) s = -1;
    for (int32_t i = 0; i < kHtmlControlWordCount; ++i) {
      size_t n = 0;
      uint32_t at = HashName(HtmlControlWords[i].name, n) & (kSlots - 1);
      length[i] = static_cast<uint8_t>(n);
      while (slot[at] >= 0) at = (at + 1) & (kSlots - 1);
      slot[at] = static_cast<int8_t>(i);
    }
  }
};

// So a name matches at most one word.
static_assert([] {
  for (int32_t i = 0; i < kHtmlControlWordCount; ++i)
    for (int32_t j = 0; j < i; ++j)
      if (std::string_view(HtmlControlWords[i].name) == std::string_view(HtmlControlWords[j].name)) return false;
  return true;
}(), "the names of the table are distinct");

}  // namespace

int32_t FindHtmlControlWord(const char* name) {
  static constexpr NameIndex kIndex;
  if (name == nullptr) return -1;
  size_t length = 0;
  for (uint32_t at = HashName(name, length) & (NameIndex::kSlots - 1);; at = (at + 1) & (NameIndex::kSlots - 1)) {
    const int8_t i = kIndex.slot[at];
    if (i < 0) return -1;
    if (kIndex.length[i] == length && std::memcmp(HtmlControlWords[i].name, name, length) == 0) return i;
  }
}

int32_t FindTypographicWord(const char* name) {
  if (name == nullptr) return -1;
  // Asked for every word the table does not know: the first letter sorts
  // most of them out.
  switch (name[0]) {
    case 'l':
      if (std::strcmp(name, "lquote") == 0) return kHwLquote;
      if (std::strcmp(name, "ldblquote") == 0) return kHwLdblquote;
      return -1;
    case 'r': return std::strcmp(name, "rdblquote") == 0 ? kHwRdblquote : -1;
    case 'b': return std::strcmp(name, "bullet") == 0 ? kHwBullet : -1;
    default: return -1;
  }
}

}  // namespace vl

#include "convert/html_control_words.h"

#include <algorithm>
#include <array>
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

// The table's indexes in name order, for a binary search: every control
// word of a document is looked up, and most of them are not in the table.
struct NameIndex {
  std::array<int8_t, kHtmlControlWordCount> order{};
  constexpr NameIndex() {
    for (int32_t i = 0; i < kHtmlControlWordCount; ++i) order[i] = static_cast<int8_t>(i);
    std::sort(order.begin(), order.end(), [](int8_t a, int8_t b) {
      return std::string_view(HtmlControlWords[a].name) < std::string_view(HtmlControlWords[b].name);
    });
  }
};

}  // namespace

int32_t FindHtmlControlWord(const char* name) {
  static constexpr NameIndex index;
  if (name == nullptr) return -1;
  const std::string_view key(name);
  const int8_t* first = index.order.data();
  const int8_t* last = first + kHtmlControlWordCount;
  const int8_t* it = std::lower_bound(first, last, key, [](int8_t i, std::string_view k) {
    return std::string_view(HtmlControlWords[i].name) < k;
  });
  if (it != last && std::string_view(HtmlControlWords[*it].name) == key) return *it;
  return -1;
}

}  // namespace vl

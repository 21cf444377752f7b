/*
 * Gives a table control word its id and scope, and an id its border style or pattern code.
 * Everything derives from the order of kNames: a word's id is its place plus one, and the records,
 * the value maps and the sorted index are all built from it at compile time. At run time
 * LookupTableKeyword searches the sorted index, and the id it returns can then be passed to the
 * style and pattern functions.
 */
#include "rtflayout/rtf_table_keywords.h"

#include <algorithm>
#include <string_view>

namespace vl {
namespace {

// The order is binding: "intbl" is id 1, "trowd" 2 and "row" 5. A word put in the middle renumbers
// all that follow it, and the assertions below catch this only for the ids they name. BuildStyles
// also relies on the solid border words standing together.
constexpr std::string_view kNames[kRtfTableKeywordCount] = {
    "intbl", "trowd", "irow", "irowband", "row", "lastrow", "tcelld", "nestcell", "nestrow",
    "nesttableprops", "nonesttables", "trgaph", "cellx", "cell", "clmgf", "clmrg", "clvmgf",
    "clvmrg", "trauth", "trdate", "tbllkborder", "tbllkshading", "tbllkfont", "tbllkcolor",
    "tbllkbestfit", "tbllkhdrrows", "tbllklastrow", "tbllkhdrcols", "tbllklastcol", "taprtl",
    "trautofit", "trhdr", "trkeep", "trkeepfollow", "trleft", "trqc", "trql", "trqr", "trrh",
    "trpaddb", "trpaddl", "trpaddr", "trpaddt", "trpaddfb", "trpaddfl", "trpaddfr", "trpaddft",
    "trspdl", "trspdt", "trspdb", "trspdr", "trspdfl", "trspdft", "trspdfb", "trspdfr", "trwWidth",
    "trftsWidth", "trwWidthB", "trftsWidthB", "trwWidthA", "trftsWidthA", "trcbpat", "trcfpat",
    "trpat", "trshdng", "trbgbdiag", "trbgcross", "trbgdcross", "trbgdkbdiag", "trbgdkcross",
    "trbgdkdcross", "trbgdkfdiag", "trbgdkhor", "trbgdkvert", "trbgfdiag", "trbghoriz", "trbgvert",
    "clFitText", "clNoWrap", "clpadl", "clpadt", "clpadb", "clpadr", "clpadfl", "clpadft",
    "clpadfb", "clpadfr", "clwWidth", "clftsWidth", "tdfrmtxtLeft", "tdfrmtxtRight", "tdfrmtxtTop",
    "tdfrmtxtBottom", "tabsnoovrlp", "tphcol", "tphmrg", "tphpg", "tposnegx", "tposnegy", "tposx",
    "tposxc", "tposxi", "tposxl", "tposxo", "tposxr", "tposy", "tposyb", "tposyc", "tposyil",
    "tposyin", "tposyout", "tposyt", "tpvmrg", "tpvpara", "tpvpg", "rtlrow", "ltrrow", "trbrdrt",
    "trbrdrl", "trbrdrb", "trbrdrr", "trbrdrh", "trbrdrv", "brdrnil", "clbrdrb", "clbrdrt",
    "clbrdrl", "clbrdrr", "cldglu", "cldgll", "clshdrawnil", "clshdng", "clshdngraw", "clbghoriz",
    "rawclbghoriz", "clbgvert", "rawclbgvert", "clbgfdiag", "rawclbgfdiag", "clbgbdiag",
    "rawclbgbdiag", "clbgcross", "rawclbgcross", "clbgdcross", "rawclbgdcross", "clbgdkhor",
    "rawclbgdkhor", "clbgdkvert", "rawclbgdkvert", "clbgdkfdiag", "rawclbgdkfdiag", "clbgdkbdiag",
    "rawclbgdkbdiag", "clbgdkcross", "rawclbgdkcross", "clbgdkdcross", "rawclbgdkdcross",
    "clcfpat", "clcfpatraw", "clcbpat", "clcbpatraw", "clvertalt", "clvertalc", "clvertalb",
    "cltxlrtb", "cltxtbrl", "cltxbtlr", "cltxlrtbv", "cltxtbrlv", "brdrs", "brdrth", "brdrsh",
    "brdrdb", "brdrdot", "brdrdash", "brdrhair", "brdrinset", "brdrdashsm", "brdrdashd",
    "brdrdashdd", "brdrtriple", "brdrtnthsg", "brdrthtnsg", "brdrtnthtnsg", "brdrtnthmg",
    "brdrthtnmg", "brdrtnthtnmg", "brdrtnthlg", "brdrthtnlg", "brdrtnthtnlg", "brdrwavy",
    "brdrwavydb", "brdrdashdotstr", "brdremboss", "brdrengrave", "brdroutset", "brdrtbl", "brdrw",
    "brdrcf", "brsp",
};

// substr stops at the end of the name, so a name shorter than the prefix simply compares unequal.
constexpr bool StartsWith(std::string_view name, std::string_view prefix) {
  return name.substr(0, prefix.size()) == prefix;
}

// The tests run from exact names to prefixes, and what matches none is a row word. "cell" and
// "cellx" have to be named because they do not begin with "cl". Only the start of a name counts:
// "brdrw" is a border word, but "clbrdrb" belongs to the cell and "trbrdrt" to the row.
constexpr int32_t ScopeOf(std::string_view name) {
  if (name == "intbl" || name == "cell") return kTableScopeInTable;
  if (StartsWith(name, "brdr") || name == "brsp") return kTableScopeBorder;
  if (StartsWith(name, "cl") || StartsWith(name, "rawcl") || name == "tcelld" || name == "cellx")
    return kTableScopeCell;
  return kTableScopeRow;
}

// Runs only at compile time, where writing past an array is an error, so a name too long for its
// record stops the build.
constexpr std::array<RtfTableKeyword, kRtfTableKeywordCount> BuildTable() {
  std::array<RtfTableKeyword, kRtfTableKeywordCount> table{};
  for (int32_t i = 0; i < kRtfTableKeywordCount; ++i) {
    const std::string_view name = kNames[i];
    for (size_t c = 0; c < name.size(); ++c) table[i].name[c] = name[c];
    table[i].id = i + 1;
    table[i].scope = ScopeOf(name);
  }
  return table;
}

// A plain linear search is enough, as it is used only in constant expressions; lookups at run time
// go through the sorted index.
constexpr int32_t IdOf(std::string_view name) {
  for (int32_t i = 0; i < kRtfTableKeywordCount; ++i)
    if (kNames[i] == name) return i + 1;
  return kTableWordNone;
}

// The ids the sink acts on are the places of their names.
static_assert(IdOf("intbl") == kTableWordIntbl);
static_assert(IdOf("trowd") == kTableWordTrowd);
static_assert(IdOf("row") == kTableWordRow);
static_assert(IdOf("trgaph") == kTableWordTrgaph);
static_assert(IdOf("cellx") == kTableWordCellx);
static_assert(IdOf("cell") == kTableWordCell);
static_assert(IdOf("trleft") == kTableWordTrleft);
static_assert(IdOf("trqc") == kTableWordTrqc);
static_assert(IdOf("trrh") == kTableWordTrrh);
static_assert(IdOf("trpaddb") == kTableWordTrpaddb);
static_assert(IdOf("trpaddl") == kTableWordTrpaddl);
static_assert(IdOf("trpaddr") == kTableWordTrpaddr);
static_assert(IdOf("trpaddt") == kTableWordTrpaddt);
static_assert(IdOf("trcbpat") == kTableWordTrcbpat);
static_assert(IdOf("trcfpat") == kTableWordTrcfpat);
static_assert(IdOf("clpadl") == kTableWordClpadl);
static_assert(IdOf("clpadt") == kTableWordClpadt);
static_assert(IdOf("clpadb") == kTableWordClpadb);
static_assert(IdOf("clpadr") == kTableWordClpadr);
static_assert(IdOf("trbrdrt") == kTableWordTrbrdrt);
static_assert(IdOf("trbrdrl") == kTableWordTrbrdrl);
static_assert(IdOf("trbrdrb") == kTableWordTrbrdrb);
static_assert(IdOf("trbrdrr") == kTableWordTrbrdrr);
static_assert(IdOf("trbrdrh") == kTableWordTrbrdrh);
static_assert(IdOf("trbrdrv") == kTableWordTrbrdrv);
static_assert(IdOf("clbrdrb") == kTableWordClbrdrb);
static_assert(IdOf("clbrdrt") == kTableWordClbrdrt);
static_assert(IdOf("clbrdrl") == kTableWordClbrdrl);
static_assert(IdOf("clbrdrr") == kTableWordClbrdrr);
static_assert(IdOf("cldglu") == kTableWordCldglu);
static_assert(IdOf("cldgll") == kTableWordCldgll);
static_assert(IdOf("clshdng") == kTableWordClshdng);
static_assert(IdOf("clcfpat") == kTableWordClcfpat);
static_assert(IdOf("clcbpat") == kTableWordClcbpat);
static_assert(IdOf("clvertalt") == kTableWordClvertalt);
static_assert(IdOf("clvertalc") == kTableWordClvertalc);
static_assert(IdOf("clvertalb") == kTableWordClvertalb);
static_assert(IdOf("brdrtbl") == kTableWordBrdrtbl);
static_assert(IdOf("brdrw") == kTableWordBrdrw);
static_assert(IdOf("brdrcf") == kTableWordBrdrcf);
static_assert(IdOf("brsp") == kTableWordBrsp);

struct NamedValue {
  std::string_view name;
  int32_t value;
};

// Every word from "brdrtnthsg" to "brdroutset" is solid as well.
constexpr NamedValue kStyles[] = {
    {"brdrs", kTableBorderSolid},       {"brdrth", kTableBorderSolid},
    {"brdrsh", kTableBorderSolid},      {"brdrdb", kTableBorderSolid},
    {"brdrhair", kTableBorderSolid},    {"brdrinset", kTableBorderSolid},
    {"brdrtriple", kTableBorderSolid},  {"brdrdash", kTableBorderDashed},
    {"brdrdashsm", kTableBorderDashed}, {"brdrdot", kTableBorderDotted},
    {"brdrdashd", kTableBorderDashDotted}, {"brdrdashdd", kTableBorderDashDotted},
};

// Plain and dark variants share a code: "trbghoriz" and "trbgdkhor" both give 2. The words that
// begin with "raw" have no entry and so give 0.
constexpr NamedValue kPatterns[] = {
    {"trbghoriz", 2},  {"trbgdkhor", 2},    {"trbgvert", 3},    {"trbgdkvert", 3},
    {"trbgcross", 4},  {"trbgdkcross", 4},  {"trbgdcross", 5},  {"trbgdkdcross", 5},
    {"trbgbdiag", 6},  {"trbgdkbdiag", 6},  {"trbgfdiag", 7},   {"trbgdkfdiag", 7},
    {"clbghoriz", 2},  {"clbgdkhor", 2},    {"clbgvert", 3},    {"clbgdkvert", 3},
    {"clbgcross", 4},  {"clbgdkcross", 4},  {"clbgdcross", 5},  {"clbgdkdcross", 5},
    {"clbgbdiag", 6},  {"clbgdkbdiag", 6},  {"clbgfdiag", 7},   {"clbgdkfdiag", 7},
};

// Values by id (index 0 unused), built from the names above.
using ValueById = std::array<int8_t, kRtfTableKeywordCount + 1>;

// The map starts as all zeros, so a word without an entry reads as 0, meaning no value.
template <size_t N>
constexpr ValueById BuildMap(const NamedValue (&entries)[N]) {
  ValueById map{};
  for (const NamedValue& e : entries) map[IdOf(e.name)] = static_cast<int8_t>(e.value);
  return map;
}

constexpr ValueById BuildStyles() {
  ValueById map = BuildMap(kStyles);
  // Fills by id, so it covers whatever stands between the two names in kNames, including
  // "brdrdashdotstr". A word inserted in that stretch becomes solid too.
  for (int32_t id = IdOf("brdrtnthsg"); id <= IdOf("brdroutset"); ++id) map[id] = kTableBorderSolid;
  return map;
}

constexpr ValueById kStyleById = BuildStyles();
constexpr ValueById kPatternById = BuildMap(kPatterns);

// "brdrwavy" lies inside the filled stretch and "brdrtbl" directly after it, so these checks
// notice a stretch that has slipped or grown.
static_assert(kStyleById[IdOf("brdrwavy")] == kTableBorderSolid);
static_assert(kStyleById[IdOf("brdrtbl")] == 0 && kStyleById[IdOf("brdrnil")] == 0);

// The places of the names in the order of the names, for a binary search:
// every control word of a document is looked up, and most are no table word.
constexpr std::array<uint8_t, kRtfTableKeywordCount> BuildSortedIndex() {
  // An insertion sort: larger names move one place right until the new one fits. The first three
  // words, "intbl", "trowd" and "irow", give the places 0, 2, 1. Places are stored in a byte,
  // which allows for 256 names at most.
  std::array<uint8_t, kRtfTableKeywordCount> index{};
  for (int32_t i = 0; i < kRtfTableKeywordCount; ++i) {
    int32_t j = i;
    for (; j > 0 && kNames[index[j - 1]] > kNames[i]; --j) index[j] = index[j - 1];
    index[j] = static_cast<uint8_t>(i);
  }
  return index;
}

constexpr std::array<uint8_t, kRtfTableKeywordCount> kSortedIndex = BuildSortedIndex();

// Ids outside the table give 0, the same answer as a word without a value. The map has one entry
// more than there are words, so the highest id is still a valid index.
int32_t ValueOf(const ValueById& map, int32_t id) {
  return id > 0 && id <= kRtfTableKeywordCount ? map[id] : 0;
}

}  // namespace

constexpr std::array<RtfTableKeyword, kRtfTableKeywordCount> RtfTableKeywords = BuildTable();

// The match is exact and sensitive to case. A null name or an unknown word gives a default-made
// hit.
RtfTableKeywordHit LookupTableKeyword(const char* name) {
  if (name == nullptr) return {};
  const std::string_view word(name);
  const auto* place = std::lower_bound(kSortedIndex.begin(), kSortedIndex.end(), word,
                                       [](uint8_t i, std::string_view w) { return kNames[i] < w; });
  // lower_bound finds the first name not less than the word, which need not be equal: "cel" stops
  // at "cell". The end is tested first because it cannot be read.
  if (place == kSortedIndex.end() || kNames[*place] != word) return {};
  // The sorted index holds places in kNames, and BuildTable keeps the same order, so one place
  // serves both arrays.
  const RtfTableKeyword& record = RtfTableKeywords[*place];
  return {record.id, record.scope};
}

// A border word that names no line style, such as "brdrw" or "brdrcf", gives 0.
int32_t TableBorderStyleOf(int32_t id) { return ValueOf(kStyleById, id); }

// "clbgvert" gives 3, for example, and a word that is no pattern gives 0.
int32_t TablePatternCodeOf(int32_t id) { return ValueOf(kPatternById, id); }

}  // namespace vl

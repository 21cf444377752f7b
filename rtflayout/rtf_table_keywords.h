// The RTF table vocabulary: the control words the table sink takes, each
// with an id (its place in the table, from 1) and a scope that says what
// the word belongs to, and what the border-style and pattern words mean.
#pragma once
#include <array>
#include <cstdint>

namespace vl {

// Scopes of the table words.
enum RtfTableScope : int32_t {
  kTableScopeRow = 0,     // words of the row definition
  kTableScopeCell = 1,    // words of a cell definition ("cl...", "rawcl...", "tcelld", "cellx")
  kTableScopeBorder = 2,  // words of the current border ("brdr...", "brsp")
  kTableScopeInTable = 3, // "intbl" and "cell"
};

// One record of the table: 48 bytes.
struct RtfTableKeyword {
  char name[36];      // zero-terminated ASCII
  int32_t reserved;   // always 0
  int32_t id;         // place in the table, 1 to 200
  int32_t scope;      // RtfTableScope
};
static_assert(sizeof(RtfTableKeyword) == 48, "a keyword record is 48 bytes");

inline constexpr int32_t kRtfTableKeywordCount = 200;

// The records in table order.
extern const std::array<RtfTableKeyword, kRtfTableKeywordCount> RtfTableKeywords;

// The ids of the words the table sink acts on (places in the table above).
enum RtfTableWordId : int32_t {
  kTableWordNone = 0,
  kTableWordIntbl = 1,
  kTableWordTrowd = 2,
  kTableWordRow = 5,
  kTableWordTrgaph = 12,
  kTableWordCellx = 13,
  kTableWordCell = 14,
  kTableWordTrleft = 35,
  kTableWordTrqc = 36,
  kTableWordTrrh = 39,
  kTableWordTrpaddb = 40,
  kTableWordTrpaddl = 41,
  kTableWordTrpaddr = 42,
  kTableWordTrpaddt = 43,
  kTableWordTrcbpat = 62,
  kTableWordTrcfpat = 63,
  kTableWordClpadl = 80,
  kTableWordClpadt = 81,
  kTableWordClpadb = 82,
  kTableWordClpadr = 83,
  kTableWordTrbrdrt = 118,
  kTableWordTrbrdrl = 119,
  kTableWordTrbrdrb = 120,
  kTableWordTrbrdrr = 121,
  kTableWordTrbrdrh = 122,
  kTableWordTrbrdrv = 123,
  kTableWordClbrdrb = 125,
  kTableWordClbrdrt = 126,
  kTableWordClbrdrl = 127,
  kTableWordClbrdrr = 128,
  kTableWordCldglu = 129,
  kTableWordCldgll = 130,
  kTableWordClshdng = 132,
  kTableWordClcfpat = 158,
  kTableWordClcbpat = 160,
  kTableWordClvertalt = 162,
  kTableWordClvertalc = 163,
  kTableWordClvertalb = 164,
  kTableWordBrdrtbl = 197,
  kTableWordBrdrw = 198,
  kTableWordBrdrcf = 199,
  kTableWordBrsp = 200,
};

struct RtfTableKeywordHit {
  int32_t id = kTableWordNone;  // 0 when the word is not a table word
  int32_t scope = kTableScopeRow;
};

// Looks a control word up, case-sensitively and by the whole name; a null
// name or a word that is not in the table gives id 0.
RtfTableKeywordHit LookupTableKeyword(const char* name);

// Border styles of the border-style words.
enum TableBorderStyle : int32_t {
  kTableBorderSolid = 1,
  kTableBorderDashed = 2,
  kTableBorderDotted = 3,
  kTableBorderDashDotted = 4,
};

// The style a border-style word sets; 0 for any other id.
int32_t TableBorderStyleOf(int32_t id);

// The pattern code of a row or cell background pattern word (light and dark
// forms alike): 2 horizontal, 3 vertical, 4 cross, 5 diagonal cross,
// 6 backward diagonal, 7 forward diagonal; 0 for any other id.
int32_t TablePatternCodeOf(int32_t id);

}  // namespace vl

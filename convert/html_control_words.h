// HtmlControlWords: the RTF control words that the RTF-to-HTML writer (and
// every sink derived from it) knows, with the parameter a word has when it
// comes without one. The index of a word in the table is its number for the
// writer's operations (the special characters are asked for by index).
#pragma once
#include <cstdint>

namespace vl {

struct HtmlControlWord {
  char name[36];    // ASCII, zero-padded
  int32_t defaultValue;
};

inline constexpr int32_t kHtmlControlWordCount = 87;
extern const HtmlControlWord HtmlControlWords[kHtmlControlWordCount];

// Positions in HtmlControlWords.
enum HtmlWord : int32_t {
  kHwRtf, kHwColortbl, kHwRed, kHwGreen, kHwBlue, kHwFonttbl, kHwF, kHwFcharset, kHwFprq,
  kHwFswiss, kHwFroman, kHwFmodern, kHwFnil, kHwFscript, kHwFdecor, kHwFtech, kHwFbidi,
  kHwB, kHwI, kHwUl, kHwUld, kHwUldash, kHwUldashd, kHwUldashdd, kHwUldb, kHwUlhwave,
  kHwUlldash, kHwUlth, kHwUlthd, kHwUllthdash, kHwUllthdashd, kHwUllthdashdd, kHwUlthldash,
  kHwUluldbwave, kHwUlw, kHwUlwave, kHwUlnone, kHwCf, kHwQc, kHwQj, kHwQl, kHwQr, kHwFs,
  kHwPlain, kHwSuper, kHwSub, kHwNosupersub, kHwTab, kHwEmdash, kHwEndash, kHwPar, kHwPard,
  kHwPage, kHwRquote, kHwPntext, kHwFi, kHwRi, kHwLi, kHwGenerator, kHwSb, kHwSa, kHwTx,
  kHwDeftab, kHwSl, kHwSlmult, kHwSubMarker, kHwSuperMarker, kHwNosupersubMarker, kHwLine,
  kHwStar, kHwNowidctlpar, kHwWidctlpar, kHwLang, kHwRtlch, kHwLtrch, kHwAnsicpg, kHwUc, kHwU,
  kHwStrike, kHwHighlight, kHwField, kHwFldinst, kHwFldrslt, kHwPict, kHwTqdec, kHwCbpat, kHwPn,
};
static_assert(kHwPn + 1 == kHtmlControlWordCount);

// The index of the word whose name equals name byte for byte (case
// matters), or -1.
int32_t FindHtmlControlWord(const char* name);

// Words beyond the table that stand for one typographic character; their
// numbers follow the table's, so the writer asks for their characters as it
// asks for the table's special characters.
enum HtmlTypographicWord : int32_t {
  kHwLquote = kHtmlControlWordCount,  // U+2018
  kHwLdblquote,                       // U+201C
  kHwRdblquote,                       // U+201D
  kHwBullet,                          // U+2022
};

// The number of "lquote", "ldblquote", "rdblquote" or "bullet" (case
// matters), or -1.
int32_t FindTypographicWord(const char* name);

}  // namespace vl

// The per-group state record of the RTF tokenizer. The tokenizer keeps a live
// copy that every sink reads and writes through the pointer it gets at
// Begin; the record is copied whole when a group opens and restored whole
// when the group closes, so whatever a sink writes into it holds until the
// end of the current group.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

struct RtfState {
  int32_t groupStart;    // 1 right after an opening brace, 0 after text or a backslash sequence
  int32_t ignorable;     // the sinks' flag for an ignorable destination
  int32_t mode;          // RtfMode: normal, skip or special
  int32_t specialId;     // RtfSpecial: which special reading applies in special mode
  int32_t unused4;
  int32_t bold;
  int32_t italic;
  int32_t underline;
  int32_t colorIndex;    // index of the text colour in the colour table
  int32_t vertPos;       // 0 normal, 1 superscript, 2 subscript
  int32_t highlight;     // highlight colour value, -1 none
  int32_t fontSize;      // half-points
  int32_t fontTagCount;  // font tags opened by a writer, compared at group end
  int32_t depth;         // nesting depth, raised each time a state is saved
  int32_t unused14[6];
  int32_t strike;
  int32_t fieldMark;     // RtfFieldMark
  int32_t charset;       // character set of the current font
  int32_t pictureFlag;   // set while picture data is expected
};
static_assert(sizeof(RtfState) == 96, "the state record is 24 words");
static_assert(offsetof(RtfState, depth) == 13 * 4);
static_assert(offsetof(RtfState, strike) == 20 * 4);
static_assert(offsetof(RtfState, pictureFlag) == 23 * 4);

// Values of RtfState::mode.
enum RtfMode : int32_t {
  kRtfModeNormal = 0,   // text bytes go to the sinks' OnChar
  kRtfModeSkip = 1,     // everything up to the end of the group is dropped
  kRtfModeSpecial = 2,  // bytes are collected and read as RtfState::specialId says
};

// Values of RtfState::specialId.
enum RtfSpecial : int32_t {
  kRtfSpecialNone = -1,
  kRtfSpecialColorTable = 1,
  kRtfSpecialFontTable = 5,
  kRtfSpecialPicture = 83,
  kRtfSpecialHexChar = 87,
};

// Values of RtfState::fieldMark.
enum RtfFieldMark : int32_t {
  kRtfFieldNone = 0,
  kRtfFieldGroup = 1,
  kRtfFieldInstruction = 2,
  kRtfFieldResult = 3,
};

// The state as Begin sets it: every word 0 but the special id and the
// highlight colour, which are -1.
inline RtfState InitialRtfState() {
  RtfState s{};
  s.specialId = kRtfSpecialNone;
  s.highlight = -1;
  return s;
}

}  // namespace vl

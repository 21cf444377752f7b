// The paragraph record of an RTF layout node: the paragraph format a node
// was made in, as the layout sink fills it. Lengths are twips; the line
// spacing is a multiple of single spacing (20 = single, 0 also single)
// under mode 5, else a length (positive: at least, negative: exactly).
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

inline constexpr uint32_t kParagraphRecordSize = 188;

// Alignments of the paragraph record.
inline constexpr uint16_t kAlignNone = 0;
inline constexpr uint16_t kAlignLeft = 1;
inline constexpr uint16_t kAlignRight = 2;
inline constexpr uint16_t kAlignCentre = 3;
inline constexpr uint16_t kAlignJustified = 4;

// Line-spacing modes.
inline constexpr uint8_t kLineSpacingMultiple = 5;
inline constexpr uint8_t kLineSpacingLength = 3;

struct ParagraphRecord {
  uint32_t size = kParagraphRecordSize;         // 0
  uint16_t listItem = 0;                        // 4: 1 for a list item
  uint16_t reserved6 = 0;                       // 6
  int32_t firstLineIndent = 0;                  // 8
  int32_t leftIndent = 0;                       // 12
  uint16_t alignment = kAlignNone;              // 16
  uint16_t reserved18 = 0;                      // 18
  int32_t spaceBefore = 0;                      // 20
  int32_t spaceAfter = 0;                       // 24
  int32_t lineSpacing = 0;                      // 28
  uint8_t lineSpacingMode = kLineSpacingLength;  // 32
  uint8_t reserved33[155] = {};                 // 33: 0
};
static_assert(sizeof(ParagraphRecord) == kParagraphRecordSize);
static_assert(offsetof(ParagraphRecord, firstLineIndent) == 8 && offsetof(ParagraphRecord, alignment) == 16);
static_assert(offsetof(ParagraphRecord, spaceBefore) == 20 && offsetof(ParagraphRecord, lineSpacingMode) == 32);

}  // namespace vl

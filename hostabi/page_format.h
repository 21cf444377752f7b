// The page format record that the host hands to the export driver's
// SetPageFormat: paper size, orientation and margins, each with a word that
// says whether it is given. Lengths are micrometres. The record holds no
// pointer, so it keeps the host's exact 76-byte layout.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl::hostabi {

inline constexpr uint32_t kPageFormatSize = 76;
inline constexpr uint32_t kPageFormatVersion = 3;
// The paper size code is read only from records above this version.
inline constexpr uint32_t kPageFormatVersionWithPaperCode = 1;
// Orientation value of a landscape page; anything else is portrait.
inline constexpr int32_t kPageLandscape = 1;

// One optional value: `present` non-zero when `value` is given.
struct PageFormatValue {
  uint32_t present;
  uint32_t value;
};

struct PageFormat {
  uint32_t size;     // kPageFormatSize; not checked by the driver
  uint32_t version;  // kPageFormatVersion
  PageFormatValue orientation;  // the value read as signed: kPageLandscape or portrait
  PageFormatValue paperHeight;
  PageFormatValue paperWidth;
  PageFormatValue topMargin;
  PageFormatValue bottomMargin;
  PageFormatValue leftMargin;
  PageFormatValue rightMargin;
  uint32_t paperSizePresent;
  uint16_t paperSize;  // the Windows DEVMODE paper size number
  uint16_t padding;
  uint32_t reserved;  // not read by the driver
};

static_assert(sizeof(PageFormatValue) == 8);
static_assert(offsetof(PageFormat, orientation) == 8);
static_assert(offsetof(PageFormat, paperHeight) == 16);
static_assert(offsetof(PageFormat, paperWidth) == 24);
static_assert(offsetof(PageFormat, topMargin) == 32);
static_assert(offsetof(PageFormat, bottomMargin) == 40);
static_assert(offsetof(PageFormat, leftMargin) == 48);
static_assert(offsetof(PageFormat, rightMargin) == 56);
static_assert(offsetof(PageFormat, paperSizePresent) == 64);
static_assert(offsetof(PageFormat, paperSize) == 68);
static_assert(offsetof(PageFormat, padding) == 70);
static_assert(offsetof(PageFormat, reserved) == 72);
static_assert(sizeof(PageFormat) == kPageFormatSize);

}  // namespace vl::hostabi

// The tables that turn a text format's size and weight into font values:
// LOGFONTW heights (negative pixels at 96 dots per inch) by size unit, the
// weight codes, and the HTML font size classes.
#pragma once
#include <cstdint>

namespace vl {

// A double from a size clamped into the 32-bit range (NaN gives 0), so that
// sizes read from documents never overflow a conversion to int.
int32_t ClampToInt32(double value);

// The LOGFONTW height for a size unit and value; `heading` selects the
// larger defaults. Unknown units give 0.
int32_t FontHeightFromSize(int32_t unit, double value, bool heading);

// The LOGFONTW weight of a weight code (1 -> 400, 2 -> 700, 3 -> 900, ...);
// 0 for codes outside the table.
int32_t LogFontWeight(int32_t code);

// The size as an HTML height by unit; 0 for units without one.
int32_t HtmlHeightFromSize(int32_t unit, double value);
// The HTML size class '1' to '7' of a size; 0 for units without one.
char16_t HtmlSizeClassOf(int32_t unit, double value);

}  // namespace vl

/*
 * Turns size units, weight codes and document-supplied doubles into font heights, weights and HTML
 * size classes. Conversions from double pass through ClampToInt32, and codes outside a table give
 * 0. HtmlSizeClassOf builds on HtmlHeightFromSize, whose rounding differs from that of
 * FontHeightFromSize, so the two heights can differ for the same input.
 */
#include "richtext/font_tables.h"

#include <cmath>

#include "platform/muldiv.h"

namespace vl {

namespace {

// n points as a LOGFONTW height.
int32_t Points(int32_t n) { return MulDiv(-96, n, 72); }

int32_t Truncated(double v) { return ClampToInt32(std::trunc(v)); }

constexpr int32_t kSizeList[] = {7, 10, 12, 14, 18, 24, 36, 48};

}  // namespace

int32_t ClampToInt32(double value) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t FontHeightFromSize(int32_t unit, double value, bool heading) {
  // 12 points give -16 and 10 points give -13 (-13.33 rounded by MulDiv). Unit 9 takes its
  // percentage of this: 150 gives -19.5, truncated to -19.
  int32_t normal = Points(heading ? 12 : 10);
  switch (unit) {
    case 0:
    case 1:
    case 2:
    case 18: return normal;
    case 3: return Truncated(value * -28.346456692913385);
    case 4: return Truncated(value * -2.8346456692913384);
    case 5: return Truncated(value * -72.0);
    // Rounds to nearest before negating: 10 becomes 13.33, then 13, then -13.
    case 6: return ClampToInt32(-std::floor(value * 4.0 / 3.0 + 0.5));
    case 7: return ClampToInt32(-std::floor(value * 16.0 + 0.5));
    case 8: return Truncated(-value);
    case 9: return Truncated(normal * value * 0.01);
    case 17: return Points(heading ? 18 : 14);
    default: break;
  }
  if (unit >= 10 && unit <= 16) return Points(kSizeList[unit - 10]);
  if (unit >= 19 && unit <= 24) {
    // Steps upwards from index 2: unit 19 picks 14 points, or 36 for a heading. Unit 24 would
    // reach index 8, so the index is capped at 7.
    int32_t pos = unit - 18 + 2 + (heading ? 3 : 0);
    return Points(kSizeList[pos > 7 ? 7 : pos]);
  }
  if (unit >= 25 && unit <= 30) {
    // Steps downwards: unit 25 picks index 1, 10 points, and unit 30 would reach -4, so the index
    // stops at 0.
    int32_t pos = 24 - unit + 2 + (heading ? 3 : 0);
    return Points(kSizeList[pos < 0 ? 0 : pos]);
  }
  return 0;
}

int32_t LogFontWeight(int32_t code) {
  // Codes 5 to 13 run evenly from 100 to 900; codes 1 to 4 are separate entries.
  static constexpr int32_t kWeights[] = {400, 700, 900, 200, 100, 200, 300, 400, 500, 600, 700, 800, 900};
  if (code < 1 || code > 13) return 0;
  return kWeights[code - 1];
}

int32_t HtmlHeightFromSize(int32_t unit, double value) {
  switch (unit) {
    case 1:
    case 2: return -16;
    case 3: return Truncated(value * -28.346456692913385);
    case 4: return Truncated(value * -2.8346456692913384);
    case 5: return Truncated(value * -72.0);
    case 6: return Truncated(value * -1.3333333333333333);
    case 7: return Truncated(value * -16.0);
    case 8: return Truncated(value * -0.75);
    case 9: return Truncated(-16 * value * 0.01);
    default: return 0;
  }
}

char16_t HtmlSizeClassOf(int32_t unit, double value) {
  if (unit < 1 || unit > 9) return 0;
  // Held in 64 bits because a clamped height can be INT32_MIN, whose negation does not fit in 32.
  int64_t height = HtmlHeightFromSize(unit, value);
  if (height < 0) height = -height;
  static constexpr int32_t kThresholds[] = {10, 12, 14, 18, 24, 36};
  int32_t pos = 6;
  for (int32_t i = 0; i < 6; ++i) {
    // The first threshold above the height decides: 16 is below 18 at index 3, giving '4'. From 36
    // up none matches and pos stays 6, giving '7'.
    if (height < kThresholds[i]) {
      pos = i;
      break;
    }
  }
  return static_cast<char16_t>(u'1' + pos);
}

}  // namespace vl

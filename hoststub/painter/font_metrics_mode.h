// Which metrics the stand-in's fonts answer: real ones from the pinned font
// files, or fixed ones that tests can work out by hand. Chosen by the
// stand-in setting VLHOST_FONT_METRICS ("fixed" or "real"; real when unset
// or anything else), read when a font object is made; a test may set the
// mode in-process instead.
#pragma once
#include <cstdint>

namespace vl::hoststub {

enum class FontMetricsMode { kReal, kFixed };

FontMetricsMode CurrentFontMetricsMode();
// Overrides the environment's setting for this process; Unset() goes back to it.
void SetFontMetricsMode(FontMetricsMode mode);
void UnsetFontMetricsMode();

// Fixed metrics for a LOGFONTW height: px = |height| (16 when 0); every
// character advances floor(px / 2); line height px; ascent floor(3 px / 4);
// descent the rest.
struct FixedFontMetrics {
  int64_t px;
  int64_t advance;
  int64_t ascent;
  int64_t descent;
};
FixedFontMetrics FixedMetricsFor(int32_t lfHeight);

}  // namespace vl::hoststub

/*
 * Picks real or fixed font metrics, a process-wide override winning over the environment, and
 * derives the fixed numbers from the font height alone.
 */
#include "hoststub/painter/font_metrics_mode.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace vl::hoststub {
namespace {

constexpr int kUnset = 0, kReal = 1, kFixed = 2;
std::atomic<int> gModeOverride{kUnset};

}  // namespace

FontMetricsMode CurrentFontMetricsMode() {
  const int mode = gModeOverride.load(std::memory_order_relaxed);
  if (mode != kUnset) return mode == kFixed ? FontMetricsMode::kFixed : FontMetricsMode::kReal;
  // Read again on each call while no override is set; an unset variable or other text than exactly
  // "fixed" means real.
  const char* text = std::getenv("VLHOST_FONT_METRICS");
  return text != nullptr && std::strcmp(text, "fixed") == 0 ? FontMetricsMode::kFixed : FontMetricsMode::kReal;
}

void SetFontMetricsMode(FontMetricsMode mode) {
  gModeOverride.store(mode == FontMetricsMode::kFixed ? kFixed : kReal, std::memory_order_relaxed);
}

void UnsetFontMetricsMode() { gModeOverride.store(kUnset, std::memory_order_relaxed); }

FixedFontMetrics FixedMetricsFor(int32_t lfHeight) {
  int64_t px = lfHeight < 0 ? -static_cast<int64_t>(lfHeight) : lfHeight;  // 64 bits: INT32_MIN too
  if (px == 0) px = 16;
  // The division rounds down and the last field takes the rest, so both sum to px: -15 gives 15,
  // 7, 11, 4.
  const int64_t ascent = 3 * px / 4;
  return FixedFontMetrics{px, px / 2, ascent, px - ascent};
}

}  // namespace vl::hoststub

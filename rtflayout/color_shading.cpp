/*
 * Darkens colours by way of hue, lightness and saturation. ShadeColor takes a colour apart with
 * RgbToHls, scales only the lightness and puts it together with HlsToRgb, which reads red, green
 * and blue off one curve at hues 120 degrees apart.
 */
#include "rtflayout/color_shading.h"

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

// The curve climbs from m1 to m2 over 60 degrees, stays there until 180, falls back by 240 and
// then rests at m1. fmod keeps the sign, so a hue of -120 first becomes 240 and yields m1.
double ChannelOf(double m1, double m2, double hue) {
  hue = std::fmod(hue, 360.0);
  if (hue < 0) hue += 360.0;
  if (hue < 60.0) return m1 + (m2 - m1) * hue / 60.0;
  if (hue < 180.0) return m2;
  if (hue < 240.0) return m1 + (m2 - m1) * (240.0 - hue) / 60.0;
  return m1;
}

BYTE ToByte(double unit) {
  return static_cast<BYTE>(std::lround(std::clamp(unit, 0.0, 1.0) * 255.0));
}

}  // namespace

HlsColor RgbToHls(COLORREF color) {
  const double r = GetRValue(color) / 255.0;
  const double g = GetGValue(color) / 255.0;
  const double b = GetBValue(color) / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  const double lightness = (high + low) / 2.0;
  HlsColor hls;
  hls.lightness = lightness * 100.0;
  // Returning here also keeps the divisions by delta below from dividing by zero.
  if (high == low) return hls;  // a grey: no hue, no saturation
  const double delta = high - low;
  const double saturation = lightness <= 0.5 ? delta / (high + low) : delta / (2.0 - high - low);
  double hue;
  if (r == high)
    hue = (g - b) / delta;
  else if (g == high)
    hue = 2.0 + (b - r) / delta;
  else
    hue = 4.0 + (r - g) / delta;
  hue *= 60.0;
  if (hue < 0) hue += 360.0;
  hls.hue = hue;
  hls.saturation = saturation * 100.0;
  return hls;
}

COLORREF HlsToRgb(const HlsColor& hls) {
  const double lightness = hls.lightness / 100.0;
  const double saturation = hls.saturation / 100.0;
  if (saturation == 0) {
    const BYTE grey = ToByte(lightness);
    return RGB(grey, grey, grey);
  }
  const double m2 = lightness <= 0.5 ? lightness * (1.0 + saturation)
                                     : lightness + saturation - lightness * saturation;
  const double m1 = 2.0 * lightness - m2;
  return RGB(ToByte(ChannelOf(m1, m2, hls.hue + 120.0)), ToByte(ChannelOf(m1, m2, hls.hue)),
             ToByte(ChannelOf(m1, m2, hls.hue - 120.0)));
}

COLORREF ShadeColor(COLORREF color, int32_t shading) {
  if (shading <= 0) return color;
  if (shading >= 10000) return 0;
  HlsColor hls = RgbToHls(color);
  // Pure red at shading 5000 drops from lightness 50 to 25, which gives m2 = 0.5 and m1 = 0, hence
  // RGB(128, 0, 0).
  hls.lightness *= 1.0 - shading * 0.0001;
  return HlsToRgb(hls);
}

}  // namespace vl

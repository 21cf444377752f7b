// CMeasure: a length or size as a 64-bit floating-point value and a unit
// code; unit 0 means undefined. Three kinds of measure differ only in which
// pairs of units they can compare: a box measure cannot compare units 0 and
// -1, a font measure only compares units 1 to 9.
#pragma once
#include <cstdint>

namespace vl {

enum class MeasureKind { Plain, Box, Font };

struct CMeasure {
  double value = 0.0;
  int32_t unit = 0;

  void Clear() {
    value = 0.0;
    unit = 0;
  }
  bool IsDefined() const { return unit != 0; }

  // Whether the units a and b can be compared for this kind of measure.
  static bool Comparable(MeasureKind kind, int32_t a, int32_t b) {
    switch (kind) {
      case MeasureKind::Box: return a != 0 && a != -1 && b != 0 && b != -1;
      case MeasureKind::Font: return a >= 1 && a <= 9 && b >= 1 && b <= 9;
      case MeasureKind::Plain: break;
    }
    return true;
  }

  // Equal value and unit; and two zero values whose units are comparable.
  bool Equals(const CMeasure& other, MeasureKind kind) const {
    if (value == other.value && unit == other.unit) return true;
    return Comparable(kind, unit, other.unit) && value == 0.0 && other.value == 0.0;
  }
};

}  // namespace vl

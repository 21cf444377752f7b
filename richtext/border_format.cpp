/*
 * Copies, clears and compares a border, reading the other side only through the IBorderFormat
 * getters, so it may be any implementation.
 */
#include "richtext/border_format.h"

namespace vl {

void CBorderFormat::CopyFrom(IBorderFormat* other) {
  if (other == nullptr || other == this) return;
  const CMeasure* width = other->GetWidth();
  // A null width or colour keeps the current one, while the style is taken regardless.
  if (width != nullptr) m_width = *width;
  m_style = other->GetStyle();
  const CElementRef* color = other->GetColorRef();
  if (color != nullptr) m_color.AssignFrom(*color);
}

void CBorderFormat::Reset() {
  m_width.Clear();
  m_style = 0;
  // ResetAll leaves the container in place, so its reference is dropped separately.
  m_color.SetContainer(nullptr);
  m_color.ResetAll();
}

bool CBorderFormat::Equals(IBorderFormat* other) {
  if (other == nullptr) return false;
  const CMeasure* width = other->GetWidth();
  const CElementRef* color = other->GetColorRef();
  if (width == nullptr || color == nullptr) return false;
  // Zero widths in units 3 and 4 match; zeros in units 0 and 3 do not.
  return m_width.Equals(*width, MeasureKind::Box) && m_style == other->GetStyle() && m_color.Equals(*color);
}

}  // namespace vl

// Placeholder slots of host interfaces. Many host interfaces are long and the
// component calls only a few of their operations; the others still occupy
// their slots, so that the named operations land on the host's numbers.
//
// VL_SLOTS_10(t) expands VL_SLOT(t0) ... VL_SLOT(t9), VL_SLOTS_100(h) the
// hundred slots h00 ... h99 (h may be empty). The user defines VL_SLOT(n)
// before expanding: an interface declares a pure operation, a stand-in
// overrides it with a trap. `n` is a decimal token, possibly with a leading
// zero (00 ... 09), so it is used as a name part or stringised, never as an
// integer literal.
#pragma once

#define VL_SLOTS_10(t)                                                                    \
  VL_SLOT(t##0) VL_SLOT(t##1) VL_SLOT(t##2) VL_SLOT(t##3) VL_SLOT(t##4) VL_SLOT(t##5)     \
  VL_SLOT(t##6) VL_SLOT(t##7) VL_SLOT(t##8) VL_SLOT(t##9)

#define VL_SLOTS_100(h)                                                                   \
  VL_SLOTS_10(h##0) VL_SLOTS_10(h##1) VL_SLOTS_10(h##2) VL_SLOTS_10(h##3)                 \
  VL_SLOTS_10(h##4) VL_SLOTS_10(h##5) VL_SLOTS_10(h##6) VL_SLOTS_10(h##7)                 \
  VL_SLOTS_10(h##8) VL_SLOTS_10(h##9)

// The declaration of one placeholder slot in an interface.
#define VL_PLACEHOLDER_SLOT(n) virtual void Placeholder##n() = 0;

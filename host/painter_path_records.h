// The two painter records that hold the component's arrays: the path data
// that the painter's path operations (slots 39, 40, 62) read, and the fill
// record of slot 40. A painter of another module reads them through the
// arrays' inline accessors only.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "foundation/matrix.h"
#include "hostabi/host_painter.h"

namespace vl::hostabi {

// The path data the painter's path operations read.
struct PathData {
  CDynArrayOf<uint32_t> commands{20};  // grow values 20 and 30
  CDynArrayOf<double> values{1};       // grow values 1 and 30
  uint32_t one = 1;
  uint32_t zero = 0;
};

struct PathFillItem {
  uint8_t bytes[16];
};

// What slot 40 fills a path with. Only the colour and its alpha are read.
struct PathFillRecord {
  uint32_t zero = 0;                         // word 0
  double doubles[4] = {0.0, 0.0, 0.0, 0.0};  // from byte 8
  uint32_t unset40[3] = {};
  CDynArrayOf<PathFillItem> items{1};  // empty; grow values 1 and 30
  COLORREF color = 0;
  uint8_t alpha = 0;
  CMatrix matrix{3};  // nine zeros
  uint32_t value0 = 0;
  uint32_t value1 = 1;
};

}  // namespace vl::hostabi

// The drawing object of a picture element (element slots 80/81): a counted
// host object that paints itself into a device context, with a view object
// that carries its scale.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

namespace vl::hostabi {

// What the drawing's slot 14 answers, with one reference for the caller.
struct IHostDrawingView {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual uint32_t Release() = 0;  // 2
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  // 5: 1 in the low 16 bits when the drawing keeps its own size (a picture
  // is then made at least that large).
  virtual uint32_t KeepsOwnSize() = 0;
  virtual void Placeholder6() = 0;
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual void Placeholder16() = 0;
  virtual void Placeholder17() = 0;
  virtual void Placeholder18() = 0;
  virtual void Placeholder19() = 0;
  virtual void Placeholder20() = 0;
  virtual void Placeholder21() = 0;
  virtual void Placeholder22() = 0;
  virtual void Placeholder23() = 0;
  virtual void Placeholder24() = 0;
  virtual void Placeholder25() = 0;
  virtual void SetScale(double x, double y) = 0;  // 26
};

struct IHostDrawing {
  virtual void Placeholder0() = 0;
  virtual uint32_t AddRef() = 0;   // 1
  virtual uint32_t Release() = 0;  // 2
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void SetBounds(const RECT* bounds) = 0;  // 6: where Paint draws, in device pixels
  virtual void Placeholder7() = 0;
  virtual int32_t GetWidth() = 0;   // 8: own size in pixels
  virtual int32_t GetHeight() = 0;  // 9
  virtual void Placeholder10() = 0;
  virtual void Paint(void* deviceContext) = 0;  // 11
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual IHostDrawingView* GetView() = 0;  // 14: one reference for the caller, or null
};

}  // namespace vl::hostabi

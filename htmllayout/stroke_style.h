// CStrokeStyle: the option object the canvas hands the painter's image
// operation. It lives within one canvas call and is not reference counted
// (operations 0 and 1 do nothing). Its fields are read and written by
// numbered operations; only kind, colour and scale mean something to the
// canvas, the rest belong to the painter and the engine.
#pragma once
#include <cstdint>

namespace vl {

// What the style may own: an object whose operation 1 releases it.
struct IOwnedObject {
  virtual void Operation0() = 0;
  virtual uint32_t Release() = 0;  // 1
};

class CStrokeStyle final {
 public:
  explicit CStrokeStyle(uint32_t kind = 1) : kind_(kind) {}
  CStrokeStyle(const CStrokeStyle&) = delete;
  CStrokeStyle& operator=(const CStrokeStyle&) = delete;
  ~CStrokeStyle();  // not virtual: slot 0 is the first operation

  // Operations in slot order.
  virtual void Operation0() {}
  virtual void Operation1() {}
  virtual uint32_t Operation2() { return Operation41(); }
  virtual CStrokeStyle* Self() { return this; }  // 3
  virtual void SetKind(uint32_t kind) { kind_ = kind; }       // 4
  virtual uint32_t GetKind() { return kind_; }                // 5
  virtual void SetStyle(uint32_t style);                      // 6: 0 to 5 only
  virtual uint32_t GetStyle() { return style_; }              // 7
  virtual void SetSizes(int32_t first, int32_t second);       // 8
  virtual int32_t GetFirstSize() { return firstSize_; }       // 9
  virtual int32_t GetSecondSize() { return secondSize_; }     // 10
  virtual int32_t GetValue1() { return value1_; }             // 11
  virtual void SetValue1(int32_t v) { value1_ = v; }          // 12
  virtual void SetCount(int32_t count);                       // 13: count - 1, at least 0
  virtual int32_t GetCount() { return count_; }               // 14
  virtual void SetValue2(int32_t v) { value2_ = v; }          // 15
  virtual int32_t GetValue2() { return value2_; }             // 16
  virtual void SetPair1(const int32_t* pair);                 // 17
  virtual void GetPair1(int32_t* pair);                       // 18
  virtual void SetValue3(int32_t v) { value3_ = v; }          // 19
  virtual void SetValue4(int32_t v) { value4_ = v; }          // 20
  virtual int32_t GetValue3() { return value3_; }             // 21
  virtual int32_t GetValue4() { return value4_; }             // 22
  virtual uint32_t KindQuery();                               // 23
  virtual void SetColor(uint32_t color);                      // 24
  virtual void GetColor(uint32_t* color);                     // 25
  virtual void SetScale(double x, double y);                  // 26
  virtual void SetPair2(int32_t a, int32_t b);                // 27
  virtual int32_t GetValue5() { return value5_; }             // 28
  virtual void SetValue5(int32_t v) { value5_ = v; }          // 29
  virtual int32_t GetValue6() { return value6_; }             // 30
  virtual void SetValue6(int32_t v) { value6_ = v; }          // 31
  virtual int32_t GetValue7() { return value7_; }             // 32
  virtual void SetValue7(int32_t v) { value7_ = v; }          // 33
  virtual int32_t GetValue8() { return value8_; }             // 34
  virtual void SetValue8(int32_t v) { value8_ = v; }          // 35
  virtual void GetScale(double* x, double* y);                // 36
  virtual int32_t GetValue9() { return value9_; }             // 37
  virtual void SetValue9(int32_t v) { value9_ = v; }          // 38
  virtual int32_t GetPair2First() { return pair2_[0]; }       // 39
  virtual int32_t GetPair2Second() { return pair2_[1]; }      // 40
  virtual uint32_t Operation41() { return 0; }                // 41

  uint32_t ScaledFlag() const { return scaled_; }
  // An object released at destruction when the mark is -1 or less.
  void SetOwned(int32_t mark, IOwnedObject* object) {
    ownershipMark_ = mark;
    owned_ = object;
  }

 private:
  uint32_t kind_;
  uint32_t style_ = 2;
  int32_t firstSize_ = 1;
  int32_t secondSize_ = 1;
  int32_t value1_ = 0;
  int32_t value2_ = 0;
  int32_t pair1_[2] = {0, 0};
  int32_t value3_ = 0;
  int32_t value4_ = 0;
  uint32_t color_ = 0x00FF00FFu;
  double scaleX_ = 1.0;
  double scaleY_ = 1.0;
  int32_t pair2_[2] = {0, 0};
  int32_t value5_ = 10;
  int32_t value6_ = 1;
  int32_t value7_ = 0;
  int32_t value8_ = 0;
  int32_t count_ = 0;
  uint32_t scaled_ = 0;
  int32_t value9_ = 0;
  int32_t ownershipMark_ = -1;
  IOwnedObject* owned_ = nullptr;
};

}  // namespace vl

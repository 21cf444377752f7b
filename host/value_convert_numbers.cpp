// Number classes and raw words: the value is held in the value bytes.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "foundation/fixed_decimal.h"
#include "host/value_convert_bytes.h"
#include "host/value_convert_classes.h"

namespace vl {
namespace {

using namespace hostabi;

// One step of an integer class. The value wraps around at the ends of its
// range, and the step answers 1 when it did; the arithmetic is done on the
// unsigned form, so no step is undefined.
template <typename T, int Delta>
uint32_t StepInteger(HostValueConverter* self) {
  using U = std::make_unsigned_t<T>;
  const T v = LoadValue<T>(self);
  const bool leaves = Delta > 0 ? v == std::numeric_limits<T>::max() : v == std::numeric_limits<T>::min();
  StoreValue(self, static_cast<T>(static_cast<U>(static_cast<U>(v) + static_cast<U>(Delta))));
  return leaves ? 1 : 0;
}

template <typename T>
uint32_t IsNonNegativeNumber(HostValueConverter* self) {
  return LoadValue<T>(self) >= 0 ? 1 : 0;
}

template <typename T>
constexpr ValueConverterTable IntegerTable() {
  ValueConverterTable t = InValueBytes<sizeof(T)>::Table();
  t.increment = &StepInteger<T, 1>;
  t.decrement = &StepInteger<T, -1>;
  if constexpr (std::is_signed_v<T>) t.isNonNegative = &IsNonNegativeNumber<T>;
  return t;
}

// Decimal steps add or subtract one whole unit in 80-bit arithmetic; a
// step that would leave the range answers 1 and keeps the value.
template <int Delta>
uint32_t StepDecimal(HostValueConverter* self) {
  auto n = LoadValue<CFixedDecimal>(self);
  if (!n.AddMillionths(Delta * INT64_C(1000000))) return 1;
  StoreValue(self, n);
  return 0;
}

uint32_t IsNonNegativeDecimal(HostValueConverter* self) {
  return LoadValue<CFixedDecimal>(self).IsNegative() ? 0 : 1;
}

// Single-precision steps are computed in double precision; a result beyond
// the largest float (the largest float itself is no overflow) answers 1.
template <int Delta>
uint32_t StepReal32(HostValueConverter* self) {
  constexpr double kLargest = 3.4028234663852886e38;
  const double d = static_cast<double>(LoadValue<float>(self)) + Delta;
  const bool leaves = d < -kLargest || d > kLargest;
  // Only infinities get there from a float, and they stay infinite; a finite
  // double beyond the float range would have no float to convert to.
  const float f = leaves ? std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(d))
                         : static_cast<float>(d);
  StoreValue(self, f);
  return leaves ? 1 : 0;
}

template <int Delta>
uint32_t StepReal64(HostValueConverter* self) {
  StoreValue(self, LoadValue<double>(self) + Delta);
  return 0;
}

// Raw words: SetFromBuffer answers the number of bytes copied; no arithmetic.
template <size_t Width>
uint32_t SetRawFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
  return InValueBytes<Width>::CopyAtMost(self, source, bytes);
}

template <size_t Width>
constexpr ValueConverterTable RawTable() {
  ValueConverterTable t = InValueBytes<Width>::Table();
  t.setFromBuffer = &SetRawFromBuffer<Width>;
  return t;
}

}  // namespace

constinit const ValueConverterTable CRaw4Value::kTable = RawTable<4>();
constinit const ValueConverterTable CRaw8Value::kTable = RawTable<8>();
constinit const ValueConverterTable CUInt8Value::kTable = IntegerTable<uint8_t>();
constinit const ValueConverterTable CUInt16Value::kTable = IntegerTable<uint16_t>();
constinit const ValueConverterTable CUInt32Value::kTable = IntegerTable<uint32_t>();
constinit const ValueConverterTable CUInt64Value::kTable = IntegerTable<uint64_t>();
constinit const ValueConverterTable CInt8Value::kTable = IntegerTable<int8_t>();
constinit const ValueConverterTable CInt16Value::kTable = IntegerTable<int16_t>();
constinit const ValueConverterTable CInt32Value::kTable = IntegerTable<int32_t>();
constinit const ValueConverterTable CInt64Value::kTable = IntegerTable<int64_t>();

constinit const ValueConverterTable CInt32NonNegativeValue::kTable = [] {
  ValueConverterTable t = IntegerTable<int32_t>();
  t.isNonNegative = &CValueConverter::IsNonNegative;
  return t;
}();

constinit const ValueConverterTable CDecimalValue::kTable = [] {
  ValueConverterTable t = InValueBytes<sizeof(CFixedDecimal)>::Table();
  t.isNonNegative = &IsNonNegativeDecimal;
  t.increment = &StepDecimal<1>;
  t.decrement = &StepDecimal<-1>;
  return t;
}();

constinit const ValueConverterTable CReal32Value::kTable = [] {
  ValueConverterTable t = InValueBytes<sizeof(float)>::Table();
  t.isNonNegative = &IsNonNegativeNumber<float>;
  t.increment = &StepReal32<1>;
  t.decrement = &StepReal32<-1>;
  return t;
}();

constinit const ValueConverterTable CReal64Value::kTable = [] {
  ValueConverterTable t = InValueBytes<sizeof(double)>::Table();
  t.isNonNegative = &IsNonNegativeNumber<double>;
  t.increment = &StepReal64<1>;
  t.decrement = &StepReal64<-1>;
  return t;
}();

}  // namespace vl

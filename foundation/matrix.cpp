#include "foundation/matrix.h"

#include <algorithm>

namespace vl {

namespace {

uint32_t ValidOrder(uint32_t order) { return order == 4 ? 4 : 3; }

CMatrix MakeIdentity(uint32_t order) {
  CMatrix m(order);
  for (uint32_t i = 0; i < m.Order(); ++i) m.At(i, i) = 1.0;
  return m;
}

}  // namespace

CMatrix::CMatrix(uint32_t order) : m_order(ValidOrder(order)) {}

void CMatrix::CopyFrom(const CMatrix& other) {
  m_order = other.m_order;
  std::copy_n(other.m_values, m_order * m_order, m_values);
}

// Function-local statics are built exactly once, also when several threads
// ask at the same time.
const CMatrix* CMatrix::Zero(uint32_t order) {
  static const CMatrix zero3(3);
  static const CMatrix zero4(4);
  return ValidOrder(order) == 4 ? &zero4 : &zero3;
}

const CMatrix* CMatrix::Identity(uint32_t order) {
  static const CMatrix identity3 = MakeIdentity(3);
  static const CMatrix identity4 = MakeIdentity(4);
  return ValidOrder(order) == 4 ? &identity4 : &identity3;
}

}  // namespace vl

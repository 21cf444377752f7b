// CMatrix: a square matrix of doubles of order 3 or 4, stored row by row in
// a fixed block of 16 values; element (i, j) is at index i * n + j. Shared
// zero and identity matrices of both orders are handed out by pointer.
#pragma once
#include <cstdint>

namespace vl {

class CMatrix {
 public:
  static constexpr uint32_t kMaxOrder = 4;

  // A zero matrix of order n (3 or 4; other orders are taken as 3).
  explicit CMatrix(uint32_t order = 3);
  CMatrix(const CMatrix& other) = default;
  CMatrix& operator=(const CMatrix& other) = default;

  uint32_t Order() const { return m_order; }
  double& At(uint32_t i, uint32_t j) { return m_values[i * m_order + j]; }
  double At(uint32_t i, uint32_t j) const { return m_values[i * m_order + j]; }
  double* Values() { return m_values; }
  const double* Values() const { return m_values; }

  // Copies the order and the n x n values of other.
  void CopyFrom(const CMatrix& other);

  // The shared constants (order 4 for 4, order 3 otherwise). They are
  // constant data, safe to use from any thread.
  static const CMatrix* Zero(uint32_t order);
  static const CMatrix* Identity(uint32_t order);

 private:
  double m_values[kMaxOrder * kMaxOrder] = {};
  uint32_t m_order;
};

}  // namespace vl

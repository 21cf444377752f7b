/*
 * Pins how square matrices store and copy their elements, and that the zero and identity constants
 * are single shared objects, compared by address and by element, even across threads.
 */
#include "foundation/matrix.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vl {
namespace {

TEST(Matrix, ElementsAreStoredRowByRow) {
  CMatrix m(3);
  m.At(1, 2) = 5.0;
  EXPECT_EQ(m.Values()[1 * 3 + 2], 5.0);
  // Starting from order 4 shows that CopyFrom also takes over the source's order.
  CMatrix copy(4);
  copy.CopyFrom(m);
  EXPECT_EQ(copy.Order(), 3u);
  EXPECT_EQ(copy.At(1, 2), 5.0);
  EXPECT_EQ(CMatrix(7).Order(), 3u);
}

TEST(Matrix, SharedConstantsOfBothOrders) {
  for (uint32_t n : {3u, 4u}) {
    const CMatrix* zero = CMatrix::Zero(n);
    const CMatrix* identity = CMatrix::Identity(n);
    ASSERT_EQ(zero->Order(), n);
    ASSERT_EQ(identity->Order(), n);
    for (uint32_t i = 0; i < n; ++i)
      for (uint32_t j = 0; j < n; ++j) {
        EXPECT_EQ(zero->At(i, j), 0.0);
        EXPECT_EQ(identity->At(i, j), i == j ? 1.0 : 0.0);
      }
    EXPECT_EQ(CMatrix::Zero(n), zero);  // handed out by pointer, built once
    EXPECT_EQ(CMatrix::Identity(n), identity);
  }
}

TEST(Matrix, ThreadsAskingForTheConstantsAtOnceGetTheSameOnes) {
  std::vector<std::thread> threads;
  std::vector<const CMatrix*> seen(8);
  // Each thread writes its own preallocated element, so no lock is needed; t is captured by value
  // because the loop changes it.
  for (size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&seen, t] { seen[t] = CMatrix::Identity(4); });
  for (auto& thread : threads) thread.join();
  for (const CMatrix* m : seen) EXPECT_EQ(m, CMatrix::Identity(4));
}

}  // namespace
}  // namespace vl

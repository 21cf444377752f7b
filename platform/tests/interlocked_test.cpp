/*
 * Checks the Interlocked functions first on one thread and then under contention from eight.
 * Increment and decrement answer the new value, while exchange, exchange-add and compare-exchange
 * answer the value that was there before. The threaded test rests on totals that come out exact
 * only if no update is lost.
 */
#include "platform/interlocked.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vl {
namespace {

TEST(Interlocked, AnswersLikeWindows) {
  int32_t v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 10), 5);
  EXPECT_EQ(v, 15);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 0), 15);
  EXPECT_EQ(InterlockedExchange(&v, 3), 15);
  EXPECT_EQ(InterlockedCompareExchange(&v, 9, 4), 3);  // no match: unchanged
  EXPECT_EQ(v, 3);
  EXPECT_EQ(InterlockedCompareExchange(&v, 9, 3), 3);
  EXPECT_EQ(v, 9);
  uint32_t u = 0;
  EXPECT_EQ(InterlockedDecrement(&u), 0xFFFFFFFFu);
  EXPECT_EQ(InterlockedIncrement(&u), 0u);
  int64_t w = int64_t{1} << 40;
  EXPECT_EQ(InterlockedIncrement(&w), (int64_t{1} << 40) + 1);
  int a = 0, b = 0;
  void* p = &a;
  EXPECT_EQ(InterlockedExchangePointer(&p, &b), &a);
  // p holds &b here, so the comparand &a does not match and p stays; the call still answers &b.
  EXPECT_EQ(InterlockedCompareExchangePointer(&p, &a, &a), &b);
  EXPECT_EQ(p, &b);
  EXPECT_EQ(InterlockedCompareExchangePointer(&p, &a, &b), &b);
  EXPECT_EQ(p, &a);
}

TEST(InterlockedThread, CountsFromManyThreadsAddUp) {
  // A shared reference count in a plain word, as in a string header.
  uint32_t count = 1;
  int32_t balance = 0;
  int32_t winners = 0;
  int32_t flag = 0;
  constexpr int kThreads = 8;
  constexpr int kRounds = 100000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        InterlockedIncrement(&count);
        InterlockedExchangeAdd(&balance, 3);
        InterlockedDecrement(&count);
        // A round nets 3 - 2 = 1, so 8 threads of 100000 rounds leave 800000.
        InterlockedExchangeAdd(&balance, -2);
      }
      // Only the thread that finds 0 swaps in 1; the others get 1 back and do not count.
      if (InterlockedCompareExchange(&flag, 1, 0) == 0) InterlockedIncrement(&winners);
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(InterlockedRead(&count), 1u);
  EXPECT_EQ(balance, kThreads * kRounds);
  EXPECT_EQ(winners, 1);
}

}  // namespace
}  // namespace vl

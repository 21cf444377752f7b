/*
 * Checks that one thread can enter the lock repeatedly while another is refused, and that nested
 * guards keep a plain counter exact when six threads compete for it.
 */
#include "platform/critical_section.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace vl {
namespace {

TEST(CriticalSection, IsRecursiveAndTryEnterReportsOwnership) {
  CriticalSection cs;
  cs.Enter();
  EXPECT_TRUE(cs.TryEnter());  // the owner may enter again
  cs.Leave();
  bool otherGotIt = true;
  std::thread([&] { otherGotIt = cs.TryEnter(); }).join();
  EXPECT_FALSE(otherGotIt);
  // Two entries need two Leaves: the probe above failed because one entry was still open, and this
  // call frees the section for the next thread.
  cs.Leave();
  std::thread([&] {
    otherGotIt = cs.TryEnter();
    if (otherGotIt) cs.Leave();
  }).join();
  EXPECT_TRUE(otherGotIt);
}

TEST(CriticalSectionThread, GuardsSharedState) {
  CriticalSection cs;
  int64_t plain = 0;  // not atomic: only the section protects it
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 20000; ++i) {
        CriticalSectionGuard guard(cs);
        CriticalSectionGuard nested(cs);
        ++plain;
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(plain, 6 * 20000);
}

}  // namespace
}  // namespace vl

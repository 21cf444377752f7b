/*
 * Checks a doubly linked list that stores copies of fixed-size elements and remembers a current
 * node, the cursor. PlanWalk is tested by itself, as it decides whether a walk starts from the
 * head, the tail or the cursor. The other tests move the cursor with GoTo and then insert or
 * remove around it. Reading elements through GoTo moves the cursor too, so the tests check the
 * cursor before they list the values.
 */
#include "foundation/linked_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vl {
namespace {

// -999 stands for an index outside the list; the tests store no such value.
int32_t ValueAt(CLinkedList& list, int32_t index) {
  void* data = list.GoTo(index);
  return data ? *static_cast<int32_t*>(data) : -999;
}

// Leaves the cursor on the last element, so call it after any check of CursorIndex or Current.
std::vector<int32_t> Values(CLinkedList& list) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.push_back(ValueAt(list, i));
  return out;
}

// A list of 0..n-1 (element size 4).
void FillList(CLinkedList& list, int32_t n) {
  for (int32_t i = 0; i < n; ++i) ASSERT_TRUE(list.Append(&i));
}

// A cursor of -1 means there is none; steps is the number of links to follow from the origin.
struct WalkCase {
  int32_t count, cursor, target;
  WalkOrigin origin;
  int32_t steps;
};

class LinkedListWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(LinkedListWalk, StartsFromTheNearestKnownNode) {
  const WalkCase& c = GetParam();
  WalkPlan plan = PlanWalk(c.count, c.cursor, c.target);
  EXPECT_EQ(plan.origin, c.origin);
  EXPECT_EQ(plan.steps, c.steps);
}

// The shortest distance wins. With 10 nodes and the cursor at 6, target 8 is 2 steps from the
// cursor but 1 from the tail, node 9, so the walk starts at the tail. Target 4 is 4 from the head,
// 5 from the tail and 2 from the cursor, so it goes back from there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkedListWalk,
    testing::Values(WalkCase{10, 6, 8, WalkOrigin::kTail, 1},
                    WalkCase{10, 6, 4, WalkOrigin::kCursorBackward, 2},
                    WalkCase{10, 6, 1, WalkOrigin::kHead, 1},
                    WalkCase{10, 2, 4, WalkOrigin::kCursorForward, 2},
                    WalkCase{10, 6, 6, WalkOrigin::kCursorBackward, 0},
                    WalkCase{10, 5, 0, WalkOrigin::kHead, 0},
                    WalkCase{10, 5, 9, WalkOrigin::kTail, 0},
                    WalkCase{10, -1, 6, WalkOrigin::kTail, 3},   // no cursor
                    WalkCase{9, 0, 4, WalkOrigin::kHead, 4}));  // ties go to the head

TEST(LinkedList, GoToReachesEveryIndexFromAnyCursor) {
  CLinkedList list(sizeof(int32_t));
  FillList(list, 10);
  for (int32_t from = 0; from < 10; ++from)
    for (int32_t to = 0; to < 10; ++to) {
      // Sets the starting cursor, so that all 100 pairs of start and target are walked.
      list.GoTo(from);
      EXPECT_EQ(ValueAt(list, to), to) << from << " -> " << to;
      EXPECT_EQ(list.CursorIndex(), to);
      EXPECT_EQ(*static_cast<int32_t*>(list.Current()), to);
    }
}

TEST(LinkedList, GoToOutsideTheListGivesNullAndKeepsTheCursor) {
  CLinkedList empty(4);
  EXPECT_EQ(empty.GoTo(0), nullptr);
  CLinkedList list(sizeof(int32_t));
  FillList(list, 3);
  list.GoTo(1);
  EXPECT_EQ(list.GoTo(3), nullptr);
  EXPECT_EQ(list.GoTo(-1), nullptr);
  EXPECT_EQ(list.CursorIndex(), 1);
}

TEST(LinkedList, InsertBeforeTheHeadMakesANewHeadAtIndexZero) {
  CLinkedList list(sizeof(int32_t));
  FillList(list, 3);
  list.GoTo(0);
  int32_t v = 42;
  ASSERT_TRUE(list.InsertCopy(&v, true));
  // The cursor moves to the inserted node, not on with the old head, which is now at index 1.
  EXPECT_EQ(list.CursorIndex(), 0);
  EXPECT_EQ(*static_cast<int32_t*>(list.First()), 42);
  EXPECT_EQ(*static_cast<int32_t*>(list.Current()), 42);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{42, 0, 1, 2}));
}

TEST(LinkedList, InsertBeforeAndAfterTheCursor) {
  CLinkedList list(sizeof(int32_t));
  FillList(list, 4);
  list.GoTo(2);
  int32_t before = 10, after = 20;
  ASSERT_TRUE(list.InsertCopy(&before, true));
  // 10 took index 2 and became current, pushing the old 2 to index 3. The next insertion goes
  // after 10, which puts 20 at index 3.
  EXPECT_EQ(list.CursorIndex(), 2);
  ASSERT_TRUE(list.InsertCopy(&after, false));
  EXPECT_EQ(list.CursorIndex(), 3);
  list.GoTo(list.Count() - 1);
  int32_t tail = 30;
  ASSERT_TRUE(list.InsertCopy(&tail, false));
  EXPECT_EQ(*static_cast<int32_t*>(list.Last()), 30);
  EXPECT_EQ(list.Count(), 7);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{0, 1, 10, 20, 2, 3, 30}));
}

TEST(LinkedList, RemoveCurrentMovesTheCursorBackOrToTheNewHead) {
  CLinkedList list(sizeof(int32_t));
  FillList(list, 4);
  list.GoTo(2);
  list.RemoveCurrent();
  // With 2 gone the cursor falls back to its predecessor. The head has none, so removing it below
  // makes the next node current, at index 0.
  EXPECT_EQ(list.CursorIndex(), 1);
  EXPECT_EQ(*static_cast<int32_t*>(list.Current()), 1);
  list.GoTo(0);
  list.RemoveCurrent();
  EXPECT_EQ(list.CursorIndex(), 0);
  EXPECT_EQ(*static_cast<int32_t*>(list.Current()), 1);
  list.GoTo(1);
  list.RemoveCurrent();  // the tail
  EXPECT_EQ(*static_cast<int32_t*>(list.Last()), 1);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{1}));
}

TEST(LinkedList, RemovingTheOnlyNodeLeavesNoCursor) {
  CLinkedList list(sizeof(int32_t));
  FillList(list, 1);
  // No GoTo is needed first: after an append to an empty list there is already a current node.
  list.RemoveCurrent();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CursorIndex(), -1);
  EXPECT_EQ(list.Current(), nullptr);
  EXPECT_EQ(list.First(), nullptr);
  EXPECT_EQ(list.Last(), nullptr);
  list.RemoveCurrent();  // nothing to remove
  int32_t v = 5;
  // With no cursor there is nothing to insert before, so the new node becomes head, tail and
  // current node at once.
  ASSERT_TRUE(list.InsertCopy(&v, true));
  EXPECT_EQ(list.CursorIndex(), 0);
  EXPECT_EQ(Values(list), (std::vector<int32_t>{5}));
}

TEST(LinkedList, ElementsAreCopiesOfTheirFullSize) {
  struct Wide {
    uint64_t a, b, c;
  };
  CLinkedList list(sizeof(Wide));
  Wide w{1, 2, 3};
  ASSERT_TRUE(list.Append(&w));
  // Changed after the append, so the 2 read below shows that the list holds its own copy. Reading
  // c as well shows that the copy reaches the end of the struct.
  w.b = 99;
  auto* stored = static_cast<Wide*>(list.GoTo(0));
  EXPECT_EQ(stored->b, 2u);
  EXPECT_EQ(stored->c, 3u);
}

TEST(LinkedList, ClearEmptiesAndTheDefaultSizeHoldsTwoWords) {
  CLinkedList list;
  EXPECT_EQ(list.ElementSize(), 2 * sizeof(uintptr_t));
  uintptr_t pair[2] = {1, 2};
  for (int i = 0; i < 5; ++i) list.Append(pair);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.CursorIndex(), -1);
  EXPECT_EQ(list.GoTo(0), nullptr);
}

}  // namespace
}  // namespace vl

// CLinkedList: a doubly linked list of fixed-size elements copied in byte
// for byte, with a cursor. Walking the list by increasing index costs one
// step per element because GoTo starts from the nearest known node: the
// head, the tail or the cursor.
#pragma once
#include <cstdint>

namespace vl {

// Where a walk to an index starts and how many links it follows.
enum class WalkOrigin { kHead, kTail, kCursorForward, kCursorBackward };
struct WalkPlan {
  WalkOrigin origin;
  int32_t steps;
};
// The walk to target (0 <= target < count) in a list whose cursor is at
// cursorIndex (-1: no cursor): from the head when that is no farther than
// the tail and the cursor, else from the tail when that is no farther than
// the cursor, else from the cursor.
WalkPlan PlanWalk(int32_t count, int32_t cursorIndex, int32_t target);

class CLinkedList {
 public:
  // The form used for hash buckets: a key and a value, each pointer-sized.
  static constexpr uint32_t kDefaultElementSize = 2 * sizeof(uintptr_t);

  explicit CLinkedList(uint32_t elementSize = kDefaultElementSize) : m_elementSize(elementSize) {}
  CLinkedList(const CLinkedList&) = delete;
  CLinkedList& operator=(const CLinkedList&) = delete;
  ~CLinkedList() { Clear(); }

  // Empties the list, keeping the element size.
  void Init() { Clear(); }
  // Frees every node; no cursor.
  void Clear();

  // The element at index, which becomes the cursor; null on an empty list or
  // for an index outside 0..count-1 (the cursor then stays where it was).
  void* GoTo(int32_t index);
  // Copies element into a new node in front of the cursor (before) or behind
  // it; the new node becomes the cursor. An empty list gets its first node.
  // False, with the list unchanged, when memory ran out.
  bool InsertCopy(const void* element, bool before);
  // Adds a copy at the end / at the front (the new node becomes the cursor).
  bool Append(const void* element);
  bool Prepend(const void* element);
  // Unlinks and frees the cursor node; the cursor moves to the previous node,
  // or to the new first node when the first was removed. Nothing without cursor.
  void RemoveCurrent();

  // The cursor's element, or null without cursor.
  void* Current() const { return m_cursor ? DataOf(m_cursor) : nullptr; }
  void* First() const { return m_head ? DataOf(m_head) : nullptr; }
  void* Last() const { return m_tail ? DataOf(m_tail) : nullptr; }
  // Moves the cursor one node on / back; null (cursor unchanged) at the end.
  void* Next();
  void* Previous();

  uint32_t ElementSize() const { return m_elementSize; }
  void SetElementSize(uint32_t size) { m_elementSize = size; }  // only while empty
  int32_t Count() const { return m_count; }
  int32_t CursorIndex() const { return m_cursorIndex; }
  bool IsEmpty() const { return m_count == 0; }

 private:
  struct Node {
    Node* next;
    Node* previous;
    // element bytes follow
  };
  static void* DataOf(Node* node) { return node + 1; }
  Node* NewNode(const void* element) const;

  Node* m_head = nullptr;
  Node* m_tail = nullptr;
  Node* m_cursor = nullptr;
  uint32_t m_elementSize;
  int32_t m_count = 0;
  int32_t m_cursorIndex = -1;
};

}  // namespace vl

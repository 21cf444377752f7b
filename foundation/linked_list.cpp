#include "foundation/linked_list.h"

#include <cstdlib>
#include <cstring>

namespace vl {

WalkPlan PlanWalk(int32_t count, int32_t cursorIndex, int32_t target) {
  int64_t fromHead = target;
  int64_t fromTail = static_cast<int64_t>(count) - 1 - target;
  int64_t fromCursor = cursorIndex >= 0 ? (cursorIndex > target ? static_cast<int64_t>(cursorIndex) - target
                                                                 : static_cast<int64_t>(target) - cursorIndex)
                                        : INT64_MAX;
  if (fromHead <= fromTail && fromHead <= fromCursor)
    return {WalkOrigin::kHead, static_cast<int32_t>(fromHead)};
  if (fromTail <= fromCursor) return {WalkOrigin::kTail, static_cast<int32_t>(fromTail)};
  return {cursorIndex < target ? WalkOrigin::kCursorForward : WalkOrigin::kCursorBackward,
          static_cast<int32_t>(fromCursor)};
}

void CLinkedList::Clear() {
  Node* node = m_head;
  while (node) {
    Node* next = node->next;
    std::free(node);
    node = next;
  }
  m_head = m_tail = m_cursor = nullptr;
  m_count = 0;
  m_cursorIndex = -1;
}

void* CLinkedList::GoTo(int32_t index) {
  if (index < 0 || index >= m_count) return nullptr;
  WalkPlan plan = PlanWalk(m_count, m_cursor ? m_cursorIndex : -1, index);
  Node* node = nullptr;
  switch (plan.origin) {
    case WalkOrigin::kHead:
      node = m_head;
      for (int32_t i = 0; i < plan.steps; ++i) node = node->next;
      break;
    case WalkOrigin::kTail:
      node = m_tail;
      for (int32_t i = 0; i < plan.steps; ++i) node = node->previous;
      break;
    case WalkOrigin::kCursorForward:
      node = m_cursor;
      for (int32_t i = 0; i < plan.steps; ++i) node = node->next;
      break;
    case WalkOrigin::kCursorBackward:
      node = m_cursor;
      for (int32_t i = 0; i < plan.steps; ++i) node = node->previous;
      break;
  }
  m_cursor = node;
  m_cursorIndex = index;
  return DataOf(node);
}

CLinkedList::Node* CLinkedList::NewNode(const void* element) const {
  auto* node = static_cast<Node*>(std::malloc(sizeof(Node) + m_elementSize));
  if (node == nullptr) return nullptr;
  node->next = node->previous = nullptr;
  if (m_elementSize) std::memcpy(DataOf(node), element, m_elementSize);
  return node;
}

bool CLinkedList::InsertCopy(const void* element, bool before) {
  Node* node = NewNode(element);
  if (node == nullptr) return false;
  if (m_cursor == nullptr && m_count > 0) {
    // A list always keeps a cursor while it has nodes; fall back to the tail.
    m_cursor = m_tail;
    m_cursorIndex = m_count - 1;
  }
  if (m_cursor == nullptr) {
    m_head = m_tail = m_cursor = node;
    m_cursorIndex = 0;
  } else if (before) {
    node->next = m_cursor;
    node->previous = m_cursor->previous;
    if (m_cursor->previous)
      m_cursor->previous->next = node;
    else
      m_head = node;
    m_cursor->previous = node;
    m_cursor = node;  // takes the cursor's index
  } else {
    node->previous = m_cursor;
    node->next = m_cursor->next;
    if (m_cursor->next)
      m_cursor->next->previous = node;
    else
      m_tail = node;
    m_cursor->next = node;
    m_cursor = node;
    ++m_cursorIndex;
  }
  ++m_count;
  return true;
}

bool CLinkedList::Append(const void* element) {
  if (m_count > 0) GoTo(m_count - 1);
  return InsertCopy(element, false);
}

bool CLinkedList::Prepend(const void* element) {
  if (m_count > 0) GoTo(0);
  return InsertCopy(element, true);
}

void CLinkedList::RemoveCurrent() {
  Node* node = m_cursor;
  if (node == nullptr) return;
  if (node->previous)
    node->previous->next = node->next;
  else
    m_head = node->next;
  if (node->next)
    node->next->previous = node->previous;
  else
    m_tail = node->previous;
  --m_count;
  if (node->previous) {
    m_cursor = node->previous;
    --m_cursorIndex;
  } else if (m_head) {
    m_cursor = m_head;
    m_cursorIndex = 0;
  } else {
    m_cursor = nullptr;
    m_cursorIndex = -1;
  }
  std::free(node);
}

void* CLinkedList::Next() {
  if (m_cursor == nullptr || m_cursor->next == nullptr) return nullptr;
  m_cursor = m_cursor->next;
  ++m_cursorIndex;
  return DataOf(m_cursor);
}

void* CLinkedList::Previous() {
  if (m_cursor == nullptr || m_cursor->previous == nullptr) return nullptr;
  m_cursor = m_cursor->previous;
  --m_cursorIndex;
  return DataOf(m_cursor);
}

}  // namespace vl

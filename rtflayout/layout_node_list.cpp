/*
 * Keeps an ordered array of node pointers beside a shared font cache, reporting failure through
 * null or false.
 */
#include "rtflayout/layout_node_list.h"

#include <new>

#include "rtflayout/layout_node.h"

namespace vl {

CLayoutNodeList::CLayoutNodeList() : m_fontCache(new (std::nothrow) CFormatRecordSet()) {}

CLayoutNodeList::~CLayoutNodeList() {
  // Gives up only the list's reference, so a node that outlives the list still has its cache.
  if (m_fontCache != nullptr) m_fontCache->Release();
}

CLayoutNode* CLayoutNodeList::At(int32_t index) const {
  const CLayoutNode* const* slot = m_nodes.AtOrNull(index);
  return slot != nullptr ? const_cast<CLayoutNode*>(*slot) : nullptr;
}

bool CLayoutNodeList::Append(CLayoutNode* node) { return node != nullptr && m_nodes.Append(node); }

void CLayoutNodeList::ReleaseNodes() {
  for (CLayoutNode* node : m_nodes) node->Release();
  m_nodes.RemoveAll();
}

}  // namespace vl

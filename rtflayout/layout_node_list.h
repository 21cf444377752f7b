// CLayoutNodeList: the nodes an RTF text was turned into, in order, and the
// font cache they measure and draw with. The list does not release its
// nodes when destroyed: its owner releases them first (ReleaseNodes). The
// font cache is reference counted; the list holds one reference and every
// node made for the list another.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "rtflayout/format_record_set.h"

namespace vl {

class CLayoutNode;

class CLayoutNodeList {
 public:
  static constexpr int32_t kGrowBy = 20;

  CLayoutNodeList();
  ~CLayoutNodeList();
  CLayoutNodeList(const CLayoutNodeList&) = delete;
  CLayoutNodeList& operator=(const CLayoutNodeList&) = delete;

  int32_t Count() const { return m_nodes.Count(); }
  // The node at the index (borrowed), null outside the list.
  CLayoutNode* At(int32_t index) const;
  // Appends the node with the caller's reference, which the list's owner
  // releases through ReleaseNodes. False when memory is short (the
  // reference stays the caller's).
  bool Append(CLayoutNode* node);
  // Releases every node's reference and empties the list.
  void ReleaseNodes();
  CDynArrayOf<CLayoutNode*>& Nodes() { return m_nodes; }

  // The font cache (borrowed); null only when memory was short.
  CFormatRecordSet* FontCache() const { return m_fontCache; }

 private:
  CDynArrayOf<CLayoutNode*> m_nodes{kGrowBy};
  CFormatRecordSet* m_fontCache;  // one reference
};

}  // namespace vl

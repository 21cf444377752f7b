#include "rtflayout/node_range_copy.h"

#include <algorithm>

#include "rtflayout/layout_node.h"
#include "rtflayout/layout_node_list.h"

namespace vl {

bool CopyNodeRange(const CLayoutNodeList& source, int32_t first, int32_t last, CLayoutNodeList* target) {
  first = std::max(first, 0);
  if (last != -1 && last < first) return true;
  int64_t p = 0;  // where the node starts
  for (int32_t i = 0; i < source.Count(); ++i) {
    CLayoutNode* node = source.At(i);
    const int32_t n = std::max(node->GetLength(0, -1), 0);
    const int64_t e = n > 0 ? p + n - 1 : p;
    if (last != -1 && p > last) break;
    if (e >= first) {
      CLayoutNode* taken = nullptr;
      if (p >= first && (last == -1 || e <= last)) {
        node->AddRef();
        taken = node;
      } else {
        const auto skipFront = static_cast<int32_t>(std::max<int64_t>(first - p, 0));
        const auto cutBack = static_cast<int32_t>(last == -1 ? 0 : std::max<int64_t>(e - last, 0));
        // The part is made over the node's owner, which is the last list
        // that took the node and may be gone by now: the source is alive.
        node->SetOwner(const_cast<CLayoutNodeList*>(&source));
        taken = node->CopyPart(skipFront, cutBack);
      }
      if (taken != nullptr) {
        taken->SetOwner(target);
        if (!target->Append(taken)) {
          taken->Release();
          return false;
        }
      }
    }
    p += n;
  }
  return true;
}

}  // namespace vl

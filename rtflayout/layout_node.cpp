#include "rtflayout/layout_node.h"

#include "platform/interlocked.h"
#include "rtflayout/layout_node_list.h"

namespace vl {

CLayoutNode::CLayoutNode(CLayoutNodeList* owner) : m_owner(nullptr) { SetOwner(owner); }

CLayoutNode::~CLayoutNode() {
  if (m_fontCache != nullptr) m_fontCache->Release();
}

void CLayoutNode::SetOwner(CLayoutNodeList* owner) {
  m_owner = owner;
  CFormatRecordSet* cache = owner != nullptr ? owner->FontCache() : nullptr;
  if (cache == m_fontCache) return;
  if (cache != nullptr) cache->AddRef();
  if (m_fontCache != nullptr) m_fontCache->Release();
  m_fontCache = cache;
}

uint32_t CLayoutNode::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CLayoutNode::RefCount() const { return InterlockedRead(const_cast<uint32_t*>(&m_refCount)); }

uint32_t CLayoutNode::Release() {
  const uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) DeletingDestructor(1);
  return count;
}

int32_t CLayoutNode::Layout(const LineContext*, NodeSize* size, int32_t* placed) {
  if (size != nullptr) *size = NodeSize{0, 0, 0};
  if (placed != nullptr) *placed = 0;
  return 0;
}

void CLayoutNode::Draw(hostabi::IGraphicsContext*, const RECT*, int32_t, int32_t) {}

int32_t CLayoutNode::GetLength(int32_t, int32_t) { return 0; }

CLayoutNode* CLayoutNode::CopyPart(int32_t, int32_t) { return nullptr; }

int32_t CLayoutNode::Find(const hostabi::FindTextQuery*, const NodePosition*, NodePosition*) { return 0; }

hostabi::ILayoutElement* CLayoutNode::MakeElement(const hostabi::LineItem*, const LineGeometry*,
                                                  hostabi::IGraphicsContext*, int32_t, int32_t) {
  return nullptr;
}

void CLayoutNode::AddInnerElements(hostabi::IGraphicsContext*, CDynArrayOf<hostabi::ILayoutElement*>*, int32_t,
                                   int32_t) {}

int32_t CLayoutNode::IsSplittable() { return 0; }

int32_t CLayoutNode::CanJustify(int32_t, int32_t) { return 0; }

void CLayoutNode::SplitWords(const hostabi::LineItem*, CDynArrayOf<hostabi::LineItem>*) {}

int32_t CLayoutNode::IsEmpty() { return 0; }

int32_t CLayoutNode::IsBlank() { return 0; }

CLayoutNode* CLayoutNode::GetPrefix() { return nullptr; }

int32_t CLayoutNode::IsBullet() { return 0; }

int32_t CLayoutNode::IsLineFeedItem(const hostabi::LineItem*) { return 0; }

void CLayoutNode::Prepare(hostabi::IGraphicsContext*, int32_t, int32_t, int32_t) {}

void CLayoutNode::MeasureRange(hostabi::IGraphicsContext*, const hostabi::LineItem*, int32_t, int32_t, RECT* out) {
  if (out != nullptr) *out = RECT{0, 0, 0, 0};
}

int32_t CLayoutNode::GetSpaceBefore(hostabi::IGraphicsContext*, int32_t, int32_t) { return 0; }

int32_t CLayoutNode::GetSpaceAfter(hostabi::IGraphicsContext*, int32_t, int32_t) { return 0; }

uint16_t CLayoutNode::GetAlignment() { return 0; }

int32_t CLayoutNode::WalkInner(ILineVisitor*, int32_t) { return 1; }  // nothing inside: go on

int32_t CLayoutNode::GetIndent(hostabi::IGraphicsContext*, int32_t) { return 0; }

int32_t CLayoutNode::HasRightToLeft() { return 0; }

const char16_t* CLayoutNode::GetPartText(int32_t, int32_t, CPlainString*) { return u""; }

const char16_t* CLayoutNode::GetText() { return u""; }

int32_t CLayoutNode::IsListItem() { return 0; }

int32_t CLayoutNode::IsLineBreakNode() { return 0; }

int32_t CLayoutNode::IsTab() { return 0; }

}  // namespace vl

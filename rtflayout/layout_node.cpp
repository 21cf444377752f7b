#include "rtflayout/layout_node.h"

#include <utility>

#include "platform/interlocked.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/paragraph_rules.h"

namespace vl {

CLayoutNode::CLayoutNode(CLayoutNodeList* owner) : m_owner(nullptr) { SetOwner(owner); }

CLayoutNode::~CLayoutNode() {
  if (m_fontCache != nullptr) m_fontCache->Release();
}

bool CLayoutNode::SetText(const char16_t* text, int32_t n) {
  if (text == nullptr || n == 0) {
    m_text.Free();
    m_textLength = 0;
    m_lineEndHint.store(0, std::memory_order_relaxed);
    m_rightToLeft.store(-1, std::memory_order_relaxed);
    return true;
  }
  CPlainString copy;
  if (n < 0 ? !copy.Set(text) : !copy.SetN(text, n)) return false;
  m_text = std::move(copy);
  m_textLength = m_text.Length();
  m_lineEndHint.store(0, std::memory_order_relaxed);
  m_rightToLeft.store(-1, std::memory_order_relaxed);
  return true;
}

int32_t CLayoutNode::TextIsRightToLeft() const {
  int32_t known = m_rightToLeft.load(std::memory_order_relaxed);
  if (known < 0) {
    known = TextHasRightToLeft(m_text.CStr(), m_textLength);
    m_rightToLeft.store(known, std::memory_order_relaxed);
  }
  return known;
}

int32_t CLayoutNode::NextLineEnd(int32_t start) const {
  const int32_t length = m_textLength;
  if (start < 0) start = -1;
  if (start >= length - 1) return length;
  const uint64_t hint = m_lineEndHint.load(std::memory_order_relaxed);
  const auto from = static_cast<int32_t>(hint >> 32);
  const auto at = static_cast<int32_t>(hint & 0xFFFFFFFFu);
  // The search from `from` met no line end before `at`, so none lies
  // between start and `at` either.
  if (hint != 0 && start >= from && start < at) return at;
  const char16_t* text = m_text.CStr();
  int32_t i = start + 1;
  while (i < length && text[i] != u'\n' && text[i] != u'\r') ++i;
  if (start >= 0) {
    m_lineEndHint.store(static_cast<uint64_t>(static_cast<uint32_t>(start)) << 32 | static_cast<uint32_t>(i),
                        std::memory_order_relaxed);
  }
  return i;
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

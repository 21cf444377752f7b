/*
 * Holds an RTF text and derives everything else from it in stages: text to nodes, nodes to lines,
 * lines to elements. Each stage points into the one before, so a new layout first drops the
 * elements, and new nodes first clear the lines. Layout has to come first, since it is what parses
 * the text and records the context and size that later questions are compared with. The lock is
 * not recursive: the public methods take it and the private helpers rely on it, so code under the
 * lock must not call a public method that locks.
 */
#include "rtflayout/rtf_document.h"

#include <cstring>
#include <new>

#include "platform/interlocked.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/node_range_copy.h"
#include "rtflayout/rtf_node_parse.h"

namespace vl {
namespace {

// A fresh node list with the nodes of the text, or null when the text
// could not be read (its nodes are released then).
std::unique_ptr<CLayoutNodeList> ParseText(const std::string& text) {
  std::unique_ptr<CLayoutNodeList> list(new (std::nothrow) CLayoutNodeList);
  if (list == nullptr) return nullptr;
  // A failed parse may already have added nodes, so they are released before the list is dropped;
  // the other places that discard a list do the same.
  if (!ParseRtfIntoNodes(text.c_str(), text.size(), list.get())) {
    list->ReleaseNodes();
    return nullptr;
  }
  return list;
}

// The text a search query carries, borrowed from the host string.
int32_t QueryLength(const hostabi::FindTextQuery* query) {
  // Adopt takes the pointer without adding a reference, and Detach gives it up again; without
  // Detach the destructor would release a reference that belongs to the query.
  CRefString text = CRefString::Adopt(const_cast<void*>(query->text));
  const int32_t length = text.Length();
  text.Detach();
  return length;
}

}  // namespace

CRtfDocument* CRtfDocument::New(const char* rtf, size_t length) {
  try {
    auto* document = new CRtfDocument;
    if (rtf != nullptr && length > 0) document->m_text.assign(rtf, length);
    return document;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CRtfDocument* CRtfDocument::New(const char* rtf) { return New(rtf, rtf != nullptr ? std::strlen(rtf) : 0); }

CRtfDocument::~CRtfDocument() {
  // Runs from the dependent to the depended upon: elements, then the lines that point at nodes,
  // then the nodes.
  ReleaseElements();
  m_lines.Clear();
  m_nodes->ReleaseNodes();
  if (m_context != nullptr) m_context->Release();
}

void CRtfDocument::SetRange(int32_t first, int32_t last) {
  std::lock_guard lock(m_lock);
  m_first = first;
  m_last = last;
}

uint32_t CRtfDocument::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CRtfDocument::Release() {
  // The count is kept in a local because the member is gone once the object is deleted.
  const uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) delete this;
  return count;
}

bool CRtfDocument::EnsureParsed() {
  if (m_parsed) return true;
  std::unique_ptr<CLayoutNodeList> parsed = ParseText(m_text);
  if (parsed == nullptr) return false;
  // The default range 0 to -1 means the whole text and skips the copying; a range such as 0 to 5
  // still goes through it because its end is set.
  if (m_first > 0 || m_last != -1) {
    std::unique_ptr<CLayoutNodeList> part(new (std::nothrow) CLayoutNodeList);
    const bool copied = part != nullptr && CopyNodeRange(*parsed, m_first, m_last, part.get());
    parsed->ReleaseNodes();
    // On failure m_parsed stays false and the old nodes stay in place, so the next Layout tries
    // the parse again.
    if (!copied) {
      if (part != nullptr) part->ReleaseNodes();
      return false;
    }
    parsed = std::move(part);
  }
  m_lines.Clear();  // no line may point at the nodes being replaced
  m_nodes->ReleaseNodes();
  m_nodes = std::move(parsed);
  m_parsed = true;
  return true;
}

void CRtfDocument::ReleaseElements() {
  for (int32_t i = 0; i < m_elements.Count(); ++i) m_elements[i]->Release();
  m_elements.RemoveAll();
}

bool CRtfDocument::LayOutOwnLines(hostabi::IGraphicsContext* context, const SIZE& size) {
  // BuildElements takes a filled array as already built, so elements left from the last layout
  // would be handed out for the new one.
  ReleaseElements();
  const bool done = m_lines.LayOut(m_nodes->Nodes(), context, size.cx);
  m_size = size;
  // The new reference is taken before the old one is released, because both may be the same
  // context and the release could otherwise destroy it.
  context->AddRef();
  if (m_context != nullptr) m_context->Release();
  m_context = context;
  return done;
}

int32_t CRtfDocument::Layout(hostabi::IGraphicsContext* context, const SIZE* size) {
  std::lock_guard lock(m_lock);
  if (!EnsureParsed()) return 0;
  // Without a context the call only parses, and that counts as success; a context without a size
  // is a failure.
  if (context == nullptr) return 1;
  if (size == nullptr) return 0;
  return LayOutOwnLines(context, *size) ? 1 : 0;
}

int32_t CRtfDocument::Relayout(hostabi::IGraphicsContext* context, const SIZE* size) {
  std::lock_guard lock(m_lock);
  if (context == nullptr || size == nullptr) return 0;
  // The height is compared as well as the width because the elements are built against m_size.cy.
  // On a match the lines and the elements already made are kept.
  if (m_context != nullptr && m_size.cx == size->cx && m_size.cy == size->cy &&
      m_context->IsSameDevice(context) != 0)
    return 1;
  return LayOutOwnLines(context, *size) ? 1 : 0;
}

void CRtfDocument::BuildElements() {
  if (m_elements.Count() > 0 || m_context == nullptr) return;
  CElementVisitor visitor(&m_elements, m_context, 0, 0, m_size.cy);
  m_lines.Walk(&visitor, 0);
}

int32_t CRtfDocument::GetElementCount() {
  std::lock_guard lock(m_lock);
  if (Empty()) return 0;
  BuildElements();
  return m_elements.Count();
}

hostabi::ILayoutElement* CRtfDocument::GetElement(int32_t index) {
  std::lock_guard lock(m_lock);
  if (Empty()) return nullptr;
  BuildElements();
  if (index < 0 || index >= m_elements.Count()) return nullptr;
  hostabi::ILayoutElement* element = m_elements[index];
  element->AddRef();
  return element;
}

const CLineList* CRtfDocument::LinesFor(hostabi::IGraphicsContext* context, int32_t width, CLineList* scratch) {
  if (context == nullptr) return nullptr;
  // Only width and device matter here, since lines do not depend on the height. The result points
  // at m_lines or at the caller's scratch list, so it is usable only while the lock is held and
  // scratch exists.
  if (m_context != nullptr && width == m_size.cx && context->IsSameDevice(m_context) != 0) return &m_lines;
  if (!scratch->LayOut(m_nodes->Nodes(), context, width)) return nullptr;
  return scratch;
}

int32_t CRtfDocument::CountFitting(hostabi::IGraphicsContext* context, const SIZE* size) {
  std::lock_guard lock(m_lock);
  if (size == nullptr || Empty()) return 0;
  CLineList scratch;
  const CLineList* lines = LinesFor(context, size->cx, &scratch);
  if (lines == nullptr) return 0;
  CFitCountVisitor visitor(size->cy);
  lines->Walk(&visitor, 0);
  return visitor.Count();
}

int32_t CRtfDocument::GetContentHeight(hostabi::IGraphicsContext* context, int32_t width) {
  std::lock_guard lock(m_lock);
  if (Empty()) return 0;
  CLineList scratch;
  const CLineList* lines = LinesFor(context, width, &scratch);
  return lines != nullptr ? lines->GetContentHeight() : 0;
}

int32_t CRtfDocument::FindText(hostabi::IGraphicsContext* context, const SIZE* size,
                               const hostabi::FindTextQuery* query, CDynArray* results) {
  std::lock_guard lock(m_lock);
  // A search needs an earlier layout even when the caller brings a context, and that layout's
  // context and width stand in for missing arguments.
  if (m_context == nullptr || query == nullptr || query->text == nullptr || QueryLength(query) == 0 || Empty())
    return 0;
  if (context == nullptr) context = m_context;
  CLineList scratch;
  const CLineList* lines = LinesFor(context, size != nullptr ? size->cx : m_size.cx, &scratch);
  if (lines == nullptr) return 0;
  CFindVisitor find(query, context);
  lines->Walk(&find, 1);
  // Without a match the caller's results array is left as it was; it is cleared only once
  // something is found.
  if (find.Result().found == 0) return 0;
  if (results != nullptr) {
    results->RemoveAll();
    const FindResult& match = find.Result();
    // A match that starts and ends at the same place still answers 1, but with no rectangles.
    if (match.start.node != match.end.node || match.start.position != match.end.position) {
      CMatchRectVisitor rects(match, context, results);
      lines->Walk(&rects, 1);
    }
  }
  return 1;
}

void CRtfDocument::Draw(hostabi::IGraphicsContext* context, const RECT* rect) {
  std::lock_guard lock(m_lock);
  if (rect == nullptr || Empty()) return;
  CLineList scratch;
  const CLineList* lines = LinesFor(context, rect->right - rect->left, &scratch);
  if (lines == nullptr) return;
  CDrawVisitor visitor(context, rect->left, rect->top, rect->bottom);
  lines->Walk(&visitor, 0);
}

int32_t CRtfDocument::GetFirstLineHeight() {
  std::lock_guard lock(m_lock);
  if (Empty() || m_lines.LineCount() == 0) return 0;
  const CLayoutLine* line = m_lines.Line(0);
  // Summed in 64 bits, as three 32-bit values can pass the range of the result, which is then
  // capped.
  const int64_t height = static_cast<int64_t>(line->itemHeight) + line->spaceBefore + line->spaceAfter;
  return height > INT32_MAX ? INT32_MAX : static_cast<int32_t>(height);
}

void CRtfDocument::SetSource(void* text) {
  // The reference is released when this local goes out of scope; the document's own text and nodes
  // do not change.
  CRefString released = CRefString::Adopt(text);  // the reference handed over
}

hostabi::ILayoutBlock* CRtfDocument::Clone(int32_t first, int32_t last) {
  std::lock_guard lock(m_lock);
  if (!EnsureParsed()) return nullptr;
  CRtfDocument* clone = New(nullptr, 0);
  if (clone == nullptr) return nullptr;
  clone->m_first = first;
  clone->m_last = last;
  // Set by hand because the clone has no text: EnsureParsed then returns at once, and the range
  // stored above is not applied a second time to the copied nodes.
  clone->m_parsed = true;
  // The range is taken from m_nodes, which SetRange may already have cut down to a part of the
  // text.
  if (!CopyNodeRange(*m_nodes, first, last, clone->m_nodes.get())) {
    clone->Release();
    return nullptr;
  }
  return clone;
}

int32_t CRtfDocument::GetPlainText(CRefString* out) {
  if (out == nullptr) return 0;
  // Parses into a list of its own, so neither the range nor the document's nodes and lines play a
  // part.
  std::unique_ptr<CLayoutNodeList> nodes = ParseText(m_text);
  if (nodes == nullptr) return 0;
  std::u16string text;
  const int32_t count = nodes->Count();
  for (int32_t i = 0; i < count; ++i) {
    const char16_t* part = nodes->At(i)->GetText();
    if (part == nullptr || part[0] == 0) continue;
    // A lone line end as the first or last node is left out: nodes "\n", "ab", "\n" give just
    // "ab", while the same node between others is kept.
    if ((i == 0 || i == count - 1) && part[0] == u'\n' && part[1] == 0) continue;
    for (const char16_t* c = part; *c != 0; ++c) {
      if (*c == u'\n') text.push_back(u'\r');
      text.push_back(*c);
    }
  }
  nodes->ReleaseNodes();
  return out->Assign(text.data(), static_cast<int32_t>(text.size())) == 0 ? 1 : 0;
}

}  // namespace vl

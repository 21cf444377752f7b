// CRtfDocument: an RTF text as a layout block. The text is parsed into
// layout nodes once, at the first Layout (a clone holds copied nodes and
// never parses); the nodes are laid out into lines at a width on a graphics
// context, and the block answers display elements, how much fits in a
// height, the content height, text searches, drawing and copies of a range
// of character positions.
//
// Every operation of the block runs under the document's own lock, the
// checks for an empty document included. Questions at the width and on the
// device of the last layout use its lines; other widths or devices lay the
// nodes out into temporary lines. Elements are made at the first request
// after a layout and hold what they show, so they outlive the document.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/dyn_array.h"
#include "foundation/ref_string.h"
#include "hostabi/layout.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_list.h"

namespace vl {

class CRtfDocument final : public hostabi::ILayoutBlock {
 public:
  // A document over a copy of the bytes (null: an empty text), one
  // reference for the caller; null when memory is short.
  static CRtfDocument* New(const char* rtf, size_t length);
  // Over a zero-terminated text.
  static CRtfDocument* New(const char* rtf);

  // The part of the text that Layout lays out: positions first..last (last
  // -1: to the end). Before the first Layout only.
  void SetRange(int32_t first, int32_t last);

  // ILayoutBlock
  int32_t GetVersion() override { return hostabi::kLayoutBlockVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t Layout(hostabi::IGraphicsContext* context, const SIZE* size) override;
  int32_t GetElementCount() override;
  hostabi::ILayoutElement* GetElement(int32_t index) override;
  int32_t CountFitting(hostabi::IGraphicsContext* context, const SIZE* size) override;
  int32_t GetContentHeight(hostabi::IGraphicsContext* context, int32_t width) override;
  int32_t FindText(hostabi::IGraphicsContext* context, const SIZE* size, const hostabi::FindTextQuery* query,
                   CDynArray* results) override;
  void Draw(hostabi::IGraphicsContext* context, const RECT* rect) override;
  int32_t GetFirstLineHeight() override;
  void SetSource(void* text) override;
  int32_t Relayout(hostabi::IGraphicsContext* context, const SIZE* size) override;
  hostabi::ILayoutBlock* Clone(int32_t first, int32_t last) override;
  CXError* GetErrorObject() override { return nullptr; }

  // The text of the whole RTF (the range aside) with CR LF line ends; 1
  // done, 0 when the RTF could not be read or memory ran short.
  int32_t GetPlainText(CRefString* out);

 private:
  CRtfDocument() = default;
  ~CRtfDocument();

  // Parses the text once into a fresh node list, which replaces the
  // document's only when the parse succeeded. Under the lock.
  bool EnsureParsed();
  // The lines for a question at that width on that context: the document's
  // own when they match, else `scratch` laid out afresh; null without a
  // context. Under the lock.
  const CLineList* LinesFor(hostabi::IGraphicsContext* context, int32_t width, CLineList* scratch);
  // Lays the nodes out into the document's lines and keeps the context and
  // size; the elements are dropped. Under the lock.
  bool LayOutOwnLines(hostabi::IGraphicsContext* context, const SIZE& size);
  void ReleaseElements();
  void BuildElements();
  bool Empty() const { return m_nodes->Count() == 0; }

  uint32_t m_refCount = 1;
  std::string m_text;  // the RTF bytes, unchanged
  int32_t m_first = 0;
  int32_t m_last = -1;
  bool m_parsed = false;
  std::unique_ptr<CLayoutNodeList> m_nodes = std::make_unique<CLayoutNodeList>();
  CLineList m_lines;
  hostabi::IGraphicsContext* m_context = nullptr;  // one reference
  SIZE m_size{0, 0};
  CDynArrayOf<hostabi::ILayoutElement*> m_elements{20};
  std::mutex m_lock;
};

}  // namespace vl

// The common part of the display elements an RTF document hands out: a
// reference-counted object (count 0 when made; whoever keeps it adds the
// first reference) holding a copy of the line item it was made from, with
// one reference to the item's node, and a copy of the line values its
// rectangle depends on. An element therefore stays valid after the
// document has laid its lines out again or has been destroyed.
//
// The kinds (text, picture, line break, tab fill, box) add their
// sub-interface and answer their cast; every other cast answers null.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"
#include "rtflayout/line_geometry.h"

namespace vl {

// The element's own table: how it is destroyed.
struct IRtfElementLifetime {
  // 0: runs the destructor; frees the object when flags bit 0 is set.
  virtual void* DeletingDestructor(uint32_t flags) = 0;
  // 1: destroys the element (its count has reached 0).
  virtual void FinalRelease() = 0;
};

class CRtfElement : public IRtfElementLifetime, public hostabi::ILayoutElement {
 public:
  CRtfElement(const CRtfElement&) = delete;
  CRtfElement& operator=(const CRtfElement&) = delete;

  void FinalRelease() override { DeletingDestructor(1); }

  int32_t GetVersion() override { return hostabi::kLayoutElementVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  // The item's rectangle by the line's values, moved by the line's origin
  // and then by the element's origin.
  void GetRect(RECT* rect) override;
  hostabi::ILayoutText* AsText() override { return nullptr; }
  hostabi::ILayoutPicture* AsPicture() override { return nullptr; }
  hostabi::ILayoutBox* AsBox() override { return nullptr; }
  hostabi::ILayoutTabFill* AsKind7() override { return nullptr; }
  hostabi::ILayoutPolygon* AsPolygon() override { return nullptr; }
  int32_t IsLineBreak() override { return 0; }
  // Slots 10 and 11 belong to HTML elements; an RTF element neither moves
  // nor copies itself.
  void SetRect(const RECT*) override {}
  hostabi::ILayoutElement* Clone() override { return nullptr; }

  const hostabi::LineItem& Item() const { return m_item; }
  uint32_t RefCount() const;

 protected:
  // Takes a reference to the item's node (when there is one).
  CRtfElement(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX, int32_t originY);
  // Releases the node's reference.
  ~CRtfElement();

 private:
  uint32_t m_refCount = 0;
  hostabi::LineItem m_item;
  LineGeometry m_line;
  int32_t m_originX;
  int32_t m_originY;
};

}  // namespace vl

// CLayoutElement: the common part of the display elements the recording
// painter makes from the web engine's painting (boxes, pictures, polygons
// and text runs). It holds the element table, the deleting destructor, the
// reference count and the bounding rectangle in device units; each kind
// adds its sub-interface and answers its own cast. Elements are shared
// between the layout-result cache and the blocks that show them, so once
// recorded they change only through SetRect on a clone of their own.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "hostabi/layout.h"

namespace vl {

class CLayoutElement : public hostabi::ILayoutElement, public hostabi::IDeletingDestructor {
 public:
  CLayoutElement& operator=(const CLayoutElement&) = delete;

  int32_t GetVersion() override { return hostabi::kLayoutElementVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  void GetRect(RECT* rect) override;
  hostabi::ILayoutText* AsText() override { return nullptr; }
  hostabi::ILayoutPicture* AsPicture() override { return nullptr; }
  hostabi::ILayoutBox* AsBox() override { return nullptr; }
  hostabi::ILayoutTabFill* AsKind7() override { return nullptr; }
  hostabi::ILayoutPolygon* AsPolygon() override { return nullptr; }
  int32_t IsLineBreak() override { return 0; }
  // Replaces the rectangle (nothing for null); polygons move instead.
  void SetRect(const RECT* rect) override;

  void* DeletingDestructor(uint32_t flags) override;

  const RECT& Rect() const { return rect_; }
  uint32_t RefCount() const { return refCount_; }

 protected:
  explicit CLayoutElement(const RECT& rect) : rect_(rect) {}
  // A copy for Clone: the same rectangle, a count of its own.
  CLayoutElement(const CLayoutElement& other) : rect_(other.rect_) {}
  virtual ~CLayoutElement() = default;

  RECT& MutableRect() { return rect_; }

 private:
  uint32_t refCount_ = 1;
  RECT rect_;
};

}  // namespace vl

// CLayoutPicture: an image of an HTML layout: the painting module's image
// (one reference, may be null), the address it was loaded from and the part
// of the image drawn (in the image's own pixels).
#pragma once
#include <cstdint>

#include "foundation/ref_string.h"
#include "htmllayout/layout_element.h"

namespace vl {

class CLayoutPicture final : public CLayoutElement, public hostabi::ILayoutPicture {
 public:
  // The image gets one reference; the address is shared. One reference for
  // the caller; null when memory is short.
  static CLayoutPicture* New(const RECT& rect, hostabi::IHostImage* image, const CRefString& address,
                             const RECT& source);

  hostabi::ILayoutPicture* AsPicture() override { return this; }
  hostabi::ILayoutElement* Clone() override;

  // The blob is emptied; with an image, the image writes its bitmap file
  // into it (operation 33, after operation 32 is asked with (1, 1)).
  void GetData(CByteBlob* blob) override;
  hostabi::IHostImage* GetImage() override;
  const char16_t* GetUrl() override { return address_.Text() != nullptr ? address_.Text() : u""; }
  void GetSourceRect(RECT* rect) override;
  // A recorded picture has no place in a source text: 0 and 0.
  void GetSourcePosition(int64_t* position, int32_t* length) override;

 private:
  CLayoutPicture(const RECT& rect, hostabi::IHostImage* image, const CRefString& address, const RECT& source);
  ~CLayoutPicture() override;

  hostabi::IHostImage* image_;
  CRefString address_;
  RECT source_;
};

}  // namespace vl

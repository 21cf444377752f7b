// The display element of a picture node, and what the node keeps of its
// picture for it: the decoded bytes, the painting module's image and where
// the picture's hexadecimal data lies in the RTF source. The element reads
// them through its reference to the node.
#pragma once
#include <cstdint>

#include "foundation/byte_blob.h"
#include "rtflayout/rtf_element.h"

namespace vl {

struct PictureContent {
  CByteBlob bytes;                       // the decoded picture
  hostabi::IHostImage* image = nullptr;  // owned by the node (one reference), or null
  int64_t sourcePosition = 0;            // of the first hexadecimal character
  int32_t hexLength = 0;                 // hexadecimal characters
};

class CRtfPictureElement final : public CRtfElement, public hostabi::ILayoutPicture {
 public:
  // `content` belongs to the item's node and lives as long as it. Count 0;
  // null when memory is short.
  static CRtfPictureElement* New(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX,
                                 int32_t originY, const PictureContent* content);

  void* DeletingDestructor(uint32_t flags) override;
  hostabi::ILayoutPicture* AsPicture() override { return this; }

  // The buffer is resized to the decoded byte count and the bytes copied
  // in (left empty when memory is short).
  void GetData(CByteBlob* buffer) override;
  hostabi::IHostImage* GetImage() override;
  const char16_t* GetUrl() override { return nullptr; }
  // The element's rectangle moved to the origin.
  void GetSourceRect(RECT* rect) override;
  void GetSourcePosition(int64_t* position, int32_t* length) override;

 private:
  CRtfPictureElement(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX, int32_t originY,
                     const PictureContent* content)
      : CRtfElement(item, line, originX, originY), m_content(content) {}
  ~CRtfPictureElement() = default;

  const PictureContent* m_content;
};

}  // namespace vl

/*
 * Holds a picture's image by reference and hands it out in three ways: shared with a clone, as a
 * counted pointer, or written as a bitmap file into a blob.
 */
#include "htmllayout/layout_picture.h"

#include <new>

#include "foundation/byte_blob.h"

namespace vl {

CLayoutPicture* CLayoutPicture::New(const RECT& rect, hostabi::IHostImage* image, const CRefString& address,
                                    const RECT& source) {
  return new (std::nothrow) CLayoutPicture(rect, image, address, source);
}

CLayoutPicture::CLayoutPicture(const RECT& rect, hostabi::IHostImage* image, const CRefString& address,
                               const RECT& source)
    : CLayoutElement(rect), image_(image), address_(address), source_(source) {
  if (image_ != nullptr) image_->AddRef();
}

CLayoutPicture::~CLayoutPicture() {
  if (image_ != nullptr) image_->Release();
}

// GetImage adds a reference for the duration of the copy, and it is given back even when New
// returns null.
hostabi::ILayoutElement* CLayoutPicture::Clone() {
  hostabi::IHostImage* image = GetImage();
  CLayoutPicture* copy = New(Rect(), image, address_, source_);
  if (image != nullptr) image->Release();  // the copy took its own
  return copy;
}

void CLayoutPicture::GetData(CByteBlob* blob) {
  if (blob == nullptr) return;
  // Emptied before the image is checked, so a picture without one leaves an empty blob and not the
  // caller's earlier contents.
  blob->Resize(0);
  if (image_ == nullptr) return;
  hostabi::ImageSaveOptions options{};
  options.size = sizeof(options);
  options.minusOne = -1;
  options.color = 0x00FF00FF;
  options.image = image_;
  options.value = image_->Query32(1, 1);
  options.opaque = 255;
  image_->SaveBitmapFile(blob, &options, 0);
}

hostabi::IHostImage* CLayoutPicture::GetImage() {
  // The caller owns this reference and must release it.
  if (image_ != nullptr) image_->AddRef();
  return image_;
}

void CLayoutPicture::GetSourceRect(RECT* rect) {
  if (rect != nullptr) *rect = source_;
}

void CLayoutPicture::GetSourcePosition(int64_t* position, int32_t* length) {
  if (position != nullptr) *position = 0;
  if (length != nullptr) *length = 0;
}

}  // namespace vl

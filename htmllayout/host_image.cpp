/*
 * Ties a painter image to the name it was loaded under, holding one reference to the image from
 * constructor to destructor. The last Release destroys the object through DeletingDestructor.
 */
#include "htmllayout/host_image.h"

#include <new>

#include "platform/interlocked.h"

namespace vl {

CHostImage::CHostImage(hostabi::IHostImage* image, const char16_t* name) : image_(image) {
  if (image_ != nullptr) image_->AddRef();
  // An empty name is not stored; Name() answers with an empty string in both cases.
  if (name != nullptr && *name != 0) name_.Assign(name);
}

CHostImage::~CHostImage() {
  if (image_ != nullptr) image_->Release();
}

uint32_t CHostImage::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CHostImage::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CHostImage::DeletingDestructor(uint32_t flags) {
  this->~CHostImage();
  if (flags & 1) ::operator delete(this);
  return this;
}

}  // namespace vl

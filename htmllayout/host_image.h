// CHostImage: an image object of the painting module with the address it was
// loaded from, as the web engine holds it.
#pragma once
#include <cstdint>

#include "foundation/ref_string.h"
#include "hostabi/deleting_destructor.h"
#include "hostabi/web_canvas.h"

namespace vl {

class CHostImage final : public hostabi::IHostImageHolder, public hostabi::IDeletingDestructor {
 public:
  // Takes its own reference to the image (which may be null) and a copy of
  // the name (null: none).
  CHostImage(hostabi::IHostImage* image, const char16_t* name);
  CHostImage(const CHostImage&) = delete;
  CHostImage& operator=(const CHostImage&) = delete;

  uint32_t GetVersion() override { return hostabi::kHostImageVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t Height() override { return image_ != nullptr ? image_->Height() : 0; }
  int32_t Width() override { return image_ != nullptr ? image_->Width() : 0; }
  const char16_t* Name() override { return name_.Text() != nullptr ? name_.Text() : u""; }

  void* DeletingDestructor(uint32_t flags) override;

  hostabi::IHostImage* Image() const { return image_; }

 private:
  ~CHostImage();

  uint32_t refCount_ = 1;
  hostabi::IHostImage* image_;
  CRefString name_;
};

}  // namespace vl

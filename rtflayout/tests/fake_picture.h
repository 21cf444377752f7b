// A picture element's picture part and the painting module's image behind
// it, both scripted: the image answers a chosen format name, size and
// bitmap file, and counts its references; the picture reports a chosen
// source position.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/byte_blob.h"
#include "hostabi/layout.h"

namespace vl::test {

// Plays an image and the picture that holds it, with answers that a test sets through public
// fields. The picture's GetImage adds a reference to the image before returning it, so the caller
// owes one Release, and the image's counter shows whether it came. Saving copies the scripted
// bytes into the caller's blob and keeps the options for the test to inspect. Neither object
// deletes itself or the other, so the test owns both and must keep the image alive as long as the
// picture is used.
class FakeImage final : public hostabi::IHostImage {
 public:
  std::u16string format = u"PNG";
  int32_t width = 2, height = 1;
  std::vector<uint8_t> bitmapFile;  // empty: writing fails
  int32_t references = 1;
  // Counts attempts, including those that fail.
  int32_t saves = 0;

  uint32_t AddRef() override { return static_cast<uint32_t>(++references); }
  uint32_t Release() override { return static_cast<uint32_t>(--references); }
  void Placeholder2() override {}
  void Placeholder3() override {}
  void Placeholder4() override {}
  void Placeholder5() override {}
  void Placeholder6() override {}
  void Placeholder7() override {}
  void Placeholder8() override {}
  void Placeholder9() override {}
  void Placeholder10() override {}
  void Placeholder11() override {}
  void Placeholder12() override {}
  void Placeholder13() override {}
  void Placeholder14() override {}
  int32_t Width() override { return width; }
  int32_t Height() override { return height; }
  void Placeholder17() override {}
  void Placeholder18() override {}
  void Placeholder19() override {}
  void Placeholder20() override {}
  void Placeholder21() override {}
  void Placeholder22() override {}
  void Placeholder23() override {}
  void Placeholder24() override {}
  void Placeholder25() override {}
  void Placeholder26() override {}
  void Placeholder27() override {}
  void Placeholder28() override {}
  void Placeholder29() override {}
  void Placeholder30() override {}
  void Placeholder31() override {}
  uint32_t Query32(int32_t, int32_t) override { return 0; }
  uint32_t SaveBitmapFile(CByteBlob* blob, const void* options, uintptr_t) override {
    ++saves;
    // Reads 44 bytes whatever the outcome, so options must point to at least that many even when
    // the save is going to fail.
    lastOptions.assign(static_cast<const uint8_t*>(options), static_cast<const uint8_t*>(options) + 44);
    // The blob is not touched on this path and keeps what it held.
    if (bitmapFile.empty()) return 0;
    return blob->Assign(bitmapFile.data(), static_cast<uint32_t>(bitmapFile.size())) ? 1 : 0;
  }
  uint32_t Load(const CByteBlob*, uint32_t, void*) override { return 0; }
  // Points into format, so the result is valid only until that string is changed or the image
  // goes.
  const char16_t* FormatName() override { return format.c_str(); }
  void Placeholder36() override {}
  void Placeholder37() override {}
  void Placeholder38() override {}
  void Placeholder39() override {}
  uint32_t SetSize(uintptr_t, uint32_t, const int32_t*, uint32_t) override { return 0; }

  std::vector<uint8_t> lastOptions;
};

class FakePicture final : public hostabi::ILayoutPicture {
 public:
  explicit FakePicture(FakeImage* image) : m_image(image) {}
  int64_t position = 0;
  int32_t length = 0;

  void GetData(CByteBlob*) override {}
  hostabi::IHostImage* GetImage() override {
    // A picture built with a null image answers null and counts nothing.
    if (m_image != nullptr) m_image->AddRef();
    return m_image;
  }
  const char16_t* GetUrl() override { return nullptr; }
  void GetSourceRect(RECT* rect) override { *rect = RECT{0, 0, 0, 0}; }
  // Both results are written without a check, so neither pointer may be null.
  void GetSourcePosition(int64_t* p, int32_t* n) override {
    *p = position;
    *n = length;
  }

 private:
  FakeImage* m_image;
};

}  // namespace vl::test

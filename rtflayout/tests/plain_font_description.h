// A font description a test owns on its stack, with the defaults: its two
// operations do nothing.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"

namespace vl::test {

struct PlainFontDescription final : hostabi::CFontDescription {
  void* DeletingDestructor(uint32_t) override { return this; }
  uint32_t Release() override { return refCount; }
};

}  // namespace vl::test

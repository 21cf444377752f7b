// The second operation table of reference-counted component objects handed
// to the host: one operation, the deleting destructor.
#pragma once
#include <cstdint>

namespace vl::hostabi {

struct IDeletingDestructor {
  // Destroys the object; frees its memory when flags bit 0 is set. Answers the object.
  virtual void* DeletingDestructor(uint32_t flags) = 0;
};

}  // namespace vl::hostabi

/*
 * Counts the references of the stand-by services and destroys each through its own class's
 * DeletingDestructor when the count reaches 0.
 */
#include "htmllayout/null_services.h"

#include <new>

#include "platform/interlocked.h"

namespace vl {

uint32_t CNullServiceBase::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CNullServiceBase::Release() {
  // The count is kept in a local because the object may be gone before the return.
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CNullArchiver::DeletingDestructor(uint32_t flags) {
  this->~CNullArchiver();
  if (flags & 1) ::operator delete(this);
  return this;
}

void* CNullXmlService::DeletingDestructor(uint32_t flags) {
  this->~CNullXmlService();
  if (flags & 1) ::operator delete(this);
  return this;
}

}  // namespace vl

// Calling an object's operation by its slot number, as the host does: the
// object's first word points to its table of operations, and the object is
// passed first to each.
#pragma once

namespace vl::hoststub {

template <typename R, typename... A>
R CallSlot(void* object, int slot, A... args) {
  auto* table = *reinterpret_cast<void* const* const*>(object);
  return reinterpret_cast<R (*)(void*, A...)>(table[slot])(object, args...);
}

}  // namespace vl::hoststub

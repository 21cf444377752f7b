// Operations shared by the classes whose value lies in the value bytes
// themselves (numbers, raw words, characters, fixed texts): the value and
// its content are the first Width bytes, copied by memcpy.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/value_converter.h"
#include "platform/utf16.h"

namespace vl {

template <size_t Width>
struct InValueBytes {
  static_assert(Width <= hostabi::kValueBytes);

  static uint32_t CopyTo(HostValueConverter* self, HostValueRecord* target) {
    return CopyValueTo(self, target, self->value);
  }
  static uint32_t GetSize(HostValueConverter*, uint32_t* bytes) {
    Put(bytes, static_cast<uint32_t>(Width));
    return hostabi::kValueOk;
  }
  static uint32_t GetValuePointer(HostValueConverter* self, void** pointer) {
    Put(pointer, static_cast<void*>(self->value));
    return hostabi::kValueOk;
  }
  static uint32_t GetValue(HostValueConverter* self, void* buffer) {
    if (buffer) std::memcpy(buffer, self->value, Width);
    return hostabi::kValueOk;
  }
  static uint32_t GetContentPointer(HostValueConverter* self, const void** pointer) {
    Put(pointer, static_cast<const void*>(self->value));
    return hostabi::kValueOk;
  }
  // A null source leaves nothing to read: the value becomes 0.
  static void SetValue(HostValueConverter* self, const void* source) {
    if (source) {
      std::memcpy(self->value, source, Width);
    } else {
      std::memset(self->value, 0, Width);
    }
  }
  // Zeroes the value and copies at most Width bytes of the source, so a
  // short buffer is never read beyond its length. Answers the bytes copied.
  static uint32_t CopyAtMost(HostValueConverter* self, const void* source, uint32_t bytes) {
    const size_t n = source ? std::min<size_t>(bytes, Width) : 0;
    std::memset(self->value, 0, Width);
    if (n) std::memcpy(self->value, source, n);
    return static_cast<uint32_t>(n);
  }
  static uint32_t SetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
    CopyAtMost(self, source, bytes);
    return hostabi::kValueOk;
  }
  // Zero-terminated texts given to a value of fixed width: their bytes, the
  // terminator included, but never more than the text holds.
  static uint32_t SetAnsi(HostValueConverter* self, const char* text) {
    const size_t bytes = text ? std::strlen(text) + 1 : 0;
    return self->table->setFromBuffer(self, text, static_cast<uint32_t>(std::min<size_t>(bytes, Width)));
  }
  static uint32_t SetWide(HostValueConverter* self, const char16_t* text) {
    const size_t bytes = text ? (StrLen(text) + 1) * sizeof(char16_t) : 0;
    return self->table->setFromBuffer(self, text, static_cast<uint32_t>(std::min<size_t>(bytes, Width)));
  }

  // The base table with these operations: value and content are the bytes.
  static constexpr ValueConverterTable Table() {
    ValueConverterTable t = CValueConverter::BaseTable();
    t.copyTo = &CopyTo;
    t.getSize = &GetSize;
    t.getValuePointer = &GetValuePointer;
    t.getValue = &GetValue;
    t.getContentSize = &GetSize;
    t.getContentPointer = &GetContentPointer;
    t.copyContent = &GetValue;
    t.setFromBuffer = &SetFromBuffer;
    t.setValue = &SetValue;
    t.setAnsi = &SetAnsi;
    t.setWide = &SetWide;
    return t;
  }
};

}  // namespace vl

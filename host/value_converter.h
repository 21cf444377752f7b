// CValueConverter: the base value class, which holds no value, and what every
// value class is built from.
//
// A value class is a static table of operations (hostabi/host_value.h); the
// record points at the table of its class, and every operation receives the
// converter in place (table, type word, value bytes). Classes are made by
// starting from the base table and replacing the slots they define, so a
// slot a class leaves alone keeps the base behaviour, and base operations
// that forward to another slot (SetAnsi to SetValue, GetTextSize to
// GetContentSize, ...) reach the class's own version of it.
#pragma once
#include <cstdint>
#include <cstring>

#include "hostabi/host_value.h"

namespace vl {

using hostabi::HostValueConverter;
using hostabi::HostValueRecord;
using hostabi::ValueConverterTable;

// ---- Access to the value bytes (unaligned: always through memcpy) ----------

template <typename T>
T LoadValue(const HostValueConverter* self, size_t offset = 0) {
  static_assert(sizeof(T) <= hostabi::kValueBytes);
  T v;
  std::memcpy(&v, self->value + offset, sizeof v);
  return v;
}

template <typename T>
void StoreValue(HostValueConverter* self, const T& v, size_t offset = 0) {
  static_assert(sizeof(T) <= hostabi::kValueBytes);
  std::memcpy(self->value + offset, &v, sizeof v);
}

inline uint8_t TypeCodeOf(const HostValueConverter* self) {
  return static_cast<uint8_t>(self->type & hostabi::kTypeCodeMask);
}

// Writes an out argument when the caller gave one.
template <typename T, typename V>
void Put(T* out, V v) {
  if (out) *out = v;
}

struct CValueConverter {
  static const ValueConverterTable kTable;

  // The base operations, usable by every class for the slots it inherits.
  static HostValueConverter* Destroy(HostValueConverter* self, uint32_t flags);
  static uint32_t CopyTo(HostValueConverter* self, HostValueRecord* target);
  static uint32_t GetSize(HostValueConverter* self, uint32_t* bytes);
  static uint32_t GetValuePointer(HostValueConverter* self, void** pointer);
  static uint32_t GetValue(HostValueConverter* self, void* buffer);
  static uint32_t GetContentSize(HostValueConverter* self, uint32_t* bytes);
  static uint32_t GetContentPointer(HostValueConverter* self, const void** pointer);
  static uint32_t CopyContent(HostValueConverter* self, void* buffer);
  static uint32_t SetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes);
  static void SetValue(HostValueConverter* self, const void* source);
  static uint32_t GetAnsiText(HostValueConverter* self, const char** text);
  static uint32_t GetWideText(HostValueConverter* self, const char16_t** text);
  static uint32_t GetCharCount(HostValueConverter* self, uint32_t* count);
  static uint32_t IsNonNegative(HostValueConverter* self);
  static uint32_t GetTextSize(HostValueConverter* self, uint32_t* bytes);
  static uint32_t CopyText(HostValueConverter* self, void* buffer);
  static uint32_t Increment(HostValueConverter* self);
  static uint32_t Decrement(HostValueConverter* self);
  static uint32_t SetAnsiN(HostValueConverter* self, const char* text, uint32_t count);
  static uint32_t SetAnsi(HostValueConverter* self, const char* text);
  static uint32_t SetWideN(HostValueConverter* self, const char16_t* text, uint32_t count);
  static uint32_t SetWide(HostValueConverter* self, const char16_t* text);
  static uint32_t SetAnsiNCp(HostValueConverter* self, uint32_t codePage, const char* text,
                             uint32_t count);
  static uint32_t SetAnsiCp(HostValueConverter* self, uint32_t codePage, const char* text);
  static uint32_t SetWideNCp(HostValueConverter* self, uint32_t codePage, const char16_t* text,
                             uint32_t count);
  static uint32_t SetWideCp(HostValueConverter* self, uint32_t codePage, const char16_t* text);
  static uint32_t SetFromBufferEx(HostValueConverter* self, const void* source, uint32_t length,
                                  uint32_t options);

  // A table with every slot at the base behaviour, for classes to start from.
  static constexpr ValueConverterTable BaseTable() {
    return ValueConverterTable{
        &Destroy,      &CopyTo,     &GetSize,       &GetValuePointer, &GetValue,   &GetContentSize,
        &GetContentPointer, &CopyContent, &SetFromBuffer, &SetValue,  &GetAnsiText, &GetWideText,
        &GetCharCount, &IsNonNegative, &GetTextSize, &CopyText,       &Increment,  &Decrement,
        &SetAnsiN,     &SetAnsi,    &SetWideN,      &SetWide,         &SetAnsiNCp, &SetAnsiCp,
        &SetWideNCp,   &SetWideCp,  &SetFromBufferEx,
    };
  }
};

// The table of a record's class; the base class for a record whose table
// pointer is still null (a zeroed record).
inline const ValueConverterTable& OpsOf(const HostValueConverter& converter) {
  return converter.table ? *converter.table : CValueConverter::kTable;
}

// The class installed for a host type code (its low byte); the base class
// for codes without one.
const ValueConverterTable* ConverterTableFor(uint32_t code);
// The type word a class is installed with: the plain code, 8 for code 15,
// 0 for codes without a class.
uint16_t TypeWordFor(uint32_t code);
// The value bytes of a freshly installed class: zeros, or the class's default.
void FillDefaultValue(HostValueConverter* self, uint32_t code);

// The copy that every class's CopyTo makes: a value of the source's code
// set with SetValue(value), carrying the source's flags 0x100 and 0x400 in
// place of its own, becomes the target's content. The copy is complete
// before the target's old content is destroyed, so a source that lies
// inside the target (an element of its array) is still whole while it is
// read. A copy onto itself changes nothing.
uint32_t CopyValueTo(HostValueConverter* self, HostValueRecord* target, const void* value);
// The last step of a copy: `copy` (a record of the source's class holding
// the copied value) takes the source's carried flags, the target's old
// content is destroyed, and the copy's converter moves into the target
// (its header word stays); `copy` is left a fresh base record.
uint32_t MoveCopyInto(const HostValueConverter* source, HostValueRecord* copy, HostValueRecord* target);

// The owned-text table (codes 18 and 110) behind a converter, or null.
const hostabi::OwnedTextConverterTable* OwnedTextOpsOf(const HostValueConverter& converter);

}  // namespace vl

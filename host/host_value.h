// HostValue: one typed value as the host's virtual machine holds it, with
// its value class installed in place (hostabi/host_value.h).
//
// The component makes records of its own with HostValue and receives arrays
// of the host's records; the free functions work on either. A record is born
// with the base class and type word 0; SetValueType installs the class of a
// host type code, the setters fill it, and Destroy (slot 0) releases what it
// owns: owned texts, string references, object references and arrays.
#pragma once
#include <cstdint>

#include "host/value_converter.h"
#include "hostabi/host_value.h"

namespace vl {

// Record construction: header 0, the base class, type word 0, value bytes 0.
void InitHostValue(HostValueRecord* record);
// Destroy (slot 0), then the base class with type word 0.
void ClearHostValue(HostValueRecord* record);

// Installs the class of `code` unless the record's whole type word already
// equals it: the old content is destroyed, the type word becomes the plain
// code (carried flags dropped, 15 becomes 8, 0 for codes without a class),
// and the value bytes are zeroed or set to the class's default unless
// `keep` is non-zero.
void SetValueType(HostValueRecord* record, uint32_t code, uint32_t keep = 0);

class HostValue {
 public:
  HostValue() { InitHostValue(&record_); }
  ~HostValue() { OpsOf(record_.converter).destroy(&record_.converter, 0); }
  HostValue(const HostValue&) = delete;
  HostValue& operator=(const HostValue&) = delete;

  // A record of the host's seen as a HostValue (same layout).
  static HostValue* From(HostValueRecord* record) { return reinterpret_cast<HostValue*>(record); }

  HostValueRecord* Record() { return &record_; }
  const HostValueRecord* Record() const { return &record_; }
  HostValueConverter* Converter() { return &record_.converter; }
  uint16_t TypeWord() const { return record_.converter.type; }
  uint8_t TypeCode() const { return TypeCodeOf(&record_.converter); }
  const ValueConverterTable* Table() const { return record_.converter.table; }

  void Clear() { ClearHostValue(&record_); }
  void SetType(uint32_t code, uint32_t keep = 0) { SetValueType(&record_, code, keep); }

  // The operations of the installed class, by slot.
  HostValueConverter* Destroy(uint32_t flags = 0) { return Ops().destroy(Converter(), flags); }
  uint32_t CopyTo(HostValueRecord* target) { return Ops().copyTo(Converter(), target); }
  uint32_t CopyTo(HostValue& target) { return CopyTo(target.Record()); }
  uint32_t GetSize(uint32_t* bytes) { return Ops().getSize(Converter(), bytes); }
  uint32_t GetValuePointer(void** p) { return Ops().getValuePointer(Converter(), p); }
  uint32_t GetValue(void* buffer) { return Ops().getValue(Converter(), buffer); }
  uint32_t GetContentSize(uint32_t* bytes) { return Ops().getContentSize(Converter(), bytes); }
  uint32_t GetContentPointer(const void** p) { return Ops().getContentPointer(Converter(), p); }
  uint32_t CopyContent(void* buffer) { return Ops().copyContent(Converter(), buffer); }
  uint32_t SetFromBuffer(const void* source, uint32_t bytes) {
    return Ops().setFromBuffer(Converter(), source, bytes);
  }
  void SetValue(const void* source) { Ops().setValue(Converter(), source); }
  uint32_t GetAnsiText(const char** text) { return Ops().getAnsiText(Converter(), text); }
  uint32_t GetWideText(const char16_t** text) { return Ops().getWideText(Converter(), text); }
  uint32_t GetCharCount(uint32_t* count) { return Ops().getCharCount(Converter(), count); }
  uint32_t IsNonNegative() { return Ops().isNonNegative(Converter()); }
  uint32_t GetTextSize(uint32_t* bytes) { return Ops().getTextSize(Converter(), bytes); }
  uint32_t CopyText(void* buffer) { return Ops().copyText(Converter(), buffer); }
  uint32_t Increment() { return Ops().increment(Converter()); }
  uint32_t Decrement() { return Ops().decrement(Converter()); }
  uint32_t SetAnsiN(const char* text, uint32_t count) { return Ops().setAnsiN(Converter(), text, count); }
  uint32_t SetAnsi(const char* text) { return Ops().setAnsi(Converter(), text); }
  uint32_t SetWideN(const char16_t* text, uint32_t count) {
    return Ops().setWideN(Converter(), text, count);
  }
  uint32_t SetWide(const char16_t* text) { return Ops().setWide(Converter(), text); }
  uint32_t SetAnsiNCp(uint32_t codePage, const char* text, uint32_t count) {
    return Ops().setAnsiNCp(Converter(), codePage, text, count);
  }
  uint32_t SetAnsiCp(uint32_t codePage, const char* text) {
    return Ops().setAnsiCp(Converter(), codePage, text);
  }
  uint32_t SetWideNCp(uint32_t codePage, const char16_t* text, uint32_t count) {
    return Ops().setWideNCp(Converter(), codePage, text, count);
  }
  uint32_t SetWideCp(uint32_t codePage, const char16_t* text) {
    return Ops().setWideCp(Converter(), codePage, text);
  }
  uint32_t SetFromBufferEx(const void* source, uint32_t length, uint32_t options) {
    return Ops().setFromBufferEx(Converter(), source, length, options);
  }

  // The three operations of the owned-text classes; kValueNotSupported for
  // every other class.
  uint32_t AllocCopyN(const void* text, uint32_t count);
  uint32_t AllocCopy(const void* text);
  uint32_t FreeText();

 private:
  const ValueConverterTable& Ops() const { return OpsOf(record_.converter); }

  HostValueRecord record_;
};

static_assert(sizeof(HostValue) == sizeof(HostValueRecord));

}  // namespace vl

// Values that designate memory or objects they do not hold in the value
// bytes: a view of bytes (29), a reference to a host object (30, 50, 65) and
// an array of value records (83).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "host/host_value.h"
#include "host/value_convert_bytes.h"
#include "host/value_convert_classes.h"
#include "platform/win_types.h"

namespace vl {
namespace {

using namespace hostabi;

// A pointer followed by a 32-bit count: the layout of views and arrays.
constexpr size_t kCountOffset = sizeof(void*);
constexpr size_t kPointerAndCount = sizeof(void*) + sizeof(uint32_t);
using PointerAndCount = InValueBytes<kPointerAndCount>;

template <typename T>
T* HeldPointer(const HostValueConverter* self) {
  return static_cast<T*>(LoadValue<void*>(self));
}
uint32_t HeldCount(const HostValueConverter* self) { return LoadValue<uint32_t>(self, kCountOffset); }

void StorePointerAndCount(HostValueConverter* self, const void* pointer, uint32_t count) {
  StoreValue(self, const_cast<void*>(pointer));
  StoreValue(self, count, kCountOffset);
}

// Text setters of classes that hold no text: nothing is changed.
uint32_t NoAnsiN(HostValueConverter*, const char*, uint32_t) { return kValueNotSupported; }
uint32_t NoAnsi(HostValueConverter*, const char*) { return kValueNotSupported; }
uint32_t NoWideN(HostValueConverter*, const char16_t*, uint32_t) { return kValueNotSupported; }
uint32_t NoWide(HostValueConverter*, const char16_t*) { return kValueNotSupported; }
uint32_t NoAnsiNCp(HostValueConverter*, uint32_t, const char*, uint32_t) { return kValueNotSupported; }
uint32_t NoAnsiCp(HostValueConverter*, uint32_t, const char*) { return kValueNotSupported; }
uint32_t NoWideNCp(HostValueConverter*, uint32_t, const char16_t*, uint32_t) { return kValueNotSupported; }
uint32_t NoWideCp(HostValueConverter*, uint32_t, const char16_t*) { return kValueNotSupported; }

constexpr void WithoutTextSetters(ValueConverterTable& t) {
  t.setAnsiN = &NoAnsiN;
  t.setAnsi = &NoAnsi;
  t.setWideN = &NoWideN;
  t.setWide = &NoWide;
  t.setAnsiNCp = &NoAnsiNCp;
  t.setAnsiCp = &NoAnsiCp;
  t.setWideNCp = &NoWideNCp;
  t.setWideCp = &NoWideCp;
}

// ---- A view of bytes (29): pointer and length, not owned --------------------------

uint32_t ViewSetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
  StorePointerAndCount(self, source, bytes);
  return kValueOk;
}

void ViewSetValue(HostValueConverter* self, const void* source) { StorePointerAndCount(self, source, 0); }

// The copy views the same bytes with the same length.
uint32_t ViewCopyTo(HostValueConverter* self, HostValueRecord* target) {
  if (target == nullptr || &target->converter == self) return kValueOk;
  HostValueRecord copy;
  InitHostValue(&copy);
  SetValueType(&copy, kTypeBufferView, 0);
  StorePointerAndCount(&copy.converter, HeldPointer<void>(self), HeldCount(self));
  return MoveCopyInto(self, &copy, target);
}

uint32_t ViewContentSize(HostValueConverter* self, uint32_t* bytes) {
  Put(bytes, HeldCount(self));
  return kValueOk;
}

uint32_t ViewContentPointer(HostValueConverter* self, const void** pointer) {
  Put(pointer, static_cast<const void*>(HeldPointer<void>(self)));
  return kValueOk;
}

uint32_t ViewCopyContent(HostValueConverter* self, void* buffer) {
  const void* bytes = HeldPointer<void>(self);
  if (buffer && bytes) std::memcpy(buffer, bytes, HeldCount(self));
  return kValueOk;
}

// ---- A host object reference (30, 50, 65) ------------------------------------------

IHostValueObject* HeldObject(const HostValueConverter* self) { return HeldPointer<IHostValueObject>(self); }

HostValueConverter* ObjectDestroy(HostValueConverter* self, uint32_t flags) {
  if (IHostValueObject* object = HeldObject(self)) object->Release();
  StoreValue(self, static_cast<void*>(nullptr));
  return CValueConverter::Destroy(self, flags);
}

// The source holds an object pointer; the value takes a reference of its own.
void ObjectSetValue(HostValueConverter* self, const void* source) {
  IHostValueObject* incoming = nullptr;
  if (source) std::memcpy(&incoming, source, sizeof incoming);
  IHostValueObject* old = HeldObject(self);
  if (incoming == old) return;
  if (incoming) incoming->AddRef();
  StoreValue(self, static_cast<void*>(incoming));
  if (old) old->Release();
}

uint32_t ObjectSetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
  if (source && bytes < sizeof(void*)) return kValueNotSupported;
  ObjectSetValue(self, source);
  return kValueOk;
}

// ---- An array of value records (83) ------------------------------------------------

HostValueRecord* HeldRecords(const HostValueConverter* self) { return HeldPointer<HostValueRecord>(self); }

void DestroyRecords(HostValueRecord* records, uint32_t count) {
  if (!records) return;
  for (uint32_t i = 0; i < count; ++i) ClearHostValue(&records[i]);
  std::free(records);
}

HostValueConverter* ArrayDestroy(HostValueConverter* self, uint32_t flags) {
  HostValueRecord* records = HeldRecords(self);
  const uint32_t count = HeldCount(self);
  StorePointerAndCount(self, nullptr, 0);
  DestroyRecords(records, count);
  return CValueConverter::Destroy(self, flags);
}

// A new array holding a copy of each record; null when memory ran out.
HostValueRecord* CopyRecords(const HostValueRecord* source, uint32_t count) {
  auto* records = static_cast<HostValueRecord*>(std::calloc(count ? count : 1, sizeof(HostValueRecord)));
  if (!records) return nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    InitHostValue(&records[i]);
    auto& from = const_cast<HostValueConverter&>(source[i].converter);
    OpsOf(from).copyTo(&from, &records[i]);
  }
  return records;
}

// Replaces the array (the new one is complete before the old one goes, so
// a source inside the old array is still readable while it is copied).
void ReplaceRecords(HostValueConverter* self, HostValueRecord* records, uint32_t count) {
  HostValueRecord* old = HeldRecords(self);
  const uint32_t oldCount = HeldCount(self);
  StorePointerAndCount(self, records, count);
  DestroyRecords(old, oldCount);
}

// The source is one value record: the array becomes a one-element array
// holding its copy.
void ArraySetValue(HostValueConverter* self, const void* source) {
  if (!source) {
    ReplaceRecords(self, nullptr, 0);
    return;
  }
  HostValueRecord* records = CopyRecords(static_cast<const HostValueRecord*>(source), 1);
  ReplaceRecords(self, records, records ? 1 : 0);
}

uint32_t ArraySetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
  if (source && bytes < sizeof(HostValueRecord)) return kValueNotSupported;
  ArraySetValue(self, source);
  return kValueOk;
}

// The copy holds copies of every element.
uint32_t ArrayCopyTo(HostValueConverter* self, HostValueRecord* target) {
  if (target == nullptr || &target->converter == self) return kValueOk;
  const uint32_t count = HeldCount(self);
  HostValueRecord* records = HeldRecords(self) ? CopyRecords(HeldRecords(self), count) : nullptr;
  const bool failed = HeldRecords(self) && !records;
  HostValueRecord copy;
  InitHostValue(&copy);
  SetValueType(&copy, kTypeValueArray, 0);
  StorePointerAndCount(&copy.converter, records, records ? count : 0);
  MoveCopyInto(self, &copy, target);
  return failed ? ERROR_NOT_ENOUGH_MEMORY : kValueOk;
}

uint32_t ArrayContentSize(HostValueConverter* self, uint32_t* bytes) {
  Put(bytes, static_cast<uint32_t>(HeldCount(self) * sizeof(HostValueRecord)));
  return kValueOk;
}

uint32_t ArrayCopyContent(HostValueConverter* self, void* buffer) {
  if (buffer && HeldRecords(self)) std::memcpy(buffer, HeldRecords(self), HeldCount(self) * sizeof(HostValueRecord));
  return kValueOk;
}

}  // namespace

constinit const ValueConverterTable CBufferViewValue::kTable = [] {
  ValueConverterTable t = PointerAndCount::Table();
  t.copyTo = &ViewCopyTo;
  t.getContentSize = &ViewContentSize;
  t.getContentPointer = &ViewContentPointer;
  t.copyContent = &ViewCopyContent;
  t.getTextSize = &CValueConverter::GetTextSize;
  t.setFromBuffer = &ViewSetFromBuffer;
  t.setValue = &ViewSetValue;
  // The text setters keep the base behaviour: a view of the text.
  t.setAnsi = &CValueConverter::SetAnsi;
  t.setWide = &CValueConverter::SetWide;
  return t;
}();

constinit const ValueConverterTable CObjectRefValue::kTable = [] {
  ValueConverterTable t = InValueBytes<sizeof(void*)>::Table();
  t.destroy = &ObjectDestroy;
  t.setValue = &ObjectSetValue;
  t.setFromBuffer = &ObjectSetFromBuffer;
  WithoutTextSetters(t);
  return t;
}();

constinit const ValueConverterTable CValueArray::kTable = [] {
  ValueConverterTable t = PointerAndCount::Table();
  t.destroy = &ArrayDestroy;
  t.copyTo = &ArrayCopyTo;
  t.getContentSize = &ArrayContentSize;
  t.getContentPointer = &ViewContentPointer;
  t.copyContent = &ArrayCopyContent;
  t.getTextSize = &CValueConverter::GetTextSize;
  t.setValue = &ArraySetValue;
  t.setFromBuffer = &ArraySetFromBuffer;
  WithoutTextSetters(t);
  return t;
}();

}  // namespace vl

/*
 * Supplies the fallback operation for each slot of a converter table, maps host type codes to
 * class tables, and copies values between records. The forwarding operations go back through the
 * record's own table pointer instead of calling each other directly. CopyValueTo builds a copy in
 * a temporary record and hands it to MoveCopyInto, which replaces the target's content. Table
 * addresses double as class identity, so a record must point at the static table itself, not at a
 * duplicate.
 */
#include "host/value_converter.h"

#include "host/host_value.h"
#include "host/value_convert_classes.h"

namespace vl {

using namespace hostabi;

constinit const ValueConverterTable CValueConverter::kTable = CValueConverter::BaseTable();

// The base class holds no value: reads answer "no such kind" or "not
// supported" with a null or zero result; setters forward as the slot table
// says and end in SetValue, which does nothing.

HostValueConverter* CValueConverter::Destroy(HostValueConverter* self, uint32_t) {
  // Resets the converter in place: no memory is freed, the flags are ignored and the value bytes
  // stay as they were. A class that owns something must release it in its own version.
  self->table = &kTable;
  self->type = 0;
  return self;
}

uint32_t CValueConverter::CopyTo(HostValueConverter* self, HostValueRecord* target) {
  // The target keeps its table and value and only gains flags: a source word of 0x0100 turns a
  // target word of 0x0403 into 0x0503. Unlike MoveCopyInto, this clears no flag.
  if (target) target->converter.type |= self->type & kTypeCarriedFlags;
  return kValueOk;
}

uint32_t CValueConverter::GetSize(HostValueConverter*, uint32_t* bytes) {
  Put(bytes, 0u);
  return kValueNoSuchKind;
}

uint32_t CValueConverter::GetValuePointer(HostValueConverter*, void** pointer) {
  Put(pointer, nullptr);
  return kValueNoSuchKind;
}

uint32_t CValueConverter::GetValue(HostValueConverter*, void*) { return kValueNoSuchKind; }

uint32_t CValueConverter::GetContentSize(HostValueConverter*, uint32_t* bytes) {
  Put(bytes, 0u);
  return kValueNoSuchKind;
}

uint32_t CValueConverter::GetContentPointer(HostValueConverter*, const void** pointer) {
  Put(pointer, nullptr);
  return kValueNoSuchKind;
}

uint32_t CValueConverter::CopyContent(HostValueConverter*, void*) { return kValueNoSuchKind; }

uint32_t CValueConverter::SetFromBuffer(HostValueConverter* self, const void* source, uint32_t) {
  // The byte count is dropped here, so setValue must know the extent of the source by itself. It
  // returns nothing, hence the fixed kValueOk. self->table is read directly and must already be
  // set.
  self->table->setValue(self, source);
  return kValueOk;
}

void CValueConverter::SetValue(HostValueConverter*, const void*) {}

uint32_t CValueConverter::GetAnsiText(HostValueConverter*, const char** text) {
  Put(text, nullptr);
  return kValueNotSupported;
}

uint32_t CValueConverter::GetWideText(HostValueConverter*, const char16_t** text) {
  Put(text, nullptr);
  return kValueNotSupported;
}

uint32_t CValueConverter::GetCharCount(HostValueConverter*, uint32_t* count) {
  Put(count, 0u);
  return kValueNotSupported;
}

uint32_t CValueConverter::IsNonNegative(HostValueConverter*) { return 1; }

uint32_t CValueConverter::GetTextSize(HostValueConverter* self, uint32_t* bytes) {
  return self->table->getContentSize(self, bytes);
}

uint32_t CValueConverter::CopyText(HostValueConverter* self, void* buffer) {
  return self->table->copyContent(self, buffer);
}

uint32_t CValueConverter::Increment(HostValueConverter*) { return kValueNotSupported; }
uint32_t CValueConverter::Decrement(HostValueConverter*) { return kValueNotSupported; }

uint32_t CValueConverter::SetAnsiN(HostValueConverter* self, const char* text, uint32_t count) {
  return self->table->setFromBuffer(self, text, count);
}

uint32_t CValueConverter::SetAnsi(HostValueConverter* self, const char* text) {
  self->table->setValue(self, text);
  return kValueOk;
}

uint32_t CValueConverter::SetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  return self->table->setFromBuffer(self, text, count);
}

uint32_t CValueConverter::SetWide(HostValueConverter* self, const char16_t* text) {
  self->table->setValue(self, text);
  return kValueOk;
}

uint32_t CValueConverter::SetAnsiNCp(HostValueConverter* self, uint32_t, const char* text,
                                     uint32_t count) {
  // Drops the code page, so a class that needs it must replace this slot. With inherited slots the
  // call runs on through setAnsiN, setFromBuffer and setValue, losing the count at the last step.
  return self->table->setAnsiN(self, text, count);
}

uint32_t CValueConverter::SetAnsiCp(HostValueConverter* self, uint32_t, const char* text) {
  return self->table->setAnsi(self, text);
}

uint32_t CValueConverter::SetWideNCp(HostValueConverter* self, uint32_t, const char16_t* text,
                                     uint32_t count) {
  return self->table->setWideN(self, text, count);
}

uint32_t CValueConverter::SetWideCp(HostValueConverter* self, uint32_t, const char16_t* text) {
  return self->table->setWide(self, text);
}

uint32_t CValueConverter::SetFromBufferEx(HostValueConverter* self, const void* source,
                                          uint32_t length, uint32_t) {
  return self->table->setFromBuffer(self, source, length);
}

// ---- Classes by type code -----------------------------------------------------

const ValueConverterTable* ConverterTableFor(uint32_t code) {
  // Only the low byte counts, so a type word with flags, such as 0x0108, finds the same table as
  // plain 8.
  switch (code & kTypeCodeMask) {
    case kTypeRaw4: return &CRaw4Value::kTable;
    case kTypeUInt8: return &CUInt8Value::kTable;
    case kTypeUInt16: return &CUInt16Value::kTable;
    case kTypeUInt32: return &CUInt32Value::kTable;
    case kTypeUInt64: return &CUInt64Value::kTable;
    case kTypeInt8: return &CInt8Value::kTable;
    case kTypeInt16: return &CInt16Value::kTable;
    case kTypeInt32:
    case kTypeInt32Alias: return &CInt32Value::kTable;
    case kTypeInt64: return &CInt64Value::kTable;
    case kTypeDecimal: return &CDecimalValue::kTable;
    case kTypeReal32: return &CReal32Value::kTable;
    case kTypeReal64: return &CReal64Value::kTable;
    case kTypeInt32Unsigned: return &CInt32NonNegativeValue::kTable;
    case kTypeRefString: return &CRefStringValue::kTable;
    case kTypeAnsiChar: return &CAnsiCharValue::kTable;
    // An owned-text table contains the common one; the record points at that part, and
    // OwnedTextOpsOf gets from its address back to the whole table.
    case kTypeAnsiString: return &CAnsiStringValue::kTable.common;
    case kTypeRefAnsiString: return &CRefAnsiStringValue::kTable;
    case kTypeFixedWide8: return &CFixedTextValue::kWide8Table;
    case kTypeFixedWide9: return &CFixedTextValue::kWide9Table;
    case kTypeRaw8:
    case kTypeRaw8Other: return &CRaw8Value::kTable;
    case kTypeRefBuffer: return &CRefBufferValue::kTable;
    case kTypeBufferView: return &CBufferViewValue::kTable;
    case kTypeObject:
    case kTypeObject50:
    case kTypeObject65: return &CObjectRefValue::kTable;
    case kTypeWideChar: return &CWideCharValue::kTable;
    case kTypeValueArray: return &CValueArray::kTable;
    case kTypeWideString: return &CWideStringValue::kTable.common;
    case kTypeFixedAnsi8: return &CFixedTextValue::kAnsi8Table;
    case kTypeFixedAnsi9: return &CFixedTextValue::kAnsi9Table;
    // Unknown codes get the base table, not null, so callers can dereference the result unchecked.
    default: return &CValueConverter::kTable;
  }
}

uint16_t TypeWordFor(uint32_t code) {
  const uint32_t low = code & kTypeCodeMask;
  if (low == kTypeInt32Alias) return kTypeInt32;
  return ConverterTableFor(low) == &CValueConverter::kTable ? 0 : static_cast<uint16_t>(low);
}

void FillDefaultValue(HostValueConverter* self, uint32_t code) {
  std::memset(self->value, 0, sizeof self->value);
  switch (code & kTypeCodeMask) {
    case kTypeFixedWide9:
      // Nine two-byte units fill bytes 0 to 17. StoreValue checks the size of one unit but not the
      // offset, so the value area must hold at least 18 bytes.
      for (int i = 0; i < 9; ++i) StoreValue(self, u'0', i * sizeof(char16_t));
      break;
    case kTypeFixedAnsi9:
      std::memset(self->value, '0', 9);
      break;
    default:
      break;
  }
}

uint32_t CopyValueTo(HostValueConverter* self, HostValueRecord* target, const void* value) {
  // A null target counts as success, with nothing copied.
  if (target == nullptr || &target->converter == self) return kValueOk;
  HostValueRecord copy;
  InitHostValue(&copy);
  SetValueType(&copy, TypeCodeOf(self), 0);
  OpsOf(copy.converter).setValue(&copy.converter, value);
  return MoveCopyInto(self, &copy, target);
}

uint32_t MoveCopyInto(const HostValueConverter* source, HostValueRecord* copy, HostValueRecord* target) {
  // With a copy word of 0x0408 and a source word of 0x0108 the result is 0x0108. The source is
  // read before the destroy below because it may lie inside the target.
  copy->converter.type = static_cast<uint16_t>((copy->converter.type & ~kTypeCarriedFlags) |
                                               (source->type & kTypeCarriedFlags));
  OpsOf(target->converter).destroy(&target->converter, 0);
  // For a moment both records hold the same bytes. The copy is therefore re-initialised, not
  // destroyed, or whatever the value owns would be released twice.
  std::memcpy(&target->converter, &copy->converter, sizeof target->converter);
  InitHostValue(copy);
  return kValueOk;
}

const OwnedTextConverterTable* OwnedTextOpsOf(const HostValueConverter& converter) {
  // Matches by address; a null table pointer or another class's table falls through to null.
  if (converter.table == &CAnsiStringValue::kTable.common) return &CAnsiStringValue::kTable;
  if (converter.table == &CWideStringValue::kTable.common) return &CWideStringValue::kTable;
  return nullptr;
}

}  // namespace vl

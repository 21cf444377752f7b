/*
 * Changes the class installed in a value record in place. The old class's destroy runs through its
 * own table before the table and type word are replaced, since the new class would not know what
 * the old content owns.
 */
#include "host/host_value.h"

#include <cstring>

namespace vl {

using namespace hostabi;

void InitHostValue(HostValueRecord* record) {
  record->header = 0;
  record->reserved = 0;
  record->converter.table = &CValueConverter::kTable;
  record->converter.type = 0;
  std::memset(record->converter.value, 0, sizeof record->converter.value);
}

void ClearHostValue(HostValueRecord* record) {
  HostValueConverter& c = record->converter;
  OpsOf(c).destroy(&c, 0);
  c.table = &CValueConverter::kTable;
  c.type = 0;
}

void SetValueType(HostValueRecord* record, uint32_t code, uint32_t keep) {
  HostValueConverter& c = record->converter;
  // The whole word is compared, so one with carried flags does not match its plain code. Code 15
  // is stored as 8, so asking for 15 again reinstalls the class.
  if (c.table != nullptr && c.type == code) return;
  OpsOf(c).destroy(&c, 0);
  c.table = ConverterTableFor(code);
  c.type = TypeWordFor(code);
  if (!keep) FillDefaultValue(&c, code);
}

uint32_t HostValue::AllocCopyN(const void* text, uint32_t count) {
  const auto* ops = OwnedTextOpsOf(record_.converter);
  return ops ? ops->allocCopyN(Converter(), text, count) : kValueNotSupported;
}

uint32_t HostValue::AllocCopy(const void* text) {
  const auto* ops = OwnedTextOpsOf(record_.converter);
  return ops ? ops->allocCopy(Converter(), text) : kValueNotSupported;
}

uint32_t HostValue::FreeText() {
  const auto* ops = OwnedTextOpsOf(record_.converter);
  if (!ops) return kValueNotSupported;
  ops->freeText(Converter());
  return kValueOk;
}

}  // namespace vl

// The value classes, one per host type code (several codes share a class).
// Each is its static table of operations; ConverterTableFor picks them.
#pragma once

#include "hostabi/host_value.h"

namespace vl {

using hostabi::OwnedTextConverterTable;
using hostabi::ValueConverterTable;

// Numbers and raw bytes held in the value bytes (value_convert_numbers.cpp).
struct CRaw4Value { static const ValueConverterTable kTable; };      // 1
struct CUInt8Value { static const ValueConverterTable kTable; };     // 2
struct CUInt16Value { static const ValueConverterTable kTable; };    // 3
struct CUInt32Value { static const ValueConverterTable kTable; };    // 4
struct CUInt64Value { static const ValueConverterTable kTable; };    // 5
struct CInt8Value { static const ValueConverterTable kTable; };      // 6
struct CInt16Value { static const ValueConverterTable kTable; };     // 7
struct CInt32Value { static const ValueConverterTable kTable; };     // 8 and 15
struct CInt64Value { static const ValueConverterTable kTable; };     // 9
struct CDecimalValue { static const ValueConverterTable kTable; };   // 10
struct CReal32Value { static const ValueConverterTable kTable; };    // 11
struct CReal64Value { static const ValueConverterTable kTable; };    // 12
struct CInt32NonNegativeValue { static const ValueConverterTable kTable; };  // 14
struct CRaw8Value { static const ValueConverterTable kTable; };      // 26 and 27

// Characters and fixed texts held in the value bytes (value_convert_text.cpp).
struct CAnsiCharValue { static const ValueConverterTable kTable; };  // 17
struct CWideCharValue { static const ValueConverterTable kTable; };  // 81
struct CFixedTextValue {
  static const ValueConverterTable kWide8Table;  // 24
  static const ValueConverterTable kWide9Table;  // 25
  static const ValueConverterTable kAnsi8Table;  // 128
  static const ValueConverterTable kAnsi9Table;  // 129
};

// Reference-counted strings (value_convert_ref_string.cpp).
struct CRefStringValue { static const ValueConverterTable kTable; };      // 16
struct CRefAnsiStringValue { static const ValueConverterTable kTable; };  // 19
struct CRefBufferValue { static const ValueConverterTable kTable; };      // 28

// Owned heap texts (value_convert_owned_text.cpp).
struct CAnsiStringValue { static const OwnedTextConverterTable kTable; };  // 18
struct CWideStringValue { static const OwnedTextConverterTable kTable; };  // 110

// Views, object references and arrays (value_convert_references.cpp).
struct CBufferViewValue { static const ValueConverterTable kTable; };  // 29
struct CObjectRefValue { static const ValueConverterTable kTable; };   // 30, 50, 65
struct CValueArray { static const ValueConverterTable kTable; };       // 83

}  // namespace vl

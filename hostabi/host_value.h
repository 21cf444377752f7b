// The typed value record that the component and the host's virtual machine
// exchange, and the host's value-conversion and calculation entries.
//
// A record is a header word followed by a converter in place: a pointer to
// a static table of operations (one table per value class), the u16 type
// word and 22 value bytes. The value bytes follow the type word without
// alignment, so they are only ever read and written with memcpy. Values that
// hold a reference (a string, an object, an array) keep pointer-sized
// payloads in them; counts and lengths next to a pointer stay 32-bit.
//
// Type word: bits 0-7 the host type code; bits 8 and 10 are flags of the
// host that conversions and copies carry over; the other bits are 0.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl::hostabi {

// Host type codes that have a value class.
enum HostTypeCode : uint32_t {
  kTypeNone = 0,
  kTypeRaw4 = 1,
  kTypeUInt8 = 2,
  kTypeUInt16 = 3,
  kTypeUInt32 = 4,
  kTypeUInt64 = 5,
  kTypeInt8 = 6,
  kTypeInt16 = 7,
  kTypeInt32 = 8,
  kTypeInt64 = 9,
  kTypeDecimal = 10,      // five u16 words of millionths (foundation/fixed_decimal.h)
  kTypeReal32 = 11,
  kTypeReal64 = 12,
  kTypeTextPointer = 13,  // no value class; a conversion to it hands over a text pointer
  kTypeInt32Unsigned = 14,  // int32 steps, never negative to IsNonNegative
  kTypeInt32Alias = 15,     // installs the int32 class with type word 8
  kTypeRefString = 16,      // reference-counted UTF-16 string
  kTypeAnsiChar = 17,
  kTypeAnsiString = 18,     // owned zero-terminated ANSI text
  kTypeRefAnsiString = 19,  // reference-counted string of ANSI bytes
  kTypeFixedWide8 = 24,     // 8 UTF-16 characters + terminator
  kTypeFixedWide9 = 25,     // 9 UTF-16 characters + terminator, default "000000000"
  kTypeRaw8 = 26,
  kTypeRaw8Other = 27,
  kTypeRefBuffer = 28,      // reference-counted string of raw bytes
  kTypeBufferView = 29,     // pointer + length, not owned
  kTypeObject = 30,
  kTypeObject50 = 50,
  kTypeObject65 = 65,
  kTypeWideChar = 81,
  kTypeValueArray = 83,     // pointer to HostValueRecord[] + count
  kTypeWideString = 110,    // owned zero-terminated UTF-16 text
  kTypeFixedAnsi8 = 128,    // 8 ANSI characters + terminator
  kTypeFixedAnsi9 = 129,    // 9 ANSI characters + terminator, default "000000000"
};

inline constexpr uint16_t kTypeCodeMask = 0x00FF;
inline constexpr uint16_t kTypeFlag100 = 0x0100;
inline constexpr uint16_t kTypeFlag400 = 0x0400;
inline constexpr uint16_t kTypeCarriedFlags = kTypeFlag100 | kTypeFlag400;

// Answers of the value operations.
inline constexpr uint32_t kValueOk = 0;
inline constexpr uint32_t kValueNoSuchKind = 102;
inline constexpr uint32_t kValueNotSupported = 105;

inline constexpr size_t kValueBytes = 22;

struct ValueConverterTable;
struct HostValueRecord;

struct HostValueConverter {
  const ValueConverterTable* table;
  uint16_t type;
  uint8_t value[kValueBytes];
};
static_assert(offsetof(HostValueConverter, table) == 0);
static_assert(offsetof(HostValueConverter, type) == sizeof(void*));
static_assert(offsetof(HostValueConverter, value) == sizeof(void*) + 2);
static_assert(sizeof(HostValueConverter) == 32);

struct HostValueRecord {
  uint32_t header;    // the host's; 0 in records the component makes
  uint32_t reserved;  // keeps the converter at pointer alignment
  HostValueConverter converter;
};
static_assert(offsetof(HostValueRecord, converter) == 8);
static_assert(sizeof(HostValueRecord) == 40);

// The operations of a value class, in slot order. "out" arguments are
// written by the operation. Answers: kValueOk, kValueNoSuchKind or
// kValueNotSupported unless a slot says otherwise.
struct ValueConverterTable {
  // 0: releases what the value owns and puts the base class back; answers self.
  HostValueConverter* (*destroy)(HostValueConverter* self, uint32_t flags);
  // 1: makes target a copy of this value (type, value, carried flags).
  uint32_t (*copyTo)(HostValueConverter* self, HostValueRecord* target);
  uint32_t (*getSize)(HostValueConverter* self, uint32_t* bytes);              // 2: width as held
  uint32_t (*getValuePointer)(HostValueConverter* self, void** pointer);       // 3: the value bytes
  uint32_t (*getValue)(HostValueConverter* self, void* buffer);                // 4: copies them
  uint32_t (*getContentSize)(HostValueConverter* self, uint32_t* bytes);       // 5: terminator included
  uint32_t (*getContentPointer)(HostValueConverter* self, const void** pointer);  // 6
  uint32_t (*copyContent)(HostValueConverter* self, void* buffer);             // 7: terminator included
  // 8: answers what the class defines (0 unless a class says otherwise).
  uint32_t (*setFromBuffer)(HostValueConverter* self, const void* source, uint32_t bytes);
  void (*setValue)(HostValueConverter* self, const void* source);              // 9
  uint32_t (*getAnsiText)(HostValueConverter* self, const char** text);        // 10
  uint32_t (*getWideText)(HostValueConverter* self, const char16_t** text);    // 11
  uint32_t (*getCharCount)(HostValueConverter* self, uint32_t* count);         // 12
  uint32_t (*isNonNegative)(HostValueConverter* self);                         // 13: 0 or 1
  uint32_t (*getTextSize)(HostValueConverter* self, uint32_t* bytes);          // 14: no terminator
  uint32_t (*copyText)(HostValueConverter* self, void* buffer);                // 15: no terminator
  // 16, 17: 0, 1 when the result left the type's range, or kValueNotSupported.
  uint32_t (*increment)(HostValueConverter* self);
  uint32_t (*decrement)(HostValueConverter* self);
  uint32_t (*setAnsiN)(HostValueConverter* self, const char* text, uint32_t count);          // 18
  uint32_t (*setAnsi)(HostValueConverter* self, const char* text);                           // 19
  uint32_t (*setWideN)(HostValueConverter* self, const char16_t* text, uint32_t count);      // 20
  uint32_t (*setWide)(HostValueConverter* self, const char16_t* text);                       // 21
  uint32_t (*setAnsiNCp)(HostValueConverter* self, uint32_t codePage, const char* text,
                         uint32_t count);                                                    // 22
  uint32_t (*setAnsiCp)(HostValueConverter* self, uint32_t codePage, const char* text);      // 23
  uint32_t (*setWideNCp)(HostValueConverter* self, uint32_t codePage, const char16_t* text,
                         uint32_t count);                                                    // 24
  uint32_t (*setWideCp)(HostValueConverter* self, uint32_t codePage, const char16_t* text);  // 25
  uint32_t (*setFromBufferEx)(HostValueConverter* self, const void* source, uint32_t length,
                              uint32_t options);                                             // 26
};
inline constexpr size_t kValueOperationCount = 27;
static_assert(sizeof(ValueConverterTable) == kValueOperationCount * sizeof(void*));
static_assert(offsetof(ValueConverterTable, increment) == 16 * sizeof(void*));
static_assert(offsetof(ValueConverterTable, setFromBufferEx) == 26 * sizeof(void*));

// The two owned-text classes (18 and 110) have three more operations; their
// counts are in characters of the class (bytes for ANSI).
struct OwnedTextConverterTable {
  ValueConverterTable common;
  uint32_t (*allocCopyN)(HostValueConverter* self, const void* text, uint32_t count);  // 27
  uint32_t (*allocCopy)(HostValueConverter* self, const void* text);                  // 28
  void (*freeText)(HostValueConverter* self);                                        // 29
};
inline constexpr size_t kOwnedTextOperationCount = 30;
static_assert(sizeof(OwnedTextConverterTable) == kOwnedTextOperationCount * sizeof(void*));

// SetFromBufferEx option of the owned-text classes: room for count
// characters, at most count of the text copied into it.
inline constexpr uint32_t kSetFromBufferRoom = 1;

// A host object held by a value of codes 30, 50 and 65: its first operation
// adds a reference, its second releases one.
struct IHostValueObject {
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
};

// ---- The host's entries, handed over by bInitVXConvFromVM / bInitVXCalcFromVM.

// nConversionDepassementExt(value bytes, their type code, result buffer,
// target type, two words of the caller): writes the converted value (or, for
// texts, a pointer to the host's temporary text) at the start of the result
// buffer; answers 100 or more when the conversion fails.
using ConversionEntryFn = uint32_t (*)(const void* valueBytes, uint32_t fromType, void* result,
                                       uint32_t toType, uintptr_t word1, uintptr_t word2);
// FinConversion(result buffer, target type): releases the host's temporary.
using FinishConversionFn = uint32_t (*)(void* result, uint32_t toType);

inline constexpr const char* kConversionEntryName = "nConversionDepassementExt";
inline constexpr const char* kFinishConversionEntryName = "FinConversion";
inline constexpr uint32_t kConversionFailedFrom = 100;
// The result buffer the component hands to the conversion entry: room for
// the value bytes of every class, a whole record included.
inline constexpr size_t kConversionResultBytes = 64;

// The host's calculation entries, in the order they are looked up.
inline constexpr size_t kCalculationEntryCount = 30;
inline constexpr const char* kCalculationEntryNames[kCalculationEntryCount] = {
    "bCanCompareEx",        "wAjouteEx",          "wSoustraitEx",
    "wMultiplieEx",         "wDiviseEx",          "wModuloEx",
    "nComparaisonEx",       "nEgaliteEx",         "nSuperieurEx",
    "nInferieurEx",         "nPresqueEgalEx",     "nSoupleEgalEx",
    "nCommenceParEx",       "nCommenceParSoupleEx", "nCommenceParTresSoupleEx",
    "nContientEx",          "nContientSoupleEx",  "nContientTresSoupleEx",
    "nTermineParEx",        "nTermineParSoupleEx", "nTermineParTresSoupleEx",
    "nETLogiqueEx",         "nOULogiqueEx",       "nNONLogiqueEx",
    "nNegationEx",          "nAdditionEx",        "nSoustractionEx",
    "nMultiplicationEx",    "nDivisionEx",        "nModuloEx",
};

// The lowest version pair the component accepts: major >= 2, minor <= 2.
inline constexpr uint32_t kVmMinMajor = 2;
inline constexpr uint32_t kVmMaxMinor = 2;

}  // namespace vl::hostabi

// Characters and fixed texts: the value is held in the value bytes.
//
// Text of the other width is converted: with code page 1252, or with the
// code page a "Cp" setter is given.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/value_convert_bytes.h"
#include "host/value_convert_classes.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace vl {
namespace {

using namespace hostabi;

constexpr uint32_t kDefaultCodePage = 1252;
// The most bytes one character takes in any code page.
constexpr size_t kMaxBytesPerChar = 4;

size_t AnsiLength(const char* text) { return text ? std::strlen(text) : 0; }
size_t WideLength(const char16_t* text) { return text ? StrLen(text) : 0; }

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Converts at most `count` units of UTF-16 into at most `capacity` bytes;
// answers the bytes written (0 when nothing could be converted).
size_t WidePrefixToAnsi(uint32_t codePage, const char16_t* text, size_t count, char* out, size_t capacity) {
  if (!text || count == 0) return 0;
  const int32_t written = WideCharToMultiByte(codePage, 0, text, static_cast<int32_t>(count), out,
                                              static_cast<int32_t>(capacity), nullptr, nullptr);
  return written > 0 ? static_cast<size_t>(written) : 0;
}

// Converts the bytes of at most `chars` characters (those that a prefix of
// the text can hold) into at most `capacity` UTF-16 units.
size_t AnsiPrefixToWide(uint32_t codePage, const char* text, size_t count, size_t chars, char16_t* out,
                        size_t capacity) {
  if (!text || count == 0) return 0;
  const size_t bytes = std::min(count, chars * kMaxBytesPerChar);
  const int32_t written = MultiByteToWideChar(codePage, 0, text, static_cast<int32_t>(bytes), out,
                                              static_cast<int32_t>(capacity));
  return written > 0 ? static_cast<size_t>(written) : 0;
}

// ---- One ANSI character (17) -----------------------------------------------

using AnsiCharBytes = InValueBytes<1>;

uint32_t AnsiCharText(HostValueConverter* self, const char** text) {
  Put(text, reinterpret_cast<const char*>(self->value));
  return kValueOk;
}

uint32_t OneChar(HostValueConverter*, uint32_t* count) {
  Put(count, 1u);
  return kValueOk;
}

uint32_t AnsiCharFromWide(HostValueConverter* self, uint32_t codePage, const char16_t* text, uint32_t count) {
  // The first character, a surrogate pair included.
  const size_t units = count >= 2 && text && IsHighSurrogate(text[0]) ? 2 : std::min<size_t>(count, 1);
  char bytes[kMaxBytesPerChar * 2] = {};
  WidePrefixToAnsi(codePage, text, units, bytes, sizeof bytes);
  StoreValue(self, bytes[0]);
  return kValueOk;
}

uint32_t AnsiCharSetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  return AnsiCharFromWide(self, kDefaultCodePage, text, count);
}
uint32_t AnsiCharSetWide(HostValueConverter* self, const char16_t* text) {
  return AnsiCharFromWide(self, kDefaultCodePage, text, static_cast<uint32_t>(WideLength(text)));
}
uint32_t AnsiCharSetWideNCp(HostValueConverter* self, uint32_t codePage, const char16_t* text, uint32_t count) {
  return AnsiCharFromWide(self, codePage, text, count);
}
uint32_t AnsiCharSetWideCp(HostValueConverter* self, uint32_t codePage, const char16_t* text) {
  return AnsiCharFromWide(self, codePage, text, static_cast<uint32_t>(WideLength(text)));
}

// ---- One UTF-16 character (81) ---------------------------------------------

uint32_t WideCharText(HostValueConverter* self, const char16_t** text) {
  Put(text, reinterpret_cast<const char16_t*>(self->value));
  return kValueOk;
}

uint32_t WideCharSetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  StoreValue(self, text && count ? text[0] : u'\0');
  return kValueOk;
}

uint32_t WideCharFromAnsi(HostValueConverter* self, uint32_t codePage, const char* text, size_t count) {
  char16_t chars[kMaxBytesPerChar] = {};
  AnsiPrefixToWide(codePage, text, count, 1, chars, kMaxBytesPerChar);
  StoreValue(self, chars[0]);
  return kValueOk;
}

uint32_t WideCharSetAnsiN(HostValueConverter* self, const char* text, uint32_t count) {
  return WideCharFromAnsi(self, kDefaultCodePage, text, count);
}
uint32_t WideCharSetAnsi(HostValueConverter* self, const char* text) {
  return WideCharFromAnsi(self, kDefaultCodePage, text, AnsiLength(text));
}
uint32_t WideCharSetAnsiNCp(HostValueConverter* self, uint32_t codePage, const char* text, uint32_t count) {
  return WideCharFromAnsi(self, codePage, text, count);
}
uint32_t WideCharSetAnsiCp(HostValueConverter* self, uint32_t codePage, const char* text) {
  return WideCharFromAnsi(self, codePage, text, AnsiLength(text));
}

// ---- Fixed texts (24, 25: UTF-16; 128, 129: ANSI) ----------------------------

// N characters and a terminator. Texts are cut to N characters; the rest
// of the field, the terminator included, is zero.
template <typename Unit, size_t N>
struct FixedText {
  static constexpr size_t kWidth = N * sizeof(Unit);
  static constexpr size_t kStorage = kWidth + sizeof(Unit);
  static_assert(kStorage <= kValueBytes);
  using Bytes = InValueBytes<kWidth>;

  // Copies up to `max` units of text, stopping at a terminator.
  static void Store(HostValueConverter* self, const Unit* text, size_t max) {
    Unit field[N + 1] = {};
    for (size_t i = 0; text && i < std::min(max, N) && text[i] != 0; ++i) field[i] = text[i];
    std::memcpy(self->value, field, kStorage);
  }

  static uint32_t ContentSize(HostValueConverter*, uint32_t* bytes) {
    Put(bytes, static_cast<uint32_t>(kStorage));
    return kValueOk;
  }
  static uint32_t CopyContent(HostValueConverter* self, void* buffer) {
    if (buffer) std::memcpy(buffer, self->value, kStorage);
    return kValueOk;
  }
  static void SetValue(HostValueConverter* self, const void* source) {
    Store(self, static_cast<const Unit*>(source), N);
  }
  static uint32_t SetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
    Store(self, static_cast<const Unit*>(source), bytes / sizeof(Unit));
    return kValueOk;
  }

  static constexpr ValueConverterTable Table() {
    ValueConverterTable t = Bytes::Table();
    t.getContentSize = &ContentSize;
    t.copyContent = &CopyContent;
    t.getTextSize = &Bytes::GetSize;
    t.copyText = &Bytes::GetValue;
    t.setValue = &SetValue;
    t.setFromBuffer = &SetFromBuffer;
    return t;
  }
};

// UTF-16 fields: counted UTF-16 is in characters; ANSI input is converted.
template <size_t N>
struct FixedWideText : FixedText<char16_t, N> {
  using Base = FixedText<char16_t, N>;

  static uint32_t SetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
    Base::Store(self, text, count);
    return kValueOk;
  }
  static uint32_t FromAnsi(HostValueConverter* self, uint32_t codePage, const char* text, size_t count) {
    char16_t wide[N * kMaxBytesPerChar + 1] = {};
    const size_t n = AnsiPrefixToWide(codePage, text, count, N, wide, N * kMaxBytesPerChar);
    Base::Store(self, wide, n);
    return kValueOk;
  }
  static uint32_t SetAnsiN(HostValueConverter* self, const char* text, uint32_t count) {
    return FromAnsi(self, kDefaultCodePage, text, count);
  }
  static uint32_t SetAnsi(HostValueConverter* self, const char* text) {
    return FromAnsi(self, kDefaultCodePage, text, AnsiLength(text));
  }
  static uint32_t SetAnsiNCp(HostValueConverter* self, uint32_t codePage, const char* text, uint32_t count) {
    return FromAnsi(self, codePage, text, count);
  }
  static uint32_t SetAnsiCp(HostValueConverter* self, uint32_t codePage, const char* text) {
    return FromAnsi(self, codePage, text, AnsiLength(text));
  }

  static constexpr ValueConverterTable Table() {
    ValueConverterTable t = Base::Table();
    t.setWideN = &SetWideN;
    t.setAnsiN = &SetAnsiN;
    t.setAnsi = &SetAnsi;
    t.setAnsiNCp = &SetAnsiNCp;
    t.setAnsiCp = &SetAnsiCp;
    return t;
  }
};

// ANSI fields: UTF-16 input is converted.
template <size_t N>
struct FixedAnsiText : FixedText<char, N> {
  using Base = FixedText<char, N>;

  static uint32_t FromWide(HostValueConverter* self, uint32_t codePage, const char16_t* text, size_t count) {
    char bytes[N * kMaxBytesPerChar + 1] = {};
    const size_t n = WidePrefixToAnsi(codePage, text, std::min(count, N), bytes, N * kMaxBytesPerChar);
    Base::Store(self, bytes, n);
    return kValueOk;
  }
  static uint32_t SetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
    return FromWide(self, kDefaultCodePage, text, count);
  }
  static uint32_t SetWide(HostValueConverter* self, const char16_t* text) {
    return FromWide(self, kDefaultCodePage, text, WideLength(text));
  }
  static uint32_t SetWideNCp(HostValueConverter* self, uint32_t codePage, const char16_t* text,
                             uint32_t count) {
    return FromWide(self, codePage, text, count);
  }
  static uint32_t SetWideCp(HostValueConverter* self, uint32_t codePage, const char16_t* text) {
    return FromWide(self, codePage, text, WideLength(text));
  }

  static constexpr ValueConverterTable Table() {
    ValueConverterTable t = Base::Table();
    t.setWideN = &SetWideN;
    t.setWide = &SetWide;
    t.setWideNCp = &SetWideNCp;
    t.setWideCp = &SetWideCp;
    return t;
  }
};

}  // namespace

constinit const ValueConverterTable CAnsiCharValue::kTable = [] {
  ValueConverterTable t = AnsiCharBytes::Table();
  t.getAnsiText = &AnsiCharText;
  t.getCharCount = &OneChar;
  t.setWideN = &AnsiCharSetWideN;
  t.setWide = &AnsiCharSetWide;
  t.setWideNCp = &AnsiCharSetWideNCp;
  t.setWideCp = &AnsiCharSetWideCp;
  return t;
}();

constinit const ValueConverterTable CWideCharValue::kTable = [] {
  ValueConverterTable t = InValueBytes<sizeof(char16_t)>::Table();
  t.getWideText = &WideCharText;
  t.getCharCount = &OneChar;
  t.setWideN = &WideCharSetWideN;
  t.setAnsiN = &WideCharSetAnsiN;
  t.setAnsi = &WideCharSetAnsi;
  t.setAnsiNCp = &WideCharSetAnsiNCp;
  t.setAnsiCp = &WideCharSetAnsiCp;
  return t;
}();

constinit const ValueConverterTable CFixedTextValue::kWide8Table = FixedWideText<8>::Table();
constinit const ValueConverterTable CFixedTextValue::kWide9Table = FixedWideText<9>::Table();
constinit const ValueConverterTable CFixedTextValue::kAnsi8Table = FixedAnsiText<8>::Table();
constinit const ValueConverterTable CFixedTextValue::kAnsi9Table = FixedAnsiText<9>::Table();

}  // namespace vl

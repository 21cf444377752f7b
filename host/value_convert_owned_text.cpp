// Values that own a zero-terminated text on the heap: ANSI (18) and UTF-16
// (110). The value bytes hold the text pointer; null is the empty text.
// Counts are in characters of the class (bytes for ANSI). Every setter frees
// the old text once the new one is made; a null or empty text, a zero count
// or a failed allocation leaves a null text.
//
// Text of the other width is converted with code page 1252, or with the
// code page a "Cp" setter is given.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/code_pages.h"
#include "foundation/ref_string.h"
#include "host/value_convert_bytes.h"
#include "host/value_convert_classes.h"
#include "host/value_converter.h"
#include "platform/utf16.h"
#include "platform/win_types.h"

namespace vl {
namespace {

using namespace hostabi;

constexpr uint32_t kDefaultCodePage = 1252;

// Two overloads, so that OwnedText can measure either kind of unit by the same name. Neither takes
// null; callers test for it first.
size_t LengthOf(const char* text) { return std::strlen(text); }
size_t LengthOf(const char16_t* text) { return StrLen(text); }

// The operations both text classes share, with Unit as the character type. Nothing is kept here:
// the state is the pointer in the converter's value bytes. An old text is freed in Replace alone,
// so each setter has to end there, and each block stored must be one that std::free accepts.
template <typename Unit>
struct OwnedText {
  // Readers get this in place of a null text. It is static storage, so a caller must not free it.
  static constexpr Unit kEmpty[1] = {0};

  static Unit* Text(const HostValueConverter* self) { return static_cast<Unit*>(LoadValue<void*>(self)); }
  static size_t Length(const HostValueConverter* self) {
    const Unit* text = Text(self);
    return text ? LengthOf(text) : 0;
  }

  // Stores a new text (or null) and frees the old one.
  static void Replace(HostValueConverter* self, Unit* text) {
    // The new pointer is stored before the old block is freed, so the value never holds a freed
    // one. The text passed in must not be the one already held, or the value would be left with a
    // freed pointer.
    Unit* old = Text(self);
    StoreValue(self, static_cast<void*>(text));
    std::free(old);
  }

  // Room for count characters and a terminator, all zero; null when the
  // count is out of bounds or memory ran out.
  static Unit* Room(uint64_t count) {
    // The limit is tested on the 64-bit count, before the cast and the added terminator. A count
    // of 3 in UTF-16 gives 4 units, 8 bytes.
    if (count >= kRefStringCountLimit) return nullptr;
    return static_cast<Unit*>(std::calloc(static_cast<size_t>(count) + 1, sizeof(Unit)));
  }

  static uint32_t AllocCopyN(HostValueConverter* self, const void* source, uint32_t count) {
    const auto* text = static_cast<const Unit*>(source);
    // A leading zero counts as empty, but later zeros are not looked for: exactly count units are
    // read, so the source must have that many. With count 5, "ab\0cd" is copied whole, while
    // Length then answers 2.
    if (text == nullptr || count == 0 || text[0] == 0) {
      Replace(self, nullptr);
      return kValueOk;
    }
    Unit* copy = Room(count);
    // The copy is made while the old text still exists, so the source may lie inside the text this
    // value holds.
    if (copy) std::memcpy(copy, text, static_cast<size_t>(count) * sizeof(Unit));
    Replace(self, copy);
    return copy ? kValueOk : ERROR_NOT_ENOUGH_MEMORY;
  }
  static uint32_t AllocCopy(HostValueConverter* self, const void* source) {
    const auto* text = static_cast<const Unit*>(source);
    const size_t length = text ? LengthOf(text) : 0;
    // Tested before the cast to 32 bits, which could otherwise turn a huge length into a small
    // one.
    if (length >= kRefStringCountLimit) {
      Replace(self, nullptr);
      return kRefStringBadCount;
    }
    return AllocCopyN(self, text, static_cast<uint32_t>(length));
  }
  static void FreeText(HostValueConverter* self) { Replace(self, nullptr); }

  // Room for count characters; at most count of the text copied into it.
  static uint32_t SetFromBufferEx(HostValueConverter* self, const void* source, uint32_t count,
                                  uint32_t options) {
    if (!(options & kSetFromBufferRoom)) return AllocCopyN(self, source, count);
    Unit* room = Room(count);
    const auto* text = static_cast<const Unit*>(source);
    // Stops at the first zero, so the source may be shorter than count: "abc" with count 10 gives
    // 11 units, three of them filled. A null source still yields an allocated, empty room rather
    // than a null text.
    for (size_t i = 0; room && text && i < count && text[i] != 0; ++i) room[i] = text[i];
    Replace(self, room);
    return room ? kValueOk : ERROR_NOT_ENOUGH_MEMORY;
  }

  static HostValueConverter* Destroy(HostValueConverter* self, uint32_t flags) {
    // The text goes first, while the value bytes holding its pointer can still be read.
    FreeText(self);
    return CValueConverter::Destroy(self, flags);
  }
  static uint32_t CopyTo(HostValueConverter* self, HostValueRecord* target) {
    // The source handed on is the text itself, not the address of the value bytes as in
    // InValueBytes.
    return CopyValueTo(self, target, Text(self));
  }
  static uint32_t GetContentSize(HostValueConverter* self, uint32_t* bytes) {
    // Content includes the terminator, unlike GetTextSize: u"ab" has 6 bytes of content and 4 of
    // text, a null text 2 and 0.
    Put(bytes, static_cast<uint32_t>((Length(self) + 1) * sizeof(Unit)));
    return kValueOk;
  }
  static uint32_t GetContentPointer(HostValueConverter* self, const void** pointer) {
    const Unit* text = Text(self);
    Put(pointer, static_cast<const void*>(text ? text : kEmpty));
    return kValueOk;
  }
  static uint32_t CopyContent(HostValueConverter* self, void* buffer) {
    const Unit* text = Text(self);
    // The buffer must have the room GetContentSize answers. For a null text Length is 0, so just
    // the one unit of kEmpty is copied.
    if (buffer) std::memcpy(buffer, text ? text : kEmpty, (Length(self) + 1) * sizeof(Unit));
    return kValueOk;
  }
  static uint32_t GetTextSize(HostValueConverter* self, uint32_t* bytes) {
    Put(bytes, static_cast<uint32_t>(Length(self) * sizeof(Unit)));
    return kValueOk;
  }
  static uint32_t CopyText(HostValueConverter* self, void* buffer) {
    // No terminator is written, and a null text leaves the buffer untouched.
    if (buffer && Text(self)) std::memcpy(buffer, Text(self), Length(self) * sizeof(Unit));
    return kValueOk;
  }
  static uint32_t GetCharCount(HostValueConverter* self, uint32_t* count) {
    Put(count, static_cast<uint32_t>(Length(self)));
    return kValueOk;
  }
  // The result is dropped, so a caller sees a failed allocation only as a null text.
  static void SetValue(HostValueConverter* self, const void* source) { AllocCopy(self, source); }
  // The length is in bytes.
  static uint32_t SetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
    // An odd last byte of UTF-16 is dropped: 7 bytes make 3 characters, and 1 byte makes none,
    // which clears the text.
    return AllocCopyN(self, source, static_cast<uint32_t>(bytes / sizeof(Unit)));
  }
  // Stores a converted text that the conversion allocated (null or empty: a null text).
  static uint32_t TakeConverted(HostValueConverter* self, int32_t ok, Unit* converted, int32_t count) {
    // A failed conversion also costs the value its old text.
    if (!ok) {
      Replace(self, nullptr);
      return kRefStringConversionFailed;
    }
    // An empty result may still come with a block; it is freed so that empty is held as null here
    // too.
    if (count <= 0) {
      std::free(converted);
      converted = nullptr;
    }
    // From here on the value owns the converted block.
    Replace(self, converted);
    return kValueOk;
  }

  // What both classes have in common; each adds its own text getter and the setters that depend on
  // the width.
  static constexpr ValueConverterTable CommonTable() {
    ValueConverterTable t = CValueConverter::BaseTable();
    t.destroy = &Destroy;
    t.copyTo = &CopyTo;
    // The value as held is the text pointer.
    t.getSize = &InValueBytes<sizeof(void*)>::GetSize;
    t.getValuePointer = &InValueBytes<sizeof(void*)>::GetValuePointer;
    // Hands out the pointer, not a copy of the text, so it goes stale once a setter replaces the
    // text.
    t.getValue = &InValueBytes<sizeof(void*)>::GetValue;
    t.getContentSize = &GetContentSize;
    t.getContentPointer = &GetContentPointer;
    t.copyContent = &CopyContent;
    t.setFromBuffer = &SetFromBuffer;
    t.setValue = &SetValue;
    t.getCharCount = &GetCharCount;
    t.getTextSize = &GetTextSize;
    t.copyText = &CopyText;
    t.setFromBufferEx = &SetFromBufferEx;
    return t;
  }
};

// ---- ANSI (18): UTF-16 input is converted -----------------------------------------

using Ansi = OwnedText<char>;

uint32_t AnsiText(HostValueConverter* self, const char** text) {
  const char* held = Ansi::Text(self);
  // The text stays the value's own; callers must neither free it nor keep it past the next setter.
  Put(text, held ? held : Ansi::kEmpty);
  return kValueOk;
}

uint32_t AnsiFromWide(HostValueConverter* self, uint32_t codePage, const char16_t* text, uint64_t count) {
  if (text == nullptr || count == 0) return Ansi::AllocCopyN(self, nullptr, 0);
  if (count >= kRefStringCountLimit) {
    Ansi::Replace(self, nullptr);
    return kRefStringBadCount;
  }
  char* converted = nullptr;
  int32_t n = 0;
  const int32_t ok = WideToMultiByteAlloc(codePage, text, static_cast<int32_t>(count), &converted, &n);
  return Ansi::TakeConverted(self, ok, converted, n);
}

uint32_t AnsiSetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  return AnsiFromWide(self, kDefaultCodePage, text, count);
}
uint32_t AnsiSetWide(HostValueConverter* self, const char16_t* text) {
  // StrLen must not see a null; count 0 then clears the text.
  return AnsiFromWide(self, kDefaultCodePage, text, text ? StrLen(text) : 0);
}
uint32_t AnsiSetWideNCp(HostValueConverter* self, uint32_t codePage, const char16_t* text, uint32_t count) {
  return AnsiFromWide(self, codePage, text, count);
}
uint32_t AnsiSetWideCp(HostValueConverter* self, uint32_t codePage, const char16_t* text) {
  return AnsiFromWide(self, codePage, text, text ? StrLen(text) : 0);
}

// ---- UTF-16 (110): counted UTF-16 is in characters; ANSI input is converted -------

using Wide = OwnedText<char16_t>;

uint32_t WideText(HostValueConverter* self, const char16_t** text) {
  const char16_t* held = Wide::Text(self);
  Put(text, held ? held : Wide::kEmpty);
  return kValueOk;
}

uint32_t WideSetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  // Same width, so the units are copied without a code page.
  return Wide::AllocCopyN(self, text, count);
}

// The mirror of AnsiFromWide: count is in bytes of the source, while n comes back in UTF-16 units.
// The same limit applies to the source count before the cast.
uint32_t WideFromAnsi(HostValueConverter* self, uint32_t codePage, const char* text, uint64_t count) {
  if (text == nullptr || count == 0) return Wide::AllocCopyN(self, nullptr, 0);
  if (count >= kRefStringCountLimit) {
    Wide::Replace(self, nullptr);
    return kRefStringBadCount;
  }
  char16_t* converted = nullptr;
  int32_t n = 0;
  const int32_t ok = MultiByteToWideAlloc(codePage, 0, text, static_cast<int32_t>(count), &converted, &n);
  return Wide::TakeConverted(self, ok, converted, n);
}

uint32_t WideSetAnsiN(HostValueConverter* self, const char* text, uint32_t count) {
  return WideFromAnsi(self, kDefaultCodePage, text, count);
}
uint32_t WideSetAnsi(HostValueConverter* self, const char* text) {
  return WideFromAnsi(self, kDefaultCodePage, text, text ? std::strlen(text) : 0);
}
uint32_t WideSetAnsiNCp(HostValueConverter* self, uint32_t codePage, const char* text, uint32_t count) {
  return WideFromAnsi(self, codePage, text, count);
}
uint32_t WideSetAnsiCp(HostValueConverter* self, uint32_t codePage, const char* text) {
  return WideFromAnsi(self, codePage, text, text ? std::strlen(text) : 0);
}

}  // namespace

// Built at compile time, so the table is ready before any dynamic initializer runs. The ANSI
// setters stay those of the base table.
constinit const OwnedTextConverterTable CAnsiStringValue::kTable = [] {
  ValueConverterTable t = Ansi::CommonTable();
  t.getAnsiText = &AnsiText;
  t.setWideN = &AnsiSetWideN;
  t.setWide = &AnsiSetWide;
  t.setWideNCp = &AnsiSetWideNCp;
  t.setWideCp = &AnsiSetWideCp;
  return OwnedTextConverterTable{t, &Ansi::AllocCopyN, &Ansi::AllocCopy, &Ansi::FreeText};
}();

constinit const OwnedTextConverterTable CWideStringValue::kTable = [] {
  ValueConverterTable t = Wide::CommonTable();
  t.getWideText = &WideText;
  t.setWideN = &WideSetWideN;
  t.setAnsiN = &WideSetAnsiN;
  t.setAnsi = &WideSetAnsi;
  t.setAnsiNCp = &WideSetAnsiNCp;
  t.setAnsiCp = &WideSetAnsiCp;
  // The three extra entries follow the common table and take counts in UTF-16 units here, in bytes
  // for the ANSI class.
  return OwnedTextConverterTable{t, &Wide::AllocCopyN, &Wide::AllocCopy, &Wide::FreeText};
}();

}  // namespace vl

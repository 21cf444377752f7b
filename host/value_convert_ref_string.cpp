// Values that hold one reference to a reference-counted string: UTF-16 text
// (16), ANSI bytes (19) or raw bytes (28). The value bytes hold the string's
// data pointer. GetValue hands out an added reference; setting a value from
// another string's data pointer shares it; Destroy releases the reference.
// ANSI input to the UTF-16 class and UTF-16 input to the ANSI class are
// converted with the host's current code page, or the one a "Cp" setter is
// given.
#include <cstdint>
#include <cstring>

#include "foundation/ref_string.h"
#include "host/value_convert_bytes.h"
#include "host/value_convert_classes.h"
#include "host/value_converter.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace vl {
namespace {

using namespace hostabi;

enum class Held { Wide, Ansi, Raw };

constexpr char16_t kEmptyText[1] = {0};

// Counts from the host are unsigned; the string takes int32 counts.
bool FitsInt32(uint64_t count) { return count <= INT32_MAX; }

void* HeldData(const HostValueConverter* self) { return LoadValue<void*>(self); }

// The length in bytes of the string held.
uint32_t HeldLength(const HostValueConverter* self) {
  CRefString s = CRefString::Adopt(HeldData(self));
  const uint32_t length = s.ByteLength();
  s.Detach();
  return length;
}

// Runs f on the string held in the value bytes, then puts it back.
template <typename F>
uint32_t WithString(HostValueConverter* self, F f) {
  CRefString s = CRefString::Adopt(HeldData(self));
  const uint32_t answer = f(s);
  StoreValue(self, s.Detach());
  return answer;
}

// One more reference to the string behind a data pointer.
void* AddedReference(void* data) {
  CRefString held = CRefString::Adopt(data);
  CRefString copy(held);
  held.Detach();
  return copy.Detach();
}

template <Held Kind>
struct RefStringOps {
  // Bytes written after the data when its content is copied.
  static constexpr uint32_t kTerminator = Kind == Held::Wide ? 2 : Kind == Held::Ansi ? 1 : 0;

  static uint32_t Length(const HostValueConverter* self) { return HeldLength(self); }

  static HostValueConverter* Destroy(HostValueConverter* self, uint32_t flags) {
    CRefString::Adopt(HeldData(self)).Release();
    StoreValue(self, static_cast<void*>(nullptr));
    return CValueConverter::Destroy(self, flags);
  }
  static uint32_t CopyTo(HostValueConverter* self, HostValueRecord* target) {
    return CopyValueTo(self, target, self->value);
  }
  static uint32_t GetValue(HostValueConverter* self, void* buffer) {
    if (!buffer) return kValueOk;
    void* reference = AddedReference(HeldData(self));
    std::memcpy(buffer, &reference, sizeof reference);
    return kValueOk;
  }
  static uint32_t GetContentSize(HostValueConverter* self, uint32_t* bytes) {
    Put(bytes, Length(self) + kTerminator);
    return kValueOk;
  }
  static uint32_t GetContentPointer(HostValueConverter* self, const void** pointer) {
    void* data = HeldData(self);
    Put(pointer, data ? static_cast<const void*>(data) : static_cast<const void*>(kEmptyText));
    return kValueOk;
  }
  static uint32_t CopyText(HostValueConverter* self, void* buffer) {
    if (buffer && HeldData(self)) std::memcpy(buffer, HeldData(self), Length(self));
    return kValueOk;
  }
  static uint32_t CopyContent(HostValueConverter* self, void* buffer) {
    if (!buffer) return kValueOk;
    CopyText(self, buffer);
    std::memset(static_cast<char*>(buffer) + Length(self), 0, kTerminator);
    return kValueOk;
  }
  static uint32_t GetTextSize(HostValueConverter* self, uint32_t* bytes) {
    Put(bytes, Length(self));
    return kValueOk;
  }
  // The source holds another string's data pointer: this value shares it.
  static void SetValue(HostValueConverter* self, const void* source) {
    void* incoming = nullptr;
    if (source) std::memcpy(&incoming, source, sizeof incoming);
    if (incoming == HeldData(self)) return;
    void* reference = AddedReference(incoming);
    CRefString::Adopt(HeldData(self)).Release();
    StoreValue(self, reference);
  }
  // A byte length: characters for UTF-16 text, bytes otherwise.
  static uint32_t SetFromBuffer(HostValueConverter* self, const void* source, uint32_t bytes) {
    if (!FitsInt32(bytes)) return kRefStringBadCount;
    return WithString(self, [&](CRefString& s) -> uint32_t {
      if (source == nullptr || bytes == 0) {
        s.Release();
        return 0;
      }
      const auto n = static_cast<int32_t>(bytes);
      if constexpr (Kind == Held::Wide) {
        return s.Assign(static_cast<const char16_t*>(source), n / 2);
      } else if constexpr (Kind == Held::Ansi) {
        return s.AssignBytes(source, n);
      } else {
        return s.AssignRaw(source, n);
      }
    });
  }
};

// ---- UTF-16 text (16) ----------------------------------------------------------

using WideOps = RefStringOps<Held::Wide>;

uint32_t WideText(HostValueConverter* self, const char16_t** text) {
  void* data = HeldData(self);
  Put(text, data ? static_cast<const char16_t*>(data) : kEmptyText);
  return kValueOk;
}

uint32_t WideCharCount(HostValueConverter* self, uint32_t* count) {
  Put(count, WideOps::Length(self) / 2);
  return kValueOk;
}

uint32_t WideAssign(HostValueConverter* self, const char16_t* text, int64_t count) {
  if (count != -1 && !FitsInt32(static_cast<uint64_t>(count))) return kRefStringBadCount;
  return WithString(self, [&](CRefString& s) { return s.Assign(text, static_cast<int32_t>(count)); });
}

uint32_t WideFromAnsi(HostValueConverter* self, uint32_t codePage, const char* text, int64_t count) {
  if (count != -1 && !FitsInt32(static_cast<uint64_t>(count))) return kRefStringBadCount;
  return WithString(self, [&](CRefString& s) {
    return s.AssignMultiByte(text, static_cast<int32_t>(count), codePage);
  });
}

uint32_t WideSetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  return WideAssign(self, text, count);
}
uint32_t WideSetWide(HostValueConverter* self, const char16_t* text) { return WideAssign(self, text, -1); }
uint32_t WideSetWideNCp(HostValueConverter* self, uint32_t, const char16_t* text, uint32_t count) {
  return WideAssign(self, text, count);
}
uint32_t WideSetWideCp(HostValueConverter* self, uint32_t, const char16_t* text) {
  return WideAssign(self, text, -1);
}
uint32_t WideSetAnsiN(HostValueConverter* self, const char* text, uint32_t count) {
  return WideFromAnsi(self, CP_ACP, text, count);
}
uint32_t WideSetAnsi(HostValueConverter* self, const char* text) { return WideFromAnsi(self, CP_ACP, text, -1); }
uint32_t WideSetAnsiNCp(HostValueConverter* self, uint32_t codePage, const char* text, uint32_t count) {
  return WideFromAnsi(self, codePage, text, count);
}
uint32_t WideSetAnsiCp(HostValueConverter* self, uint32_t codePage, const char* text) {
  return WideFromAnsi(self, codePage, text, -1);
}

// ---- ANSI bytes (19) -----------------------------------------------------------

using AnsiOps = RefStringOps<Held::Ansi>;

uint32_t AnsiText(HostValueConverter* self, const char** text) {
  void* data = HeldData(self);
  Put(text, data ? static_cast<const char*>(data) : "");
  return kValueOk;
}

uint32_t AnsiCharCount(HostValueConverter* self, uint32_t* count) {
  Put(count, AnsiOps::Length(self));
  return kValueOk;
}

uint32_t AnsiSetAnsi(HostValueConverter* self, const char* text) {
  return WithString(self, [&](CRefString& s) { return s.AssignBytes(text, -1); });
}

uint32_t AnsiFromWide(HostValueConverter* self, uint32_t codePage, const char16_t* text, int64_t count) {
  if (count != -1 && !FitsInt32(static_cast<uint64_t>(count))) return kRefStringBadCount;
  return WithString(self, [&](CRefString& s) {
    return s.AssignFromWide(text, static_cast<int32_t>(count), 0, codePage);
  });
}

uint32_t AnsiSetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  return AnsiFromWide(self, CP_ACP, text, count);
}
uint32_t AnsiSetWide(HostValueConverter* self, const char16_t* text) { return AnsiFromWide(self, CP_ACP, text, -1); }
uint32_t AnsiSetWideNCp(HostValueConverter* self, uint32_t codePage, const char16_t* text, uint32_t count) {
  return AnsiFromWide(self, codePage, text, count);
}
uint32_t AnsiSetWideCp(HostValueConverter* self, uint32_t codePage, const char16_t* text) {
  return AnsiFromWide(self, codePage, text, -1);
}

// ---- Raw bytes (28): text setters store the text's own bytes ------------------

using RawOps = RefStringOps<Held::Raw>;

uint32_t RawSetAnsi(HostValueConverter* self, const char* text) {
  return RawOps::SetFromBuffer(self, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}
uint32_t RawSetWideN(HostValueConverter* self, const char16_t* text, uint32_t count) {
  if (count > UINT32_MAX / 2) return kRefStringBadCount;
  return RawOps::SetFromBuffer(self, text, count * 2);
}
uint32_t RawSetWide(HostValueConverter* self, const char16_t* text) {
  return RawSetWideN(self, text, text ? static_cast<uint32_t>(StrLen(text)) : 0);
}

template <Held Kind>
constexpr ValueConverterTable RefStringTable() {
  using Ops = RefStringOps<Kind>;
  ValueConverterTable t = CValueConverter::BaseTable();
  t.destroy = &Ops::Destroy;
  t.copyTo = &Ops::CopyTo;
  t.getSize = &InValueBytes<sizeof(void*)>::GetSize;
  t.getValuePointer = &InValueBytes<sizeof(void*)>::GetValuePointer;
  t.getValue = &Ops::GetValue;
  t.getContentSize = &Ops::GetContentSize;
  t.getContentPointer = &Ops::GetContentPointer;
  t.copyContent = &Ops::CopyContent;
  t.setFromBuffer = &Ops::SetFromBuffer;
  t.setValue = &Ops::SetValue;
  t.getTextSize = &Ops::GetTextSize;
  t.copyText = &Ops::CopyText;
  return t;
}

}  // namespace

constinit const ValueConverterTable CRefStringValue::kTable = [] {
  ValueConverterTable t = RefStringTable<Held::Wide>();
  t.getWideText = &WideText;
  t.getCharCount = &WideCharCount;
  t.setAnsiN = &WideSetAnsiN;
  t.setAnsi = &WideSetAnsi;
  t.setWideN = &WideSetWideN;
  t.setWide = &WideSetWide;
  t.setAnsiNCp = &WideSetAnsiNCp;
  t.setAnsiCp = &WideSetAnsiCp;
  t.setWideNCp = &WideSetWideNCp;
  t.setWideCp = &WideSetWideCp;
  return t;
}();

constinit const ValueConverterTable CRefAnsiStringValue::kTable = [] {
  ValueConverterTable t = RefStringTable<Held::Ansi>();
  t.getAnsiText = &AnsiText;
  t.getCharCount = &AnsiCharCount;
  t.setAnsi = &AnsiSetAnsi;
  t.setWideN = &AnsiSetWideN;
  t.setWide = &AnsiSetWide;
  t.setWideNCp = &AnsiSetWideNCp;
  t.setWideCp = &AnsiSetWideCp;
  return t;
}();

constinit const ValueConverterTable CRefBufferValue::kTable = [] {
  ValueConverterTable t = RefStringTable<Held::Raw>();
  t.setAnsi = &RawSetAnsi;
  t.setWideN = &RawSetWideN;
  t.setWide = &RawSetWide;
  return t;
}();

}  // namespace vl

#include "platform/codec_icu.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vl::codec {

namespace {

struct PageName {
  UINT codePage;
  const char* icuName;
};

// Windows code pages and the ICU converters that hold the same tables.
const PageName kPageNames[] = {
    {437, "ibm-437_P100-1995"},
    {850, "ibm-850_P100-1995"},
    {852, "ibm-852_P100-1995"},
    {866, "ibm-866_P100-1995"},
    {874, "windows-874-2000"},
    {932, "ibm-943_P15A-2003"},
    {936, "windows-936-2000"},
    {949, "windows-949-2000"},
    {950, "windows-950-2000"},
    {1250, "ibm-5346_P100-1998"},
    {1251, "ibm-5347_P100-1998"},
    {1253, "ibm-5349_P100-1998"},
    {1254, "ibm-5350_P100-1998"},
    {1255, "ibm-9447_P100-2002"},
    {1256, "ibm-9448_X100-2005"},
    {1257, "ibm-9449_P100-2002"},
    {1258, "ibm-5354_P100-1998"},
    {10000, "macintosh"},
    {20127, "US-ASCII"},
    {20866, "KOI8-R"},
    {20932, "EUC-JP"},
    {21866, "KOI8-U"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},
    {28594, "ISO-8859-4"},
    {28595, "ISO-8859-5"},
    {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},
    {28598, "ISO-8859-8"},
    {28599, "ISO-8859-9"},
    {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"},
    {51932, "EUC-JP"},
    {51949, "EUC-KR"},
    {54936, "gb18030"},
};

}  // namespace

class IcuCodePage {
 public:
  explicit IcuCodePage(const char* name) : name_(name) {}
  ~IcuCodePage() {
    for (UConverter* c : pool_) ucnv_close(c);
  }

  // Opens the converter and, for single-byte pages, builds the tables.
  bool Open() {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name_, &err);
    if (U_FAILURE(err) || !c) return false;
    maxCharSize_ = ucnv_getMaxCharSize(c);
    single_ = maxCharSize_ == 1;
    err = U_ZERO_ERROR;
    ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const char* src = &byte;
      UChar out[4];
      UChar* target = out;
      err = U_ZERO_ERROR;
      ucnv_reset(c);
      ucnv_toUnicode(c, &target, out + 4, &src, &byte + 1, nullptr, true, &err);
      lead_[b] = err == U_TRUNCATED_CHAR_FOUND;
      if (single_ && U_SUCCESS(err) && target - out == 1) {
        toUnicode_[b] = out[0];
        mapped_[b] = true;
      }
    }
    ucnv_reset(c);
    rotatedControls_ = RotatesControls(c);
    if (single_ && rotatedControls_) {
      toUnicode_[0x1A] = 0x1A;
      toUnicode_[0x1C] = 0x1C;
      toUnicode_[0x7F] = 0x7F;
    }
    if (single_) {
      MapUndefinedBytes();
      BuildReverseTable();
      ucnv_close(c);
    } else {
      pool_.push_back(c);
    }
    return true;
  }

  bool single() const { return single_; }
  bool rotatedControls() const { return rotatedControls_; }
  int maxCharSize() const { return maxCharSize_; }
  bool isLead(uint8_t b) const { return lead_[b]; }

  Result DecodeSingle(const DecodeArgs& a) const {
    if (a.dst && a.len > a.cap) return {0, ERROR_INSUFFICIENT_BUFFER};
    for (size_t i = 0; i < a.len; ++i) {
      const uint8_t b = a.src[i];
      char16_t c = toUnicode_[b];
      if (!mapped_[b]) {
        if (a.strict) return {0, ERROR_NO_UNICODE_TRANSLATION};
        c = kReplacementChar;
      }
      if (a.dst) a.dst[i] = c;
    }
    return {a.len, 0};
  }

  Result EncodeSingle(EncodeArgs& a) const {
    if (a.dst && a.len > a.cap) return {0, ERROR_INSUFFICIENT_BUFFER};
    for (size_t i = 0; i < a.len; ++i) {
      const char16_t c = a.src[i];
      const uint16_t* page = fromUnicode_[c >> 8].get();
      const uint16_t v = page ? page[c & 0xFF] : 0;
      char out;
      if (v) {
        out = static_cast<char>(v - 1);
      } else {
        out = a.defaultChar;
        a.usedDefault = true;
      }
      if (a.dst) a.dst[i] = out;
    }
    return {a.len, 0};
  }

  UConverter* Acquire() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!pool_.empty()) {
        UConverter* c = pool_.back();
        pool_.pop_back();
        return c;
      }
    }
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name_, &err);
    return U_SUCCESS(err) ? c : nullptr;
  }

  void Release(UConverter* c) {
    ucnv_reset(c);
    std::lock_guard<std::mutex> lock(mutex_);
    pool_.push_back(c);
  }

 private:
  // Bytes the page leaves undefined still stand for a character of their own,
  // so every byte survives a round trip (as the five holes of 1252 do): the
  // code point of the same value when no defined byte gives it, else a
  // private-use character.
  void MapUndefinedBytes() {
    bool taken[256] = {};
    for (int b = 0; b < 256; ++b)
      if (mapped_[b] && toUnicode_[b] < 0x100) taken[toUnicode_[b]] = true;
    for (int b = 0; b < 256; ++b) {
      if (mapped_[b]) continue;
      toUnicode_[b] = taken[b] ? static_cast<char16_t>(kUndefinedBytePrivateUse + b) : static_cast<char16_t>(b);
      mapped_[b] = true;
    }
  }

  static constexpr char16_t kUndefinedBytePrivateUse = 0xF700;

  // ICU's tables of the IBM PC pages (437, 850, 852, 866 and its 932) rotate
  // three controls: byte 0x1A gives U+001C, 0x1C gives U+007F and 0x7F gives
  // U+001A. Windows maps all three to themselves, as every byte below 0x80.
  static bool RotatesControls(UConverter* c) {
    const char bytes[] = {0x1A, 0x1C, 0x7F};
    const char* src = bytes;
    UChar out[4];
    UChar* target = out;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_toUnicode(c, &target, out + 4, &src, bytes + 3, nullptr, true, &err);
    ucnv_reset(c);
    return U_SUCCESS(err) && target - out == 3 && out[0] == 0x1C && out[1] == 0x7F && out[2] == 0x1A;
  }

  void BuildReverseTable() {
    // The first byte that gives a character is the one the character goes
    // back to.
    for (int b = 255; b >= 0; --b) {
      if (!mapped_[b]) continue;
      const char16_t c = toUnicode_[b];
      auto& page = fromUnicode_[c >> 8];
      if (!page) page = std::make_unique<uint16_t[]>(256);
      page[c & 0xFF] = static_cast<uint16_t>(b + 1);
    }
  }

  const char* name_;
  int maxCharSize_ = 0;
  bool single_ = false;
  bool rotatedControls_ = false;
  bool lead_[256] = {};
  // Single-byte pages.
  char16_t toUnicode_[256] = {};
  bool mapped_[256] = {};
  std::unique_ptr<uint16_t[]> fromUnicode_[256];  // byte + 1, 0 = none
  // Multi-byte pages.
  std::mutex mutex_;
  std::vector<UConverter*> pool_;
};

namespace {

constexpr size_t kPageCount = sizeof(kPageNames) / sizeof(kPageNames[0]);

struct Registry {
  std::once_flag once[kPageCount];
  std::unique_ptr<IcuCodePage> pages[kPageCount];
};

Registry& TheRegistry() {
  // Lives for the whole process: converters may be in use on other threads
  // while static objects are destroyed.
  static Registry* registry = new Registry;
  return *registry;
}

// Replaces what cannot be decoded with U+FFFD.
void SubstituteToUnicode(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                         UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  *err = U_ZERO_ERROR;
  const UChar replacement = kReplacementChar;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, err);
}

struct DefaultCharContext {
  char byte;
  bool used;
};

// Replaces what the page cannot hold with the default character.
void SubstituteFromUnicode(const void* context, UConverterFromUnicodeArgs* args, const UChar*, int32_t,
                           UChar32, UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  auto* ctx = static_cast<DefaultCharContext*>(const_cast<void*>(context));
  ctx->used = true;
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, &ctx->byte, 1, 0, err);
}

DWORD ErrorOf(UErrorCode err) {
  if (err == U_BUFFER_OVERFLOW_ERROR) return ERROR_INSUFFICIENT_BUFFER;
  if (err == U_INVALID_CHAR_FOUND || err == U_ILLEGAL_CHAR_FOUND || err == U_TRUNCATED_CHAR_FOUND ||
      err == U_ILLEGAL_ESCAPE_SEQUENCE || err == U_UNSUPPORTED_ESCAPE_SEQUENCE)
    return ERROR_NO_UNICODE_TRANSLATION;
  if (err == U_MEMORY_ALLOCATION_ERROR) return ERROR_NOT_ENOUGH_MEMORY;
  return ERROR_INVALID_PARAMETER;
}

// Runs one streaming ICU conversion to the end of the source: straight into
// the destination, or through a scratch buffer when only counting.
template <typename In, typename Out, typename Step>
Result Stream(const In* src, size_t len, Out* dst, size_t cap, Step step) {
  const In* source = src;
  const In* const limit = src + len;
  Out scratch[512];
  size_t total = 0;
  for (;;) {
    Out* const begin = dst ? dst + total : scratch;
    Out* target = begin;
    Out* const targetLimit = dst ? dst + cap : scratch + 512;
    UErrorCode err = U_ZERO_ERROR;
    step(&target, targetLimit, &source, limit, &err);
    total += static_cast<size_t>(target - begin);
    if (err == U_BUFFER_OVERFLOW_ERROR && !dst) continue;
    if (U_FAILURE(err)) return {0, ErrorOf(err)};
    return {total, 0};
  }
}

// The converter's rotated controls put back to themselves: what it gives
// for 0x1A, 0x1C and 0x7F is changed to U+001A, U+001C and U+007F.
void UnrotateDecoded(char16_t* text, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char16_t& c = text[i];
    if (c == 0x1C) c = 0x1A;
    else if (c == 0x7F) c = 0x1C;
    else if (c == 0x1A) c = 0x7F;
  }
}

// The text to hand the converter so that U+001A, U+001C and U+007F come out
// as the bytes 0x1A, 0x1C and 0x7F; empty when the text holds none of them.
std::u16string RotatedForEncoding(const char16_t* text, size_t count) {
  size_t i = 0;
  while (i < count && text[i] != 0x1A && text[i] != 0x1C && text[i] != 0x7F) ++i;
  if (i == count) return {};
  std::u16string out(text, count);
  for (char16_t& c : out) {
    if (c == 0x1A) c = 0x1C;
    else if (c == 0x1C) c = 0x7F;
    else if (c == 0x7F) c = 0x1A;
  }
  return out;
}

}  // namespace

const char* IcuNameOf(UINT codePage) {
  for (const PageName& p : kPageNames)
    if (p.codePage == codePage) return p.icuName;
  return nullptr;
}

IcuCodePage* FindIcuCodePage(UINT codePage) {
  for (size_t i = 0; i < kPageCount; ++i) {
    if (kPageNames[i].codePage != codePage) continue;
    Registry& r = TheRegistry();
    std::call_once(r.once[i], [&r, i] {
      auto page = std::make_unique<IcuCodePage>(kPageNames[i].icuName);
      if (page->Open()) r.pages[i] = std::move(page);
    });
    return r.pages[i].get();
  }
  return nullptr;
}

Result DecodeIcu(IcuCodePage& page, const DecodeArgs& a) {
  if (page.single()) return page.DecodeSingle(a);
  UConverter* cnv = page.Acquire();
  if (!cnv) return {0, ERROR_NOT_ENOUGH_MEMORY};
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setToUCallBack(cnv, a.strict ? UCNV_TO_U_CALLBACK_STOP : SubstituteToUnicode, nullptr, nullptr, nullptr,
                      &err);
  const Result r = Stream<char, UChar>(
      reinterpret_cast<const char*>(a.src), a.len, reinterpret_cast<UChar*>(a.dst), a.cap,
      [cnv](UChar** target, const UChar* targetLimit, const char** source, const char* limit, UErrorCode* e) {
        ucnv_toUnicode(cnv, target, targetLimit, source, limit, nullptr, true, e);
      });
  page.Release(cnv);
  if (page.rotatedControls() && a.dst && r.error == 0) UnrotateDecoded(a.dst, r.count);
  return r;
}

Result EncodeIcu(IcuCodePage& page, EncodeArgs& a) {
  if (page.single()) return page.EncodeSingle(a);
  std::u16string rotated;
  if (page.rotatedControls()) rotated = RotatedForEncoding(a.src, a.len);
  const char16_t* const source = rotated.empty() ? a.src : rotated.data();
  UConverter* cnv = page.Acquire();
  if (!cnv) return {0, ERROR_NOT_ENOUGH_MEMORY};
  DefaultCharContext ctx{a.defaultChar, false};
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(cnv, SubstituteFromUnicode, &ctx, nullptr, nullptr, &err);
  const Result r = Stream<UChar, char>(
      reinterpret_cast<const UChar*>(source), a.len, a.dst, a.cap,
      [cnv](char** target, const char* targetLimit, const UChar** source, const UChar* limit, UErrorCode* e) {
        ucnv_fromUnicode(cnv, target, targetLimit, source, limit, nullptr, true, e);
      });
  page.Release(cnv);
  if (ctx.used) a.usedDefault = true;
  return r;
}

bool IcuIsLeadByte(const IcuCodePage& page, uint8_t b) { return page.isLead(b); }

int IcuMaxCharSize(const IcuCodePage& page) { return page.maxCharSize(); }

}  // namespace vl::codec

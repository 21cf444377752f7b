/*
 * Turns a call in the Windows style into a codec call. Both conversions check their arguments,
 * resolve symbolic page numbers, check the flags against the resolved page and then look up a
 * Target; this order decides which error a caller sees when several apply. Decode and Encode pass
 * the request to the codec the Target names, and Answer turns the Result into a count, or into 0
 * with the last error set. The composition flags add an ICU normalization, after decoding or
 * before encoding. The installed source of the current page is shared state guarded by a mutex.
 */
#include "platform/codepage.h"

#include <unicode/unorm2.h>

#include <cstring>
#include <mutex>
#include <string>

#include "platform/codec_1252.h"
#include "platform/codec_icu.h"
#include "platform/codec_symbol.h"
#include "platform/codec_utf8.h"
#include "platform/last_error.h"

namespace vl {

namespace {

constexpr UINT kDefaultCodePage = 1252;
// The OEM and Macintosh pages that go with a Western European setting.
constexpr UINT kOemCodePage = 850;
constexpr UINT kMacCodePage = 10000;

// fn and context are read and written together under the mutex, so a function is never combined
// with the context of another installation.
struct CodePageSourceSlot {
  std::mutex mutex;
  CodePageSource fn = nullptr;
  void* context = nullptr;
};

CodePageSourceSlot& SourceSlot() {
  // Allocated once and never freed, so calls made while static objects are destroyed at exit still
  // find a live mutex.
  static CodePageSourceSlot* slot = new CodePageSourceSlot;
  return *slot;
}

enum class Codec { kNone, k1252, kUtf8, kSymbol, kIcu };

// icu is non-null exactly when codec is kIcu; the functions that switch on codec dereference it on
// that basis.
struct Target {
  Codec codec = Codec::kNone;
  codec::IcuCodePage* icu = nullptr;
};

Target FindCodec(UINT cp) {
  switch (cp) {
    case 1252: return {Codec::k1252, nullptr};
    case CP_UTF8: return {Codec::kUtf8, nullptr};
    case CP_SYMBOL: return {Codec::kSymbol, nullptr};
    default: break;
  }
  if (codec::IcuCodePage* page = codec::FindIcuCodePage(cp)) return {Codec::kIcu, page};
  return {};
}

// Pages that take no flags other than the one for invalid characters (and
// that only where noted).
bool IsFlaglessPage(UINT cp) {
  return cp == CP_SYMBOL || cp == CP_UTF7 || cp == CP_UTF8 || cp == 52936 || cp == 54936 ||
         (cp >= 50220 && cp <= 50229) || (cp >= 57002 && cp <= 57011);
}

bool AllowsInvalidCharsFlag(UINT cp) { return cp == CP_UTF8 || cp == 54936; }

int32_t Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

int32_t Answer(const codec::Result& r) {
  if (r.error) return Fail(r.error);
  // Codecs count in size_t but the public answer is int32_t; a larger count fails rather than
  // wrapping to a negative number.
  if (r.count > static_cast<size_t>(INT32_MAX)) return Fail(ERROR_ARITHMETIC_OVERFLOW);
  return static_cast<int32_t>(r.count);
}

codec::Result Decode(const Target& t, const codec::DecodeArgs& a) {
  switch (t.codec) {
    case Codec::k1252: return codec::Decode1252(a);
    case Codec::kUtf8: return codec::DecodeUtf8(a);
    case Codec::kSymbol: return codec::DecodeSymbol(a);
    case Codec::kIcu: return codec::DecodeIcu(*t.icu, a);
    case Codec::kNone: break;
  }
  return {0, ERROR_INVALID_PARAMETER};
}

codec::Result Encode(const Target& t, codec::EncodeArgs& a) {
  switch (t.codec) {
    case Codec::k1252: return codec::Encode1252(a);
    case Codec::kUtf8: return codec::EncodeUtf8(a);
    case Codec::kSymbol: return codec::EncodeSymbol(a);
    case Codec::kIcu: return codec::EncodeIcu(*t.icu, a);
    case Codec::kNone: break;
  }
  return {0, ERROR_INVALID_PARAMETER};
}

// NFD (decompose == true) or NFC of text; false when ICU fails.
bool Normalize(const char16_t* src, size_t len, bool decompose, std::u16string& out) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* n = decompose ? unorm2_getNFDInstance(&err) : unorm2_getNFCInstance(&err);
  // The limit keeps the buffer size below within int32_t: 536870911 units times 4, plus 1, is
  // 2147483645.
  if (U_FAILURE(err) || len > static_cast<size_t>(INT32_MAX / 4)) return false;
  const auto* s = reinterpret_cast<const UChar*>(src);
  const int32_t srcLen = static_cast<int32_t>(len);
  out.resize(len * (decompose ? 4 : 1) + 1);
  int32_t n16 = unorm2_normalize(n, s, srcLen, reinterpret_cast<UChar*>(out.data()),
                                 static_cast<int32_t>(out.size()), &err);
  // On overflow ICU returns the length it needs, so a second call with that size is enough. err
  // has to be reset first because ICU functions do nothing when it already holds a failure.
  if (err == U_BUFFER_OVERFLOW_ERROR) {
    err = U_ZERO_ERROR;
    out.resize(static_cast<size_t>(n16) + 1);
    n16 = unorm2_normalize(n, s, srcLen, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                           &err);
  }
  if (U_FAILURE(err)) return false;
  out.resize(static_cast<size_t>(n16));
  return true;
}

}  // namespace

void SetCurrentCodePageSource(CodePageSource fn, void* context) {
  CodePageSourceSlot& slot = SourceSlot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  slot.fn = fn;
  slot.context = fn ? context : nullptr;
}

UINT GetACP() {
  CodePageSourceSlot& slot = SourceSlot();
  CodePageSource fn;
  void* context;
  {
    // The source is called after this lock is released, so it may itself call
    // SetCurrentCodePageSource without deadlocking on the non-recursive mutex. A source that has
    // just been replaced can therefore still be running, and its context must outlive that call.
    std::lock_guard<std::mutex> lock(slot.mutex);
    fn = slot.fn;
    context = slot.context;
  }
  if (!fn) return kDefaultCodePage;
  const UINT cp = fn(context);
  // A source that answers one of the symbolic pages would send us round in
  // circles; it means "no particular page".
  return cp <= CP_THREAD_ACP ? kDefaultCodePage : cp;
}

UINT ResolveCodePage(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP: return GetACP();
    case CP_OEMCP: return kOemCodePage;
    case CP_MACCP: return kMacCodePage;
    default: return codePage;
  }
}

BOOL IsValidCodePage(UINT codePage) { return FindCodec(ResolveCodePage(codePage)).codec != Codec::kNone; }

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE b) {
  const Target t = FindCodec(ResolveCodePage(codePage));
  if (t.codec != Codec::kIcu) return 0;
  return codec::IcuIsLeadByte(*t.icu, b) ? 1 : 0;
}

UINT MaxCharSize(UINT codePage) {
  const Target t = FindCodec(ResolveCodePage(codePage));
  switch (t.codec) {
    case Codec::k1252:
    case Codec::kSymbol: return 1;
    case Codec::kUtf8: return 4;
    case Codec::kIcu: return static_cast<UINT>(codec::IcuMaxCharSize(*t.icu));
    case Codec::kNone: break;
  }
  return 0;
}

int32_t MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int32_t srcLen, char16_t* dst,
                            int32_t dstCapacity) {
  // A srcLen of 0 is an error, not an empty conversion, because the answer 0 means failure. dst
  // equal to src is refused even when the capacity is 0.
  if (!src || srcLen == 0 || srcLen < -1 || dstCapacity < 0 || (dstCapacity > 0 && !dst) ||
      (dst && static_cast<const void*>(dst) == static_cast<const void*>(src)))
    return Fail(ERROR_INVALID_PARAMETER);
  const UINT cp = ResolveCodePage(codePage);
  constexpr DWORD kKnown = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if ((flags & ~kKnown) || ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE))) return Fail(ERROR_INVALID_FLAGS);
  // Tested on the resolved number, so CP_ACP follows the flag rules of the page it currently
  // stands for.
  if (IsFlaglessPage(cp)) {
    const DWORD allowed = AllowsInvalidCharsFlag(cp) ? MB_ERR_INVALID_CHARS : 0;
    if (flags & ~allowed) return Fail(ERROR_INVALID_FLAGS);
  }
  const Target t = FindCodec(cp);
  if (t.codec == Codec::kNone) return Fail(ERROR_INVALID_PARAMETER);

  const size_t len = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(src);
  // A null out is what asks a codec for a count; the UTF-8 and symbol codecs would answer a
  // non-null dst of capacity 0 with ERROR_INSUFFICIENT_BUFFER.
  char16_t* const out = dstCapacity > 0 ? dst : nullptr;
  const size_t cap = static_cast<size_t>(dstCapacity);

  if (!(flags & MB_COMPOSITE)) return Answer(Decode(t, {bytes, len, out, cap, strict}));

  // Decomposed output: decode, then split precomposed characters.
  codec::Result r = Decode(t, {bytes, len, nullptr, 0, strict});
  if (r.error) return Fail(r.error);
  std::u16string wide(r.count, u'\0');
  // The first pass gave the exact size, so this one fills wide; the caller's buffer is not touched
  // until the decomposed length is known.
  r = Decode(t, {bytes, len, wide.data(), wide.size(), strict});
  if (r.error) return Fail(r.error);
  std::u16string decomposed;
  if (!Normalize(wide.data(), wide.size(), true, decomposed)) return Fail(ERROR_INVALID_PARAMETER);
  if (out) {
    // Byte E9 in page 1252 decodes to one unit, U+00E9, but decomposes to U+0065 U+0301, so a
    // capacity of 1 fails here.
    if (decomposed.size() > cap) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, decomposed.data(), decomposed.size() * sizeof(char16_t));
  }
  return Answer({decomposed.size(), 0});
}

int32_t WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int32_t srcLen, char* dst,
                            int32_t dstCapacity, const char* defaultChar, BOOL* usedDefault) {
  if (!src || srcLen == 0 || srcLen < -1 || dstCapacity < 0 || (dstCapacity > 0 && !dst) ||
      (dst && static_cast<const void*>(dst) == static_cast<const void*>(src)))
    return Fail(ERROR_INVALID_PARAMETER);
  const UINT cp = ResolveCodePage(codePage);
  constexpr DWORD kKnown = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS |
                           WC_ERR_INVALID_CHARS;
  if (flags & ~kKnown) return Fail(ERROR_INVALID_FLAGS);
  if (IsFlaglessPage(cp)) {
    const DWORD allowed = AllowsInvalidCharsFlag(cp) ? WC_ERR_INVALID_CHARS : 0;
    if (flags & ~allowed) return Fail(ERROR_INVALID_FLAGS);
  } else if (flags & WC_ERR_INVALID_CHARS) {
    return Fail(ERROR_INVALID_FLAGS);
  }
  if ((cp == CP_UTF8 || cp == CP_UTF7) && (defaultChar || usedDefault)) return Fail(ERROR_INVALID_PARAMETER);
  const Target t = FindCodec(cp);
  if (t.codec == Codec::kNone) return Fail(ERROR_INVALID_PARAMETER);

  size_t len = srcLen == -1 ? 0 : static_cast<size_t>(srcLen);
  if (srcLen == -1) {
    while (src[len]) ++len;
    ++len;  // the terminator is converted too
  }
  // Declared outside the block because src points into it until Encode has finished.
  std::u16string composed;
  if (flags & WC_COMPOSITECHECK) {
    if (!Normalize(src, len, false, composed)) return Fail(ERROR_INVALID_PARAMETER);
    src = composed.data();
    len = composed.size();
  }
  codec::EncodeArgs a{src, len, dstCapacity > 0 ? dst : nullptr, static_cast<size_t>(dstCapacity),
                      (flags & WC_ERR_INVALID_CHARS) != 0, defaultChar ? *defaultChar : '?', false};
  const codec::Result r = Encode(t, a);
  // Written before the result is examined, so the caller gets it for a size query and also when
  // encoding fails.
  if (usedDefault) *usedDefault = a.usedDefault ? 1 : 0;
  return Answer(r);
}

}  // namespace vl

#include "foundation/code_pages.h"

#include <cstdlib>
#include <cstring>

#include "platform/codepage.h"

namespace vl {

uint32_t CharsetToCodePage(int32_t charset) {
  switch (charset) {
    case 0: return 1252;
    case 77: return 10000;  // Mac: Mac Roman
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 1252;
    case 65001: return 65001;
    default: return 0;
  }
}

namespace {

// The two-call shape of the converters: convert(null, 0) answers the size,
// convert(buffer, size) fills it. The result gets a terminator behind its
// count; nothing is handed out when either call fails.
template <typename Unit, typename Convert>
int32_t ConvertIntoNewBuffer(int32_t count, Convert convert, Unit** out, int32_t* outCount) {
  if (count == 0) {
    // Nothing to convert is not a failure: an empty string.
    *out = static_cast<Unit*>(std::calloc(1, sizeof(Unit)));
    return *out ? 1 : 0;
  }
  const int32_t size = convert(nullptr, 0);
  if (size <= 0) return 0;
  auto* buffer = static_cast<Unit*>(std::malloc((static_cast<size_t>(size) + 1) * sizeof(Unit)));
  if (buffer == nullptr) return 0;
  const int32_t done = convert(buffer, size);
  if (done <= 0) {
    std::free(buffer);
    return 0;
  }
  buffer[done] = 0;
  *out = buffer;
  *outCount = done;
  return 1;
}

}  // namespace

int32_t MultiByteToWideAlloc(uint32_t codePage, uint32_t flags, const char* bytes, int32_t count,
                             char16_t** out, int32_t* outCount) {
  *out = nullptr;
  *outCount = 0;
  if (bytes == nullptr || count < -1) return 0;
  auto convert = [&](char16_t* dst, int32_t cap) {
    return MultiByteToWideChar(codePage, flags, bytes, count, dst, cap);
  };
  return ConvertIntoNewBuffer(count, convert, out, outCount);
}

int32_t WideToMultiByteAlloc(uint32_t codePage, const char16_t* text, int32_t count, char** out,
                             int32_t* outCount) {
  *out = nullptr;
  *outCount = 0;
  if (text == nullptr || count < -1) return 0;
  auto convert = [&](char* dst, int32_t cap) {
    return WideCharToMultiByte(codePage, 0, text, count, dst, cap, nullptr, nullptr);
  };
  return ConvertIntoNewBuffer(count, convert, out, outCount);
}

int32_t ConvertCodePageAlloc(uint32_t sourceCodePage, const char* bytes, int32_t count, char** out,
                             int32_t* outCount, uint32_t targetCodePage) {
  *out = nullptr;
  *outCount = 0;
  if (bytes == nullptr || count < -1) return 0;
  if (sourceCodePage == targetCodePage) {
    // A plain copy; -1 counts the terminator as the converting path does.
    const size_t n = count < 0 ? std::strlen(bytes) + 1 : static_cast<size_t>(count);
    auto* copy = static_cast<char*>(std::malloc(n + 1));
    if (copy == nullptr) return 0;
    std::memcpy(copy, bytes, n);
    copy[n] = 0;  // behind the count, so the copy can be read as a C string
    *out = copy;
    *outCount = static_cast<int32_t>(n);
    return 1;
  }
  const uint32_t flags = sourceCodePage == CP_UTF8 ? 0 : MB_PRECOMPOSED;
  char16_t* wide = nullptr;
  int32_t wideCount = 0;
  if (!MultiByteToWideAlloc(sourceCodePage, flags, bytes, count, &wide, &wideCount)) return 0;
  const int32_t ok = WideToMultiByteAlloc(targetCodePage, wide, wideCount, out, outCount);
  std::free(wide);
  return ok;
}

char16_t WideCharOfByte(uint8_t byte, uint32_t codePage, uint32_t flags) {
  const char in = static_cast<char>(byte);
  char16_t out[2] = {0, 0};
  if (MultiByteToWideChar(codePage, flags, &in, 1, out, 2) < 1) return 0;
  return out[0];
}

char16_t Cp1252HighToUnicode(uint8_t byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;  // ISO 8859-1 positions
  return WideCharOfByte(byte, 1252, 0);
}

int32_t Cp1252ToWide(char16_t* destination, int32_t capacity, const char* bytes, int32_t count) {
  if (bytes == nullptr) return 0;
  const size_t n = count < 0 ? std::strlen(bytes) + 1 : static_cast<size_t>(count);
  if (destination == nullptr || capacity <= 0) return static_cast<int32_t>(n);
  const size_t todo = n < static_cast<size_t>(capacity) ? n : static_cast<size_t>(capacity);
  if (todo == 0) return 0;
  // One byte gives one character in 1252, so the platform codec converts
  // exactly todo bytes into todo characters in one table pass.
  return MultiByteToWideChar(1252, 0, bytes, static_cast<int32_t>(todo), destination,
                             static_cast<int32_t>(todo));
}

}  // namespace vl

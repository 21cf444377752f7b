#include "rtflayout/format_record_set.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "platform/interlocked.h"

namespace vl {
namespace {

constexpr size_t kKeyPrefix = offsetof(LOGFONTW, lfFaceName);  // 28 bytes

// Characters of the face name before its terminator (all of them when
// there is none).
int FaceLength(const LOGFONTW& font) {
  int n = 0;
  while (n < LF_FACESIZE && font.lfFaceName[n] != 0) ++n;
  return n;
}

const LOGFONTW& KeyOf(uintptr_t key) { return *reinterpret_cast<const LOGFONTW*>(key); }

}  // namespace

uint32_t FontKeyHash(const LOGFONTW& font) {
  uint32_t h = 0;
  uint32_t index = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(&font);
  for (size_t i = 0; i < kKeyPrefix; ++i, ++index) h = (bytes[i] + h) ^ index;
  const int n = FaceLength(font);
  for (int c = 0; c < n; ++c) {
    const char16_t ch = font.lfFaceName[c];
    h = (static_cast<uint32_t>(ch & 0xFF) + h) ^ index++;
    h = (static_cast<uint32_t>(ch >> 8) + h) ^ index++;
  }
  return h;
}

uint32_t CFormatRecordSet::Hash(uintptr_t key) const { return FontKeyHash(KeyOf(key)); }

bool CFormatRecordSet::Equals(uintptr_t a, uintptr_t b) const {
  const LOGFONTW& x = KeyOf(a);
  const LOGFONTW& y = KeyOf(b);
  if (std::memcmp(&x, &y, kKeyPrefix) != 0) return false;
  const int n = FaceLength(x);
  return n == FaceLength(y) && std::memcmp(x.lfFaceName, y.lfFaceName, n * sizeof(char16_t)) == 0;
}

uint32_t CFormatRecordSet::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CFormatRecordSet::Release() {
  const uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) delete this;
  return count;
}

CFormatRecordSet::~CFormatRecordSet() {
  ForEach([](const HashEntry& entry) {
    reinterpret_cast<hostabi::IHostFont*>(entry.value)->Release();
    delete reinterpret_cast<LOGFONTW*>(entry.key);
  });
  RemoveAll();
}

hostabi::IHostFont* CFormatRecordSet::FindOrCreate(const LOGFONTW& key, hostabi::IHostPainter* painter) {
  uintptr_t value = 0;
  if (Lookup(reinterpret_cast<uintptr_t>(&key), &value)) return reinterpret_cast<hostabi::IHostFont*>(value);
  if (painter == nullptr) return nullptr;
  auto* copy = new (std::nothrow) LOGFONTW(key);
  if (copy == nullptr) return nullptr;
  hostabi::IHostFont* font = painter->CreateFont();
  if (font == nullptr) {
    delete copy;
    return nullptr;
  }
  font->SetLogFont(copy);
  if (!Insert(reinterpret_cast<uintptr_t>(copy), reinterpret_cast<uintptr_t>(font))) {
    font->Release();
    delete copy;
    return nullptr;
  }
  return font;
}

}  // namespace vl

/*
 * Answers which face a requested font name ends up as, either from fontconfig's matching or from a
 * fixed list held in memory. Both ways clear the output first, compare names without regard to
 * case and finish in one bounded copy. The fontconfig path converts UTF-16 to UTF-8 on the way in
 * and back on the way out, and it keeps the substituted request until the end because the bindings
 * in it decide whether a replacement may carry the requested name.
 */
#include "platform/font_service.h"

#include <fontconfig/fontconfig.h>

#include "platform/codepage.h"

namespace vl {

namespace {

std::string ToUtf8(const char16_t* text) {
  std::string out;
  if (text == nullptr || *text == 0) return out;
  // With a length of -1 the count includes the terminator: "Arial" gives 6, the second call fills
  // 6 bytes, and the last resize drops the zero to leave 5.
  int32_t n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return out;
  out.resize(static_cast<size_t>(n));
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

int32_t WriteFace(const char16_t* face, size_t length, char16_t* out, int32_t capacity) {
  // Needs capacity >= 1, which both SelectedFace methods check first. With capacity 4, "Arial"
  // becomes "Ari" and the answer is 3.
  size_t n = length < static_cast<size_t>(capacity - 1) ? length : static_cast<size_t>(capacity - 1);
  for (size_t i = 0; i < n; ++i) out[i] = face[i];
  out[n] = 0;
  return static_cast<int32_t>(n);
}

int32_t WriteUtf8Face(const std::string& face, char16_t* out, int32_t capacity) {
  if (face.empty()) return 0;
  // UTF-8 never takes fewer bytes than the UTF-16 form has units, so this size suffices without a
  // first call to ask for it.
  std::u16string wide(face.size() + 1, u'\0');
  int32_t n = MultiByteToWideChar(CP_UTF8, 0, face.data(), static_cast<int32_t>(face.size()), wide.data(),
                                  static_cast<int32_t>(wide.size()));
  if (n <= 0) return 0;
  return WriteFace(wide.data(), static_cast<size_t>(n), out, capacity);
}

bool SameName(const char* a, const char* b) {
  return FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(a), reinterpret_cast<const FcChar8*>(b)) == 0;
}

// Whether the configuration binds `family` to the request as an equivalent:
// an alias with binding "same" (fontconfig then gives it the request's own
// strong binding) or "strong". Generic fallbacks are bound weakly.
bool BoundAsSame(FcPattern* request, const char* family) {
  FcValue value;
  FcValueBinding binding;
  for (int i = 0; FcPatternGetWithBinding(request, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
    if (binding != FcValueBindingWeak && value.type == FcTypeString &&
        SameName(reinterpret_cast<const char*>(value.u.s), family))
      return true;
  }
  return false;
}

}  // namespace

int32_t CFontconfigFaceService::SelectedFace(const char16_t* face, char16_t* out, int32_t capacity) {
  if (out == nullptr || capacity <= 0) return 0;
  out[0] = 0;
  if (!FcInit()) return 0;
  std::string requested = ToUtf8(face);
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return 0;
  if (!requested.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested.c_str()));
  // FcFontMatch expects both substitutions to have run. The first also adds the configured aliases
  // whose bindings BoundAsSame reads later.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  int32_t length = 0;
  if (match != nullptr) {
    FcChar8* family = nullptr;
    std::string chosen;
    bool served = false;
    // A font can carry several family names, so each is tried against the request; without a hit
    // the first name stands.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
      const char* name = reinterpret_cast<const char*>(family);
      if (i == 0) chosen = name;
      if (!requested.empty() && SameName(name, requested.c_str())) {
        chosen = name;
        served = true;
        break;
      }
    }
    if (!served && !requested.empty() && !chosen.empty() && BoundAsSame(pattern, chosen.c_str()))
      chosen = requested;
    length = WriteUtf8Face(chosen, out, capacity);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return length;
}

int32_t CFaceListService::SelectedFace(const char16_t* face, char16_t* out, int32_t capacity) {
  if (out == nullptr || capacity <= 0) return 0;
  out[0] = 0;
  // The fallback to front() at the end needs at least one face.
  if (m_faces.empty()) return 0;
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  std::u16string requested = face != nullptr ? std::u16string(face) : std::u16string();
  for (const std::u16string& known : m_faces) {
    if (known.size() != requested.size()) continue;
    bool same = true;
    for (size_t i = 0; i < known.size() && same; ++i) same = lower(known[i]) == lower(requested[i]);
    if (same) return WriteFace(known.data(), known.size(), out, capacity);
  }
  return WriteFace(m_faces.front().data(), m_faces.front().size(), out, capacity);
}

}  // namespace vl

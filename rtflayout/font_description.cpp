/*
 * Fills font descriptions from RTF character records and converts them to and from LOGFONTW.
 * MakeFontFromFormat starts from the defaults of ResetFontDescription and overwrites what the
 * record supplies, while ToLogFont and FromLogFont are near inverses at the same resolution. Face
 * names pass through CopyFaceName, which keeps them terminated. The counted description deletes
 * itself when its last reference is released.
 */
#include "rtflayout/font_description.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/interlocked.h"
#include "rtflayout/device_units.h"

namespace vl {
namespace {

// Super- and subscript are drawn at five sixths of the run's size.
constexpr double kScriptScale = 0.8333;

int32_t ClampedPoints(double points) {
  if (!(points > 0.0)) return 0;  // NaN too
  return static_cast<int32_t>(std::floor(std::min(points, kMaxFontPoints) + 0.5));
}

// The flag alone is not enough: an empty name counts as no face, so the default one stays.
bool HasFace(const hostabi::CharacterRecord& record) {
  return (record.flags & hostabi::kCharFaceSet) != 0 && record.face[0] != 0;
}

}  // namespace

CCountedFontDescription* CCountedFontDescription::New() { return new (std::nothrow) CCountedFontDescription(); }

void* CCountedFontDescription::DeletingDestructor(uint32_t flags) {
  this->~CCountedFontDescription();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t CCountedFontDescription::AddRef() { return InterlockedIncrement(&refCount); }

uint32_t CCountedFontDescription::Release() {
  const uint32_t count = InterlockedDecrement(&refCount);
  if (count == 0) DeletingDestructor(1);
  // Uses the local count, because the object may already be gone by now.
  return count;
}

void CopyFaceName(char16_t* destination, const char16_t* source) {
  int i = 0;
  if (source != nullptr)
    for (; i < LF_FACESIZE - 1 && source[i] != 0; ++i) destination[i] = source[i];
  // i is at most LF_FACESIZE - 1, so at least one terminator is written, and clearing the rest
  // leaves no characters of a longer earlier name.
  std::fill(destination + i, destination + LF_FACESIZE, u'\0');
}

void ResetFontDescription(hostabi::CFontDescription* description) {
  if (description == nullptr) return;
  CopyFaceName(description->face, u"Arial");
  description->flags = hostabi::kFontInitialFlags;
  description->size = 12;
  description->angle = 0;
  description->color = hostabi::kFontAutomaticColor;
  description->recordSize = hostabi::kFontDescriptionRecordSize;
  description->charset = 1;
  std::fill(std::begin(description->reserved), std::end(description->reserved), 0u);
}

void MakeFontFromFormat(const hostabi::CharacterRecord* record, int32_t resolution,
                        hostabi::CFontDescription* description) {
  if (description == nullptr) return;
  ResetFontDescription(description);
  if (record == nullptr) return;
  const bool hasSize = (record->flags & hostabi::kCharSizeSet) != 0;
  // A record with neither face nor size leaves here with all the defaults, even if it sets bold or
  // a colour.
  if (!HasFace(*record) && !hasSize) return;
  if (HasFace(*record)) CopyFaceName(description->face, record->face);
  uint32_t flags = 0;
  const bool script = (record->flags & (hostabi::kCharSuperscript | hostabi::kCharSubscript)) != 0;
  if (hasSize) {
    // At resolution 96 this divides by 20, the twips in a point: 240 twips give 12 points, and as
    // superscript 9.9996, which rounds to 10.
    const double scaled = static_cast<double>(record->sizeTwips) * resolution / 1920.0;
    description->size = ClampedPoints(script ? scaled * kScriptScale : scaled);
  }
  if (script) flags |= hostabi::kFontScript;
  if (record->flags & hostabi::kCharBold) flags |= hostabi::kFontBold;
  if (record->flags & hostabi::kCharItalic) flags |= hostabi::kFontItalic;
  if (record->flags & hostabi::kCharUnderline) flags |= hostabi::kFontUnderline;
  if (record->flags & hostabi::kCharStrikeOut) flags |= hostabi::kFontStrikeOut;
  description->flags = flags;
  description->color = (record->flags & hostabi::kCharColorSet) != 0 ? record->color : hostabi::kFontAutomaticColor;
}

LOGFONTW ToLogFont(const hostabi::CFontDescription& description, int32_t resolution) {
  LOGFONTW font{};
  const int32_t points = ClampedPoints(static_cast<double>(description.size));
  // A negative height asks for character height rather than cell height. 12 points at 96 give -16.
  font.lfHeight = -ScaleRounded(points, resolution, 72);
  font.lfWidth = 0;
  // LOGFONTW counts angles in tenths of a degree; the product is taken in 64 bits so that a huge
  // angle saturates instead of overflowing.
  font.lfEscapement = SaturateToInt32(int64_t{description.angle} * 10);
  font.lfOrientation = font.lfEscapement;
  font.lfWeight = (description.flags & hostabi::kFontBold) != 0 ? FW_BOLD : FW_NORMAL;
  font.lfItalic = (description.flags & hostabi::kFontItalic) != 0 ? 1 : 0;
  font.lfUnderline = (description.flags & hostabi::kFontUnderline) != 0 ? 1 : 0;
  font.lfStrikeOut = (description.flags & hostabi::kFontStrikeOut) != 0 ? 1 : 0;
  font.lfCharSet = static_cast<BYTE>(description.charset & 0xFF);
  CopyFaceName(font.lfFaceName, description.face);
  return font;
}

void FromLogFont(const LOGFONTW& font, hostabi::CFontDescription* description, int32_t resolution,
                 int32_t resetColor) {
  if (description == nullptr) return;
  CopyFaceName(description->face, font.lfFaceName);
  uint32_t flags = 0;
  if (font.lfStrikeOut != 0) flags |= hostabi::kFontStrikeOut;
  if (font.lfUnderline != 0) flags |= hostabi::kFontUnderline;
  if (font.lfItalic != 0) flags |= hostabi::kFontItalic;
  // Bold starts at 700, the weight ToLogFont writes for it, so a semi-bold font of 600 comes back
  // as not bold.
  if (font.lfWeight > 699) flags |= hostabi::kFontBold;
  description->flags = flags;
  // A positive height is a cell height; either way the size is its magnitude.
  const int64_t magnitude = std::llabs(int64_t{font.lfHeight});
  // Undoes the scaling of ToLogFont: a height of -16 at 96 gives 16 x 72 / 96 = 12. A resolution
  // of 0 gives size 0.
  description->size = ScaleRounded(SaturateToInt32(magnitude), 72, resolution);
  description->charset = font.lfCharSet;
  if (resetColor != 0) description->color = 0;
  // Whole degrees only: an orientation of 905 becomes 90.
  description->angle = font.lfOrientation / 10;
}

}  // namespace vl

// Font descriptions: made from an RTF run's character record, and turned
// into the LOGFONTW a font is made from and back. Text elements of both
// layouts fill the host's descriptions with these; CCountedFontDescription
// is the component's own heap-allocated one.
//
// Sizes are clamped in floating point to 0..kMaxFontPoints before any
// conversion to an integer, so no RTF size, however large, gives a wrong
// or wrapped height.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"
#include "platform/win_types.h"

namespace vl {

inline constexpr double kMaxFontPoints = 16384.0;

// A font description on the heap with one reference for the caller; the
// defaults of every description (Arial, 12 points, flags 1, automatic
// colour, character set 1). Null when memory is short.
class CCountedFontDescription final : public hostabi::CFontDescription {
 public:
  static CCountedFontDescription* New();
  void* DeletingDestructor(uint32_t flags) override;
  uint32_t Release() override;
  uint32_t AddRef();

 private:
  CCountedFontDescription() = default;
  ~CCountedFontDescription() = default;
};

// Puts back the defaults of a description (face, flags, size, angle,
// colour, record size, character set, reserved words); its operation table
// and reference count stay.
void ResetFontDescription(hostabi::CFontDescription* description);

// The description of a run: the defaults, then, when the record has a face
// or a size, its face (at most 31 characters), its size scaled to the
// resolution (size in twips x resolution / 1920, rounded; five sixths of it
// with flag 2048 for super- and subscript), its style flags in place of the
// initial 1 (bold 8, italic 4, underline 2, strike-out 16) and its colour
// when the record's colour flag is set (else automatic). A face or size
// the record lacks keeps the default. Layouts pass 96, so the size is in
// points. Nothing for a null record or description.
void MakeFontFromFormat(const hostabi::CharacterRecord* record, int32_t resolution,
                        hostabi::CFontDescription* description);

// The LOGFONTW of a description at a resolution: height -(points x
// resolution / 72, rounded), escapement and orientation ten times the
// angle, weight 700 when bold else 400, the italic, underline and
// strike-out bytes, the character set, the face; every other field 0.
LOGFONTW ToLogFont(const hostabi::CFontDescription& description, int32_t resolution);

// A description from a LOGFONTW: face, style flags (strike-out 16,
// underline 2, italic 4, weight above 699 bold 8), size in points from the
// height's magnitude, character set, angle = orientation / 10, and colour 0
// when resetColor is non-zero. The record size, reserved words and the
// colour otherwise stay as they are.
void FromLogFont(const LOGFONTW& font, hostabi::CFontDescription* description, int32_t resolution,
                 int32_t resetColor);

// Copies a face name: at most LF_FACESIZE - 1 characters of source (which
// need not be terminated within LF_FACESIZE) and a terminator.
void CopyFaceName(char16_t* destination, const char16_t* source);

}  // namespace vl

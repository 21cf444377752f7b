// Which face a font request is really drawn with. A font is asked for by a
// face name; the answer is the face the system selects for it, as a device
// context would report it after the font was selected into it: the face
// itself when the system has it, or a family that the font configuration
// declares metric-compatible with it (Arial served by Liberation Sans still
// answers "Arial"), else the family the system falls back to.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

class IFontFaceService {
 public:
  virtual ~IFontFaceService() = default;
  // Writes the selected face, zero-terminated and cut to `capacity` - 1
  // characters, into `out`; answers its length, 0 when no face could be
  // selected at all.
  virtual int32_t SelectedFace(const char16_t* face, char16_t* out, int32_t capacity) = 0;
};

// The faces of the system, over fontconfig (its current configuration, so
// FONTCONFIG_FILE decides which fonts exist).
class CFontconfigFaceService : public IFontFaceService {
 public:
  int32_t SelectedFace(const char16_t* face, char16_t* out, int32_t capacity) override;
};

// A fixed list of faces, for tests: a face in the list (ignoring ASCII
// case) is answered in the list's spelling, any other gets the first face of
// the list; an empty list selects nothing.
class CFaceListService : public IFontFaceService {
 public:
  explicit CFaceListService(std::vector<std::u16string> faces) : m_faces(std::move(faces)) {}
  int32_t SelectedFace(const char16_t* face, char16_t* out, int32_t capacity) override;

 private:
  std::vector<std::u16string> m_faces;
};

}  // namespace vl

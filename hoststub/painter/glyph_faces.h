// The real faces behind a font of the stand-in: the face fontconfig selects
// for the LOGFONTW under the pinned configuration, and, for characters that
// face lacks, faces of the same configuration that have them (fontconfig's
// charset matching). Advances are FreeType's, unhinted, in 26.6 fixed point,
// cached per character. One object belongs to one font and one thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win_types.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace vl::hoststub {

class GlyphFaces {
 public:
  // The largest em size in pixels a face is set to (bigger requests are
  // measured at this size and scaled).
  static constexpr double kMaxEm = 4096.0;

  GlyphFaces() {
    for (int64_t& advance : latinAdvances_) advance = -1;
  }
  GlyphFaces(const GlyphFaces&) = delete;
  GlyphFaces& operator=(const GlyphFaces&) = delete;
  ~GlyphFaces();

  // Selects and opens the face for the font; false when no face could be had.
  bool Open(const LOGFONTW& font);

  // In pixels, from the font's Windows metrics scaled to its size.
  int32_t Ascent() const { return ascent_; }
  int32_t Descent() const { return descent_; }
  double EmPixels() const { return em_; }
  // The family the face was selected for (UTF-8), for diagnostics.
  const std::string& Family() const { return family_; }
  const std::string& FilePath() const { return path_; }

  // The advance of a code point in 26.6 pixels (0 for control characters
  // and for characters no face has).
  int64_t Advance26(char32_t c);

  struct Glyph {
    FT_Face face;  // null: nothing to draw
    uint32_t index;
  };
  // The face and glyph that draw a code point; the face is set to the em size.
  Glyph GlyphFor(char32_t c);

 private:
  int FaceIndexFor(char32_t c);  // -1: none
  int OpenFile(const std::string& path, int index);

  FT_Library library_ = nullptr;
  std::vector<FT_Face> faces_;  // 0: the selected face; then fallbacks
  std::vector<std::string> facePaths_;
  std::unordered_map<char32_t, int> faceOf_;
  std::unordered_map<char32_t, int64_t> advances_;
  int64_t latinAdvances_[256];  // the advances of U+0000..U+00FF, -1 until measured
  std::string family_;
  std::string path_;
  double em_ = 16.0;
  double scale_ = 1.0;  // em_ / the size the faces are set to
  int32_t ascent_ = 0;
  int32_t descent_ = 0;
  bool bold_ = false;
  bool italic_ = false;
};

}  // namespace vl::hoststub

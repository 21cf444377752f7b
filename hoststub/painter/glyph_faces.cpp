/*
 * Turns a LOGFONTW into open FreeType faces and answers advances and glyphs for code points from
 * them. Open must succeed first: it picks a family, matches a font file through fontconfig,
 * derives the em size and fills the ascent and descent. Advance26 and GlyphFor then ask
 * FaceIndexFor which face has a character, and that may open a fallback file through OpenFile and
 * append it to faces_. Indices into faces_ are cached per character, so after Open the list may
 * grow but must not be reordered.
 */
#include "hoststub/painter/glyph_faces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <mutex>

#include "hoststub/painter/utf16_text.h"
#include "platform/font_service.h"

namespace vl::hoststub {
namespace {

// fontconfig's pattern and name tables are not safe to use from several
// threads at once; every use of it in the stand-in holds this lock.
std::mutex& FontconfigLock() {
  static std::mutex lock;
  return lock;
}

// The file fontconfig matches for a family and style, optionally one that
// has the code point c (0: any).
bool MatchFile(const std::string& family, bool bold, bool italic, char32_t c, std::string* path, int* index) {
  // The caller must already hold FontconfigLock(). The mutex is not recursive, so taking it here
  // would deadlock.
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (c != 0) {
    FcCharSet* set = FcCharSetCreate();
    if (set != nullptr) {
      FcCharSetAddChar(set, c);
      FcPatternAddCharSet(pattern, FC_CHARSET, set);
      // The pattern holds its own reference to the set, so this drops just the local one.
      FcCharSetDestroy(set);
    }
  }
  // Both substitutions must run before FcFontMatch: the first applies the configuration's rules
  // (such as family aliases), the second fills in properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // The match is the closest font, not an exact one. It can have another family, or lack c, so a
  // caller that needs c must check the opened face.
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return false;
  FcChar8* file = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr;
  // The file string belongs to match, so it is copied before match is destroyed. Without an index
  // entry, the first face of the file is used.
  if (found) {
    *path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

GlyphFaces::~GlyphFaces() {
  // Faces go before the library, because FT_Done_FreeType also frees the faces still open and a
  // later FT_Done_Face would touch freed memory.
  for (FT_Face face : faces_) FT_Done_Face(face);
  if (library_ != nullptr) FT_Done_FreeType(library_);
}

int GlyphFaces::OpenFile(const std::string& path, int index) {
  for (size_t i = 0; i < facePaths_.size(); ++i)
    if (facePaths_[i] == path) return static_cast<int>(i);
  FT_Face face = nullptr;
  if (FT_New_Face(library_, path.c_str(), index, &face) != 0) return -1;
  const double size = em_ > kMaxEm ? kMaxEm : em_;
  // At 72 dpi one point is one pixel, so the 26.6 size is the em in pixels times 64: an em of 12.5
  // gives 800. The zero width means the same as the height.
  if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0)), 72, 72) != 0) {
    FT_Done_Face(face);
    return -1;
  }
  faces_.push_back(face);
  facePaths_.push_back(path);
  return static_cast<int>(faces_.size() - 1);
}

bool GlyphFaces::Open(const LOGFONTW& font) {
  if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return false;
  }
  // The family is the one a device context would report for the face name.
  char16_t face[LF_FACESIZE] = {};
  // Copies at most LF_FACESIZE - 1 units, so the zeroed array keeps its terminator even when
  // lfFaceName has none.
  for (int i = 0; i < LF_FACESIZE - 1 && font.lfFaceName[i] != 0; ++i) face[i] = font.lfFaceName[i];
  if (face[0] == 0) {
    const char16_t arial[] = u"Arial";
    for (int i = 0; arial[i] != 0; ++i) face[i] = arial[i];
  }
  char16_t selected[LF_FACESIZE] = {};
  bold_ = font.lfWeight >= 600;
  italic_ = font.lfItalic != 0;
  int index = 0;
  {
    std::lock_guard lock(FontconfigLock());
    CFontconfigFaceService service;
    family_ = service.SelectedFace(face, selected, LF_FACESIZE) > 0 ? Utf8Of(selected) : Utf8Of(face);
    if (!MatchFile(family_, bold_, italic_, 0, &path_, &index)) return false;
  }

  // The em size: a negative height is the character height (the em), a
  // positive one the cell height (ascent + descent).
  const int64_t height = font.lfHeight;
  // A positive height can't be turned into an em before the font's own metrics are known, so the
  // face is first opened at a provisional 16. A height of 0 keeps that 16.
  em_ = height < 0 ? static_cast<double>(-height) : 16.0;
  if (OpenFile(path_, index) != 0) return false;
  FT_Face primary = faces_[0];
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(primary, FT_SFNT_OS2));
  const double unitsPerEm = primary->units_per_EM > 0 ? primary->units_per_EM : 2048.0;
  double winAscent = os2 != nullptr ? os2->usWinAscent : primary->ascender;
  double winDescent = os2 != nullptr ? os2->usWinDescent : -primary->descender;
  // Guards the division below: a font without usable vertical metrics is given an 80/20 split of
  // the em.
  if (winAscent + winDescent <= 0) {
    winAscent = unitsPerEm * 0.8;
    winDescent = unitsPerEm * 0.2;
  }
  if (height > 0) {
    // With height 20, 2048 units per em, winAscent 1854 and winDescent 434, the em is 20 * 2048 /
    // 2288, about 17.9. The ascent then rounds to 16 and the descent to 4, which add up to 20
    // again.
    em_ = static_cast<double>(height) * unitsPerEm / (winAscent + winDescent);
    // The provisional face has the wrong size. Both lists are emptied so that OpenFile doesn't
    // find the old path, and the reopened face gets index 0 again.
    FT_Done_Face(primary);
    faces_.clear();
    facePaths_.clear();
    if (OpenFile(path_, index) != 0) return false;
  }
  // An em of 8192 is measured at 4096 with a scale of 2.
  scale_ = em_ > kMaxEm ? em_ / kMaxEm : 1.0;
  const double ascent = std::round(winAscent * em_ / unitsPerEm);
  const double descent = std::round(winDescent * em_ / unitsPerEm);
  // Clamped before the cast, since converting a double outside the int32_t range is undefined.
  ascent_ = ascent > 1e9 ? 1000000000 : static_cast<int32_t>(ascent);
  descent_ = descent > 1e9 ? 1000000000 : static_cast<int32_t>(descent);
  return true;
}

int GlyphFaces::FaceIndexFor(char32_t c) {
  if (faces_.empty()) return -1;
  auto known = faceOf_.find(c);
  if (known != faceOf_.end()) return known->second;
  int found = -1;
  // Faces already open are tried in order, the selected one first, before fontconfig is asked for
  // another file.
  for (size_t i = 0; i < faces_.size() && found < 0; ++i)
    if (FT_Get_Char_Index(faces_[i], c) != 0) found = static_cast<int>(i);
  if (found < 0 && c >= 0x20) {
    std::string path;
    int index = 0;
    bool matched = false;
    {
      std::lock_guard lock(FontconfigLock());
      matched = MatchFile(family_, bold_, italic_, c, &path, &index);
    }
    if (matched) {
      const int opened = OpenFile(path, index);
      // Glyph index 0 means the face lacks the character, so a near match without c is not
      // accepted for it.
      if (opened >= 0 && FT_Get_Char_Index(faces_[opened], c) != 0) found = opened;
    }
  }
  // Misses are stored as -1 too, so a character that no face has costs one fontconfig search.
  faceOf_.emplace(c, found);
  return found;
}

int64_t GlyphFaces::Advance26(char32_t c) {
  // Code points below 256 live in the array and skip the map altogether; -1 there marks one not
  // measured yet.
  if (c < 256 && latinAdvances_[c] >= 0) return latinAdvances_[c];
  auto known = c < 256 ? advances_.end() : advances_.find(c);
  if (known != advances_.end()) return known->second;
  int64_t advance = 0;
  const int face = c < 0x20 ? -1 : FaceIndexFor(c);
  if (face >= 0) {
    FT_Face f = faces_[face];
    // A glyph that fails to load keeps the advance 0, and that is cached as well. Dividing 16.16
    // by 1024 gives 26.6: 10 pixels are 655360, which becomes 640.
    if (FT_Load_Glyph(f, FT_Get_Char_Index(f, c), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      // linearHoriAdvance is 16.16 and unrounded.
      advance = static_cast<int64_t>(std::llround(static_cast<double>(f->glyph->linearHoriAdvance) / 1024.0 * scale_));
    }
  }
  if (c < 256) {
    latinAdvances_[c] = advance;
  } else {
    advances_.emplace(c, advance);
  }
  return advance;
}

GlyphFaces::Glyph GlyphFaces::GlyphFor(char32_t c) {
  const int face = c < 0x20 ? -1 : FaceIndexFor(c);
  if (face < 0) return Glyph{nullptr, 0};
  return Glyph{faces_[face], FT_Get_Char_Index(faces_[face], c)};
}

}  // namespace vl::hoststub

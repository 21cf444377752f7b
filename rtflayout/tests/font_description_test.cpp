// Font descriptions made from a run's character record, and their
// LOGFONTW both ways, at any size the RTF may give.
#include <gtest/gtest.h>

#include <string>

#include "plain_font_description.h"
#include "rtflayout/font_description.h"

namespace vl {
namespace {

using hostabi::CharacterRecord;

using Description = test::PlainFontDescription;

// Checks how a run's character record becomes a font description, and how descriptions turn into a
// LOGFONTW and back. RunFormat builds the record, cutting a face at 32 characters, and Made
// converts it into a description holding junk, so that a field left unset is noticed. Later tests
// cover clamping at extreme sizes, angles and resolutions, the flags a LOGFONTW cannot carry, and
// the life of the counted description.
CharacterRecord RunFormat(uint32_t flags, int32_t twips = 0, const char16_t* face = nullptr) {
  CharacterRecord record;
  record.flags = flags;
  record.sizeTwips = twips;
  if (face != nullptr) {
    std::u16string f(face);
    for (size_t i = 0; i < f.size() && i < 32; ++i) record.face[i] = f[i];
  }
  return record;
}

Description Made(const CharacterRecord& record, int32_t resolution = 96) {
  Description d;
  d.flags = 0x7777;  // every field is set, whatever it held
  // No record yields this size, since even negative twips end at 0, so a leftover -5 would show.
  d.size = -5;
  MakeFontFromFormat(&record, resolution, &d);
  return d;
}

constexpr uint32_t kSize = hostabi::kCharSizeSet;
constexpr uint32_t kFace = hostabi::kCharFaceSet;

TEST(MakeFontFromFormat, SizesFlagsColoursAndFaces) {
  struct Case {
    const char* what;
    CharacterRecord record;
    int32_t size;
    uint32_t flags;
  };
  // A twip is a twentieth of a point, so 240 twips give 12. Superscript and subscript bring that
  // down to 10 and add 2048. Flag 1 appears only in the row with neither face nor size, and there
  // the bold bit is not carried over: the result is 1, not 9.
  const Case cases[] = {
      {"12 points", RunFormat(kSize, 240), 12, 0},
      {"superscript", RunFormat(kSize | hostabi::kCharSuperscript, 240), 10, 2048},
      {"subscript", RunFormat(kSize | hostabi::kCharSubscript, 240), 10, 2048},
      {"bold italic", RunFormat(kSize | hostabi::kCharBold | hostabi::kCharItalic, 240), 12, 8 | 4},
      {"underline strike", RunFormat(kSize | hostabi::kCharUnderline | hostabi::kCharStrikeOut, 200), 10, 2 | 16},
      {"face only", RunFormat(kFace | hostabi::kCharBold, 0, u"Courier New"), 12, 8},
      {"no face, no size", RunFormat(hostabi::kCharBold), 12, 1},
      {"huge size", RunFormat(kSize, INT32_MAX), 16384, 0},
      {"negative size", RunFormat(kSize, -240), 0, 0},
  };
  for (const Case& c : cases) {
    const Description d = Made(c.record);
    EXPECT_EQ(d.size, c.size) << c.what;
    EXPECT_EQ(d.flags, c.flags) << c.what;
    EXPECT_EQ(d.recordSize, 108u) << c.what;
    EXPECT_EQ(d.charset, 1u) << c.what;
    EXPECT_EQ(d.angle, 0) << c.what;
  }
  EXPECT_EQ(std::u16string(Made(RunFormat(kFace, 0, u"Courier New")).face), u"Courier New");
  EXPECT_EQ(std::u16string(Made(RunFormat(kSize, 240)).face), u"Arial");
}

TEST(MakeFontFromFormat, DefaultsColourAndALongFace) {
  const Description plain = Made(RunFormat(0));
  EXPECT_EQ(std::u16string(plain.face), u"Arial");
  EXPECT_EQ(plain.size, 12);
  EXPECT_EQ(plain.flags, 1u);
  EXPECT_EQ(plain.color, static_cast<COLORREF>(-3));

  CharacterRecord coloured = RunFormat(kSize | hostabi::kCharColorSet, 240);
  coloured.color = 0x0000FF;
  EXPECT_EQ(Made(coloured).color, 0x0000FFu);
  // The record still holds the red value; only the flag is cleared. This shows that the flag
  // decides, not the colour stored.
  coloured.flags &= ~hostabi::kCharColorSet;
  EXPECT_EQ(Made(coloured).color, static_cast<COLORREF>(-3));

  CharacterRecord full = RunFormat(kFace);
  // All 32 places are filled, so a reader that waits for a terminator would run past the array.
  // The description must keep 31 characters and use its last place for the terminator.
  for (int i = 0; i < 32; ++i) full.face[i] = static_cast<char16_t>(u'a' + i % 26);  // no terminator
  const Description d = Made(full);
  EXPECT_EQ(std::u16string(d.face).size(), 31u);
  EXPECT_EQ(d.face[30], full.face[30]);
  EXPECT_EQ(d.face[31], u'\0');

  // At another resolution the size is scaled with it.
  EXPECT_EQ(Made(RunFormat(kSize, 240), 600).size, 75);
  // Nothing happens without a description; a null record gives the defaults.
  MakeFontFromFormat(&coloured, 96, nullptr);
  Description fromNull;
  fromNull.size = 3;
  MakeFontFromFormat(nullptr, 96, &fromNull);
  EXPECT_EQ(fromNull.size, 12);
}

TEST(FontDescriptionLogFont, ToLogFont) {
  Description d;
  LOGFONTW f = ToLogFont(d, 96);
  // 12 points at 96 pixels an inch are 12 * 96 / 72 = 16 pixels. The minus sign tells GDI that
  // this is a character height, not a cell height.
  EXPECT_EQ(f.lfHeight, -16);
  EXPECT_EQ(f.lfWidth, 0);
  EXPECT_EQ(f.lfWeight, 400);
  EXPECT_EQ(f.lfCharSet, 1);
  EXPECT_EQ(f.lfQuality, 0);
  EXPECT_EQ(std::u16string(f.lfFaceName), u"Arial");
  EXPECT_EQ(ToLogFont(d, 600).lfHeight, -100);

  d.flags = hostabi::kFontBold | hostabi::kFontItalic | hostabi::kFontUnderline | hostabi::kFontStrikeOut;
  d.angle = 45;
  d.charset = 0;
  f = ToLogFont(d, 96);
  EXPECT_EQ(f.lfWeight, 700);
  // LOGFONTW angles are in tenths of a degree, so 45 becomes 450.
  EXPECT_EQ(f.lfEscapement, 450);
  EXPECT_EQ(f.lfOrientation, 450);
  EXPECT_EQ(f.lfItalic, 1);
  EXPECT_EQ(f.lfUnderline, 1);
  EXPECT_EQ(f.lfStrikeOut, 1);
  EXPECT_EQ(f.lfCharSet, 0);

  // Sizes and angles beyond any font are clamped, never wrapped.
  d.size = INT32_MAX;
  d.angle = INT32_MAX;
  f = ToLogFont(d, 96);
  // The size is first limited to 16384, then 16384 * 96 / 72 = 21845.33 loses its fraction.
  EXPECT_EQ(f.lfHeight, -21845);  // 16384 points
  EXPECT_EQ(f.lfEscapement, INT32_MAX);
  EXPECT_LT(ToLogFont(d, INT32_MAX).lfHeight, 0);  // never MulDiv's -1 turned into a height of 1
  d.size = -40;
  EXPECT_EQ(ToLogFont(d, 96).lfHeight, 0);
}

TEST(FontDescriptionLogFont, FromLogFont) {
  LOGFONTW f{};
  f.lfHeight = -16;
  f.lfWeight = 700;
  // Only the orientation is set and the escapement stays 0, so the expected -45 can come from
  // nowhere else. The half degree is dropped.
  f.lfOrientation = -455;
  f.lfCharSet = 238;
  CopyFaceName(f.lfFaceName, u"Times New Roman");
  Description d;
  d.color = 0x123456;
  // The last argument governs the colour: with 0 the description keeps its 0x123456, while the
  // call with 1 below sets it to 0.
  FromLogFont(f, &d, 96, 0);
  EXPECT_EQ(d.size, 12);
  EXPECT_EQ(d.flags, hostabi::kFontBold);
  EXPECT_EQ(d.angle, -45);
  EXPECT_EQ(d.charset, 238u);
  EXPECT_EQ(d.color, 0x123456u);
  EXPECT_EQ(std::u16string(d.face), u"Times New Roman");

  // One below 700, the lowest weight that these cases take as bold.
  f.lfWeight = 699;
  f.lfHeight = 16;  // a cell height: its magnitude
  FromLogFont(f, &d, 96, 1);
  EXPECT_EQ(d.flags, 0u);
  EXPECT_EQ(d.size, 12);
  EXPECT_EQ(d.color, 0u);
  // This value has no positive counterpart in 32 bits, so taking its magnitude by plain negation
  // would overflow.
  f.lfHeight = INT32_MIN;
  FromLogFont(f, &d, 96, 0);
  EXPECT_GT(d.size, 0);
  // A resolution of 0 cannot be divided by; the size becomes 0 instead.
  FromLogFont(f, &d, 0, 0);
  EXPECT_EQ(d.size, 0);
}

// Whole pixels still bring back each size because the way back rounds: 7 points are 9.33 pixels,
// stored as 9, and 9 * 72 / 96 = 6.75 becomes 7 again. Truncating there would give 6.
TEST(FontDescriptionLogFont, RoundTripAt96KeepsWhatALogFontCarries) {
  struct Case {
    const char16_t* face;
    int32_t size;
    int32_t angle;
    uint32_t flags;
  };
  const Case cases[] = {
      {u"Arial", 12, 0, 0},           {u"Courier New", 7, 90, 2},  {u"Times New Roman", 11, -30, 4},
      {u"Arial Narrow", 13, 0, 8},    {u"Symbol", 72, 359, 16},     {u"Arial", 1, 0, 2 | 4 | 8 | 16},
      {u"Liberation Sans", 100, 45, 8 | 2},
  };
  for (const Case& c : cases) {
    Description d;
    CopyFaceName(d.face, c.face);
    d.size = c.size;
    d.angle = c.angle;
    d.flags = c.flags;
    Description back;
    FromLogFont(ToLogFont(d, 96), &back, 96, 0);
    EXPECT_EQ(std::u16string(back.face), std::u16string(c.face));
    EXPECT_EQ(back.size, c.size) << c.size;
    EXPECT_EQ(back.angle, c.angle);
    EXPECT_EQ(back.flags, c.flags);
  }
  // Flags 1 and 2048 are not in a LOGFONTW.
  Description script;
  script.flags = 1 | 2048 | 8;
  Description back;
  FromLogFont(ToLogFont(script, 96), &back, 96, 0);
  EXPECT_EQ(back.flags, 8u);
}

TEST(FontDescriptionLogFont, CountedDescriptionLivesByItsReferences) {
  // New hands over one reference, which the last Release below gives up; the pointer must not be
  // used after that.
  CCountedFontDescription* d = CCountedFontDescription::New();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->refCount, 1u);
  EXPECT_EQ(d->AddRef(), 2u);
  EXPECT_EQ(d->Release(), 1u);
  EXPECT_EQ(d->Release(), 0u);  // freed (the leak checker would see it otherwise)
}

}  // namespace
}  // namespace vl

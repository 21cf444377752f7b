/*
 * Checks a text format whose properties can be left undefined: how it resets, copies, compares,
 * inherits and intersects them, and how it turns them into a LOGFONTW or a font description. A
 * typical test sets properties, runs one operation and reads the outcome back through the getters.
 * Faces are resolved against a fake probe, an injected face list or fontconfig, and the fontconfig
 * test depends on the fonts the machine is configured with. Reference counts are checked with
 * fakes that count calls and free nothing. One test reads the virtual tables directly and so ties
 * the order of the interface methods to fixed slots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/utf16.h"
#include "richtext/font_tables.h"
#include "richtext/text_format.h"

namespace vl::test {
namespace {

// Reads up to the first zero, so the record must hold a terminated name; FillLogFontCore ensures
// this by zeroing the array and copying at most 31 characters.
std::u16string Face(const LOGFONTW& lf) { return std::u16string(lf.lfFaceName); }

TEST(TextFormat, NewFormatHasNothingDefined) {
  CTextFormat f;
  EXPECT_EQ(f.HasAnyDefined(), 0);
  EXPECT_EQ(f.CountDefined(), 0);
  // Scale 100 and character set 1 are the undefined values of these two properties, which is why
  // the counts above are 0 although neither getter answers 0.
  EXPECT_EQ(f.GetScale(), 100);
  EXPECT_EQ(f.GetCharset(), 1);
  EXPECT_EQ(f.GetVersion(), 11);
  EXPECT_EQ(f.GetColor(), kColorUndefined);
  EXPECT_EQ(f.HasBorder(), 0);
  EXPECT_EQ(f.GetBorder1()->IsUndefined(), 1);
}

TEST(TextFormat, EmptyFaceStoresNothing) {
  CTextFormat f;
  f.SetFace(u"Arial");
  f.SetFace(u"");
  // An empty text frees the stored one instead of storing "", so the getter answers null just as
  // it does after SetFace(nullptr).
  EXPECT_EQ(f.GetFace(), nullptr);
  f.SetFace(u"Arial");
  f.SetFace(nullptr);
  EXPECT_EQ(f.GetFace(), nullptr);
}

TEST(TextFormat, FacesDifferingInCaseAreEqual) {
  CTextFormat a, b;
  a.SetFace(u"ARIAL");
  b.SetFace(u"arial");
  EXPECT_EQ(a.IsEqual(&b), 1);
  // The other format still has weight 0, so one differing integer is enough to end the equality.
  b.SetWeight(2);
  EXPECT_EQ(a.IsEqual(&b), 0);
}

TEST(TextFormat, ZeroBoxMeasuresWithDifferentUnitsAreEqual) {
  CTextFormat a, b;
  CMeasure m1{0.0, 3}, m2{0.0, 5};
  a.SetBox1(&m1);
  b.SetBox1(&m2);
  // With a value of 0.0 the units 3 and 5 do not matter; once one value is 1.0 the measures
  // differ.
  EXPECT_EQ(a.IsEqual(&b), 1);
  CMeasure m3{1.0, 5};
  b.SetBox1(&m3);
  EXPECT_EQ(a.IsEqual(&b), 0);
  // A box measure of unit -1 is not comparable.
  CMeasure m4{0.0, -1};
  b.SetBox1(&m4);
  EXPECT_EQ(a.IsEqual(&b), 0);
}

// Each row is run through FillLogFont without a context, which still computes the height. Heights
// are negative because LOGFONTW then takes them as character height, not cell height. Unit 0
// depends on the heading flag (-13 or -16), and the unknown unit 99 gives 0 whatever its value.
TEST(TextFormat, FontHeights) {
  struct Case {
    int32_t unit;
    double value;
    bool heading;
    int32_t height;
  } cases[] = {
      {6, 12.0, false, -16}, {14, 0.0, false, -24}, {0, 0.0, false, -13}, {0, 0.0, true, -16},
      {8, 20.0, false, -20}, {7, 1.0, false, -16},  {17, 0.0, true, -24},  {10, 0.0, false, -9},
      {19, 0.0, false, -19}, {24, 0.0, true, -64},  {30, 0.0, false, -9},  {99, 5.0, false, 0},
  };
  for (const Case& c : cases) {
    CTextFormat f;
    f.SetSize(c.unit, c.value);
    LOGFONTW lf;
    f.FillLogFont(&lf, c.heading ? 1 : 0, nullptr);
    EXPECT_EQ(lf.lfHeight, c.height) << "unit " << c.unit << " value " << c.value;
  }
}

// Converting a double outside the range of int32_t, or a NaN, to an integer is undefined behaviour
// in C++, so the size functions have to clamp before they convert.
TEST(TextFormat, HugeAndNanSizesAreClamped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double v : {1e300, -1e300, nan, std::numeric_limits<double>::infinity()}) {
    for (int32_t unit : {3, 4, 5, 6, 7, 8, 9}) {
      int32_t h = FontHeightFromSize(unit, v, false);
      (void)h;  // only the absence of undefined behaviour matters here
      char16_t c = HtmlSizeClassOf(unit, v);
      // Even a NaN or an infinite size must end in one of the seven digits, since callers use the
      // result as a character.
      EXPECT_TRUE(c >= u'1' && c <= u'7');
    }
  }
  // Heights are negated sizes, so a huge positive size ends at the lower limit, not the upper one.
  EXPECT_EQ(FontHeightFromSize(8, 1e300, false), INT32_MIN);
  EXPECT_EQ(FontHeightFromSize(8, nan, false), 0);
  EXPECT_EQ(ClampToInt32(3e9), INT32_MAX);
}

TEST(TextFormat, WeightTable) {
  EXPECT_EQ(LogFontWeight(3), 900);
  EXPECT_EQ(LogFontWeight(1), 400);
  EXPECT_EQ(LogFontWeight(2), 700);
  EXPECT_EQ(LogFontWeight(13), 900);
  // A weight past the end of the table answers 0 and must not read beyond it.
  EXPECT_EQ(LogFontWeight(14), 0);
  CTextFormat f;
  f.SetWeight(3);
  LOGFONTW lf;
  f.FillLogFont(&lf, 0, nullptr);
  EXPECT_EQ(lf.lfWeight, 900);
}

TEST(TextFormat, LogFontStylesAndCharset) {
  CTextFormat f;
  f.SetItalic(2);
  // Bit 2 becomes underline and bit 8 becomes strikeout.
  f.SetStyleFlags(2 | 8);
  f.SetCharset(0x1EE);  // only the low byte is kept
  LOGFONTW lf;
  f.FillLogFont(&lf, 0, nullptr);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 1);
  EXPECT_EQ(lf.lfCharSet, 0xEE);
  // Italic has three states: 0 is undefined, 1 is explicitly upright and 2 is italic. Both 0 and 1
  // leave lfItalic at 0.
  f.SetItalic(1);
  f.FillLogFont(&lf, 0, nullptr);
  EXPECT_EQ(lf.lfItalic, 0);
}

// A drawing context whose probe knows a fixed set of faces.
class FakeProbe : public IFontProbe {
 public:
  // Counts Release calls and starts at 0, so a balanced FillLogFont leaves exactly 1 here. Nothing
  // is freed, as the probe is a member of FakeContext.
  int32_t released = 0;
  std::u16string selected;
  void Reserved0() override {}
  int32_t Release() override { return ++released; }
  // Imitates a system that substitutes a font for an unknown name: any face but Arial selects
  // System and the call still reports success. The format therefore has to compare the selected
  // name with the requested one.
  int32_t SelectFont(const LOGFONTW* font) override {
    std::u16string face = font->lfFaceName;
    selected = StrICmp(face.c_str(), u"Arial") == 0 ? u"Arial" : u"System";
    return 1;
  }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  void Reserved7() override {}
  // The pointer leads into the stored string and is good until the next SelectFont call.
  const char16_t* SelectedFace() override { return selected.c_str(); }
};

// Stands in for a drawing context. The reserved methods do nothing, and the format asks just for
// the probe.
class FakeContext : public IFontProbeSource {
 public:
  FakeProbe probe;
  void Reserved0() override {}
  void Reserved1() override {}
  void Reserved2() override {}
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  void Reserved7() override {}
  void Reserved8() override {}
  void Reserved9() override {}
  void Reserved10() override {}
  void Reserved11() override {}
  void Reserved12() override {}
  void Reserved13() override {}
  void Reserved14() override {}
  void Reserved15() override {}
  void Reserved16() override {}
  void Reserved17() override {}
  void Reserved18() override {}
  void Reserved19() override {}
  void Reserved20() override {}
  void Reserved21() override {}
  void Reserved22() override {}
  void Reserved23() override {}
  void Reserved24() override {}
  void Reserved25() override {}
  IFontProbe* GetFontProbe() override { return &probe; }
};

TEST(TextFormat, ProbeListResolvesToTheFirstKnownFace) {
  CTextFormat f;
  // The first candidate selects System and is rejected. The second loses its apostrophes, selects
  // Arial and matches, which ends the search.
  f.SetFace(u"NoSuchFace,'Arial'");
  FakeContext ctx;
  LOGFONTW lf;
  f.FillLogFont(&lf, 0, &ctx);
  EXPECT_EQ(Face(lf), u"Arial");
  // FillLogFont gives back the probe it got from the context once, however many candidates were
  // tried.
  EXPECT_EQ(ctx.probe.released, 1);
}

TEST(TextFormat, NoKnownFaceFallsBack) {
  CTextFormat f;
  // The semicolon separates faces like a comma does, and the blanks around "Neither" are trimmed.
  // Both names select System, so the fallback applies, and it differs between body text and
  // headings.
  f.SetFace(u"Nope; Neither ");
  FakeContext ctx;
  LOGFONTW lf;
  f.FillLogFont(&lf, 0, &ctx);
  EXPECT_EQ(Face(lf), u"ms sans serif");
  f.FillLogFont(&lf, 1, &ctx);
  EXPECT_EQ(Face(lf), u"Times New Roman");
}

TEST(TextFormat, LongFaceIsCutWithItsTerminator) {
  CTextFormat f;
  std::u16string longFace(40, u'x');
  f.SetFace(longFace.c_str());
  // LF_FACESIZE is 32, so 40 characters are cut to 31 plus the terminator. The cut happens before
  // the lookup, which is why the list holds the 31-character name and still matches.
  CFaceListService faces({std::u16string(31, u'x')});
  LOGFONTW lf;
  f.FillLogFontWith(&lf, 0, faces);
  EXPECT_EQ(Face(lf), std::u16string(31, u'x'));
  EXPECT_EQ(lf.lfFaceName[31], 0);
}

TEST(TextFormat, DeviceFacesFromAnInjectedList) {
  CFaceListService faces({u"Liberation Sans", u"Arial"});
  CTextFormat f;
  f.SetFace(u"Missing, arial");
  LOGFONTW lf;
  f.FillLogFontWith(&lf, 0, faces);
  // The record keeps the spelling of the format, "arial", although the list has "Arial"; the
  // service just confirms the match.
  EXPECT_EQ(Face(lf), u"arial");
  // Apostrophes stay part of the candidate on a device.
  f.SetFace(u"'Arial'");
  f.FillLogFontWith(&lf, 0, faces);
  EXPECT_EQ(Face(lf), u"ms sans serif");
  f.SetSize(6, 12.0);
  f.FillLogFontWith(&lf, 0, faces);
  // With a face service the height is computed after the face search, so it is right even when no
  // face was found.
  EXPECT_EQ(lf.lfHeight, -16);
}

TEST(TextFormat, DeviceFacesOverFontconfig) {
  // The pinned configuration maps Arial onto Liberation Sans as a
  // metric-compatible alias, and has DejaVu Sans itself.
  CFontconfigFaceService faces;
  char16_t out[65];
  ASSERT_GT(faces.SelectedFace(u"Arial", out, 65), 0);
  EXPECT_EQ(std::u16string(out), u"Arial");
  ASSERT_GT(faces.SelectedFace(u"dejavu sans", out, 65), 0);
  EXPECT_EQ(std::u16string(out), u"DejaVu Sans");
  // An unknown face still gives a positive result with a substitute's name, so success alone does
  // not show that the face exists.
  ASSERT_GT(faces.SelectedFace(u"NoSuchFace", out, 65), 0);
  EXPECT_NE(std::u16string(out), u"NoSuchFace");

  CTextFormat f;
  f.SetFace(u"NoSuchFace,Liberation Serif");
  LOGFONTW lf;
  f.FillLogFontOnDevice(&lf, 0, nullptr);
  EXPECT_EQ(Face(lf), u"Liberation Serif");
  // Without a face: the heading default resolves through its alias, the
  // other default list has no face here and falls back.
  CTextFormat none;
  // No face is set here, so the list of candidates is the built-in default, chosen by the heading
  // flag.
  none.FillLogFontOnDevice(&lf, 1, nullptr);
  EXPECT_EQ(Face(lf), u"Times New Roman");
  none.FillLogFontOnDevice(&lf, 0, nullptr);
  EXPECT_EQ(Face(lf), u"ms sans serif");
}

TEST(TextFormat, ResetLeavesCharsetInteger2AndFontMeasures) {
  CTextFormat f;
  f.SetFace(u"Arial");
  f.SetCharset(204);
  f.SetInteger2(7);
  f.SetInteger3(5);
  f.SetScale(50);
  CMeasure a[2] = {{1.5, 3}, {2.5, 4}};
  // Both font measures are copied out of the array, so it need not outlive the call.
  f.SetFontMeasures(a);
  f.SetColor(0x0000FF);
  f.Reset();
  EXPECT_EQ(f.GetFace(), nullptr);
  EXPECT_EQ(f.GetCharset(), 204);
  EXPECT_EQ(f.GetInteger2(), 7);
  // Integer 3 is cleared while integer 2, its neighbour in the same array, survives.
  EXPECT_EQ(f.GetInteger3(), 0);
  EXPECT_EQ(f.GetScale(), 100);
  EXPECT_EQ(f.GetColor(), kColorUndefined);
  EXPECT_EQ(f.GetFontMeasures()[1].unit, 4);
}

TEST(TextFormat, AssignAndCloneCopyEverythingButFontMeasures) {
  CTextFormat f;
  f.SetFace(u"Arial");
  f.SetSecondName(u"second");
  f.SetSize(6, 11.5);
  f.SetWeight(2);
  f.SetInteger10(10);
  f.SetInteger11(11);
  f.SetClassText(u"c");
  f.SetColor(0x123456);
  CMeasure w{2.0, 3};
  *f.GetBorder2()->GetWidth() = w;
  CMeasure a{3.0, 6};
  f.SetFontMeasureA(&a);
  ITextFormatProperties* copy = f.Clone();
  ASSERT_NE(copy, nullptr);
  // The copies count as equal although font measure A was not copied, because IsEqual does not
  // look at the font measures.
  EXPECT_EQ(copy->IsEqual(&f), 1);
  EXPECT_EQ(copy->GetInteger10(), 10);
  EXPECT_EQ(copy->GetColor(), 0x123456u);
  EXPECT_EQ(copy->GetBorder2()->GetWidth()->value, 2.0);
  EXPECT_EQ(copy->GetFontMeasureA()->unit, 0);
  // Clone allocates the copy and hands it to the caller, who must destroy it through DeleteThis.
  CTextFormat::FromProperties(copy)->DeleteThis();
  // Assigning null resets the format and answers 0, while a real source answers 1.
  EXPECT_EQ(f.Assign(nullptr), 0);
  EXPECT_EQ(f.GetFace(), nullptr);
}

// A host format of an older version: Assign must not read integers 10/11.
class OldVersionFormat : public CTextFormat {
 public:
  // Any version below 8 makes Assign skip the two getters.
  int32_t GetVersion() override { return 7; }
};

TEST(TextFormat, IntegersTenAndElevenOnlyFromVersionEight) {
  OldVersionFormat old;
  old.SetInteger10(5);
  old.SetInteger11(6);
  CTextFormat f;
  f.Assign(&old);
  // The skipped integers keep what the target had before, which is 0 here because f is new.
  EXPECT_EQ(f.GetInteger10(), 0);
  EXPECT_EQ(f.GetInteger11(), 0);
  CTextFormat current;
  current.SetInteger10(5);
  f.Assign(&current);
  EXPECT_EQ(f.GetInteger10(), 5);
}

TEST(TextFormat, RemoveInheritedAgainstIdenticalBaseLeavesNothing) {
  CTextFormat f, base;
  for (CTextFormat* x : {&f, &base}) {
    x->SetFace(u"Arial");
    x->SetSize(6, 12.0);
    x->SetWeight(2);
    x->SetColor(0xFF);
    // Scale and character set are included because a match must put them back to 100 and 1, not to
    // 0.
    x->SetScale(80);
    x->SetCharset(0);
    CMeasure b{1.0, 3};
    x->SetBox1(&b);
    *x->GetBorder3()->GetWidth() = b;
  }
  f.RemoveInherited(&base);
  EXPECT_EQ(f.HasAnyDefined(), 0);
  EXPECT_EQ(f.CountDefined(), 0);
}

TEST(TextFormat, RemoveInheritedMarksWhatTheBaseAdds) {
  CTextFormat f, base;
  base.SetFace(u"Arial");
  base.SetWeight(2);
  base.SetColor(0xFF);
  f.RemoveInherited(&base);
  ASSERT_NE(f.GetFace(), nullptr);
  EXPECT_EQ(std::u16string(f.GetFace()), kExplicitlyUndefinedText);
  EXPECT_EQ(f.GetWeight(), -1);
  EXPECT_EQ(f.GetColor(), kColorExplicitUndefined);
  // The three markers count as defined, since they differ from the undefined values. They record
  // that the base has a value which this format does not want.
  EXPECT_EQ(f.CountDefined(), 3);
}

TEST(TextFormat, InheritTakesOnlyWhatIsUndefined) {
  CTextFormat first, second, f;
  first.SetWeight(2);
  second.SetWeight(1);
  second.SetFace(u"Arial");
  second.SetColor(0x00FF00);
  // Weight 2 comes from the first format and wins over 1; face and colour are gaps there and are
  // filled from the second.
  f.Inherit(&first, &second);
  EXPECT_EQ(f.GetWeight(), 2);
  EXPECT_EQ(std::u16string(f.GetFace()), u"Arial");
  EXPECT_EQ(f.GetColor(), 0x00FF00u);
  // A null format acts as an empty one.
  CTextFormat g;
  g.Inherit(nullptr, &second);
  EXPECT_EQ(g.GetWeight(), 1);
  g.Inherit(&first, nullptr);
  EXPECT_EQ(g.GetWeight(), 2);
  // Inherit starts by assigning the first format, so what g held before is lost, and here neither
  // source has a face.
  EXPECT_EQ(g.GetFace(), nullptr);
  // Inheriting from itself as the second keeps its own values.
  first.SetFace(u"Times");
  g.SetFace(u"Courier");
  // The first format overwrites g before its gaps are filled, so Inherit must save g's values
  // beforehand. Times wins because the first format has a face.
  g.Inherit(&first, &g);
  EXPECT_EQ(std::u16string(g.GetFace()), u"Times");
}

TEST(TextFormat, IntersectKeepsWhatBothAgreeOn) {
  CTextFormat a, b, f;
  a.SetFace(u"Arial");
  b.SetFace(u"ARIAL");
  a.SetWeight(2);
  b.SetWeight(2);
  a.SetItalic(2);
  b.SetItalic(1);
  f.SetItalic(7);
  a.SetClassText(u"x");
  f.SetClassText(u"y");
  f.Intersect(&a, &b);
  // The texts agree apart from case, and the spelling of the second format is the one kept.
  EXPECT_EQ(std::u16string(f.GetFace()), u"ARIAL");
  EXPECT_EQ(f.GetWeight(), 2);
  // Where the two sources disagree, an integer of the target is left alone, but a text is cleared,
  // as the class text below shows.
  EXPECT_EQ(f.GetItalic(), 7);
  EXPECT_EQ(f.GetClassText(), nullptr);
  CTextFormat g;
  g.SetFace(u"Arial");
  g.Intersect(&a, nullptr);
  EXPECT_EQ(g.GetFace(), nullptr);
}

TEST(TextFormat, HasBorderByWidthOrClassText) {
  CTextFormat f;
  // The word "border" anywhere inside the class text is enough, without any border width.
  f.SetClassText(u"table-border");
  EXPECT_EQ(f.HasBorder(), 1);
  CTextFormat g;
  *g.GetBorder4()->GetWidth() = CMeasure{0.5, 3};
  EXPECT_EQ(g.HasBorder(), 1);
}

TEST(TextFormat, HtmlSizeClassAndFontDescription) {
  CTextFormat f;
  // Without a size the result is the zero character, not a digit.
  EXPECT_EQ(f.HtmlSizeClass(), 0);
  f.SetSize(6, 12.0);  // height 16: below 18 at position 3
  EXPECT_EQ(f.HtmlSizeClass(), u'4');
  f.SetSize(1, 0.0);
  EXPECT_EQ(f.HtmlSizeClass(), u'4');
  f.SetSize(6, 100.0);
  EXPECT_EQ(f.HtmlSizeClass(), u'7');
  FontDescription d;
  f.SetFace(u"Arial");
  f.SetWeight(2);
  f.SetItalic(2);
  f.SetStyleFlags(8);
  f.SetSize(12, 0.0);
  f.FillFontDescription(&d);
  EXPECT_EQ(std::u16string(d.face), u"Arial");
  // Units 10 to 16 map to the digits 1 to 7, so unit 12 gives '1' + 2, which is "3".
  EXPECT_EQ(std::u16string(d.sizeCode), u"3");
  EXPECT_EQ(d.bold, 1);
  EXPECT_EQ(d.italic, 1);
  EXPECT_EQ(d.underline, 0);
  EXPECT_EQ(d.strike, 1);
  f.SetSize(17, 0.0);
  f.FillFontDescription(&d);
  // The record is zeroed on each fill, so nothing of the earlier "3" remains behind the new code.
  EXPECT_EQ(std::u16string(d.sizeCode), u"+1");
}

// A colour container that counts references and hands out one colour.
class FakeElement : public IColorElement {
 public:
  int32_t refs = 0;
  void Reserved0() override {}
  int32_t AddRef() override { return ++refs; }
  int32_t Release() override { return --refs; }
  void Reserved3() override {}
  // The two accessors answer different colours, so a test can tell which one the format called.
  uint32_t ColorByPointer() override { return 0x010203; }
  uint32_t ColorValue() override { return 0x040506; }
};

class FakeContainer : public IColorContainer {
 public:
  int32_t refs = 0;
  FakeElement element;
  void Reserved0() override {}
  int32_t AddRef() override { return ++refs; }
  int32_t Release() override { return --refs; }
  // Hands out the element with a reference added, which the caller must release. Any other pair of
  // ids answers null.
  IColorElement* GetElement(int32_t a, int32_t b) override {
    if (a != 1 || b != 2) return nullptr;
    element.AddRef();
    return &element;
  }
};

TEST(TextFormat, ColorContainerIsCountedAndRead) {
  FakeContainer container;
  {
    CTextFormat f;
    f.SetColorContainer(&container);
    EXPECT_EQ(container.refs, 6);  // two colours and four borders
    f.GetColorRef()->SetIds(1, 2);
    EXPECT_EQ(f.GetColor(), 0x010203u);
    EXPECT_EQ(f.GetColorValue(), 0x040506u);
    // Each read fetched the element anew and released it, so no reference is left over.
    EXPECT_EQ(container.element.refs, 0);
    // A null element reads as undefined.
    f.GetColorRef()->SetIds(3, 4);
    EXPECT_EQ(f.GetColor(), kColorUndefined);
    // Setting a value drops the ids but keeps the container.
    f.SetColor(0x0A0B0C);
    EXPECT_EQ(f.GetColor(), 0x0A0B0Cu);
    f.Reset();  // releases the borders' containers, not the colours'
    EXPECT_EQ(container.refs, 2);
    CTextFormat g;
    g.Assign(&f);
    // The two colours of g take one reference each. The borders add none, because those of f lost
    // their container in Reset.
    EXPECT_EQ(container.refs, 4);
  }
  // Both formats have gone out of scope, and their destructors must have released the remaining
  // four.
  EXPECT_EQ(container.refs, 0);
}

TEST(TextFormat, PropertySlotsAreInHostOrder) {
  // Calls through the raw table: slot 0 answers the version, slot 89
  // HasAnyDefined, slot 59 the scale.
  CTextFormat f;
  ITextFormatProperties* p = &f;
  using Fn = int32_t (*)(ITextFormatProperties*);
  // Reads the table pointer from the start of the object and calls its entries as plain functions
  // with the object as first argument. This relies on the platform's C++ ABI, not on the language.
  void** table = *reinterpret_cast<void***>(p);
  EXPECT_EQ(reinterpret_cast<Fn>(table[0])(p), 11);
  EXPECT_EQ(reinterpret_cast<Fn>(table[59])(p), 100);
  EXPECT_EQ(reinterpret_cast<Fn>(table[10])(p), 1);
  f.SetWeight(2);
  EXPECT_EQ(reinterpret_cast<Fn>(table[89])(p), 1);
  EXPECT_EQ(reinterpret_cast<Fn>(table[19])(p), 2);
  EXPECT_EQ(reinterpret_cast<Fn>(table[90])(p), 1);
  // Every integer getter sits at its slot.
  f.SetItalic(15);
  f.SetVariant(17);
  f.SetAlignment(27);
  f.SetInteger2(29);
  f.SetStyleFlags(31);
  f.SetInteger3(36);
  f.SetVerticalAlignment(38);
  f.SetInteger8(40);
  f.SetInteger5(44);
  f.SetInteger6(57);
  f.SetInteger7(63);
  f.SetInteger9(107);
  f.SetInteger10(116);
  f.SetInteger11(118);
  for (int slot : {15, 17, 27, 29, 31, 36, 38, 40, 44, 57, 63, 107, 116, 118})
    EXPECT_EQ(reinterpret_cast<Fn>(table[slot])(p), slot) << "slot " << slot;
  // Stubs answer 0.
  for (int slot : {95, 96, 97, 98, 103, 104, 105, 106, 109, 110, 111, 112, 113, 114, 122, 123})
    EXPECT_EQ(reinterpret_cast<Fn>(table[slot])(p), 0) << "slot " << slot;
  // The own interface: slot 4 is the HTML size class.
  ITextFormat* own = &f;
  using ClassFn = char16_t (*)(ITextFormat*);
  f.SetSize(6, 12.0);
  // The pointer is converted to ITextFormat first, so that the table read is the one of that
  // interface.
  EXPECT_EQ(reinterpret_cast<ClassFn>((*reinterpret_cast<void***>(own))[4])(own), u'4');
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

TEST(BorderFormat, InterfaceAndUndefinedTest) {
  CTextFormat f;
  IBorderFormat* b = f.GetBorder1();
  // The count starts at 1, so the first AddRef answers 2.
  EXPECT_EQ(b->AddRef(), 2);
  EXPECT_EQ(b->Release(), 1);
  EXPECT_EQ(b->Release(), 0);  // never freed: it lives inside the format
  EXPECT_EQ(b->Reserved3(), 0);
  EXPECT_EQ(b->IsUndefined(), 1);
  b->GetColorRef()->SetValue(0x112233);
  EXPECT_EQ(b->IsUndefined(), 0);
  CTextFormat g;
  // SetBorder1 copies the contents into the border of g; the style set on g below does not reach
  // f.
  g.SetBorder1(b);
  EXPECT_EQ(g.GetBorder1()->GetColorRef()->ColorValue(), 0x112233u);
  EXPECT_EQ(g.IsEqual(&f), 1);
  static_cast<CBorderFormat*>(g.GetBorder1())->SetStyle(3);
  EXPECT_EQ(g.IsEqual(&f), 0);
}

TEST(ElementRef, EqualityByIdsThenValues) {
  CElementRef a, b;
  a.SetValue(1);
  b.SetValue(2);
  EXPECT_FALSE(a.Equals(b));  // no ids: the values decide
  a.SetIds(4, 5);
  b.SetIds(4, 5);
  EXPECT_TRUE(a.Equals(b));   // equal ids: equal whatever the values
  b.SetIds(4, 6);
  EXPECT_FALSE(a.Equals(b));
  // The explicit marker counts as defined so that inheritance cannot overwrite it. Plain colours
  // go up to 0xFFFFFF, and one more is already undefined.
  EXPECT_TRUE(IsColorDefined(kColorExplicitUndefined));
  EXPECT_FALSE(IsColorDefined(kColorUndefined));
  EXPECT_TRUE(IsColorDefined(0xFFFFFF));
  EXPECT_FALSE(IsColorDefined(0x1000000));
}

}  // namespace
}  // namespace vl::test

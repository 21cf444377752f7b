// CTextFormat: the character and paragraph format of the component (faces,
// size with its unit, styles, colours, measures, four borders), every
// property possibly undefined. It is reached through two interfaces: its own
// small one (ITextFormat) and the property interface ITextFormatProperties.
// Formats are compared and copied only through the property interface, so
// a host format and a CTextFormat can be mixed.
#pragma once
#include <cstdint>

#include "foundation/plain_string.h"
#include "platform/font_service.h"
#include "richtext/border_format.h"
#include "richtext/element_ref.h"
#include "richtext/measure.h"
#include "richtext/text_format_properties.h"

namespace vl {

// Holds one format by value and exposes it largely through one-line accessors that tie a property
// operation to a member. The number in an operation's name is one more than the array index, so
// measure 3 lives in m_measure[2] and integer 8 in m_int[7]. Whole-format work takes
// ITextFormatProperties pointers, while ITextFormat serves callers that hold a CTextFormat and
// want to assign, compare or delete it. Getters for colours, boxes, borders and font measures
// return a member's address, so such a pointer lives no longer than the format, and a write
// through it changes the format directly.
class CTextFormat;

// The format's own interface, in slot order.
struct ITextFormat {
  // Neither interface declares a virtual destructor, so a format held as ITextFormat has to be
  // ended through this slot and not with a plain delete on the interface pointer.
  virtual void DeleteThis() = 0;                             // 0: deleting destructor
  virtual int32_t AssignFormat(CTextFormat* other) = 0;      // 1
  virtual int32_t AssignFormatAgain(CTextFormat* other) = 0; // 2: the same body
  virtual int32_t IsEqualFormat(CTextFormat* other) = 0;     // 3
  // The result is a character, not a number: '3' is the code unit 51, so test for no class against
  // 0 and not against '0'.
  virtual char16_t HtmlSizeClass() = 0;                      // 4: '1' to '7', 0 for none
};

// The text that marks a string removed on purpose by RemoveInherited.
inline constexpr char16_t kExplicitlyUndefinedText[] = u"*##@NON DEFINI SURCHARGE@##*";

// The object carries one method table per base. The virtual destructor is declared here and not in
// a base, so it takes no slot in either interface and the numbered slots of ITextFormat stay where
// they are. DeleteThis runs delete on the object, so a format ended that way must have been
// created with new.
class CTextFormat : public ITextFormat, public ITextFormatProperties {
 public:
  CTextFormat();
  // Copying by construction or by = does not compile; content moves between formats through Assign
  // or Clone.
  CTextFormat(const CTextFormat&) = delete;
  CTextFormat& operator=(const CTextFormat&) = delete;
  virtual ~CTextFormat();

  // The conversion to the second base can change the address, so the way back must be the
  // static_cast in FromProperties. A reinterpret_cast or a trip through void* would give a pointer
  // to the wrong part of the object.
  ITextFormatProperties* Properties() { return this; }
  // The format behind a property interface that this component made (a
  // Clone, or Properties() of a format).
  static CTextFormat* FromProperties(ITextFormatProperties* p) { return static_cast<CTextFormat*>(p); }

  // FillLogFontOnDevice with the faces of the given service.
  int32_t FillLogFontWith(LOGFONTW* font, int32_t heading, IFontFaceService& faces);

  // ITextFormat
  void DeleteThis() override { delete this; }
  int32_t AssignFormat(CTextFormat* other) override;
  int32_t AssignFormatAgain(CTextFormat* other) override { return AssignFormat(other); }
  int32_t IsEqualFormat(CTextFormat* other) override;
  char16_t HtmlSizeClass() override;

  // ITextFormatProperties
  int32_t GetVersion() override { return kTextFormatPropertiesVersion; }
  // The text stays owned by the string member. Copy it before the face is set again or the format
  // is deleted.
  const char16_t* GetFace() override { return m_face.Get(); }
  void SetFace(const char16_t* face) override { SetString(m_face, face); }
  void FillFontDescription(FontDescription* record) override;
  void ClearCharacterFormat() override;
  // The two colour getters read the same m_color through different CElementRef methods, so one
  // must not be replaced by the other.
  uint32_t GetColor() override { return m_color.ColorByPointer(); }
  uint32_t GetColorValue() override { return m_color.ColorValue(); }
  CElementRef* GetColorRef() override { return &m_color; }
  void SetColor(uint32_t color) override { m_color.SetValue(color); }
  // A null reference leaves the colour as it was; it does not clear it.
  void SetColorRef(const CElementRef* ref) override {
    if (ref != nullptr) m_color.AssignFrom(*ref);
  }
  int32_t GetCharset() override { return m_charset; }
  void SetCharset(int32_t v) override { m_charset = v; }
  int32_t GetSizeUnit() override { return m_size.unit; }
  double GetSizeValue() override { return m_size.value; }
  void SetSize(int32_t unit, double value) override { Set(m_size, unit, value); }
  int32_t GetItalic() override { return m_italic; }
  void SetItalic(int32_t v) override { m_italic = v; }
  int32_t GetVariant() override { return m_variant; }
  void SetVariant(int32_t v) override { m_variant = v; }
  int32_t GetWeight() override { return m_weight; }
  void SetWeight(int32_t v) override { m_weight = v; }
  int32_t GetMeasure1Unit() override { return m_measure[0].unit; }
  double GetMeasure1Value() override { return m_measure[0].value; }
  void SetMeasure1(int32_t unit, double value) override { Set(m_measure[0], unit, value); }
  int32_t GetMeasure2Unit() override { return m_measure[1].unit; }
  double GetMeasure2Value() override { return m_measure[1].value; }
  void SetMeasure2(int32_t unit, double value) override { Set(m_measure[1], unit, value); }
  int32_t GetAlignment() override { return m_int[0]; }
  void SetAlignment(int32_t v) override { m_int[0] = v; }
  int32_t GetInteger2() override { return m_int[1]; }
  void SetInteger2(int32_t v) override { m_int[1] = v; }
  int32_t GetStyleFlags() override { return m_styleFlags; }
  void SetStyleFlags(int32_t v) override { m_styleFlags = v; }
  int32_t GetMeasure3Unit() override { return m_measure[2].unit; }
  double GetMeasure3Value() override { return m_measure[2].value; }
  void SetMeasure3(int32_t unit, double value) override { Set(m_measure[2], unit, value); }
  int32_t GetInteger3() override { return m_int[2]; }
  void SetInteger3(int32_t v) override { m_int[2] = v; }
  int32_t GetVerticalAlignment() override { return m_int[3]; }
  void SetVerticalAlignment(int32_t v) override { m_int[3] = v; }
  // Integer 8 comes between integers 4 and 5 in the interface, but its storage still follows its
  // number. Derive the index from the name, not from the position in this list.
  int32_t GetInteger8() override { return m_int[7]; }
  void SetInteger8(int32_t v) override { m_int[7] = v; }
  const char16_t* GetSecondName() override { return m_secondName.Get(); }
  void SetSecondName(const char16_t* name) override { SetString(m_secondName, name); }
  int32_t GetInteger5() override { return m_int[4]; }
  void SetInteger5(int32_t v) override { m_int[4] = v; }
  uint32_t GetSecondColor() override { return m_secondColor.ColorByPointer(); }
  uint32_t GetSecondColorValue() override { return m_secondColor.ColorValue(); }
  CElementRef* GetSecondColorRef() override { return &m_secondColor; }
  void SetSecondColorRef(const CElementRef* ref) override {
    if (ref != nullptr) m_secondColor.AssignFrom(*ref);
  }
  void SetSecondColor(uint32_t color) override { m_secondColor.SetValue(color); }
  int32_t GetMeasure4Unit() override { return m_measure[3].unit; }
  double GetMeasure4Value() override { return m_measure[3].value; }
  void SetMeasure4(int32_t unit, double value) override { Set(m_measure[3], unit, value); }
  int32_t GetMeasure5Unit() override { return m_measure[4].unit; }
  double GetMeasure5Value() override { return m_measure[4].value; }
  void SetMeasure5(int32_t unit, double value) override { Set(m_measure[4], unit, value); }
  int32_t GetInteger6() override { return m_int[5]; }
  void SetInteger6(int32_t v) override { m_int[5] = v; }
  int32_t GetScale() override { return m_scale; }
  void SetScale(int32_t v) override { m_scale = v; }
  const char16_t* GetClassText() override { return m_classText.Get(); }
  void SetClassText(const char16_t* text) override { SetString(m_classText, text); }
  int32_t GetInteger7() override { return m_int[6]; }
  void SetInteger7(int32_t v) override { m_int[6] = v; }
  CMeasure* GetBox1() override { return &m_box[0]; }
  CMeasure* GetBox2() override { return &m_box[1]; }
  CMeasure* GetBox3() override { return &m_box[2]; }
  CMeasure* GetBox4() override { return &m_box[3]; }
  // Null leaves the box unchanged, because CopyMeasure ignores it. The other box setters and
  // SetFontMeasureA share this rule.
  void SetBox1(const CMeasure* m) override { CopyMeasure(m_box[0], m); }
  void SetBox2(const CMeasure* m) override { CopyMeasure(m_box[1], m); }
  void SetBox3(const CMeasure* m) override { CopyMeasure(m_box[2], m); }
  void SetBox4(const CMeasure* m) override { CopyMeasure(m_box[3], m); }
  // The border is a member of the format, so the caller must not delete it.
  IBorderFormat* GetBorder1() override { return &m_border[0]; }
  IBorderFormat* GetBorder2() override { return &m_border[1]; }
  IBorderFormat* GetBorder3() override { return &m_border[2]; }
  IBorderFormat* GetBorder4() override { return &m_border[3]; }
  // The source is read as an IBorderFormat, and null is not filtered here as it is for boxes and
  // colours: the pointer goes to CopyFrom as given.
  void SetBorder1(IBorderFormat* b) override { m_border[0].CopyFrom(b); }
  void SetBorder2(IBorderFormat* b) override { m_border[1].CopyFrom(b); }
  void SetBorder3(IBorderFormat* b) override { m_border[2].CopyFrom(b); }
  void SetBorder4(IBorderFormat* b) override { m_border[3].CopyFrom(b); }
  void Reset() override;
  // The reserved operations do nothing and, where they return a value, give 0. They must stay,
  // since they fill their slots in the interface.
  int32_t Reserved82(intptr_t) override { return 0; }
  int32_t Reserved83(intptr_t) override { return 0; }
  int32_t Assign(ITextFormatProperties* source) override;
  ITextFormatProperties* Clone() override;
  int32_t IsEqual(ITextFormatProperties* other) override;
  void Inherit(ITextFormatProperties* first, ITextFormatProperties* second) override;
  void Intersect(ITextFormatProperties* first, ITextFormatProperties* second) override;
  // A limit of 1 is enough here because only zero or not zero matters: one defined property and
  // twenty both give 1. CountDefined uses the same helper with INT32_MAX, which is out of reach
  // for the number of properties, so it gets the full count.
  int32_t HasAnyDefined() override { return CountDefinedUpTo(1) > 0 ? 1 : 0; }
  int32_t CountDefined() override { return CountDefinedUpTo(INT32_MAX); }
  void RemoveInherited(ITextFormatProperties* base) override;
  // This variant, FillLogFontOnDevice and FillLogFontWith differ in where the faces come from: a
  // probe source, a device context or a given service.
  int32_t FillLogFont(LOGFONTW* font, int32_t heading, IFontProbeSource* context) override;
  int32_t FillLogFontOnDevice(LOGFONTW* font, int32_t heading, void* deviceContext) override;
  void SetColorContainer(IColorContainer* container) override;
  int32_t Reserved95() override { return 0; }
  int32_t Reserved96() override { return 0; }
  int32_t Reserved97() override { return 0; }
  int32_t Reserved98() override { return 0; }
  CMeasure* GetFontMeasureA() override { return &m_fontMeasure[0]; }
  void SetFontMeasureA(const CMeasure* m) override { CopyMeasure(m_fontMeasure[0], m); }
  int32_t HasBorder() override;
  CElementRef* GetSecondColorRefAgain() override { return &m_secondColor; }
  int32_t Reserved103() override { return 0; }
  int32_t Reserved104() override { return 0; }
  int32_t Reserved105() override { return 0; }
  int32_t Reserved106() override { return 0; }
  int32_t GetInteger9() override { return m_int[8]; }
  void SetInteger9(int32_t v) override { m_int[8] = v; }
  int32_t Reserved109() override { return 0; }
  int32_t Reserved110() override { return 0; }
  int32_t Reserved111() override { return 0; }
  int32_t Reserved112() override { return 0; }
  int32_t Reserved113() override { return 0; }
  int32_t Reserved114() override { return 0; }
  void Reserved115(intptr_t) override {}
  int32_t GetInteger10() override { return m_int[9]; }
  void SetInteger10(int32_t v) override { m_int[9] = v; }
  int32_t GetInteger11() override { return m_int[10]; }
  void SetInteger11(int32_t v) override { m_int[10] = v; }
  // This is the same address as GetFontMeasureA, but meant as an array of two: index 0 is A and
  // index 1 is B. SetFontMeasureA changes A and leaves B alone.
  CMeasure* GetFontMeasures() override { return m_fontMeasure; }
  void SetFontMeasures(const CMeasure* pair) override;
  int32_t Reserved122() override { return 0; }
  int32_t Reserved123() override { return 0; }
  void Reserved124(intptr_t) override {}
  void Reserved125(intptr_t) override {}

 private:
  static void SetString(CPlainString& s, const char16_t* text);
  // Unit and value are stored together as given, with no conversion or range check, so the pair
  // keeps the meaning the caller gave it.
  static void Set(CMeasure& m, int32_t unit, double value) {
    m.unit = unit;
    m.value = value;
  }
  static void CopyMeasure(CMeasure& m, const CMeasure* from) {
    if (from != nullptr) m = *from;
  }
  int32_t CountDefinedUpTo(int32_t limit);
  void TakeUndefinedFrom(ITextFormatProperties* second);
  void IntersectWith(ITextFormatProperties* first, ITextFormatProperties* second);
  int32_t FillLogFontCore(LOGFONTW* font, int32_t heading, IFontProbe* probe, IFontFaceService* faces);

  CPlainString m_face;
  CPlainString m_secondName;
  CMeasure m_size;
  int32_t m_italic = 0;
  int32_t m_variant = 0;
  int32_t m_weight = 0;
  // Measures 1 to 5 sit at indexes 0 to 4. The size is not one of them; it has its own member.
  CMeasure m_measure[5];
  int32_t m_styleFlags = 0;
  // Integers 1 to 11 (1 alignment, 4 vertical alignment in a cell).
  int32_t m_int[11] = {};
  // Starts at 1, unlike the other plain integers, which start at 0 except for the scale at 100.
  int32_t m_charset = 1;
  CPlainString m_classText;
  int32_t m_scale = 100;
  CElementRef m_color;
  CElementRef m_secondColor;
  CMeasure m_box[4];
  CBorderFormat m_border[4];
  CMeasure m_fontMeasure[2];  // A and B, side by side
};

}  // namespace vl

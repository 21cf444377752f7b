// ITextFormatProperties: the property interface of a text format, laid out
// like the host's own format objects (version 11, 126 operations), so that
// formats pass between the host and the component. Operations that copy or
// compare formats read the other format only through this interface.
//
// Strings are zero-terminated UTF-16; null is undefined. Measures are set as
// (unit, value). The address operations hand out sub-objects that stay
// owned by the format.
#pragma once
#include <cstdint>

#include "platform/win_types.h"
#include "richtext/border_format.h"
#include "richtext/element_ref.h"
#include "richtext/measure.h"

namespace vl {

// What FillFontDescription fills for the RTF-to-HTML writer.
struct FontDescription {
  // Room for 200 characters at indexes 0 to 199 and the closing zero at index 200, so a longer
  // name has to be cut to fit.
  char16_t face[201];      // at most 200 characters; empty when undefined
  // The size is text because a signed code differs from a plain one: "+1" is not the same as "1".
  // The longest codes take two characters and a zero, which leaves one unit spare.
  char16_t sizeCode[4];    // "1" to "7", "+1", "-1", or empty
  // The two arrays take 205 units of 2 bytes, that is 410 bytes. With 4-byte alignment this member
  // starts at 412 after two bytes of padding, and the five integers bring the record to 432 bytes.
  // Changing an array length can move all that follows.
  int32_t bold;
  int32_t italic;
  int32_t underline;
  int32_t strike;
  int32_t charset;
};

// The font probe of a drawing context: selects the font of a LOGFONTW and
// reports the face the device really used.
struct IFontProbe {
  // The reserved entries only hold positions in the method table. Removing one would shift the
  // later slots, and a call to SelectFont or SelectedFace would land on a different operation.
  virtual void Reserved0() = 0;                              // slot 0
  // There is no virtual destructor here, so a probe is given back through this operation and not
  // with delete.
  virtual int32_t Release() = 0;                             // slot 1
  // Must come before SelectedFace, which reports on the font selected here.
  virtual int32_t SelectFont(const LOGFONTW* font) = 0;      // slot 2
  virtual void Reserved3() = 0;                              // slot 3
  virtual void Reserved4() = 0;                              // slot 4
  virtual void Reserved5() = 0;                              // slot 5
  virtual void Reserved6() = 0;                              // slot 6
  virtual void Reserved7() = 0;                              // slot 7
  // The device may substitute another font, so this name can differ from the face in the LOGFONTW.
  // Comparing the two shows whether the wanted face was really used. With 8-byte table entries
  // slot 8 lies at byte 64.
  virtual const char16_t* SelectedFace() = 0;                // slot 8
};

// The context object handed to FillLogFont: its 27th operation gives the probe.
struct IFontProbeSource {
  // Twenty-six placeholders, 0 to 25, push GetFontProbe to slot 26. Their signatures say nothing
  // about the real operations at those positions, so they must not be called through this
  // declaration.
  virtual void Reserved0() = 0;
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  virtual void Reserved6() = 0;
  virtual void Reserved7() = 0;
  virtual void Reserved8() = 0;
  virtual void Reserved9() = 0;
  virtual void Reserved10() = 0;
  virtual void Reserved11() = 0;
  virtual void Reserved12() = 0;
  virtual void Reserved13() = 0;
  virtual void Reserved14() = 0;
  virtual void Reserved15() = 0;
  virtual void Reserved16() = 0;
  virtual void Reserved17() = 0;
  virtual void Reserved18() = 0;
  virtual void Reserved19() = 0;
  virtual void Reserved20() = 0;
  virtual void Reserved21() = 0;
  virtual void Reserved22() = 0;
  virtual void Reserved23() = 0;
  virtual void Reserved24() = 0;
  virtual void Reserved25() = 0;
  virtual IFontProbe* GetFontProbe() = 0;                    // slot 26
};

// The order of declaration is the contract: both sides call by table position, so inserting,
// removing or reordering an operation breaks each later slot without a compile error. Each
// operation also has a name of its own. That matters because Microsoft's compiler places
// overloaded virtual functions next to each other in the table, so an overload could move slots
// away from the declared order. A virtual destructor would take up table space as well.
struct ITextFormatProperties {
  // Being in slot 0, this can be asked before a caller relies on the positions of the later
  // operations.
  virtual int32_t GetVersion() = 0;                                          // 0
  virtual const char16_t* GetFace() = 0;                                     // 1
  // Null makes the face undefined, which is not the same as giving it some default name.
  virtual void SetFace(const char16_t* face) = 0;                            // 2
  // The caller provides the record.
  virtual void FillFontDescription(FontDescription* record) = 0;             // 3
  virtual void ClearCharacterFormat() = 0;                                   // 4
  virtual uint32_t GetColor() = 0;                                           // 5
  virtual uint32_t GetColorValue() = 0;                                      // 6
  virtual CElementRef* GetColorRef() = 0;                                    // 7
  virtual void SetColor(uint32_t color) = 0;                                 // 8
  // The reference is const and is only a source. The colour can also be changed through the
  // pointer from GetColorRef, which is not const.
  virtual void SetColorRef(const CElementRef* ref) = 0;                      // 9
  virtual int32_t GetCharset() = 0;                                          // 10
  virtual void SetCharset(int32_t charset) = 0;                              // 11
  virtual int32_t GetSizeUnit() = 0;                                         // 12
  virtual double GetSizeValue() = 0;                                         // 13
  // Unit and value are set in one call but read with two, so a reader must fetch both: a value
  // means nothing without its unit.
  virtual void SetSize(int32_t unit, double value) = 0;                      // 14
  virtual int32_t GetItalic() = 0;                                           // 15
  virtual void SetItalic(int32_t v) = 0;                                     // 16
  virtual int32_t GetVariant() = 0;                                          // 17
  virtual void SetVariant(int32_t v) = 0;                                    // 18
  virtual int32_t GetWeight() = 0;                                           // 19
  virtual void SetWeight(int32_t v) = 0;                                     // 20
  // Each numbered measure takes three slots in the order unit, value, setter: measure 1 has 21 to
  // 23 and measure 2 has 24 to 26. The five measures are not all adjacent; measure 3 starts at 33
  // and measure 4 at 51.
  virtual int32_t GetMeasure1Unit() = 0;                                     // 21
  virtual double GetMeasure1Value() = 0;                                     // 22
  virtual void SetMeasure1(int32_t unit, double value) = 0;                  // 23
  virtual int32_t GetMeasure2Unit() = 0;                                     // 24
  virtual double GetMeasure2Value() = 0;                                     // 25
  virtual void SetMeasure2(int32_t unit, double value) = 0;                  // 26
  virtual int32_t GetAlignment() = 0;                                        // 27 integer 1
  virtual void SetAlignment(int32_t v) = 0;                                  // 28
  virtual int32_t GetInteger2() = 0;                                         // 29
  virtual void SetInteger2(int32_t v) = 0;                                   // 30
  // The flags are read and written as one integer. To change one of them, read the value, alter it
  // and set the whole back, or the others are lost.
  virtual int32_t GetStyleFlags() = 0;                                       // 31
  virtual void SetStyleFlags(int32_t v) = 0;                                 // 32
  virtual int32_t GetMeasure3Unit() = 0;                                     // 33
  virtual double GetMeasure3Value() = 0;                                     // 34
  virtual void SetMeasure3(int32_t unit, double value) = 0;                  // 35
  virtual int32_t GetInteger3() = 0;                                         // 36
  virtual void SetInteger3(int32_t v) = 0;                                   // 37
  virtual int32_t GetVerticalAlignment() = 0;                                // 38 integer 4
  virtual void SetVerticalAlignment(int32_t v) = 0;                          // 39
  // Integer 8 stands here, ahead of integers 5 to 7. The numbers in the names are labels and do
  // not follow the slot order.
  virtual int32_t GetInteger8() = 0;                                         // 40
  virtual void SetInteger8(int32_t v) = 0;                                   // 41
  virtual const char16_t* GetSecondName() = 0;                               // 42
  virtual void SetSecondName(const char16_t* name) = 0;                      // 43
  virtual int32_t GetInteger5() = 0;                                         // 44
  virtual void SetInteger5(int32_t v) = 0;                                   // 45
  virtual uint32_t GetSecondColor() = 0;                                     // 46
  virtual uint32_t GetSecondColorValue() = 0;                                // 47
  virtual CElementRef* GetSecondColorRef() = 0;                              // 48
  // The setters of the second colour come in the opposite order to those of the first: here the
  // reference is slot 49 and the plain value slot 50, while the first colour has the value at 8
  // and the reference at 9. Making the two alike would swap the calls.
  virtual void SetSecondColorRef(const CElementRef* ref) = 0;                // 49
  virtual void SetSecondColor(uint32_t color) = 0;                           // 50
  virtual int32_t GetMeasure4Unit() = 0;                                     // 51
  virtual double GetMeasure4Value() = 0;                                     // 52
  virtual void SetMeasure4(int32_t unit, double value) = 0;                  // 53
  virtual int32_t GetMeasure5Unit() = 0;                                     // 54
  virtual double GetMeasure5Value() = 0;                                     // 55
  virtual void SetMeasure5(int32_t unit, double value) = 0;                  // 56
  virtual int32_t GetInteger6() = 0;                                         // 57
  virtual void SetInteger6(int32_t v) = 0;                                   // 58
  virtual int32_t GetScale() = 0;                                            // 59
  virtual void SetScale(int32_t v) = 0;                                      // 60
  virtual const char16_t* GetClassText() = 0;                                // 61
  virtual void SetClassText(const char16_t* text) = 0;                       // 62
  virtual int32_t GetInteger7() = 0;                                         // 63
  virtual void SetInteger7(int32_t v) = 0;                                   // 64
  // The pointer is not const, so a box can be edited in place; the setters copy from a const
  // measure instead.
  virtual CMeasure* GetBox1() = 0;                                           // 65
  virtual CMeasure* GetBox2() = 0;                                           // 66
  virtual CMeasure* GetBox3() = 0;                                           // 67
  virtual CMeasure* GetBox4() = 0;                                           // 68
  virtual void SetBox1(const CMeasure* m) = 0;                               // 69
  virtual void SetBox2(const CMeasure* m) = 0;                               // 70
  virtual void SetBox3(const CMeasure* m) = 0;                               // 71
  virtual void SetBox4(const CMeasure* m) = 0;                               // 72
  virtual IBorderFormat* GetBorder1() = 0;                                   // 73
  virtual IBorderFormat* GetBorder2() = 0;                                   // 74
  virtual IBorderFormat* GetBorder3() = 0;                                   // 75
  virtual IBorderFormat* GetBorder4() = 0;                                   // 76
  // The argument is the border interface, not a concrete class, so a border from the other side
  // can be given too.
  virtual void SetBorder1(IBorderFormat* b) = 0;                             // 77
  virtual void SetBorder2(IBorderFormat* b) = 0;                             // 78
  virtual void SetBorder3(IBorderFormat* b) = 0;                             // 79
  virtual void SetBorder4(IBorderFormat* b) = 0;                             // 80
  virtual void Reset() = 0;                                                  // 81
  // The placeholder keeps its argument. In the 32-bit Microsoft convention for member functions
  // the callee removes the arguments from the stack, so dropping the parameter would leave the
  // stack wrong after a call.
  virtual int32_t Reserved82(intptr_t) = 0;                                  // 82
  virtual int32_t Reserved83(intptr_t) = 0;                                  // 83
  virtual int32_t Assign(ITextFormatProperties* source) = 0;                 // 84
  // The interface has no operation that deletes or releases a format, so the clone has to be ended
  // by a way its maker offers; for a CTextFormat that is FromProperties followed by DeleteThis.
  virtual ITextFormatProperties* Clone() = 0;                                // 85
  virtual int32_t IsEqual(ITextFormatProperties* other) = 0;                 // 86
  // This and Intersect combine two formats into the one they are called on and return nothing, so
  // a caller gets no status back.
  virtual void Inherit(ITextFormatProperties* first, ITextFormatProperties* second) = 0;    // 87
  virtual void Intersect(ITextFormatProperties* first, ITextFormatProperties* second) = 0;  // 88
  // Gives 1 or 0, not a count; use CountDefined for the number.
  virtual int32_t HasAnyDefined() = 0;                                       // 89
  virtual int32_t CountDefined() = 0;                                        // 90
  // After this call a string can hold the marker kExplicitlyUndefinedText, so code that reads
  // strings from such a format must tell the marker from a real face or name.
  virtual void RemoveInherited(ITextFormatProperties* base) = 0;             // 91
  // Takes the probe source, whereas slot 93 takes a raw device context as void*. The compiler
  // cannot check that second pointer, so the two must not be mixed up.
  virtual int32_t FillLogFont(LOGFONTW* font, int32_t heading, IFontProbeSource* context) = 0;  // 92
  virtual int32_t FillLogFontOnDevice(LOGFONTW* font, int32_t heading, void* deviceContext) = 0;  // 93
  virtual void SetColorContainer(IColorContainer* container) = 0;            // 94
  virtual int32_t Reserved95() = 0;                                          // 95
  virtual int32_t Reserved96() = 0;                                          // 96
  virtual int32_t Reserved97() = 0;                                          // 97
  virtual int32_t Reserved98() = 0;                                          // 98
  virtual CMeasure* GetFontMeasureA() = 0;                                   // 99
  virtual void SetFontMeasureA(const CMeasure* m) = 0;                       // 100
  virtual int32_t HasBorder() = 0;                                           // 101
  // A second slot for the reference of slot 48. In CTextFormat both return the same address, so a
  // change made through one is seen through the other.
  virtual CElementRef* GetSecondColorRefAgain() = 0;                         // 102
  virtual int32_t Reserved103() = 0;                                         // 103
  virtual int32_t Reserved104() = 0;                                         // 104
  virtual int32_t Reserved105() = 0;                                         // 105
  virtual int32_t Reserved106() = 0;                                         // 106
  virtual int32_t GetInteger9() = 0;                                         // 107
  virtual void SetInteger9(int32_t v) = 0;                                   // 108
  virtual int32_t Reserved109() = 0;                                         // 109
  virtual int32_t Reserved110() = 0;                                         // 110
  virtual int32_t Reserved111() = 0;                                         // 111
  virtual int32_t Reserved112() = 0;                                         // 112
  virtual int32_t Reserved113() = 0;                                         // 113
  virtual int32_t Reserved114() = 0;                                         // 114
  virtual void Reserved115(intptr_t) = 0;                                    // 115
  virtual int32_t GetInteger10() = 0;                                        // 116
  virtual void SetInteger10(int32_t v) = 0;                                  // 117
  virtual int32_t GetInteger11() = 0;                                        // 118
  virtual void SetInteger11(int32_t v) = 0;                                  // 119
  // Callers may index the result as two measures, so an implementation must keep A and B next to
  // each other in memory.
  virtual CMeasure* GetFontMeasures() = 0;                                   // 120: A, with B behind it
  // The pointer must lead to two consecutive measures; the address of a single one is not enough.
  virtual void SetFontMeasures(const CMeasure* pair) = 0;                    // 121: A and B
  virtual int32_t Reserved122() = 0;                                         // 122
  virtual int32_t Reserved123() = 0;                                         // 123
  virtual void Reserved124(intptr_t) = 0;                                    // 124
  virtual void Reserved125(intptr_t) = 0;                                    // 125
};

// CTextFormat returns this number from GetVersion, so it must change together with the table it
// describes.
inline constexpr int32_t kTextFormatPropertiesVersion = 11;
// The last slot is 125 and counting starts at 0, which gives 126. An operation added at the end
// must raise this number too.
inline constexpr int32_t kTextFormatPropertiesSlots = 126;

}  // namespace vl

/*
 * Implements a text format as a set of properties, each with an undefined value, and the
 * operations that combine formats. Tables of member pointers let the same loops read this format
 * and a foreign one through the host interface. Inherit copies one format and fills its gaps from
 * another, while RemoveInherited does the reverse and leaves markers where the base has a value
 * that this format lacks. Assign and Reset go through the fields by hand, so a new property has to
 * be added there as well as to the tables. The LOGFONTW functions share one core, which tries a
 * list of faces against a probe or a face service.
 */
#include "richtext/text_format.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/host_services.h"
#include "foundation/text_utils.h"
#include "platform/utf16.h"
#include "richtext/font_tables.h"

namespace vl {

namespace {

using P = ITextFormatProperties;

// Pairs the accessors with the value that means undefined. A property in this table takes part in
// comparing, inheriting, intersecting, removing and counting. The undefined value is 0 except for
// the character set (1) and the scale (100), so code must compare with this field and not with 0.
struct IntProperty {
  int32_t (P::*get)();
  void (P::*set)(int32_t);
  int32_t undefined;
};

// Every integer property with its undefined value.
constexpr IntProperty kInts[] = {
    {&P::GetItalic, &P::SetItalic, 0},
    {&P::GetVariant, &P::SetVariant, 0},
    {&P::GetWeight, &P::SetWeight, 0},
    {&P::GetAlignment, &P::SetAlignment, 0},
    {&P::GetInteger2, &P::SetInteger2, 0},
    {&P::GetStyleFlags, &P::SetStyleFlags, 0},
    {&P::GetInteger3, &P::SetInteger3, 0},
    {&P::GetVerticalAlignment, &P::SetVerticalAlignment, 0},
    {&P::GetInteger5, &P::SetInteger5, 0},
    {&P::GetInteger6, &P::SetInteger6, 0},
    {&P::GetCharset, &P::SetCharset, 1},
    {&P::GetInteger7, &P::SetInteger7, 0},
    {&P::GetScale, &P::SetScale, 100},
    {&P::GetInteger8, &P::SetInteger8, 0},
    {&P::GetInteger9, &P::SetInteger9, 0},
    {&P::GetInteger10, &P::SetInteger10, 0},
    {&P::GetInteger11, &P::SetInteger11, 0},
};

// A measure is undefined when its unit is 0, whatever its value. Unit -1 is the marker
// RemoveInherited leaves, and it counts as defined.
struct MeasureProperty {
  int32_t (P::*unit)();
  double (P::*value)();
  void (P::*set)(int32_t, double);
};

// Size and measures 1 to 5.
constexpr MeasureProperty kMeasures[] = {
    {&P::GetSizeUnit, &P::GetSizeValue, &P::SetSize},
    {&P::GetMeasure1Unit, &P::GetMeasure1Value, &P::SetMeasure1},
    {&P::GetMeasure2Unit, &P::GetMeasure2Value, &P::SetMeasure2},
    {&P::GetMeasure3Unit, &P::GetMeasure3Value, &P::SetMeasure3},
    {&P::GetMeasure4Unit, &P::GetMeasure4Value, &P::SetMeasure4},
    {&P::GetMeasure5Unit, &P::GetMeasure5Value, &P::SetMeasure5},
};

// Null and the empty text both mean undefined here, so the row needs no value for it.
struct StringProperty {
  const char16_t* (P::*get)();
  void (P::*set)(const char16_t*);
};

constexpr StringProperty kFace = {&P::GetFace, &P::SetFace};
// IsEqual and RemoveInherited use this row. TakeUndefinedFrom and IntersectWith leave the second
// name alone, so after Inherit it is the one of the first format.
constexpr StringProperty kSecondName = {&P::GetSecondName, &P::SetSecondName};
constexpr StringProperty kClassText = {&P::GetClassText, &P::SetClassText};

using ColorRefGet = CElementRef* (P::*)();
// These getters return pointers into the format, so the loops below can also write through them.
// For a foreign format the pointer may be null and is checked.
constexpr ColorRefGet kColorRefs[] = {&P::GetColorRef, &P::GetSecondColorRef};
using BoxGet = CMeasure* (P::*)();
constexpr BoxGet kBoxes[] = {&P::GetBox1, &P::GetBox2, &P::GetBox3, &P::GetBox4};
using BorderGet = IBorderFormat* (P::*)();
// The order must match m_border, because the loops pair entry i of this table with m_border[i];
// Assign pairs kBoxes with m_box in the same way.
constexpr BorderGet kBorders[] = {&P::GetBorder1, &P::GetBorder2, &P::GetBorder3, &P::GetBorder4};

bool Defined(const char16_t* s) { return s != nullptr && s[0] != 0; }

// Both undefined, or both defined and equal ignoring case.
bool SameText(const char16_t* a, const char16_t* b) {
  // Settles all cases with an undefined side: null against "" is equal, null against "Arial" is
  // not. StrICmp thus never sees a null pointer.
  if (!Defined(a) || !Defined(b)) return !Defined(a) && !Defined(b);
  return StrICmp(a, b) == 0;
}

// Equality as the host's string service compares texts (ignoring case).
bool HostEqual(const char16_t* a, const char16_t* b) {
  if (!Defined(a) || !Defined(b)) return !Defined(a) && !Defined(b);
  // The host's comparison is used when its string manager is there, otherwise the local one, so
  // RemoveInherited works without a host too.
  if (hostabi::IHostStringManager* strings = HostStringManager())
    return strings->Compare(0x040C, 1, a, -1, b, -1) == 0;
  return StrICmp(a, b) == 0;
}

CElementRef* Ref(P* p, ColorRefGet get) { return (p->*get)(); }

// Stands in for a null colour reference of a foreign format, so that it compares and copies like
// an undefined colour. The object is static, so the reference stays good after the return.
const CElementRef& EmptyRef() {
  static const CElementRef kEmpty;
  return kEmpty;
}

// Splits a list of faces at commas and semicolons.
std::u16string NextCandidate(const std::u16string& list, size_t& pos) {
  // Returns the text from pos up to the next separator and moves pos behind it. For "A;B" the
  // calls give "A" with pos 2, then "B" with pos 3, which is the size and ends the caller's loop.
  // The position must not exceed the size, or substr throws.
  size_t end = list.find_first_of(u",;", pos);
  if (end == std::u16string::npos) end = list.size();
  std::u16string item = list.substr(pos, end - pos);
  pos = end < list.size() ? end + 1 : end;
  return item;
}

// Removes the character at both ends but keeps it inside, so "Times New Roman" stays whole. A text
// of nothing else becomes empty.
void TrimChars(std::u16string& s, char16_t c) {
  size_t a = s.find_first_not_of(c);
  if (a == std::u16string::npos) {
    s.clear();
    return;
  }
  size_t b = s.find_last_not_of(c);
  s = s.substr(a, b - a + 1);
}

}  // namespace

CTextFormat::CTextFormat() = default;
CTextFormat::~CTextFormat() = default;

void CTextFormat::SetString(CPlainString& s, const char16_t* text) {
  if (!Defined(text)) {
    s.Free();
    return;
  }
  // If the text cannot be stored the property becomes undefined, so the old text does not pass for
  // the new one.
  if (!s.Set(text)) s.Free();
}

int32_t CTextFormat::AssignFormat(CTextFormat* other) { return Assign(other); }
int32_t CTextFormat::IsEqualFormat(CTextFormat* other) { return other != nullptr ? IsEqual(other) : 0; }
char16_t CTextFormat::HtmlSizeClass() { return HtmlSizeClassOf(m_size.unit, m_size.value); }

// Clears the face, size, italic, variant and weight; the style flags, colours and the rest stay as
// they are.
void CTextFormat::ClearCharacterFormat() {
  m_face.Free();
  m_size.Clear();
  m_italic = m_variant = m_weight = 0;
}

void CTextFormat::Reset() {
  m_size.Clear();
  m_italic = m_variant = m_weight = 0;
  for (CMeasure& m : m_measure) m.Clear();
  m_styleFlags = 0;
  // Integer 2 stays; integers 1 and 3 to 11 are cleared.
  for (int i = 0; i < 11; ++i)
    if (i != 1) m_int[i] = 0;
  // The undefined scale is 100, so a 0 here would make a reset format count as having one
  // property.
  m_scale = 100;
  for (CMeasure& m : m_box) m.Clear();
  // The two colours lose their value and ids but keep their container, while the borders reset
  // below release theirs.
  m_color.Reset();
  m_secondColor.Reset();
  m_face.Free();
  m_secondName.Free();
  m_classText.Free();
  for (CBorderFormat& b : m_border) b.Reset();
  // The character set and font measures A and B are left as they are.
}

// Copies property by property through the interface, so the source may be another implementation.
// Null resets this format and answers 0. The font measures are not copied.
int32_t CTextFormat::Assign(ITextFormatProperties* source) {
  if (source == nullptr) {
    Reset();
    return 0;
  }
  // Leaves before the setters would be handed the format's own texts.
  if (source == this) return 1;
  SetFace(source->GetFace());
  SetSecondName(source->GetSecondName());
  SetSize(source->GetSizeUnit(), source->GetSizeValue());
  m_italic = source->GetItalic();
  m_variant = source->GetVariant();
  m_weight = source->GetWeight();
  SetMeasure1(source->GetMeasure1Unit(), source->GetMeasure1Value());
  SetMeasure2(source->GetMeasure2Unit(), source->GetMeasure2Value());
  m_int[0] = source->GetAlignment();
  m_int[1] = source->GetInteger2();
  m_styleFlags = source->GetStyleFlags();
  SetMeasure3(source->GetMeasure3Unit(), source->GetMeasure3Value());
  m_int[2] = source->GetInteger3();
  m_int[3] = source->GetVerticalAlignment();
  m_int[4] = source->GetInteger5();
  SetMeasure4(source->GetMeasure4Unit(), source->GetMeasure4Value());
  SetMeasure5(source->GetMeasure5Unit(), source->GetMeasure5Value());
  m_int[5] = source->GetInteger6();
  m_charset = source->GetCharset();
  SetClassText(source->GetClassText());
  m_int[6] = source->GetInteger7();
  m_scale = source->GetScale();
  const CElementRef* color = source->GetColorRef();
  // A null reference is replaced by the empty one, which clears the old colour instead of leaving
  // it.
  m_color.AssignFrom(color != nullptr ? *color : EmptyRef());
  const CElementRef* second = source->GetSecondColorRef();
  m_secondColor.AssignFrom(second != nullptr ? *second : EmptyRef());
  m_int[7] = source->GetInteger8();
  for (int i = 0; i < 4; ++i) CopyMeasure(m_box[i], (source->*kBoxes[i])());
  for (int i = 0; i < 4; ++i) m_border[i].CopyFrom((source->*kBorders[i])());
  m_int[8] = source->GetInteger9();
  // Older versions are not asked for these two. The values of the target then stay as they were,
  // they are not cleared.
  if (source->GetVersion() >= 8) {
    m_int[9] = source->GetInteger10();
    m_int[10] = source->GetInteger11();
  }
  return 1;
}

ITextFormatProperties* CTextFormat::Clone() {
  // The caller owns the copy. Failed allocation gives null, not an exception.
  CTextFormat* copy = new (std::nothrow) CTextFormat;
  if (copy == nullptr) return nullptr;
  copy->Assign(this);
  return copy;
}

int32_t CTextFormat::IsEqual(ITextFormatProperties* other) {
  if (other == nullptr) return 0;
  if (other == this) return 1;
  for (const StringProperty* s : {&kFace, &kSecondName, &kClassText})
    if (!SameText((this->*s->get)(), (other->*s->get)())) return 0;
  for (const MeasureProperty& m : kMeasures) {
    int32_t unit = (this->*m.unit)();
    if (unit != (other->*m.unit)()) return 0;
    // The value counts just when a unit is set, so {0, 3.0} and {0, 5.0} are equal. Values are
    // compared exactly, without tolerance.
    if (unit != 0 && (this->*m.value)() != (other->*m.value)()) return 0;
  }
  for (const IntProperty& p : kInts)
    if ((this->*p.get)() != (other->*p.get)()) return 0;
  for (ColorRefGet get : kColorRefs) {
    const CElementRef* theirs = Ref(other, get);
    if (!Ref(this, get)->Equals(theirs != nullptr ? *theirs : EmptyRef())) return 0;
  }
  for (BoxGet get : kBoxes) {
    const CMeasure* theirs = (other->*get)();
    // A null box makes the formats unequal, unlike a null colour reference, which is treated as
    // undefined.
    if (theirs == nullptr || !(this->*get)()->Equals(*theirs, MeasureKind::Box)) return 0;
  }
  for (int i = 0; i < 4; ++i)
    if (!m_border[i].Equals((other->*kBorders[i])())) return 0;
  return 1;
}

// Fills the gaps of this format and needs a second that is not null. The explicit markers count as
// defined and so block inheritance: a weight of -1 stays -1 even when the second has 2.
void CTextFormat::TakeUndefinedFrom(ITextFormatProperties* second) {
  if (!Defined(GetFace())) SetFace(second->GetFace());
  if (!Defined(GetClassText())) SetClassText(second->GetClassText());
  // Unit and value are taken together, so a measure is not mixed from two formats.
  for (const MeasureProperty& m : kMeasures)
    if ((this->*m.unit)() == 0) (this->*m.set)((second->*m.unit)(), (second->*m.value)());
  for (const IntProperty& p : kInts)
    if ((this->*p.get)() == p.undefined) (this->*p.set)((second->*p.get)());
  for (ColorRefGet get : kColorRefs) {
    const CElementRef* theirs = Ref(second, get);
    if (!Ref(this, get)->IsDefined() && theirs != nullptr) Ref(this, get)->AssignFrom(*theirs);
  }
  for (BoxGet get : kBoxes) {
    const CMeasure* theirs = (second->*get)();
    if ((this->*get)()->unit == 0 && theirs != nullptr) *(this->*get)() = *theirs;
  }
  // A border is taken as a whole, and just when nothing in it is defined.
  for (int i = 0; i < 4; ++i)
    if (m_border[i].IsUndefined()) m_border[i].CopyFrom((second->*kBorders[i])());
}

void CTextFormat::Inherit(ITextFormatProperties* first, ITextFormatProperties* second) {
  CTextFormat empty;
  CTextFormat copyOfThis;
  if (first == nullptr) first = &empty;
  if (second == nullptr) second = &empty;
  // Assign(first) below overwrites this format, so its values are saved before they serve as the
  // second source.
  if (second == this) {
    copyOfThis.Assign(this);
    second = &copyOfThis;
  }
  // If this format is itself the first one, its values are already in place and just the gaps are
  // filled.
  if (first != this) Assign(first);
  TakeUndefinedFrom(second);
}

// Keeps what both sources agree on. On a disagreement texts are cleared, but the other properties
// keep what this format already had, so the outcome also depends on the target. Neither source may
// be null here.
void CTextFormat::IntersectWith(ITextFormatProperties* first, ITextFormatProperties* second) {
  for (const StringProperty* s : {&kFace, &kClassText}) {
    const char16_t* a = (first->*s->get)();
    const char16_t* b = (second->*s->get)();
    if (Defined(a) && Defined(b) && StrICmp(a, b) == 0) {
      std::u16string keep(b);  // b may be this format's own text
      (this->*s->set)(keep.c_str());
    } else {
      (this->*s->set)(nullptr);
    }
  }
  for (const MeasureProperty& m : kMeasures) {
    // Starts from this format's own pair, since the setter writes unit and value together; a part
    // on which the sources disagree is written back unchanged.
    int32_t unit = (this->*m.unit)();
    double value = (this->*m.value)();
    if ((first->*m.unit)() == (second->*m.unit)()) unit = (second->*m.unit)();
    if ((first->*m.value)() == (second->*m.value)()) value = (second->*m.value)();
    (this->*m.set)(unit, value);
  }
  for (const IntProperty& p : kInts) {
    int32_t b = (second->*p.get)();
    if ((first->*p.get)() == b) (this->*p.set)(b);
  }
  for (ColorRefGet get : kColorRefs) {
    const CElementRef* a = Ref(first, get);
    const CElementRef* b = Ref(second, get);
    if (a != nullptr && b != nullptr && a->Equals(*b)) Ref(this, get)->AssignFrom(*b);
  }
  for (BoxGet get : kBoxes) {
    const CMeasure* a = (first->*get)();
    const CMeasure* b = (second->*get)();
    if (a == nullptr || b == nullptr) continue;
    CMeasure* mine = (this->*get)();
    if (a->unit == b->unit) mine->unit = b->unit;
    if (a->value == b->value) mine->value = b->value;
  }
  for (int i = 0; i < 4; ++i) {
    IBorderFormat* a = (first->*kBorders[i])();
    IBorderFormat* b = (second->*kBorders[i])();
    // Equals is called on a CBorderFormat, so the first border is copied into a fresh one to be
    // compared with the second.
    CBorderFormat probe;
    probe.CopyFrom(a);
    if (a != nullptr && probe.Equals(b)) m_border[i].CopyFrom(b);
  }
}

void CTextFormat::Intersect(ITextFormatProperties* first, ITextFormatProperties* second) {
  // One empty format can serve for both sources, because the sources are just read.
  CTextFormat empty;
  IntersectWith(first != nullptr ? first : &empty, second != nullptr ? second : &empty);
}

void CTextFormat::RemoveInherited(ITextFormatProperties* base) {
  if (base == nullptr || base == this) {
    if (base == this) {
      // A format compared with itself matches throughout, so its properties become undefined. The
      // copy gives the inner call a base other than this, which ends the recursion after one step.
      CTextFormat copy;
      copy.Assign(this);
      RemoveInherited(&copy);
    }
    return;
  }
  for (const StringProperty* s : {&kFace, &kSecondName, &kClassText}) {
    const char16_t* mine = (this->*s->get)();
    const char16_t* theirs = (base->*s->get)();
    // Three outcomes: equal texts are dropped, a text missing here but set in the base becomes the
    // marker, and a differing text stays. "Times" against "Arial" therefore keeps "Times".
    if (HostEqual(mine, theirs))
      (this->*s->set)(nullptr);
    else if (!Defined(mine) && Defined(theirs))
      (this->*s->set)(kExplicitlyUndefinedText);
  }
  for (const MeasureProperty& m : kMeasures) {
    // {6, 12.0} against the same pair becomes unit 0, and an unset measure against {6, 12.0}
    // becomes unit -1. The value is passed through, as it has no meaning with unit 0.
    int32_t unit = (this->*m.unit)();
    double value = (this->*m.value)();
    if (unit == (base->*m.unit)() && value == (base->*m.value)())
      (this->*m.set)(0, value);
    else if (unit == 0)
      (this->*m.set)(-1, value);
  }
  for (const IntProperty& p : kInts) {
    // Weight 2 against 2 goes back to 0, 0 against 2 becomes -1, and 1 against 2 stays 1. The
    // marker keeps a later Inherit from bringing the base's value back.
    int32_t mine = (this->*p.get)();
    if (mine == (base->*p.get)())
      (this->*p.set)(p.undefined);
    else if (mine == p.undefined)
      (this->*p.set)(-1);
  }
  for (ColorRefGet get : kColorRefs) {
    CElementRef* mine = Ref(this, get);
    const CElementRef* theirs = Ref(base, get);
    if (theirs != nullptr && mine->Equals(*theirs))
      mine->Reset();
    else if (!mine->IsDefined())
      mine->SetValue(kColorExplicitUndefined);
  }
  for (BoxGet get : kBoxes) {
    CMeasure* mine = (this->*get)();
    const CMeasure* theirs = (base->*get)();
    if (theirs != nullptr && mine->Equals(*theirs, MeasureKind::Box))
      mine->Clear();
    else if (mine->unit == 0)
      mine->unit = -1;
  }
  // Borders that match are reset. The others are left alone, with no marker for an undefined one.
  for (int i = 0; i < 4; ++i)
    if (m_border[i].Equals((base->*kBorders[i])())) m_border[i].Reset();
}

// Counts defined properties and stops as soon as the limit is reached, so a limit of 1 answers
// whether there is any without looking at the rest.
int32_t CTextFormat::CountDefinedUpTo(int32_t limit) {
  int32_t n = 0;
  // Answers true once the limit is reached, which ends both the || chains and the loops.
  auto count = [&](bool defined) {
    if (defined) ++n;
    return n >= limit;
  };
  if (count(Defined(m_face.Get())) || count(Defined(m_secondName.Get())) || count(Defined(m_classText.Get())))
    return n;
  if (count(m_size.unit != 0)) return n;
  for (const CMeasure& m : m_measure)
    if (count(m.unit != 0)) return n;
  for (const IntProperty& p : kInts)
    if (count((this->*p.get)() != p.undefined)) return n;
  if (count(m_color.IsDefined()) || count(m_secondColor.IsDefined())) return n;
  for (const CMeasure& m : m_box)
    if (count(m.unit != 0)) return n;
  // A border adds one to the count, however many of its parts are set.
  for (CBorderFormat& b : m_border)
    if (count(b.IsUndefined() == 0)) return n;
  if (count(m_fontMeasure[0].unit != 0)) return n;
  int32_t unitB = m_fontMeasure[1].unit;
  // Units 10 and 11 do not count as defined for the second font measure. The answer of count is
  // not needed, as this is the last property.
  count(unitB != 0 && unitB != 10 && unitB != 11);
  return n;
}

int32_t CTextFormat::HasBorder() {
  // Widths are added without regard to their units, which is enough to tell whether there is one
  // above zero. If not, the class text decides.
  double sum = 0.0;
  for (const CBorderFormat& b : m_border) sum += b.Width().value;
  if (sum > 0.0) return 1;
  return Defined(m_classText.Get()) && FindInWide(m_classText.Get(), u"border") != nullptr ? 1 : 0;
}

void CTextFormat::SetColorContainer(IColorContainer* container) {
  // Each colour reference holds its own count on the container, so one call adds six: two colours
  // and four borders.
  m_color.SetContainer(container);
  m_secondColor.SetContainer(container);
  for (CBorderFormat& b : m_border) b.GetColorRef()->SetContainer(container);
}

void CTextFormat::SetFontMeasures(const CMeasure* pair) {
  if (pair == nullptr) return;
  m_fontMeasure[0] = pair[0];
  m_fontMeasure[1] = pair[1];
}

void CTextFormat::FillFontDescription(FontDescription* record) {
  if (record == nullptr) return;
  // Zeroing also terminates the texts, since the code below writes one or two characters of the
  // size code and no terminator.
  std::memset(record, 0, sizeof *record);
  if (Defined(m_face.Get())) CopyBounded(record->face, m_face.Get(), 200, 201);
  int32_t unit = m_size.unit;
  if (unit >= 10 && unit <= 16) {
    // Unit 10 gives '1' and unit 16 gives '7'; unit 12 is '1' + 2, so '3'.
    record->sizeCode[0] = static_cast<char16_t>(u'1' + (unit - 10));
  } else if (unit == 17 || unit == 18) {
    record->sizeCode[0] = unit == 17 ? u'+' : u'-';
    record->sizeCode[1] = u'1';
  } else if (unit != 0) {
    // Any other unit is mapped from its size to a digit. With unit 0 the code stays empty, which
    // tells an undefined size from a given one.
    record->sizeCode[0] = HtmlSizeClass();
  }
  // Just weight 2 sets the flag; the heavier weight 3, which becomes 900 in a LOGFONTW, does not.
  record->bold = m_weight == 2 ? 1 : 0;
  record->italic = m_italic == 2 ? 1 : 0;
  record->underline = (m_styleFlags & 2) ? 1 : 0;
  record->strike = (m_styleFlags & 8) ? 1 : 0;
  record->charset = m_charset;
}

int32_t CTextFormat::FillLogFont(LOGFONTW* font, int32_t heading, IFontProbeSource* context) {
  // Without a context there is neither a probe nor a service. No candidate can then be confirmed,
  // and the face is the fallback name.
  IFontProbe* probe = context != nullptr ? context->GetFontProbe() : nullptr;
  int32_t result = FillLogFontCore(font, heading, probe, nullptr);
  // Gives back the reference from GetFontProbe. It must come after the core, which reads a face
  // name owned by the probe.
  if (probe != nullptr) probe->Release();
  return result;
}

int32_t CTextFormat::FillLogFontOnDevice(LOGFONTW* font, int32_t heading, void* deviceContext) {
  // Every device of this system sees the same fonts: the ones the font
  // configuration makes available.
  (void)deviceContext;
  // The service lives for this one call, and the core keeps no pointer to it.
  CFontconfigFaceService faces;
  return FillLogFontWith(font, heading, faces);
}

int32_t CTextFormat::FillLogFontWith(LOGFONTW* font, int32_t heading, IFontFaceService& faces) {
  return FillLogFontCore(font, heading, nullptr, &faces);
}

// Fills the record from this format and answers 0 just for a null record. Candidates are checked
// with the service if there is one, otherwise with the probe. At most one of the two is passed by
// the callers here.
int32_t CTextFormat::FillLogFontCore(LOGFONTW* font, int32_t heading, IFontProbe* probe,
                                     IFontFaceService* faces) {
  if (font == nullptr) return 0;
  std::memset(font, 0, sizeof *font);
  font->lfCharSet = DEFAULT_CHARSET;
  bool head = heading != 0;
  // The probe receives the whole record in SelectFont, so height and character set must be in
  // place before the search. A service gets just the name, and its height follows after the loop.
  if (probe != nullptr || faces == nullptr) font->lfHeight = FontHeightFromSize(m_size.unit, m_size.value, head);

  std::u16string list = Defined(m_face.Get()) ? std::u16string(m_face.Get())
                        : head                ? std::u16string(u"Times New Roman")
                                              : std::u16string(u"Microsoft sans serif,ms sans serif");
  bool matched = false;
  size_t pos = 0;
  // NextCandidate moves pos forward on each turn, so skipping an empty entry, as in ",,Arial",
  // cannot loop forever.
  while (!matched && pos < list.size()) {
    std::u16string candidate = NextCandidate(list, pos);
    TrimChars(candidate, u' ');
    if (faces == nullptr) {
      // Blanks are trimmed again after the apostrophes because they may stand inside them: "'
      // Arial '" becomes " Arial " and then "Arial". With a service the apostrophes stay and count
      // as part of the name.
      TrimChars(candidate, u'\'');
      TrimChars(candidate, u' ');
    }
    if (candidate.empty()) continue;
    // Removes the previous candidate, whose tail could otherwise remain behind a shorter name.
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    CopyBounded(font->lfFaceName, candidate.c_str(), LF_FACESIZE - 1, LF_FACESIZE);
    if (faces != nullptr) {
      char16_t selected[65];
      // A service may answer with a substitute, so a positive length is not enough: the name must
      // be the requested one. The cut name in the record is compared, not the full candidate.
      if (faces->SelectedFace(font->lfFaceName, selected, 65) > 0 && StrICmp(selected, font->lfFaceName) == 0)
        matched = true;
    } else if (probe != nullptr) {
      // The result of the call is not used; the face actually selected decides.
      probe->SelectFont(font);
      const char16_t* selected = probe->SelectedFace();
      if (selected != nullptr && StrICmp(selected, font->lfFaceName) == 0) matched = true;
    }
  }
  if (!matched) {
    // The record still holds the last rejected candidate, which is replaced here by a fixed name
    // that is not checked.
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    CopyBounded(font->lfFaceName, head ? u"Times New Roman" : u"ms sans serif", -1, LF_FACESIZE);
  }
  if (faces != nullptr) font->lfHeight = FontHeightFromSize(m_size.unit, m_size.value, head);

  // Italic 1 means explicitly upright and gives 0, like an undefined one; 2 gives 1.
  if (m_italic != 0) font->lfItalic = m_italic != 1 ? 1 : 0;
  if (m_styleFlags != 0) {
    font->lfUnderline = (m_styleFlags & 2) ? 1 : 0;
    font->lfStrikeOut = (m_styleFlags & 8) ? 1 : 0;
  }
  // An undefined weight leaves lfWeight at 0, with which Windows picks a default weight.
  if (m_weight != 0) font->lfWeight = LogFontWeight(m_weight);
  // Replaces the character set used while probing. The field is one byte, so 0x1EE becomes 0xEE,
  // and the undefined value 1 equals DEFAULT_CHARSET.
  font->lfCharSet = static_cast<BYTE>(m_charset & 0xFF);
  return 1;
}

}  // namespace vl

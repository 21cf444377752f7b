// The host objects that a report element leads to: its format holder, its
// parent object with the parent's style, the style's border records, and
// the counted interface an element description may hold. Only the slots the
// component calls are named; the others keep their places.
//
// The drawing object of a picture element is in hostabi/report_drawing.h.
#pragma once
#include <cstdint>

namespace vl {
struct ITextFormatProperties;  // richtext/text_format_properties.h
}

namespace vl::hostabi {

// A counted host object in the usual order: slot 0 adds a reference, slot 1
// drops one. This is the interface an element description holds in its
// slots 123/124, and the kind of object the document settings' AddInterface
// keeps.
struct IHostCounted {
  virtual uint32_t AddRef() = 0;   // 0
  virtual uint32_t Release() = 0;  // 1
};

// The format holder of an element (element slots 40/41).
struct IHostFormatHolder {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Placeholder6() = 0;
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual void Placeholder16() = 0;
  // slot 17: the holder's format; the component always asks with which = 1.
  // The format stays the holder's (no reference is handed out); null when
  // there is none.
  virtual ITextFormatProperties* GetFormat(int32_t which) = 0;
};

// One border record of a style: the colour is the u32 at byte 16.
struct HostStyleBorder {
  uint32_t reserved[4];
  uint32_t color;  // COLORREF, 0xFFFFFFFF for none
};
static_assert(sizeof(HostStyleBorder) == 20);

// The background record of a style: the colour is its first u32.
struct HostStyleBackground {
  uint32_t color;  // COLORREF, 0xFFFFFFFF for none
};

// The style object of a parent (counted: the caller that was handed one
// releases it through slot 1).
struct IHostStyle {
  virtual void Placeholder0() = 0;
  virtual uint32_t Release() = 0;                   // 1
  virtual void Placeholder2() = 0;
  virtual const HostStyleBorder* GetTopBorder() = 0;     // 3
  virtual void Placeholder4() = 0;
  virtual const HostStyleBorder* GetLeftBorder() = 0;    // 5
  virtual void Placeholder6() = 0;
  virtual const HostStyleBorder* GetBottomBorder() = 0;  // 7
  virtual void Placeholder8() = 0;
  virtual const HostStyleBorder* GetRightBorder() = 0;   // 9
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual void Placeholder16() = 0;
  virtual void Placeholder17() = 0;
  virtual void Placeholder18() = 0;
  virtual void Placeholder19() = 0;
  virtual void Placeholder20() = 0;
  virtual void Placeholder21() = 0;
  virtual void Placeholder22() = 0;
  virtual void Placeholder23() = 0;
  virtual void Placeholder24() = 0;
  virtual void Placeholder25() = 0;
  virtual void Placeholder26() = 0;
  virtual void Placeholder27() = 0;
  virtual void Placeholder28() = 0;
  virtual void Placeholder29() = 0;
  virtual void Placeholder30() = 0;
  virtual void Placeholder31() = 0;
  virtual const HostStyleBackground* GetBackground() = 0;  // 32
};

// What the parent's slot 16 answers: slot 3 hands out its style object with
// one reference for the caller, or null.
struct IHostStyleSource {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual IHostStyle* GetStyle() = 0;  // 3
};

// What the parent's slot 9 answers: slot 13 gives a text of the parent's
// owner, which a text split from a rectangle parent takes over.
struct IHostParentOwner {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Placeholder6() = 0;
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual const char16_t* GetText() = 0;  // 13
};

// The parent object of an element (element slots 8/9).
struct IHostParentObject {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual int32_t GetKind() = 0;  // 3: the parent's element type (28: a rectangle)
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Placeholder6() = 0;
  virtual void Placeholder7() = 0;
  virtual void Placeholder8() = 0;
  virtual IHostParentOwner* GetOwner() = 0;  // 9
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  virtual void Placeholder13() = 0;
  virtual void Placeholder14() = 0;
  virtual void Placeholder15() = 0;
  virtual IHostStyleSource* GetStyleSource() = 0;  // 16
};

}  // namespace vl::hostabi

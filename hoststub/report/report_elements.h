// The stand-in's report elements and the host objects they lead to, as the
// host's report engine would hand them to the export driver:
//
//   StubReportElement  the element interface (hostabi/report_element.h): a
//                      settable element whose get slots answer what their
//                      set slots stored (slot n + 1 after a set of slot n;
//                      99 sets what 100 answers, 117 what 115 answers), or
//                      any value a test puts behind a get slot directly;
//   StubFormatHolder   slot 17 answers a format given by its user;
//   StubParentObject   kind, owner text and style source of a parent;
//   StubStyle          four border records and a background record;
//   StubBufferObject   a plain host buffer object holding bytes;
//   StubDrawing        a counted drawing with its view object;
//   StubCounted, StubSettingsObject  counted objects for the reference
//                      conventions of slot 124 and of the document settings.
//
// Counted objects delete themselves when their count reaches zero through
// their release slot, so they are made with new; objects that are not
// counted by the component (holder, parent, owner, style source) belong to
// their user. Every slot the component is not expected to call traps.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hostabi/buffer_object.h"
#include "hostabi/document_settings.h"
#include "hostabi/report_element.h"

namespace vl::hoststub {

// ---- Element ----------------------------------------------------------------

class StubReportElement final : public hostabi::IReportElement {
 public:
  static constexpr int kSlotCount = 125;

  // One reference; every get slot answers 0; the property block carries
  // only its size (264) and version (110).
  StubReportElement();
  ~StubReportElement();
  StubReportElement(const StubReportElement&) = delete;
  StubReportElement& operator=(const StubReportElement&) = delete;

  // What get slot `slot` answers (a word or a pointer).
  uintptr_t Answer(int slot) const { return m_answers.at(static_cast<size_t>(slot)); }
  void SetAnswer(int slot, uintptr_t value) { m_answers.at(static_cast<size_t>(slot)) = value; }
  // Slot numbers of the set calls received, in order.
  const std::vector<int>& SetCalls() const { return m_setCalls; }

  // Conveniences over the slots.
  void SetRect(int32_t x, int32_t y, int32_t width, int32_t height);  // 11, 13, 59, 61
  // Keeps a copy of the text and answers it in get slot 55 (83 for second).
  void KeepText(const std::u16string& text);
  void KeepSecondText(const std::u16string& text);
  // Keeps a copy of the bytes and answers them as UTF-16 text in slot 55
  // (bytes followed by two zero bytes), as the host does for formats of
  // character set 65001.
  void KeepByteText(const std::string& bytes);
  // RTF data as a buffer object (slots 95, 96 = 1) or as plain bytes (slots
  // 95, 96 = 0, 116 = size); the element keeps what it is given.
  void SetRtfBuffer(hostabi::BufferObject* buffer);
  void KeepRtfBytes(const std::string& bytes);
  hostabi::ElementPropertyBlock& Block() { return m_block; }
  uint32_t RefCount() const { return m_refs; }

  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t GetInterfaceVersion() override { return hostabi::kElementInterfaceVersion; }
  hostabi::ElementPropertyBlock* GetPropertyBlock() override { return &m_block; }
  void* GetObject() override { return this; }
  hostabi::IDocumentSettings* GetSettings() override { return nullptr; }

#define VL_STUB_SET(n, name, type) \
  void name(type v) override { Store(n + 1, static_cast<uintptr_t>(v)); }
#define VL_STUB_SETP(n, name, type) \
  void name(type v) override { Store(n + 1, reinterpret_cast<uintptr_t>(v)); }
#define VL_STUB_GET(n, name, type) \
  type name() override { return static_cast<type>(Answer(n)); }
#define VL_STUB_GETP(n, name, type) \
  type name() override { return reinterpret_cast<type>(Answer(n)); }
#define VL_STUB_PAIR(n, suffix) \
  VL_STUB_SET(n, Set##suffix, int32_t) VL_STUB_GET(n + 1, Get##suffix, int32_t)
#define VL_STUB_PAIRP(n, suffix, type) \
  VL_STUB_SETP(n, Set##suffix, type) VL_STUB_GETP(n + 1, Get##suffix, type)

  VL_STUB_PAIR(6, Type)
  VL_STUB_PAIRP(8, Parent, hostabi::IHostParentObject*)
  VL_STUB_PAIR(10, X)
  VL_STUB_PAIR(12, Y)
  VL_STUB_PAIR(14, Prop14)
  VL_STUB_PAIR(16, Right)
  VL_STUB_PAIR(18, Bottom)
  VL_STUB_PAIR(20, MinimumSize)
  VL_STUB_PAIR(22, Prop22)
  VL_STUB_PAIR(24, Prop24)
  VL_STUB_PAIR(26, Prop26)
  VL_STUB_PAIR(28, Prop28)
  VL_STUB_PAIR(30, Prop30)
  VL_STUB_PAIR(32, Prop32)
  VL_STUB_PAIR(34, Prop34)
  VL_STUB_PAIR(36, Prop36)
  VL_STUB_PAIR(38, Prop38)
  VL_STUB_PAIRP(40, FormatHolder, hostabi::IHostFormatHolder*)
  VL_STUB_PAIRP(42, AlternateHolder, hostabi::IHostFormatHolder*)
  VL_STUB_PAIR(44, Prop44)
  VL_STUB_PAIR(46, BorderWidth)
  VL_STUB_PAIR(48, Prop48)
  VL_STUB_PAIR(50, Prop50)
  VL_STUB_PAIR(52, Prop52)
  VL_STUB_PAIRP(54, Text, const char16_t*)
  VL_STUB_PAIR(56, Prop56)
  VL_STUB_PAIR(58, Width)
  VL_STUB_PAIR(60, Height)
  VL_STUB_PAIR(62, Prop62)
  VL_STUB_PAIR(64, Prop64)
  VL_STUB_PAIR(66, Prop66)
  VL_STUB_PAIR(68, Prop68)
  VL_STUB_PAIR(70, Prop70)
  VL_STUB_PAIR(72, InTableFirst)
  VL_STUB_PAIR(74, InTableSecond)
  VL_STUB_PAIR(76, Prop76)
  VL_STUB_PAIR(78, Prop78)
  VL_STUB_PAIRP(80, Drawing, hostabi::IHostDrawing*)
  VL_STUB_PAIRP(82, SecondText, const char16_t*)
  VL_STUB_PAIR(84, Prop84)
  VL_STUB_PAIR(86, Prop86)
  VL_STUB_PAIR(88, ParentOffsetX)
  VL_STUB_PAIR(90, ParentOffsetY)
  VL_STUB_PAIR(92, Prop92)
  VL_STUB_PAIRP(94, RtfData, void*)
  VL_STUB_GET(96, IsRtfDataBuffer, int32_t)
  VL_STUB_PAIR(97, RangeStart)
  VL_STUB_PAIR(99, RangeLimited)
  VL_STUB_PAIR(101, Prop101)
  VL_STUB_PAIR(103, Prop103)
  VL_STUB_PAIR(105, Prop105)
  VL_STUB_PAIR(107, Prop107)
  VL_STUB_PAIR(109, Prop109)
  VL_STUB_PAIR(111, Prop111)
  VL_STUB_PAIR(113, Prop113)
  VL_STUB_GET(115, GetRangeLength, int32_t)
  VL_STUB_GET(116, GetRtfDataSize, uint32_t)
  void SetRangeLength(int32_t v) override { Store(115, static_cast<uintptr_t>(v)); }  // set 117
  VL_STUB_PAIR(118, Prop118)

#undef VL_STUB_PAIRP
#undef VL_STUB_PAIR
#undef VL_STUB_GETP
#undef VL_STUB_GET
#undef VL_STUB_SETP
#undef VL_STUB_SET

  int32_t Reserved120() override { return 0; }
  uint32_t GetExtraWord() override { return m_extraWord; }
  void SetExtraWord(uint32_t v) override { m_extraWord = v; }
  hostabi::IHostCounted* GetHeldInterface() override { return m_held; }
  // Takes over the caller's reference; releases the one held before.
  void SetHeldInterface(hostabi::IHostCounted* v) override;

 private:
  // A set call: get slot `getSlot` answers the value from now on.
  void Store(int getSlot, uintptr_t value);

  hostabi::ElementPropertyBlock m_block{};
  std::array<uintptr_t, kSlotCount> m_answers{};
  std::vector<int> m_setCalls;
  std::u16string m_text;
  std::u16string m_secondText;
  std::string m_byteText;
  std::string m_rtfBytes;
  uint32_t m_extraWord = 0;
  hostabi::IHostCounted* m_held = nullptr;
  uint32_t m_refs = 1;
};

// ---- Format holder -------------------------------------------------------------

class StubFormatHolder final : public hostabi::IHostFormatHolder {
 public:
  explicit StubFormatHolder(ITextFormatProperties* format = nullptr) : m_format(format) {}
  void SetFormat(ITextFormatProperties* format) { m_format = format; }
  // The argument of the last GetFormat call (-1 before any).
  int32_t LastWhich() const { return m_lastWhich; }
  int32_t CallCount() const { return m_calls; }

  ITextFormatProperties* GetFormat(int32_t which) override;

 private:
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder1() override { TrapSlot(1); }
  void Placeholder2() override { TrapSlot(2); }
  void Placeholder3() override { TrapSlot(3); }
  void Placeholder4() override { TrapSlot(4); }
  void Placeholder5() override { TrapSlot(5); }
  void Placeholder6() override { TrapSlot(6); }
  void Placeholder7() override { TrapSlot(7); }
  void Placeholder8() override { TrapSlot(8); }
  void Placeholder9() override { TrapSlot(9); }
  void Placeholder10() override { TrapSlot(10); }
  void Placeholder11() override { TrapSlot(11); }
  void Placeholder12() override { TrapSlot(12); }
  void Placeholder13() override { TrapSlot(13); }
  void Placeholder14() override { TrapSlot(14); }
  void Placeholder15() override { TrapSlot(15); }
  void Placeholder16() override { TrapSlot(16); }

  ITextFormatProperties* m_format;
  int32_t m_lastWhich = -1;
  int32_t m_calls = 0;
};

// ---- Parent, owner, style ------------------------------------------------------------

class StubStyle final : public hostabi::IHostStyle {
 public:
  // One reference (the creator's). Borders and background kNoColor-coloured
  // records.
  StubStyle();
  uint32_t AddRef() { return ++m_refs; }
  uint32_t RefCount() const { return m_refs; }
  // Releases received through slot 1.
  int32_t ReleaseCount() const { return m_releases; }

  void SetBackground(uint32_t color) { m_background.color = color; }
  void SetBorderColors(uint32_t top, uint32_t bottom, uint32_t left, uint32_t right);
  // The four border records and the background answer null.
  void SetRecordsMissing(bool missing) { m_missing = missing; }

  uint32_t Release() override;
  const hostabi::HostStyleBorder* GetTopBorder() override { return Record(m_top); }
  const hostabi::HostStyleBorder* GetLeftBorder() override { return Record(m_left); }
  const hostabi::HostStyleBorder* GetBottomBorder() override { return Record(m_bottom); }
  const hostabi::HostStyleBorder* GetRightBorder() override { return Record(m_right); }
  const hostabi::HostStyleBackground* GetBackground() override {
    return m_missing ? nullptr : &m_background;
  }

 private:
  const hostabi::HostStyleBorder* Record(const hostabi::HostStyleBorder& r) const {
    return m_missing ? nullptr : &r;
  }
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder2() override { TrapSlot(2); }
  void Placeholder4() override { TrapSlot(4); }
  void Placeholder6() override { TrapSlot(6); }
  void Placeholder8() override { TrapSlot(8); }
  void Placeholder10() override { TrapSlot(10); }
  void Placeholder11() override { TrapSlot(11); }
  void Placeholder12() override { TrapSlot(12); }
  void Placeholder13() override { TrapSlot(13); }
  void Placeholder14() override { TrapSlot(14); }
  void Placeholder15() override { TrapSlot(15); }
  void Placeholder16() override { TrapSlot(16); }
  void Placeholder17() override { TrapSlot(17); }
  void Placeholder18() override { TrapSlot(18); }
  void Placeholder19() override { TrapSlot(19); }
  void Placeholder20() override { TrapSlot(20); }
  void Placeholder21() override { TrapSlot(21); }
  void Placeholder22() override { TrapSlot(22); }
  void Placeholder23() override { TrapSlot(23); }
  void Placeholder24() override { TrapSlot(24); }
  void Placeholder25() override { TrapSlot(25); }
  void Placeholder26() override { TrapSlot(26); }
  void Placeholder27() override { TrapSlot(27); }
  void Placeholder28() override { TrapSlot(28); }
  void Placeholder29() override { TrapSlot(29); }
  void Placeholder30() override { TrapSlot(30); }
  void Placeholder31() override { TrapSlot(31); }

  hostabi::HostStyleBorder m_top{};
  hostabi::HostStyleBorder m_bottom{};
  hostabi::HostStyleBorder m_left{};
  hostabi::HostStyleBorder m_right{};
  hostabi::HostStyleBackground m_background{};
  bool m_missing = false;
  uint32_t m_refs = 1;
  int32_t m_releases = 0;
};

class StubStyleSource final : public hostabi::IHostStyleSource {
 public:
  explicit StubStyleSource(StubStyle* style = nullptr) : m_style(style) {}
  void SetStyle(StubStyle* style) { m_style = style; }
  // The style with one reference added, or null.
  hostabi::IHostStyle* GetStyle() override;

 private:
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder1() override { TrapSlot(1); }
  void Placeholder2() override { TrapSlot(2); }

  StubStyle* m_style;
};

class StubParentOwner final : public hostabi::IHostParentOwner {
 public:
  explicit StubParentOwner(std::u16string text = {}) : m_text(std::move(text)) {}
  const char16_t* GetText() override { return m_text.c_str(); }

 private:
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder1() override { TrapSlot(1); }
  void Placeholder2() override { TrapSlot(2); }
  void Placeholder3() override { TrapSlot(3); }
  void Placeholder4() override { TrapSlot(4); }
  void Placeholder5() override { TrapSlot(5); }
  void Placeholder6() override { TrapSlot(6); }
  void Placeholder7() override { TrapSlot(7); }
  void Placeholder8() override { TrapSlot(8); }
  void Placeholder9() override { TrapSlot(9); }
  void Placeholder10() override { TrapSlot(10); }
  void Placeholder11() override { TrapSlot(11); }
  void Placeholder12() override { TrapSlot(12); }

  std::u16string m_text;
};

class StubParentObject final : public hostabi::IHostParentObject {
 public:
  StubParentObject(int32_t kind, StubParentOwner* owner, StubStyleSource* styleSource)
      : m_kind(kind), m_owner(owner), m_styleSource(styleSource) {}

  int32_t GetKind() override { return m_kind; }
  hostabi::IHostParentOwner* GetOwner() override { return m_owner; }
  hostabi::IHostStyleSource* GetStyleSource() override { return m_styleSource; }

 private:
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder1() override { TrapSlot(1); }
  void Placeholder2() override { TrapSlot(2); }
  void Placeholder4() override { TrapSlot(4); }
  void Placeholder5() override { TrapSlot(5); }
  void Placeholder6() override { TrapSlot(6); }
  void Placeholder7() override { TrapSlot(7); }
  void Placeholder8() override { TrapSlot(8); }
  void Placeholder10() override { TrapSlot(10); }
  void Placeholder11() override { TrapSlot(11); }
  void Placeholder12() override { TrapSlot(12); }
  void Placeholder13() override { TrapSlot(13); }
  void Placeholder14() override { TrapSlot(14); }
  void Placeholder15() override { TrapSlot(15); }

  int32_t m_kind;
  StubParentOwner* m_owner;
  StubStyleSource* m_styleSource;
};

// ---- Buffer object ----------------------------------------------------------------

// A host buffer object in its plain form (mode 0, no compression, not
// sealed) over a copy of some bytes. Counted through its refCount field.
class StubBufferObject final : public hostabi::BufferObject {
 public:
  explicit StubBufferObject(const std::string& bytes = {});
  ~StubBufferObject();
  StubBufferObject(const StubBufferObject&) = delete;
  StubBufferObject& operator=(const StubBufferObject&) = delete;

  uint32_t AddRef() { return ++refCount; }
  std::string Bytes() const;

  void* DeletingDestructor(uint32_t flags) override;
  uint32_t Release() override;
  int32_t SetBufferSize(uint32_t n) override;
  int32_t SetCapacity(uint32_t n) override;
  void FreeBuffer() override;
  int32_t AllocScratch() override;
  void FreeScratch() override;
  int32_t CreateBlock() override { return 0; }
  void DeleteBlock() override {}
  int32_t CreateCipher() override { return 0; }
  void DeleteCipher() override {}
};

// ---- Drawing ------------------------------------------------------------------------

class StubDrawing;

class StubDrawingView final : public hostabi::IHostDrawingView {
 public:
  explicit StubDrawingView(StubDrawing& drawing) : m_drawing(drawing) {}
  uint32_t Release() override;
  uint32_t KeepsOwnSize() override;
  void SetScale(double x, double y) override;

 private:
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder1() override { TrapSlot(1); }
  void Placeholder3() override { TrapSlot(3); }
  void Placeholder4() override { TrapSlot(4); }
  void Placeholder6() override { TrapSlot(6); }
  void Placeholder7() override { TrapSlot(7); }
  void Placeholder8() override { TrapSlot(8); }
  void Placeholder9() override { TrapSlot(9); }
  void Placeholder10() override { TrapSlot(10); }
  void Placeholder11() override { TrapSlot(11); }
  void Placeholder12() override { TrapSlot(12); }
  void Placeholder13() override { TrapSlot(13); }
  void Placeholder14() override { TrapSlot(14); }
  void Placeholder15() override { TrapSlot(15); }
  void Placeholder16() override { TrapSlot(16); }
  void Placeholder17() override { TrapSlot(17); }
  void Placeholder18() override { TrapSlot(18); }
  void Placeholder19() override { TrapSlot(19); }
  void Placeholder20() override { TrapSlot(20); }
  void Placeholder21() override { TrapSlot(21); }
  void Placeholder22() override { TrapSlot(22); }
  void Placeholder23() override { TrapSlot(23); }
  void Placeholder24() override { TrapSlot(24); }
  void Placeholder25() override { TrapSlot(25); }

  StubDrawing& m_drawing;
};

// A counted drawing: its own size, whether it keeps that size, and a paint
// function called with the device context and the bounds last set.
class StubDrawing final : public hostabi::IHostDrawing {
 public:
  using PaintFunction = std::function<void(void* deviceContext, const RECT& bounds)>;

  // One reference (the creator's).
  StubDrawing(int32_t width, int32_t height, PaintFunction paint = {});
  StubDrawing(const StubDrawing&) = delete;
  StubDrawing& operator=(const StubDrawing&) = delete;

  void SetKeepsOwnSize(bool keeps) { m_keepsOwnSize = keeps; }
  uint32_t RefCount() const { return m_refs; }
  int32_t PaintCount() const { return m_paints; }
  const RECT& Bounds() const { return m_bounds; }
  double ScaleX() const { return m_scaleX; }
  double ScaleY() const { return m_scaleY; }
  // Views handed out and not released yet.
  int32_t ViewsOut() const { return m_viewsOut; }

  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override;
  void SetBounds(const RECT* bounds) override;
  int32_t GetWidth() override { return m_width; }
  int32_t GetHeight() override { return m_height; }
  void Paint(void* deviceContext) override;
  hostabi::IHostDrawingView* GetView() override;

 private:
  friend class StubDrawingView;
  ~StubDrawing() = default;
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder3() override { TrapSlot(3); }
  void Placeholder4() override { TrapSlot(4); }
  void Placeholder5() override { TrapSlot(5); }
  void Placeholder7() override { TrapSlot(7); }
  void Placeholder10() override { TrapSlot(10); }
  void Placeholder12() override { TrapSlot(12); }
  void Placeholder13() override { TrapSlot(13); }

  int32_t m_width;
  int32_t m_height;
  PaintFunction m_paint;
  StubDrawingView m_view{*this};
  bool m_keepsOwnSize = false;
  RECT m_bounds{};
  double m_scaleX = 0.0;
  double m_scaleY = 0.0;
  uint32_t m_refs = 1;
  int32_t m_paints = 0;
  int32_t m_viewsOut = 0;
};

// ---- Counted objects ----------------------------------------------------------------

// Counts its references and never deletes itself, so a test can look at the
// count after the component let go.
class StubCounted final : public hostabi::IHostCounted {
 public:
  explicit StubCounted(uint32_t refs = 1) : m_refs(refs) {}
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override;
  uint32_t RefCount() const { return m_refs; }

 private:
  uint32_t m_refs;
};

class StubSettingsObject final : public hostabi::IHostSettingsObject {
 public:
  explicit StubSettingsObject(uint32_t refs = 1) : m_refs(refs) {}
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override;
  uint32_t RefCount() const { return m_refs; }

 private:
  [[noreturn]] void TrapSlot(int slot);
  void Placeholder0() override { TrapSlot(0); }
  void Placeholder1() override { TrapSlot(1); }

  uint32_t m_refs;
};

}  // namespace vl::hoststub

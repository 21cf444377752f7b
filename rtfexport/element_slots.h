// CElementSlots: slots 6 to 124 of the element interface over an element
// property block, shared by the element and the document descriptions.
//
// Every set stores its value in the block as it is and every get answers
// it. Slot 96 answers 1 when the RTF data is not null (a description holds
// RTF data only as a buffer object); slot 100 and slot 115 both answer the
// range length, and the value given to slot 99 is kept but never read back;
// slot 116 answers the RTF data size, which no slot sets; slot 120 answers
// 0. Slots 121/122 get and set a word beside the block, slots 123/124 the
// held interface, whose reference the object takes over (see
// hostabi/report_element.h) and releases when it is destroyed.
#pragma once
#include <cstdint>

#include "hostabi/report_element.h"

namespace vl {

class CElementSlots : public hostabi::IReportElement {
 public:
  using IHostParentObject = hostabi::IHostParentObject;
  using IHostFormatHolder = hostabi::IHostFormatHolder;
  using IHostDrawing = hostabi::IHostDrawing;
  using IHostCounted = hostabi::IHostCounted;

  CElementSlots(const CElementSlots&) = delete;
  CElementSlots& operator=(const CElementSlots&) = delete;

  void SetType(int32_t v) override;
  int32_t GetType() override;
  void SetParent(IHostParentObject* v) override;
  IHostParentObject* GetParent() override;
  void SetX(int32_t v) override;
  int32_t GetX() override;
  void SetY(int32_t v) override;
  int32_t GetY() override;
  void SetProp14(int32_t v) override;
  int32_t GetProp14() override;
  void SetRight(int32_t v) override;
  int32_t GetRight() override;
  void SetBottom(int32_t v) override;
  int32_t GetBottom() override;
  void SetMinimumSize(int32_t v) override;
  int32_t GetMinimumSize() override;
  void SetProp22(int32_t v) override;
  int32_t GetProp22() override;
  void SetProp24(int32_t v) override;
  int32_t GetProp24() override;
  void SetProp26(int32_t v) override;
  int32_t GetProp26() override;
  void SetProp28(int32_t v) override;
  int32_t GetProp28() override;
  void SetProp30(int32_t v) override;
  int32_t GetProp30() override;
  void SetProp32(int32_t v) override;
  int32_t GetProp32() override;
  void SetProp34(int32_t v) override;
  int32_t GetProp34() override;
  void SetProp36(int32_t v) override;
  int32_t GetProp36() override;
  void SetProp38(int32_t v) override;
  int32_t GetProp38() override;
  void SetFormatHolder(IHostFormatHolder* v) override;
  IHostFormatHolder* GetFormatHolder() override;
  void SetAlternateHolder(IHostFormatHolder* v) override;
  IHostFormatHolder* GetAlternateHolder() override;
  void SetProp44(int32_t v) override;
  int32_t GetProp44() override;
  void SetBorderWidth(int32_t v) override;
  int32_t GetBorderWidth() override;
  void SetProp48(int32_t v) override;
  int32_t GetProp48() override;
  void SetProp50(int32_t v) override;
  int32_t GetProp50() override;
  void SetProp52(int32_t v) override;
  int32_t GetProp52() override;
  void SetText(const char16_t* v) override;
  const char16_t* GetText() override;
  void SetProp56(int32_t v) override;
  int32_t GetProp56() override;
  void SetWidth(int32_t v) override;
  int32_t GetWidth() override;
  void SetHeight(int32_t v) override;
  int32_t GetHeight() override;
  void SetProp62(int32_t v) override;
  int32_t GetProp62() override;
  void SetProp64(int32_t v) override;
  int32_t GetProp64() override;
  void SetProp66(int32_t v) override;
  int32_t GetProp66() override;
  void SetProp68(int32_t v) override;
  int32_t GetProp68() override;
  void SetProp70(int32_t v) override;
  int32_t GetProp70() override;
  void SetInTableFirst(int32_t v) override;
  int32_t GetInTableFirst() override;
  void SetInTableSecond(int32_t v) override;
  int32_t GetInTableSecond() override;
  void SetProp76(int32_t v) override;
  int32_t GetProp76() override;
  void SetProp78(int32_t v) override;
  int32_t GetProp78() override;
  void SetDrawing(IHostDrawing* v) override;
  IHostDrawing* GetDrawing() override;
  void SetSecondText(const char16_t* v) override;
  const char16_t* GetSecondText() override;
  void SetProp84(int32_t v) override;
  int32_t GetProp84() override;
  void SetProp86(int32_t v) override;
  int32_t GetProp86() override;
  void SetParentOffsetX(int32_t v) override;
  int32_t GetParentOffsetX() override;
  void SetParentOffsetY(int32_t v) override;
  int32_t GetParentOffsetY() override;
  void SetProp92(int32_t v) override;
  int32_t GetProp92() override;
  void SetRtfData(void* v) override;
  void* GetRtfData() override;
  int32_t IsRtfDataBuffer() override;
  void SetRangeStart(int32_t v) override;
  int32_t GetRangeStart() override;
  void SetRangeLimited(int32_t v) override;
  int32_t GetRangeLimited() override;
  void SetProp101(int32_t v) override;
  int32_t GetProp101() override;
  void SetProp103(int32_t v) override;
  int32_t GetProp103() override;
  void SetProp105(int32_t v) override;
  int32_t GetProp105() override;
  void SetProp107(int32_t v) override;
  int32_t GetProp107() override;
  void SetProp109(int32_t v) override;
  int32_t GetProp109() override;
  void SetProp111(int32_t v) override;
  int32_t GetProp111() override;
  void SetProp113(int32_t v) override;
  int32_t GetProp113() override;
  int32_t GetRangeLength() override;
  uint32_t GetRtfDataSize() override;
  void SetRangeLength(int32_t v) override;
  void SetProp118(int32_t v) override;
  int32_t GetProp118() override;
  int32_t Reserved120() override;
  uint32_t GetExtraWord() override;
  void SetExtraWord(uint32_t v) override;
  IHostCounted* GetHeldInterface() override;
  void SetHeldInterface(IHostCounted* v) override;

 protected:
  explicit CElementSlots(hostabi::ElementPropertyBlock* block) : m_fields(block) {}
  // Releases the held interface.
  ~CElementSlots();

  hostabi::ElementPropertyBlock& Fields() { return *m_fields; }
  const hostabi::ElementPropertyBlock& Fields() const { return *m_fields; }
  // Releases the held interface and forgets it.
  void ReleaseHeldInterface();

 private:
  hostabi::ElementPropertyBlock* m_fields;
  uint32_t m_extraWord = 0;                 // slots 121 / 122
  hostabi::IHostCounted* m_held = nullptr;  // slots 123 / 124, one reference
};

}  // namespace vl

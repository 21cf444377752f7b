#include "rtfexport/element_slots.h"

namespace vl {

CElementSlots::~CElementSlots() { ReleaseHeldInterface(); }

void CElementSlots::ReleaseHeldInterface() {
  hostabi::IHostCounted* held = m_held;
  m_held = nullptr;
  if (held != nullptr) held->Release();
}

// The caller's reference is taken over, so nothing is added; the reference
// held before is dropped after the new interface is in place (for the same
// interface, that leaves exactly the caller's reference held).
void CElementSlots::SetHeldInterface(hostabi::IHostCounted* v) {
  hostabi::IHostCounted* old = m_held;
  m_held = v;
  if (old != nullptr) old->Release();
}

void CElementSlots::SetType(int32_t v) { Fields().type = v; }
int32_t CElementSlots::GetType() { return Fields().type; }
void CElementSlots::SetParent(hostabi::IHostParentObject* v) { Fields().parent = v; }
hostabi::IHostParentObject* CElementSlots::GetParent() { return Fields().parent; }
void CElementSlots::SetX(int32_t v) { Fields().x = v; }
int32_t CElementSlots::GetX() { return Fields().x; }
void CElementSlots::SetY(int32_t v) { Fields().y = v; }
int32_t CElementSlots::GetY() { return Fields().y; }
void CElementSlots::SetProp14(int32_t v) { Fields().prop14 = v; }
int32_t CElementSlots::GetProp14() { return Fields().prop14; }
void CElementSlots::SetRight(int32_t v) { Fields().right = v; }
int32_t CElementSlots::GetRight() { return Fields().right; }
void CElementSlots::SetBottom(int32_t v) { Fields().bottom = v; }
int32_t CElementSlots::GetBottom() { return Fields().bottom; }
void CElementSlots::SetMinimumSize(int32_t v) { Fields().minimumSize = v; }
int32_t CElementSlots::GetMinimumSize() { return Fields().minimumSize; }
void CElementSlots::SetProp22(int32_t v) { Fields().prop22 = v; }
int32_t CElementSlots::GetProp22() { return Fields().prop22; }
void CElementSlots::SetProp24(int32_t v) { Fields().prop24 = v; }
int32_t CElementSlots::GetProp24() { return Fields().prop24; }
void CElementSlots::SetProp26(int32_t v) { Fields().prop26 = v; }
int32_t CElementSlots::GetProp26() { return Fields().prop26; }
void CElementSlots::SetProp28(int32_t v) { Fields().prop28 = v; }
int32_t CElementSlots::GetProp28() { return Fields().prop28; }
void CElementSlots::SetProp30(int32_t v) { Fields().prop30 = v; }
int32_t CElementSlots::GetProp30() { return Fields().prop30; }
void CElementSlots::SetProp32(int32_t v) { Fields().prop32 = v; }
int32_t CElementSlots::GetProp32() { return Fields().prop32; }
void CElementSlots::SetProp34(int32_t v) { Fields().prop34 = v; }
int32_t CElementSlots::GetProp34() { return Fields().prop34; }
void CElementSlots::SetProp36(int32_t v) { Fields().prop36 = v; }
int32_t CElementSlots::GetProp36() { return Fields().prop36; }
void CElementSlots::SetProp38(int32_t v) { Fields().prop38 = v; }
int32_t CElementSlots::GetProp38() { return Fields().prop38; }
void CElementSlots::SetFormatHolder(hostabi::IHostFormatHolder* v) { Fields().formatHolder = v; }
hostabi::IHostFormatHolder* CElementSlots::GetFormatHolder() { return Fields().formatHolder; }
void CElementSlots::SetAlternateHolder(hostabi::IHostFormatHolder* v) { Fields().alternateHolder = v; }
hostabi::IHostFormatHolder* CElementSlots::GetAlternateHolder() { return Fields().alternateHolder; }
void CElementSlots::SetProp44(int32_t v) { Fields().prop44 = v; }
int32_t CElementSlots::GetProp44() { return Fields().prop44; }
void CElementSlots::SetBorderWidth(int32_t v) { Fields().borderWidth = v; }
int32_t CElementSlots::GetBorderWidth() { return Fields().borderWidth; }
void CElementSlots::SetProp48(int32_t v) { Fields().prop48 = v; }
int32_t CElementSlots::GetProp48() { return Fields().prop48; }
void CElementSlots::SetProp50(int32_t v) { Fields().prop50 = v; }
int32_t CElementSlots::GetProp50() { return Fields().prop50; }
void CElementSlots::SetProp52(int32_t v) { Fields().prop52 = v; }
int32_t CElementSlots::GetProp52() { return Fields().prop52; }
void CElementSlots::SetText(const char16_t* v) { Fields().text = v; }
const char16_t* CElementSlots::GetText() { return Fields().text; }
void CElementSlots::SetProp56(int32_t v) { Fields().prop56 = v; }
int32_t CElementSlots::GetProp56() { return Fields().prop56; }
void CElementSlots::SetWidth(int32_t v) { Fields().width = v; }
int32_t CElementSlots::GetWidth() { return Fields().width; }
void CElementSlots::SetHeight(int32_t v) { Fields().height = v; }
int32_t CElementSlots::GetHeight() { return Fields().height; }
void CElementSlots::SetProp62(int32_t v) { Fields().prop62 = v; }
int32_t CElementSlots::GetProp62() { return Fields().prop62; }
void CElementSlots::SetProp64(int32_t v) { Fields().prop64 = v; }
int32_t CElementSlots::GetProp64() { return Fields().prop64; }
void CElementSlots::SetProp66(int32_t v) { Fields().prop66 = v; }
int32_t CElementSlots::GetProp66() { return Fields().prop66; }
void CElementSlots::SetProp68(int32_t v) { Fields().prop68 = v; }
int32_t CElementSlots::GetProp68() { return Fields().prop68; }
void CElementSlots::SetProp70(int32_t v) { Fields().prop70 = v; }
int32_t CElementSlots::GetProp70() { return Fields().prop70; }
void CElementSlots::SetInTableFirst(int32_t v) { Fields().inTableFirst = v; }
int32_t CElementSlots::GetInTableFirst() { return Fields().inTableFirst; }
void CElementSlots::SetInTableSecond(int32_t v) { Fields().inTableSecond = v; }
int32_t CElementSlots::GetInTableSecond() { return Fields().inTableSecond; }
void CElementSlots::SetProp76(int32_t v) { Fields().prop76 = v; }
int32_t CElementSlots::GetProp76() { return Fields().prop76; }
void CElementSlots::SetProp78(int32_t v) { Fields().prop78 = v; }
int32_t CElementSlots::GetProp78() { return Fields().prop78; }
void CElementSlots::SetDrawing(hostabi::IHostDrawing* v) { Fields().drawing = v; }
hostabi::IHostDrawing* CElementSlots::GetDrawing() { return Fields().drawing; }
void CElementSlots::SetSecondText(const char16_t* v) { Fields().secondText = v; }
const char16_t* CElementSlots::GetSecondText() { return Fields().secondText; }
void CElementSlots::SetProp84(int32_t v) { Fields().prop84 = v; }
int32_t CElementSlots::GetProp84() { return Fields().prop84; }
void CElementSlots::SetProp86(int32_t v) { Fields().prop86 = v; }
int32_t CElementSlots::GetProp86() { return Fields().prop86; }
void CElementSlots::SetParentOffsetX(int32_t v) { Fields().parentOffsetX = v; }
int32_t CElementSlots::GetParentOffsetX() { return Fields().parentOffsetX; }
void CElementSlots::SetParentOffsetY(int32_t v) { Fields().parentOffsetY = v; }
int32_t CElementSlots::GetParentOffsetY() { return Fields().parentOffsetY; }
void CElementSlots::SetProp92(int32_t v) { Fields().prop92 = v; }
int32_t CElementSlots::GetProp92() { return Fields().prop92; }
void CElementSlots::SetRtfData(void* v) { Fields().rtfData = v; }
void* CElementSlots::GetRtfData() { return Fields().rtfData; }
int32_t CElementSlots::IsRtfDataBuffer() { return Fields().rtfData != nullptr ? 1 : 0; }
void CElementSlots::SetRangeStart(int32_t v) { Fields().rangeStart = v; }
int32_t CElementSlots::GetRangeStart() { return Fields().rangeStart; }
void CElementSlots::SetRangeLimited(int32_t v) { Fields().rangeLimited = v; }
int32_t CElementSlots::GetRangeLimited() { return Fields().rangeLength; }
void CElementSlots::SetProp101(int32_t v) { Fields().prop101 = v; }
int32_t CElementSlots::GetProp101() { return Fields().prop101; }
void CElementSlots::SetProp103(int32_t v) { Fields().prop103 = v; }
int32_t CElementSlots::GetProp103() { return Fields().prop103; }
void CElementSlots::SetProp105(int32_t v) { Fields().prop105 = v; }
int32_t CElementSlots::GetProp105() { return Fields().prop105; }
void CElementSlots::SetProp107(int32_t v) { Fields().prop107 = v; }
int32_t CElementSlots::GetProp107() { return Fields().prop107; }
void CElementSlots::SetProp109(int32_t v) { Fields().prop109 = v; }
int32_t CElementSlots::GetProp109() { return Fields().prop109; }
void CElementSlots::SetProp111(int32_t v) { Fields().prop111 = v; }
int32_t CElementSlots::GetProp111() { return Fields().prop111; }
void CElementSlots::SetProp113(int32_t v) { Fields().prop113 = v; }
int32_t CElementSlots::GetProp113() { return Fields().prop113; }
int32_t CElementSlots::GetRangeLength() { return Fields().rangeLength; }
uint32_t CElementSlots::GetRtfDataSize() { return Fields().rtfDataSize; }
void CElementSlots::SetRangeLength(int32_t v) { Fields().rangeLength = v; }
void CElementSlots::SetProp118(int32_t v) { Fields().prop118 = v; }
int32_t CElementSlots::GetProp118() { return Fields().prop118; }
int32_t CElementSlots::Reserved120() { return 0; }
uint32_t CElementSlots::GetExtraWord() { return m_extraWord; }
void CElementSlots::SetExtraWord(uint32_t v) { m_extraWord = v; }
hostabi::IHostCounted* CElementSlots::GetHeldInterface() { return m_held; }

}  // namespace vl

#include "rtfexport/element_description.h"

#include "platform/interlocked.h"

namespace vl {

CElementDescription::CElementDescription() : CElementSlots(&m_block) {
  m_block.size = hostabi::kElementBlockSize;
  m_block.version = hostabi::kElementBlockVersion;
}

uint32_t CElementDescription::AddRef() { return InterlockedIncrement(&m_refs); }

uint32_t CElementDescription::Release() {
  const uint32_t count = InterlockedDecrement(&m_refs);
  if (count == 0) delete this;
  return count;
}

void CElementDescription::CopyFrom(hostabi::IReportElement* host) {
  if (host == nullptr) return;
  // Each set slot from the host's get slot after it.
  SetType(host->GetType());
  SetParent(host->GetParent());
  SetX(host->GetX());
  SetY(host->GetY());
  SetProp14(host->GetProp14());
  SetRight(host->GetRight());
  SetBottom(host->GetBottom());
  SetMinimumSize(host->GetMinimumSize());
  SetProp22(host->GetProp22());
  SetProp24(host->GetProp24());
  SetProp26(host->GetProp26());
  SetProp28(host->GetProp28());
  SetProp30(host->GetProp30());
  SetProp32(host->GetProp32());
  SetProp34(host->GetProp34());
  SetProp36(host->GetProp36());
  SetProp38(host->GetProp38());
  SetFormatHolder(host->GetFormatHolder());
  SetAlternateHolder(host->GetAlternateHolder());
  SetProp44(host->GetProp44());
  SetBorderWidth(host->GetBorderWidth());
  SetProp48(host->GetProp48());
  SetProp50(host->GetProp50());
  SetProp52(host->GetProp52());
  SetText(host->GetText());
  SetProp56(host->GetProp56());
  SetWidth(host->GetWidth());
  SetHeight(host->GetHeight());
  SetProp62(host->GetProp62());
  SetProp64(host->GetProp64());
  SetProp66(host->GetProp66());
  SetProp68(host->GetProp68());
  SetProp70(host->GetProp70());
  SetInTableFirst(host->GetInTableFirst());
  SetInTableSecond(host->GetInTableSecond());
  SetProp76(host->GetProp76());
  SetProp78(host->GetProp78());
  SetDrawing(host->GetDrawing());
  SetSecondText(host->GetSecondText());
  SetProp84(host->GetProp84());
  SetProp86(host->GetProp86());
  SetParentOffsetX(host->GetParentOffsetX());
  SetParentOffsetY(host->GetParentOffsetY());
  SetProp92(host->GetProp92());
  SetRtfData(host->GetRtfData());
  // The range and the host's properties after the RTF data; 99 takes the
  // host's range flag, 117 the host's range length.
  SetRangeStart(host->GetRangeStart());
  SetRangeLimited(host->GetRangeLimited());
  SetProp101(host->GetProp101());
  SetProp103(host->GetProp103());
  SetProp105(host->GetProp105());
  SetProp107(host->GetProp107());
  SetProp109(host->GetProp109());
  SetProp111(host->GetProp111());
  SetProp113(host->GetProp113());
  SetRangeLength(host->GetRangeLength());
  SetProp118(host->GetProp118());
}

}  // namespace vl

#include "rtfexport/report_element.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "richtext/rtf_copy_filter.h"
#include "richtext/rtf_text_tokenizer.h"

namespace vl {

// The range of the element's RTF text is copied, with its fonts and colours
// merged into the driver's format list, and the copy becomes the fragment.
// A run that fails keeps what was copied up to the failure.
void CReportElement::ExtractFragment(hostabi::IReportElement* d) {
  const int32_t limited = d->GetRangeLimited();
  const int32_t length = d->GetRangeLength();
  const int32_t hasLength = limited != 0 && length != -1 ? 1 : 0;
  CRtfCopyFilter filter(static_cast<uint32_t>(d->GetRangeStart()), hasLength,
                        hasLength ? static_cast<uint32_t>(length) : 0);
  filter.SetTargetList(m_formats);
  {
    CRtfTextTokenizer tokenizer;
    tokenizer.AddSink(&filter);
    const int32_t input = m_rtfDataBuffered ? tokenizer.LoadFromBuffer(&m_fragment)
                                            : tokenizer.AttachBytes(m_rtfData, m_rtfDataSize);
    if (input != 0 && tokenizer.Begin() != 0 && tokenizer.Run() != 0) tokenizer.End();
  }
  m_rtfBytes.reset();
  m_rtfDataSize = 0;

  ResetFragment();
  m_rtfData = &m_fragment;
  m_rtfDataBuffered = 1;
  const char16_t* output = filter.GetOutput();
  const int32_t count = static_cast<int32_t>(std::min<size_t>(filter.OutputLength(), INT32_MAX));
  if (count == 0) return;
  char* bytes = nullptr;
  int32_t byteCount = 0;
  if (WideToMultiByteAlloc(HostCurrentCodePage(), output, count, &bytes, &byteCount) != 0 && byteCount > 0)
    m_fragment.Write(bytes, static_cast<uint32_t>(byteCount));
  std::free(bytes);
}

}  // namespace vl

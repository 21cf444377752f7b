#include "convert/rtf_html_writer.h"

#include <new>

#include "platform/utf16.h"

namespace vl {

namespace {

// Serialises the tag tree through the writer's stream holder.
class HolderOutput : public IHtmlTagOutput {
 public:
  explicit HolderOutput(CStreamHolder& holder) : m_holder(holder) {}
  bool Write(const char16_t* text, size_t count) override {
    if (count > 0x7FFFFFFF / sizeof(char16_t)) return false;
    return m_holder.Write(text, static_cast<DWORD>(count * sizeof(char16_t)), nullptr) != 0;
  }

 private:
  CStreamHolder& m_holder;
};

// The texts that stand for one character of the RTF text.
bool IsCountedText(const char16_t* text) {
  return StrICmp(text, u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;") == 0 ||
         StrICmp(text, u"&#151;") == 0 || StrICmp(text, u"&#150;") == 0 || StrICmp(text, u"<br />") == 0;
}

}  // namespace

CRtfHtmlWriter::CRtfHtmlWriter() { ResetOutput(); }

CRtfHtmlWriter::~CRtfHtmlWriter() {
  output.ReleaseStream();
  ReleaseStream();
}

void CRtfHtmlWriter::ReleaseStream() {
  if (stream != nullptr) stream->Release();
  stream = nullptr;
}

void CRtfHtmlWriter::ResetOutput() {
  ReleaseStream();
  CMemoryStream* fresh = new (std::nothrow) CMemoryStream();
  if (fresh != nullptr) {
    fresh->AddRef();
    output.Attach(fresh);
  } else {
    output.ReleaseStream();
    m_failed = true;
  }
  stream = fresh;
  position = 0;
  rangeStart = 0;
  rangeLimited = 0;
  rangeLength = 0;
}

bool CRtfHtmlWriter::IsInRange() const {
  return position >= rangeStart && (rangeLimited == 0 || position - rangeStart < rangeLength);
}

int32_t CRtfHtmlWriter::OnChar(int32_t ch) {
  int32_t answer = IsInRange() ? WriteChar(ch) : 1;
  const int32_t b = ch & 0xFF;
  if (b != 13 && b != 10 && position < UINT32_MAX) ++position;
  return answer;
}

int32_t CRtfHtmlWriter::WriteText(const char16_t* text) {
  FlushPendingBytes();
  if (m_failed) return 0;
  if (text == nullptr || text[0] == 0) return 1;
  if (!tree.AddMarkup(text)) {
    m_failed = true;
    return 0;
  }
  return 1;
}

int32_t CRtfHtmlWriter::WriteCountedText(const char16_t* text) {
  if (text == nullptr) return 1;
  if (IsCountedText(text)) {
    const bool write = IsInRange();
    if (position < UINT32_MAX) ++position;
    if (!write) return 1;
  }
  spaceRun = 0;
  return WriteText(text) != 0 ? 1 : kRtfWordStop;
}

int32_t CRtfHtmlWriter::End() {
  CRtfHtmlWriterBase::End();
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
  HolderOutput out(output);
  if (m_failed || !tree.Serialise(tree.Root(), out)) m_failed = true;
  if (!m_failed) TakeStreamText();
  if (m_failed) result.Free();
  output.Close();
  return 1;
}

void CRtfHtmlWriter::TakeStreamText() {
  if (stream == nullptr) return;
  const uint64_t size = stream->GetSize();
  const uint8_t* data = stream->GetBuffer();
  const bool terminated = size >= 2 && data != nullptr && data[size - 1] == 0 && data[size - 2] == 0;
  if (!terminated) {
    static constexpr char16_t kZero = 0;
    if (!output.Write(&kZero, sizeof kZero, nullptr)) {
      m_failed = true;
      return;
    }
  }
  const auto* text = reinterpret_cast<const char16_t*>(stream->GetBuffer());
  if (!result.Set(text)) m_failed = true;
}

const char16_t* CRtfHtmlWriter::GetResultText() const { return result.CStr(); }

}  // namespace vl

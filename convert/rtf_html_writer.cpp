#include "convert/rtf_html_writer.h"

#include <cstring>
#include <new>
#include <typeinfo>

#include "platform/file_io.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// The texts that stand for one character of the RTF text.
bool IsCountedText(const char16_t* text) {
  // Each of them starts with "&" or "<": other texts need no comparison;
  // the second character, as the comparison ignoring case sees it, picks
  // the ones to compare with.
  if (text[0] != u'&' && text[0] != u'<') return false;
  switch (ToLower(text[1])) {
    case u'n': return StrICmp(text, u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;") == 0;
    case u'#': return StrICmp(text, u"&#151;") == 0 || StrICmp(text, u"&#150;") == 0;
    case u'b': return StrICmp(text, u"<br />") == 0;
    default: return false;
  }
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
  if (b != 13 && b != 10 && b != 0 && position < UINT32_MAX) ++position;
  return answer;
}

int32_t CRtfHtmlWriter::OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) {
  // Only words starting with "c", "n" or "r" are compared.
  if (name != nullptr && (name[0] == 'c' || name[0] == 'n' || name[0] == 'r')) {
    if (std::strcmp(name, "cell") == 0 || std::strcmp(name, "nestcell") == 0)
      return CRtfHtmlWriterBase::OnControlWord("tab", 0, 0);
    if (std::strcmp(name, "row") == 0 || std::strcmp(name, "nestrow") == 0)
      return CRtfHtmlWriterBase::OnControlWord("par", 0, 0);
  }
  return CRtfHtmlWriterBase::OnControlWord(name, parameter, hasParameter);
}

int32_t CRtfHtmlWriter::OnTextRun(const uint8_t* bytes, int32_t count) {
  if (typeid(*this) != typeid(CRtfHtmlWriter)) return RtfTextRunByChars(*this, bytes, count);
  int32_t i = 0;
  while (i < count) {
    const uint8_t b = bytes[i];
    if (b != 13 && b != 10) BeforeChar();
    // Once the byte has opened what it needs, it and the bytes after it
    // need nothing more: they are escaped together.
    if (TakesRestOfRun(count - i)) {
      size_t done = 0;
      try {
        size_t characters = 0;
        done = AppendEscapedBytes(bytes + i, static_cast<size_t>(count - i), m_run, characters);
        position += static_cast<uint32_t>(characters);
      } catch (const std::bad_alloc&) {
        m_failed = true;
        return i;
      }
      i += static_cast<int32_t>(done);
      if (m_run.size() >= kRunFlush && !FlushRun()) return i;
      // Done up to a byte that is written as markup, which goes on its own.
      if (done > 0) continue;
    }
    if (OnChar(b) == 0) return i;
    ++i;
  }
  return count;
}

bool CRtfHtmlWriter::TakesRestOfRun(int32_t count) {
  return !m_failed && paragraphPending == 0 && pendingTabs == 0 && skipNextChar == 0 &&
         pendingBytes.empty() && !CollectsBytes() && rangeStart == 0 && rangeLimited == 0 &&
         position <= UINT32_MAX - static_cast<uint32_t>(count) && !FormatChangePending();
}

int32_t CRtfHtmlWriter::WriteText(const char16_t* text) {
  FlushPendingBytes();
  if (m_failed) return 0;
  if (text == nullptr || text[0] == 0) return 1;
  // A text without markup waits in the run, which goes into the tree as one
  // piece before the next tag; most texts are one character.
  if (text[0] != u'<' && text[1] == 0 && m_run.size() < kRunFlush) {
    try {
      m_run.push_back(text[0]);
    } catch (const std::bad_alloc&) {
      m_failed = true;
      return 0;
    }
    return 1;
  }
  return WritePiece(text);
}

int32_t CRtfHtmlWriter::WriteKeptTag(const char16_t* tag, HtmlTagKey& key) {
  if (typeid(*this) != typeid(CRtfHtmlWriter)) return WriteText(tag);
  FlushPendingBytes();
  if (m_failed) return 0;
  if (tag == nullptr || tag[0] == 0) return 1;
  if (!FlushRun()) return 0;
  if (!tree.AppendKeptTag(tag, key)) {
    m_failed = true;
    return 0;
  }
  return 1;
}

int32_t CRtfHtmlWriter::WritePiece(const char16_t* text) {
  const char16_t* end = text;
  while (*end != 0 && *end != u'<') ++end;
  if (*end == 0) {
    if (m_run.size() >= kRunFlush && !FlushRun()) return 0;
    try {
      m_run.append(text, static_cast<size_t>(end - text));
    } catch (const std::bad_alloc&) {
      m_failed = true;
      return 0;
    }
    return 1;
  }
  if (!FlushRun()) return 0;
  if (!tree.AppendMarkup(text)) {
    m_failed = true;
    return 0;
  }
  return 1;
}

bool CRtfHtmlWriter::FlushRun() {
  if (m_run.empty()) return !m_failed;
  // Texts that follow each other join into one node.
  // The run holds no markup and no zero: every piece of it stopped before them.
  if (!tree.AppendText(m_run)) m_failed = true;
  m_run.clear();
  return !m_failed;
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
  FlushRun();
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
  if (m_keepTree) {
    m_ended = true;
    output.Close();
    return 1;
  }
  if (!m_failed && !SerialiseIntoResult()) m_failed = true;
  // The nodes are not needed any more: freed before the result is taken.
  tree.Clear();
  if (!m_failed) TakeStreamText();
  output.Close();
  // The stream wrote into the result's buffer; it lets go of it.
  if (stream != nullptr) stream->AttachMemory(nullptr, 0);
  if (m_failed) result.Free();
  return 1;
}

bool CRtfHtmlWriter::SerialiseIntoResult() {
  if (stream == nullptr) return false;
  // The tree is written straight into the result's own buffer, sized
  // exactly with its terminator in place, and the stream is given that
  // buffer as its content: the text is neither grown piece by piece nor
  // copied when it is taken.
  const size_t length = tree.SerialisedLength(tree.Root());
  if (length >= 0x7FFFFFFF / sizeof(char16_t)) return false;
  char16_t* buffer = result.Reserve(static_cast<int32_t>(length));
  if (buffer == nullptr) return false;
  if (tree.SerialiseTo(tree.Root(), buffer, length) != length) return false;
  output.Close();
  if (!stream->AttachMemory(buffer, static_cast<DWORD>((length + 1) * sizeof(char16_t)))) return false;
  DWORD created = 0;
  return output.Open(outputName.CStr(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     OPEN_EXISTING, FILE_FLAG_RANDOM_ACCESS, &created) != 0;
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

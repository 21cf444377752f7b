// Helpers of the conversion tests: one language-function call as the host
// makes it (call block, component object with the host's call context,
// null-terminated argument array), host values of HTML, and UTF-8 views of
// the results.
#pragma once
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ref_string.h"
#include "foundation/xerror.h"
#include "host/component_object.h"
#include "host/host_value.h"
#include "host/language_functions.h"
#include "hoststub/services/stub_call_frame.h"
#include "platform/codepage.h"

namespace vl::test {

inline std::string Utf8(std::u16string_view text) {
  if (text.empty()) return {};
  const auto n = static_cast<int32_t>(text.size());
  int32_t bytes = WideCharToMultiByte(65001, 0, text.data(), n, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(65001, 0, text.data(), n, out.data(), bytes, nullptr, nullptr);
  return out;
}

inline std::u16string Utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const auto n = static_cast<int32_t>(utf8.size());
  int32_t units = MultiByteToWideChar(65001, 0, utf8.data(), n, nullptr, 0);
  std::u16string out(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(65001, 0, utf8.data(), n, out.data(), units);
  return out;
}

inline std::string Utf8(const CRefString& s) { return Utf8(s.View()); }

// UTF-16 whose characters are the bytes of s in code page 1252, as an RTF
// text parameter carries an RTF file.
inline std::u16string Widened1252(std::string_view bytes) {
  CRefString s = CRefString::FromMultiByte(bytes.data(), 1252, static_cast<int32_t>(bytes.size()));
  return std::u16string(s.View());
}

// A host value holding HTML: UTF-16 text (16) or bytes (19, 28).
class HtmlValue {
 public:
  static HtmlValue Text(std::u16string_view text) {
    HtmlValue v;
    v.value_.SetType(hostabi::kTypeRefString);
    if (!text.empty()) v.value_.SetWideN(text.data(), static_cast<uint32_t>(text.size()));
    return v;
  }
  static HtmlValue Bytes(uint32_t type, std::string_view bytes) {
    HtmlValue v;
    v.value_.SetType(type);
    if (!bytes.empty()) v.value_.SetFromBuffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return v;
  }
  // Bytes that are there but empty: a buffer of length 0.
  static HtmlValue EmptyBytes(uint32_t type) {
    HtmlValue v;
    v.value_.SetType(type);
    CRefString empty;
    empty.AllocRaw(4, nullptr, 0);
    v.value_.SetValue(&empty.data);
    return v;
  }
  static HtmlValue OfType(uint32_t type) {
    HtmlValue v;
    v.value_.SetType(type);
    return v;
  }
  HtmlValue(HtmlValue&& other) noexcept { other.value_.CopyTo(value_); }
  hostabi::HostValueRecord* Record() { return value_.Record(); }

 private:
  HtmlValue() = default;
  HostValue value_;
};

// One call of a language-function entry.
class ConversionCall {
 public:
  ConversionCall() : object_(CComponentObject::Create()) { object_->SetCallContext(frame_.Context()); }
  ~ConversionCall() { object_->DeletingDestructor(1); }
  ConversionCall(const ConversionCall&) = delete;
  ConversionCall& operator=(const ConversionCall&) = delete;

  // A text parameter as the host hands it: a string of its own, with the
  // string header before the text (its length counts zeros inside the text)
  // and a terminator after it. Kept by the call, outside the allocator.
  ConversionCall& Text(std::u16string_view text) {
    const size_t headerUnits = sizeof(hostabi::RefStringHeader) / sizeof(char16_t);
    std::vector<char16_t>& buffer = texts_.emplace_back(headerUnits + text.size() + 1, u'\0');
    hostabi::RefStringHeader header{};
    header.refCount = 1;
    header.capacity = static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t));
    header.length = static_cast<uint32_t>(text.size() * sizeof(char16_t));
    std::memcpy(buffer.data(), &header, sizeof header);
    std::copy(text.begin(), text.end(), buffer.begin() + static_cast<std::ptrdiff_t>(headerUnits));
    return Data(buffer.data() + headerUnits);
  }
  ConversionCall& Integer(int32_t value) {
    return Data(reinterpret_cast<const void*>(static_cast<intptr_t>(value)));
  }
  ConversionCall& Value(hostabi::HostValueRecord* record) { return Data(record); }
  ConversionCall& Data(const void* data) {
    records_.push_back({data});
    return *this;
  }

  void SetStringMode(int32_t mode) { frame_.VirtualMachine().SetStringMode(mode); }
  void SetTextMode(int32_t mode) { frame_.VirtualMachine().SetTextMode(mode); }

  // Calls the entry with the arguments given so far; answers the one
  // result the host received (the test fails when there is not one).
  const hoststub::CapturedResult& Run(hostabi::LanguageEntryFn entry) {
    pointers_.clear();
    for (auto& r : records_) pointers_.push_back(&r);
    pointers_.push_back(nullptr);
    answer_ = entry(frame_.Block(), object_, pointers_.data());
    static const hoststub::CapturedResult kNone{};
    return frame_.Host().Results().size() == 1 ? frame_.Host().Results()[0] : kNone;
  }
  uint32_t Answer() const { return answer_; }

  CComponentObject* Object() { return object_; }
  uint32_t ErrorLevel() const { return object_->GetError()->Level(); }
  uint32_t ErrorId() const { return object_->GetError()->ErrorId(); }
  std::string ErrorMessage() const { return Utf8(object_->GetError()->MessageText()); }

 private:
  hoststub::StubCallFrame frame_;
  CComponentObject* object_;
  std::deque<std::vector<char16_t>> texts_;
  std::deque<hostabi::HostArgument> records_;
  std::vector<hostabi::HostArgument*> pointers_;
  uint32_t answer_ = 0xFFFFFFFF;
};

}  // namespace vl::test

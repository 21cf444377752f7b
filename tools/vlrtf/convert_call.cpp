/*
 * Builds the arguments of a component call and keeps what the call hands back. Input text lies in
 * a HostBuffer, and MakeStringValue can wrap it in a record whose operation table reads the buffer
 * in place. The component answers through ResultCapture, which holds a reference or a copy so that
 * the bytes outlive the call. Buffers carry a header with a reference count and a byte length in
 * front of the data, and the holders here rely on that layout. The rest finds the function to call
 * and takes a finished message apart again.
 */
#include "tools/vlrtf/convert_call.h"

#include <atomic>
#include <cstring>

#include "host/host_value.h"
#include "host/value_converter.h"
#include "hoststub/services/stub_trap.h"

namespace vl::vlrtf {
namespace {

using hostabi::HostValueConverter;
using hostabi::kValueOk;

// Stands in for a null data pointer, so that callers get a terminated empty text.
constexpr char16_t kEmptyText[1] = {0};

void* HeldData(const HostValueConverter* self) { return LoadValue<void*>(self); }

// The header lies directly before the data, so one header back from the data pointer finds it. The
// length is in bytes without the terminator; no data counts as length 0.
uint32_t HeldLength(const HostValueConverter* self) {
  const void* data = HeldData(self);
  return data ? (static_cast<const hostabi::RefStringHeader*>(data) - 1)->length : 0;
}

// The host's value class of a string value that the host keeps: it hands
// out the data and its sizes; the buffer is not the record's to release.
uint32_t GetSize(HostValueConverter*, uint32_t* bytes) {
  Put(bytes, static_cast<uint32_t>(sizeof(void*)));
  return kValueOk;
}
uint32_t GetValuePointer(HostValueConverter* self, void** pointer) {
  Put(pointer, static_cast<void*>(self->value));
  return kValueOk;
}
// Size in bytes of the terminator that the content size includes. UTF-16 "ab" has text size 4,
// content size 6 and character count 2; raw bytes have no terminator.
uint32_t Terminator(const HostValueConverter* self) {
  switch (TypeCodeOf(self)) {
    case hostabi::kTypeRefString: return 2;
    case hostabi::kTypeRefAnsiString: return 1;
    default: return 0;
  }
}
uint32_t GetContentSize(HostValueConverter* self, uint32_t* bytes) {
  Put(bytes, HeldLength(self) + Terminator(self));
  return kValueOk;
}
uint32_t GetTextSize(HostValueConverter* self, uint32_t* bytes) {
  Put(bytes, HeldLength(self));
  return kValueOk;
}
uint32_t GetContentPointer(HostValueConverter* self, const void** pointer) {
  const void* data = HeldData(self);
  Put(pointer, data ? data : static_cast<const void*>(kEmptyText));
  return kValueOk;
}
// Only UTF-16 data can be handed out in place; for the other types the base class has to supply
// the wide text.
uint32_t GetWideText(HostValueConverter* self, const char16_t** text) {
  if (TypeCodeOf(self) != hostabi::kTypeRefString) return CValueConverter::GetWideText(self, text);
  const void* data = HeldData(self);
  Put(text, data ? static_cast<const char16_t*>(data) : kEmptyText);
  return kValueOk;
}
// The reverse of GetWideText: ANSI and raw bytes go out as they lie, and UTF-16 is left to the
// base class.
uint32_t GetAnsiText(HostValueConverter* self, const char** text) {
  if (TypeCodeOf(self) == hostabi::kTypeRefString) return CValueConverter::GetAnsiText(self, text);
  const void* data = HeldData(self);
  Put(text, data ? static_cast<const char*>(data) : "");
  return kValueOk;
}
uint32_t GetCharCount(HostValueConverter* self, uint32_t* count) {
  uint32_t bytes = HeldLength(self);
  Put(count, TypeCodeOf(self) == hostabi::kTypeRefString ? bytes / 2 : bytes);
  return kValueOk;
}

// Starts from the base class's table, so operations not replaced here, copyTo among them, keep the
// base behaviour.
constexpr hostabi::ValueConverterTable MakeStringTable() {
  hostabi::ValueConverterTable table = CValueConverter::BaseTable();
  table.getSize = &GetSize;
  table.getValuePointer = &GetValuePointer;
  table.getContentSize = &GetContentSize;
  table.getContentPointer = &GetContentPointer;
  table.getTextSize = &GetTextSize;
  table.getWideText = &GetWideText;
  table.getAnsiText = &GetAnsiText;
  table.getCharCount = &GetCharCount;
  return table;
}

const hostabi::ValueConverterTable kStringTable = MakeStringTable();

hostabi::RefStringHeader* HeaderOf(void* data) { return static_cast<hostabi::RefStringHeader*>(data) - 1; }

// Gives back one reference to a host string; the last one frees it.
void ReleaseReference(hostabi::IHostAllocator* allocator, void* data) {
  // fetch_sub gives the count before the subtraction, so 1 means that this was the last reference.
  // The count is changed atomically because the component may hold references to the same buffer.
  if (std::atomic_ref<uint32_t>(HeaderOf(data)->refCount).fetch_sub(1) == 1 && allocator)
    allocator->Free(data);
}

}  // namespace

// A nonzero answer from Allocate is a failure and leaves data_ null, which Ok() reports. The
// reference count is not touched here: the one reference the destructor gives back comes with the
// allocation.
HostBuffer::HostBuffer(hostabi::IHostAllocator* allocator, const void* data, uint32_t bytes)
    : allocator_(allocator) {
  if (!allocator_ || allocator_->Allocate(&data_, bytes) != 0) {
    data_ = nullptr;
    return;
  }
  // An empty input may come with a null pointer, which memcpy must not be given even for zero
  // bytes.
  if (bytes) std::memcpy(data_, data, bytes);
  (static_cast<hostabi::RefStringHeader*>(data_) - 1)->length = bytes;
  std::memset(static_cast<char*>(data_) + bytes, 0, 2);  // the allocator leaves room for them
}

HostBuffer::HostBuffer(hostabi::IHostAllocator* allocator, uint32_t bytes) : allocator_(allocator) {
  if (!allocator_ || allocator_->Allocate(&data_, bytes) != 0) {
    data_ = nullptr;
    return;
  }
  // Until the caller sets a length the buffer reads as an empty, terminated text, so it can be
  // handed on unfilled.
  SetLength(0);
}

// Records how much was filled and puts the two zero bytes right behind it. A buffer that failed to
// allocate is left alone.
void HostBuffer::SetLength(uint32_t bytes) {
  if (!data_) return;
  (static_cast<hostabi::RefStringHeader*>(data_) - 1)->length = bytes;
  std::memset(static_cast<char*>(data_) + bytes, 0, 2);  // the allocator leaves room for them
}

HostBuffer::~HostBuffer() {
  // The component may still share the buffer (a result made of the
  // argument as it came): it goes with the last reference.
  if (data_) ReleaseReference(allocator_, data_);
}

// The record points at the buffer's data without copying it, so the buffer must stay alive for as
// long as the record is used.
void MakeStringValue(hostabi::HostValueRecord* record, uint32_t typeCode, const HostBuffer& buffer) {
  std::memset(record, 0, sizeof *record);
  record->converter.table = &kStringTable;
  record->converter.type = static_cast<uint16_t>(typeCode);
  StoreValue(&record->converter, buffer.Data());
}

void HostStringReference::Take(hostabi::IHostAllocator* allocator, void* data) {
  Reset();
  if (!data) return;
  // The holder's own reference keeps the buffer alive after the component has dropped its own.
  std::atomic_ref<uint32_t>(HeaderOf(data)->refCount).fetch_add(1);
  allocator_ = allocator;
  data_ = data;
}

void HostStringReference::Reset() {
  if (data_) ReleaseReference(allocator_, data_);
  // Cleared so that a further Reset, such as the one in the destructor, does not give the same
  // reference back twice.
  data_ = nullptr;
}

// The view points into the held buffer and is good only until Reset or the next Take.
std::string_view HostStringReference::Bytes() const {
  if (!data_) return {};
  return {static_cast<const char*>(data_), HeaderOf(data_)->length};
}

ResultCapture::ResultCapture(hostabi::IHostAllocator* allocator) : allocator_(allocator) {
  // value_ needs a working class from the start, because Release clears it even when no host value
  // ever arrived.
  InitHostValue(&value_);
}

ResultCapture::~ResultCapture() { Release(); }

// The view is emptied first, since it may point into any of the three stores released after it.
// The count is left as it is, so a second delivery shows up as 2 instead of passing for the only
// one.
void ResultCapture::Release() {
  result_.bytes = {};
  string_.Reset();
  ClearHostValue(&value_);
  copy_.clear();
}

// Reads the text from the copy in value_ when the class can be copied. Otherwise it is read from
// the component's record, which need not outlive the call, and so is saved in copy_. A failing
// operation gives an empty view.
std::string_view ResultCapture::KeepValueText(hostabi::HostValueRecord* record) {
  HostValueConverter* source = &record->converter;
  const bool kept = OpsOf(*source).copyTo(source, &value_) == kValueOk;
  HostValueConverter* converter = kept ? &value_.converter : source;
  const char16_t* text = nullptr;
  uint32_t count = 0;
  if (OpsOf(*converter).getWideText(converter, &text) != kValueOk || !text ||
      OpsOf(*converter).getCharCount(converter, &count) != kValueOk)
    return {};
  // The count is in UTF-16 units and the view in bytes: 3 characters make 6 bytes.
  const std::string_view bytes(reinterpret_cast<const char*>(text), size_t{count} * 2);
  if (kept) return bytes;
  copy_.assign(bytes);
  return copy_;
}

uint32_t ResultCapture::DeliverResult(void*, const void* result, uint32_t typeCode) {
  Release();
  ++result_.count;
  result_.typeCode = typeCode;
  // A null result still counts as delivered; it leaves the bytes empty.
  if (!result) return 0;
  if (typeCode == 31) {
    // A host value record: its own class says what it holds.
    auto* record = const_cast<hostabi::HostValueRecord*>(
        static_cast<const hostabi::HostValueRecord*>(result));
    result_.valueType = TypeCodeOf(&record->converter);
    result_.bytes = KeepValueText(record);
  } else {
    // A string holder: one pointer to the data, the header in front of it.
    string_.Take(allocator_, *static_cast<void* const*>(result));
    result_.bytes = string_.Bytes();
  }
  return 0;
}

void ResultCapture::TrapSlot(int slot) { hoststub::TrapUnusedSlot("IHostCallInterface", slot); }

// A deque does not move its elements when it grows at the end, so pointers to earlier records stay
// good.
void ArgumentList::AddData(const void* data) { records_.push_back({data}); }

// Rebuilt on each call; the array returned is good until the next one.
hostabi::HostArgument* const* ArgumentList::Pointers() {
  pointers_.clear();
  for (auto& record : records_) pointers_.push_back(&record);
  pointers_.push_back(nullptr);
  return pointers_.data();
}

const hostabi::OverloadRecord* FindOverload(const hostabi::FunctionRecord* table, uint32_t count,
                                            uint32_t id, uint32_t parameters) {
  if (!table) return nullptr;
  for (uint32_t row = 0; row < count; ++row) {
    // The same id may stand in several rows, so a row without a fitting overload does not end the
    // search.
    if (table[row].id != id) continue;
    for (uint32_t k = 0; k < table[row].overloadCount; ++k)
      if (table[row].overloads[k].parameterCount == parameters) return &table[row].overloads[k];
  }
  return nullptr;
}

namespace {

// A template cut into literal pieces and the insert numbers between them:
// literals[0] insert[0] literals[1] insert[1] ... literals[n].
struct TemplatePieces {
  // Starts with one empty piece, so there is always one literal more than there are inserts, even
  // for an empty template.
  std::vector<std::u16string> literals{1};
  std::vector<size_t> inserts;
};

// Cuts "%1!s!: %2" into the literals "", ": " and "" around the inserts 1 and 2. A '%' at the very
// end is kept as a plain character.
TemplatePieces CutTemplate(std::u16string_view tmpl) {
  TemplatePieces pieces;
  for (size_t i = 0; i < tmpl.size(); ++i) {
    char16_t c = tmpl[i];
    if (c != u'%' || i + 1 >= tmpl.size()) {
      pieces.literals.back().push_back(c);
      continue;
    }
    char16_t d = tmpl[i + 1];
    if (d < u'1' || d > u'9') {
      pieces.literals.back().push_back(d);  // "%%", "%!", ...: the character
      ++i;
      continue;
    }
    size_t n = static_cast<size_t>(d - u'0');
    ++i;
    // A second digit belongs to the number: "%12" is insert 12, not insert 1 followed by "2".
    if (i + 1 < tmpl.size() && tmpl[i + 1] >= u'0' && tmpl[i + 1] <= u'9')
      n = n * 10 + static_cast<size_t>(tmpl[++i] - u'0');
    if (i + 1 < tmpl.size() && tmpl[i + 1] == u'!') {  // "!spec!"
      // The search starts behind the opening '!'. Without a closing one the '!' stays in the text
      // as a literal.
      size_t end = tmpl.find(u'!', i + 2);
      if (end != std::u16string_view::npos) i = end;
    }
    pieces.inserts.push_back(n);
    pieces.literals.emplace_back();
  }
  return pieces;
}

}  // namespace

bool MatchMessageInserts(std::u16string_view tmpl, std::u16string_view text,
                         std::u16string* inserts, size_t insertCount) {
  TemplatePieces pieces = CutTemplate(tmpl);
  const std::u16string& first = pieces.literals.front();
  if (text.substr(0, first.size()) != first) return false;
  size_t at = first.size();
  for (size_t k = 0; k < pieces.inserts.size(); ++k) {
    const std::u16string& after = pieces.literals[k + 1];
    const bool last = k + 1 == pieces.inserts.size();
    size_t end;
    if (last) {
      // The last insert is measured from the end of the text, so it may itself contain the literal
      // that follows it. The size test keeps that literal from overlapping what is already
      // matched.
      if (text.size() < at + after.size() || text.substr(text.size() - after.size()) != after)
        return false;
      end = text.size() - after.size();
    } else {
      if (after.empty()) return false;  // two inserts side by side cannot be told apart
      // An earlier insert ends at the first place where the next literal occurs, so it is as short
      // as possible.
      end = text.find(after, at);
      if (end == std::u16string_view::npos) return false;
    }
    const size_t n = pieces.inserts[k];
    // Numbers beyond the caller's array are matched but not stored.
    if (n < insertCount) inserts[n] = std::u16string(text.substr(at, end - at));
    at = end + after.size();
  }
  // A template without inserts has to equal the whole text, not just its beginning.
  return pieces.inserts.empty() ? text.size() == first.size() : true;
}

}  // namespace vl::vlrtf

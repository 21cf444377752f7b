// The host's side of one call of a conversion function, as the front end
// makes it through the loaded component: host string buffers from the host
// allocator, argument value records of the host's own value classes, the
// host interface whose result operation captures the result with its type
// code, and the argument array (ended by a null pointer).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "hostabi/call_block.h"
#include "hostabi/description_tables.h"
#include "hostabi/host_allocator.h"
#include "hostabi/host_value.h"
#include "hoststub/services/stub_trap_slots.h"

namespace vl::vlrtf {

// A string buffer of the host: header, data, two zero bytes. The holder has
// one reference to it; the buffer is freed with the last one.
class HostBuffer {
 public:
  HostBuffer(hostabi::IHostAllocator* allocator, const void* data, uint32_t bytes);
  // A buffer of `bytes` bytes to be filled by the caller, who then sets
  // its length (at most `bytes`) with SetLength.
  HostBuffer(hostabi::IHostAllocator* allocator, uint32_t bytes);
  void SetLength(uint32_t bytes);
  ~HostBuffer();
  HostBuffer(const HostBuffer&) = delete;
  HostBuffer& operator=(const HostBuffer&) = delete;

  bool Ok() const { return data_ != nullptr; }
  void* Data() const { return data_; }

 private:
  hostabi::IHostAllocator* allocator_;
  void* data_ = nullptr;
};

// A host value record over a host buffer: type 16 (UTF-16 text), 19 (ANSI
// bytes) or 28 (raw bytes). The buffer belongs to the caller.
void MakeStringValue(hostabi::HostValueRecord* record, uint32_t typeCode, const HostBuffer& buffer);

// One reference of the host's own to a string buffer of the host
// allocator: taken on a buffer the component hands over, given back when
// the holder goes (the buffer is freed once no reference is left).
class HostStringReference {
 public:
  HostStringReference() = default;
  ~HostStringReference() { Reset(); }
  HostStringReference(const HostStringReference&) = delete;
  HostStringReference& operator=(const HostStringReference&) = delete;

  // Drops a reference held before, then takes one on `data` (null: none).
  void Take(hostabi::IHostAllocator* allocator, void* data);
  void Reset();
  // The buffer's bytes (its length from the header).
  std::string_view Bytes() const;

 private:
  hostabi::IHostAllocator* allocator_ = nullptr;
  void* data_ = nullptr;
};

// What the host received through its result operation.
struct ReceivedResult {
  uint32_t count = 0;      // results handed over (one is expected)
  uint32_t typeCode = 0;   // the type code the entry gave
  uint32_t valueType = 0;  // for a host value: the record's own type code
  // A string result as bytes (UTF-16 text: its units), in storage the
  // capture keeps for as long as it lives.
  std::string_view bytes;
};

// The host interface of one call. A string result is kept by a reference
// of the host's own, a host value by a copy of the record (which shares a
// string it holds), so the result is read where the component made it
// rather than copied; both are given back when the capture goes, which
// must be while the component is still attached.
class ResultCapture final : public hostabi::IHostCallInterface {
 public:
  // `allocator`: the host allocator the component's strings come from.
  explicit ResultCapture(hostabi::IHostAllocator* allocator);
  ~ResultCapture();
  ResultCapture(const ResultCapture&) = delete;
  ResultCapture& operator=(const ResultCapture&) = delete;

  uint32_t DeliverResult(void* resultHandle, const void* result, uint32_t typeCode) override;
  const ReceivedResult& Result() const { return result_; }

#define VL_SLOT VL_TRAP_SLOT
  VL_SLOTS_100()
  VL_SLOTS_10(10) VL_SLOTS_10(11) VL_SLOTS_10(12) VL_SLOTS_10(13)
  VL_SLOT(140) VL_SLOT(141) VL_SLOT(142) VL_SLOT(143) VL_SLOT(144)
  VL_SLOT(145) VL_SLOT(146) VL_SLOT(147) VL_SLOT(148)
#undef VL_SLOT

 private:
  [[noreturn]] static void TrapSlot(int slot);
  // Lets go of what an earlier result left.
  void Release();
  // The text of a host value record, from the copy kept in value_.
  std::string_view KeepValueText(hostabi::HostValueRecord* record);

  hostabi::IHostAllocator* allocator_;
  ReceivedResult result_;
  HostStringReference string_;      // a string result
  hostabi::HostValueRecord value_;  // a host value result (base class when none)
  std::string copy_;                // a value whose class cannot be copied: its text
};

// The argument array of a call: one record per parameter, then null.
class ArgumentList {
 public:
  void AddData(const void* data);
  void AddInteger(int32_t value) { AddData(reinterpret_cast<const void*>(static_cast<intptr_t>(value))); }
  hostabi::HostArgument* const* Pointers();

 private:
  std::deque<hostabi::HostArgument> records_;
  std::vector<hostabi::HostArgument*> pointers_;
};

// The overload of function `id` with `parameters` parameters in the
// component's language-function table, or null.
const hostabi::OverloadRecord* FindOverload(const hostabi::FunctionRecord* table, uint32_t count,
                                            uint32_t id, uint32_t parameters);

// Splits a message text made from a template of inserts back into them:
// inserts[n] := the text of insert n (1-9). False when the text does not
// follow the template.
bool MatchMessageInserts(std::u16string_view tmpl, std::u16string_view text,
                         std::u16string* inserts, size_t insertCount);

}  // namespace vl::vlrtf

/*
 * Has the host convert the value bytes into a local buffer, then changes the record's type and
 * fills it through the operations for that type. The host's finish entry runs last, because for
 * texts and views the buffer holds only pointers, which the setter must follow before the host
 * releases what they point to.
 */
#include "host/value_convert_host.h"

#include <cstring>

#include "host/host_value.h"
#include "host/vm_entries.h"

namespace vl {

using namespace hostabi;

uint32_t ConvertValueThroughHost(HostValueRecord* value, uint32_t targetType, uintptr_t word1,
                                 uintptr_t word2) {
  HostValueConverter& c = value->converter;
  const uint32_t current = TypeCodeOf(&c);
  if (current == targetType) return 0;
  const VmConversionEntries host = ConversionEntries();
  if (!host.convert || !host.finish) return kConversionUnavailable;

  // Zeroed and large enough for what any class reads from it.
  alignas(16) unsigned char result[kConversionResultBytes] = {};
  const uint32_t answer = host.convert(c.value, current, result, targetType, word1, word2);
  if (answer >= kConversionFailedFrom) return answer;

  // Read before SetValueType changes the type, and put back once the setter is done.
  const uint16_t flags = c.type & kTypeCarriedFlags;
  SetValueType(value, targetType, 0);
  const ValueConverterTable& ops = OpsOf(c);
  switch (targetType) {
    case kTypeTextPointer:
    case kTypeAnsiString:
    case kTypeWideString: {
      const void* text = nullptr;
      std::memcpy(&text, result, sizeof text);
      ops.setValue(&c, text);
      break;
    }
    case kTypeBufferView: {
      const void* bytes = nullptr;
      uint32_t length = 0;
      std::memcpy(&bytes, result, sizeof bytes);
      // The length lies directly behind the pointer, at offset 8 with 64-bit pointers.
      std::memcpy(&length, result + sizeof bytes, sizeof length);
      ops.setFromBuffer(&c, bytes, length);
      break;
    }
    default:
      ops.setValue(&c, result);
      break;
  }
  c.type = static_cast<uint16_t>((c.type & ~kTypeCarriedFlags) | flags);
  host.finish(result, targetType);
  return answer;
}

}  // namespace vl

#include "host/message_command.h"

#include <algorithm>
#include <limits>

#include "foundation/message_table.h"
#include "foundation/message_text.h"
#include "foundation/module_descriptor.h"
#include "hostabi/description_tables.h"

namespace vl {

uint32_t GetMessageText(uint32_t messageId, char16_t* buffer, uint32_t capacity) {
  MessageRequest request(messageId);
  if (!gModuleDescriptor.lookupMessage(&request)) return 0;
  // With no room at all not even a terminator fits: nothing is written.
  if (!buffer || capacity == 0) return 0;
  int32_t room = static_cast<int32_t>(
      std::min<uint32_t>(capacity, std::numeric_limits<int32_t>::max()));
  int32_t length = room;
  switch (DecodeMessageTextInto(buffer, &length, request)) {
    case kMessageComplete:
      return static_cast<uint32_t>(length);
    case kMessageTruncated:
      return static_cast<uint32_t>(room - 1);
    default:
      return 0;
  }
}

uint32_t CommandeComposante(uint32_t command, uintptr_t argument) {
  switch (command) {
    case hostabi::kCommandMessageText: {
      auto* request = reinterpret_cast<hostabi::MessageTextRequest*>(argument);
      if (!request) return 0;
      request->answer = GetMessageText(request->messageId, request->buffer, request->capacity);
      return request->answer;
    }
    case hostabi::kCommandMessageKind: {
      MessageRequest request(static_cast<uint32_t>(argument));
      if (argument > std::numeric_limits<uint32_t>::max() ||
          !gModuleDescriptor.lookupMessage(&request))
        return 0xFFFFFFFFu;
      return static_cast<uint32_t>(request.kind);
    }
    default:
      return 0;
  }
}

}  // namespace vl

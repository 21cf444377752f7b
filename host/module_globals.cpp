#include "host/module_globals.h"

namespace vl {

std::atomic<void*> gModuleHandle{nullptr};
std::atomic<uint32_t> gInitialised{0};
std::atomic<CLibraryObject*> gLibraryObject{nullptr};
std::atomic<CComponentEventSink*> gEventSink{nullptr};
std::atomic<uint32_t> gAttachCount{0};

}  // namespace vl

// The trap behind every slot of a stand-in host object that the component is
// not expected to call, and behind calls that break an interface's contract.
// It names what was called and aborts, so the test that made the call fails
// loudly instead of carrying on with made-up answers.
#pragma once

namespace vl::hoststub {

[[noreturn]] void TrapUnusedSlot(const char* interfaceName, int slot);
[[noreturn]] void TrapMisuse(const char* interfaceName, const char* what);

}  // namespace vl::hoststub

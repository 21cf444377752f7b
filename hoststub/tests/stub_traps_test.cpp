// Every slot of a stand-in object that the component is not expected to
// call traps and names itself.
#include <gtest/gtest.h>

#include "hoststub/services/stub_call_frame.h"
#include "hoststub/services/raw_slot_call.h"
#include "hoststub/services/stub_host.h"

namespace vl::hoststub {
namespace {

void CallUnused(void* object, int slot) { hoststub::CallSlot<void>(object, slot); }

using StubTrapsDeathTest = ::testing::Test;

TEST_F(StubTrapsDeathTest, SentinelServicesNameTheirService) {
  StubHost host;
  auto* sentinel = reinterpret_cast<void*>(host.DefaultService(5));
  EXPECT_DEATH(CallUnused(sentinel, 0), "unused slot 0 of host service 5");
  EXPECT_DEATH(CallUnused(sentinel, 39), "unused slot 39 of host service 5");
  auto* other = reinterpret_cast<void*>(host.DefaultService(15));
  EXPECT_DEATH(CallUnused(other, 7), "unused slot 7 of host service 15");
}

TEST_F(StubTrapsDeathTest, ModuleManagerTrapsOutsideItsTwoOperations) {
  StubModuleManager modules;
  for (int slot : {0, 6, 8, 12})
    EXPECT_DEATH(CallUnused(&modules, slot), "unused slot " + std::to_string(slot) + " of IHostModuleManager");
}

TEST_F(StubTrapsDeathTest, CallInterfaceTrapsBeforeItsResultOperation) {
  StubCallInterface host;
  for (int slot : {0, 9, 100, 148})
    EXPECT_DEATH(CallUnused(&host, slot), "unused slot " + std::to_string(slot) + " of IHostCallInterface");
}

TEST_F(StubTrapsDeathTest, VirtualMachineTrapsOutsideItsQueries) {
  StubVirtualMachine vm;
  for (int slot : {0, 237, 239, 245})
    EXPECT_DEATH(CallUnused(&vm, slot), "unused slot " + std::to_string(slot) + " of IHostVirtualMachine");
}

TEST(StubCallFrameTest, QueriesAndResults) {
  StubCallFrame frame;
  frame.VirtualMachine().SetStringMode(3);
  frame.VirtualMachine().SetTextMode(1);
  hostabi::IHostVirtualMachine* vm = frame.Context()->virtualMachine;
  EXPECT_EQ(vm->StringMode(), 3);
  EXPECT_EQ(vm->TextMode(), 1);
  void* nothing = nullptr;
  frame.Block()->host->DeliverResult(frame.ResultHandle(), &nothing, 130);
  ASSERT_EQ(frame.Host().Results().size(), 1u);
  EXPECT_TRUE(frame.Host().Results()[0].nullString);
  EXPECT_EQ(frame.Host().Results()[0].typeCode, 130u);
}

}  // namespace
}  // namespace vl::hoststub

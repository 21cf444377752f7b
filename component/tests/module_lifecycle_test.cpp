// The component module loaded, attached, used and unloaded through its
// exported entry points, as the host does it.
#include <gtest/gtest.h>

#include <string>

#include "hostabi/description_tables.h"
#include "loaded_component.h"

namespace vl::test {
namespace {

using Services = std::vector<uintptr_t>;

class ModuleLifecycleTest : public LoadedComponentTest {};

TEST_F(ModuleLifecycleTest, LoadingInitialisesTheModule) {
  EXPECT_EQ(Component().InitAnswer(), 1);
  EXPECT_EQ(Control().EntryCallCount(), 0u) << "nothing is asked of the host before an attach";
}

TEST_F(ModuleLifecycleTest, AttachImportsTheServicesInOrder) {
  EXPECT_EQ(Attach(), 1u);
  EXPECT_EQ(ServicesAsked(), (Services{9, 10, 12, 13, 15, 7, 1, 5, 2, 3, 4, 8, 14}));
  Control().ClearEntryCalls();
  EXPECT_EQ(Attach(), 1u);
  EXPECT_EQ(Control().EntryCallCount(), 0u);
}

TEST_F(ModuleLifecycleTest, RecordOfVersion12SkipsService7) {
  auto* manager = reinterpret_cast<hostabi::IHostModuleManager*>(Control().DefaultService(7));
  EXPECT_EQ(Component().Attach(HostModule(), 12, manager), 1u);
  EXPECT_EQ(ServicesAsked(), (Services{9, 10, 12, 13, 15, 1, 5, 2, 3, 4, 8, 14}));
}

TEST_F(ModuleLifecycleTest, UnloadWhileAttachedTellsTheHostOnce) {
  ASSERT_EQ(Attach(), 1u);
  Control().ClearEntryCalls();
  UnloadComponent();
  EXPECT_EQ(EndNotices(), 1u);
  EXPECT_EQ(Control().EntryCallCount(), 1u);
}

TEST_F(ModuleLifecycleTest, UnloadAfterTheLastDetachLeavesTheHostAlone) {
  ASSERT_EQ(Attach(), 1u);
  ASSERT_EQ(Attach(), 1u);
  EXPECT_EQ(Component().Detach(), 1u);
  EXPECT_EQ(Component().Detach(), 1u);
  Control().ClearEntryCalls();
  UnloadComponent();
  EXPECT_EQ(Control().EntryCallCount(), 0u);
}

TEST_F(ModuleLifecycleTest, HostModuleWithoutEntryRefusesEveryAttach) {
  std::string error;
  auto bare = hoststub::HostModuleLibrary::Open(
      LibraryDir() + "/" + hoststub::kHostModuleWithoutEntryFile, &error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(Component().Attach(bare->Handle()), 0u);
  EXPECT_EQ(Component().Attach(bare->Handle()), 0u);
  UnloadComponent();  // the sink without an entry goes silently
  EXPECT_EQ(bare->Control().EntryCallCount(), 0u);
}

TEST_F(ModuleLifecycleTest, DescriptionAndMessagesThroughTheEntryPoints) {
  EXPECT_EQ(Entries().infoComposante(0, 0), 13u);
  EXPECT_EQ(Entries().infoComposante(34, 0), 14u);
  EXPECT_EQ(Entries().infoComposante(41, 0), 739u);
  EXPECT_EQ(Entries().infoComposante(4, 1000000), 0u);
  ASSERT_EQ(Attach(), 1u);
  char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
  hostabi::MessageTextRequest request{0, 2110, buffer, 3, 0};
  EXPECT_EQ(Entries().commandeComposante(3, reinterpret_cast<uintptr_t>(&request)), 2u);
  EXPECT_EQ(request.answer, 2u);
  EXPECT_EQ(buffer[2], u'\0');
  EXPECT_EQ(buffer[3], u'#');
  EXPECT_EQ(Entries().commandeComposante(4, 2000), 0xFFFFFFFFu);
}

TEST_F(ModuleLifecycleTest, ValueEntriesOfTheHostModule) {
  struct Case {
    uint32_t major, minor;
    int32_t taken;
  };
  for (Case c : {Case{2, 2, 1}, Case{3, 0, 1}, Case{1, 2, 0}, Case{2, 3, 0}}) {
    EXPECT_EQ(Entries().initConvFromVm(HostModule(), c.major, c.minor), c.taken) << c.major << "." << c.minor;
    EXPECT_EQ(Entries().initCalcFromVm(HostModule(), c.major, c.minor), c.taken) << c.major << "." << c.minor;
  }
  // A host module without the entries hands over nothing.
  std::string error;
  auto bare = hoststub::HostModuleLibrary::Open(
      LibraryDir() + "/" + hoststub::kHostModuleWithoutEntryFile, &error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(Entries().initConvFromVm(bare->Handle(), 2, 2), 0);
  EXPECT_EQ(Entries().initCalcFromVm(bare->Handle(), 2, 2), 0);
}

TEST_F(ModuleLifecycleTest, FactoryThroughTheEntryPoint) {
  ASSERT_EQ(Attach(), 1u);
  void* first = Entries().queryProxy(42);
  void* second = Entries().queryProxy(42);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(CallSlot<uint32_t>(first, 6), 2u);   // Release: module + one
  EXPECT_EQ(CallSlot<uint32_t>(second, 6), 1u);  // the module's own stays
  EXPECT_EQ(Entries().queryProxy(3), nullptr);
  void* object = Entries().queryProxy(60);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(CallSlot<uint32_t>(object, 6, object), 0u);  // Destroy
  EXPECT_EQ(Control().LiveStringBuffers(), 0);
}

}  // namespace
}  // namespace vl::test

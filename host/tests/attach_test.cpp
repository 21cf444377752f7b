// Attach, detach and the host's other events, with the stand-in host module
// loaded as the host process has it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "host/event_sink.h"
#include "host/library_object.h"
#include "host_stub_session.h"
#include "hoststub/services/stub_module_manager.h"
#include "hoststub/services/stub_string_service.h"

namespace vl::test {
namespace {

using hostabi::kEventAttach;
using hostabi::kEventDetach;
using Services = std::vector<uintptr_t>;

class AttachTest : public HostStubTest {};

TEST_F(AttachTest, FirstAttachAsksTheServicesInTheHostsOrder) {
  EXPECT_EQ(Attach(), 1u);
  EXPECT_EQ(ServicesAsked(), (Services{9, 10, 12, 13, 15, 7, 1, 5, 2, 3, 4, 8, 14}));
  EXPECT_EQ(gAttachCount.load(), 1u);
  ASSERT_NE(gEventSink.load(), nullptr);
  EXPECT_EQ(gEventSink.load()->hostModule, HostModule());
  EXPECT_NE(gEventSink.load()->hostExecution, nullptr);

  auto own = [&](uint32_t n) { return Control().DefaultService(n); };
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HostAllocator()), own(13));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HostStringManager()), own(12));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HostModuleManager()), own(7));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HostVersionedService()), own(9));
  for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 10u, 14u, 15u}) EXPECT_EQ(HostServiceWord(n), own(n)) << n;
}

TEST_F(AttachTest, RecordOfVersion12BringsTheModuleManager) {
  hoststub::StubModuleManager manager;
  EXPECT_EQ(Attach(12, &manager), 1u);
  EXPECT_EQ(ServicesAsked(), (Services{9, 10, 12, 13, 15, 1, 5, 2, 3, 4, 8, 14}));
  EXPECT_EQ(HostModuleManager(), &manager);
}

TEST_F(AttachTest, RecordOfVersion11HasItsModuleManagerIgnored) {
  hoststub::StubModuleManager manager;
  EXPECT_EQ(Attach(11, &manager), 1u);
  EXPECT_EQ(ServicesAsked(), (Services{9, 10, 12, 13, 15, 7, 1, 5, 2, 3, 4, 8, 14}));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HostModuleManager()), Control().DefaultService(7));
}

TEST_F(AttachTest, LaterAttachesAskNoServiceAgain) {
  ASSERT_EQ(Attach(), 1u);
  Control().ClearEntryCalls();
  hoststub::StubModuleManager manager;
  EXPECT_EQ(Attach(12, &manager), 1u);
  EXPECT_EQ(Control().EntryCallCount(), 0u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(HostModuleManager()), Control().DefaultService(7));
  EXPECT_EQ(gAttachCount.load(), 2u);
}

// Sequences of attach (3985) and detach (4875) events.
struct EventSequence {
  const char* name;
  std::vector<uint32_t> events;
  uint32_t count;
  bool sink;
};

TEST_F(AttachTest, EventSequences) {
  const EventSequence cases[] = {
      {"attach", {kEventAttach}, 1, true},
      {"two attaches, one detach", {kEventAttach, kEventAttach, kEventDetach}, 1, true},
      {"two attaches, two detaches", {kEventAttach, kEventAttach, kEventDetach, kEventDetach}, 0, false},
      {"detach alone", {kEventDetach}, 0, false},
      {"detach, then attach", {kEventDetach, kEventAttach}, 1, true},
      {"attach again after the last detach", {kEventAttach, kEventDetach, kEventAttach}, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t event : c.events) {
      uint32_t answer = event == kEventAttach ? Attach() : Execution(kEventDetach, 0);
      EXPECT_EQ(answer, 1u);
    }
    EXPECT_EQ(gAttachCount.load(), c.count);
    EXPECT_EQ(gEventSink.load() != nullptr, c.sink);
    TearDown();
    SetUp();
  }
}

TEST_F(AttachTest, AttachAfterTheLastDetachImportsAgain) {
  ASSERT_EQ(Attach(), 1u);
  ASSERT_EQ(Execution(kEventDetach, 0), 1u);
  Control().ClearEntryCalls();
  ASSERT_EQ(Attach(), 1u);
  EXPECT_EQ(ServicesAsked().size(), 13u);
}

TEST_F(AttachTest, Service8ReplacesTheHeldValueOnlyWhenLarger) {
  struct Case {
    uintptr_t answer;
    uintptr_t kept;
  };
  for (Case c : {Case{15, 20}, Case{20, 20}, Case{30, 30}}) {
    SCOPED_TRACE(c.answer);
    Control().SetServiceAnswer(8, c.answer);
    ASSERT_EQ(Attach(), 1u);
    EXPECT_EQ(HostServiceWord(8), c.kept);
    TearDown();
    SetUp();
  }
}

TEST_F(AttachTest, ServiceValuesBeforeTheFirstAttach) {
  EXPECT_EQ(HostServiceWord(2), 12u);
  EXPECT_EQ(std::u16string_view(reinterpret_cast<const char16_t*>(HostServiceWord(3))), u"Velnor");
  EXPECT_EQ(HostServiceWord(8), 20u);
}

TEST_F(AttachTest, RecordWithoutHostModuleImportsNothingAndCounts) {
  EXPECT_EQ(AttachTo(nullptr), 1u);
  EXPECT_EQ(gAttachCount.load(), 1u);
  EXPECT_EQ(Control().EntryCallCount(), 0u);
  // A later attach that names the host module imports the services.
  EXPECT_EQ(Attach(), 1u);
  EXPECT_EQ(ServicesAsked().size(), 13u);
  EXPECT_EQ(gAttachCount.load(), 2u);
}

TEST_F(AttachTest, NullRecordIsRefused) {
  EXPECT_EQ(Execution(kEventAttach, 0), 0u);
  EXPECT_EQ(gAttachCount.load(), 0u);
}

TEST_F(AttachTest, HostModuleWithoutEntryFailsEveryAttach) {
  std::string error;
  auto bare = hoststub::HostModuleLibrary::Open(
      LibraryPath(hoststub::kHostModuleWithoutEntryFile), &error);
  ASSERT_TRUE(bare) << error;
  EXPECT_EQ(AttachTo(bare->Handle()), 0u);
  EXPECT_EQ(gAttachCount.load(), 0u);
  ASSERT_NE(gEventSink.load(), nullptr);
  EXPECT_EQ(gEventSink.load()->hostExecution, nullptr);
  EXPECT_EQ(HostAllocator(), &Allocator());  // nothing was imported

  // The import is tried again, and fails again: nothing is counted.
  EXPECT_EQ(AttachTo(bare->Handle()), 0u);
  EXPECT_EQ(gAttachCount.load(), 0u);

  // The sink without an entry goes silently with the module's end.
  TermLibrary();
  EXPECT_EQ(gEventSink.load(), nullptr);
}

TEST_F(AttachTest, AttachSucceedsAfterAFailedImport) {
  std::string error;
  auto bare = hoststub::HostModuleLibrary::Open(
      LibraryPath(hoststub::kHostModuleWithoutEntryFile), &error);
  ASSERT_TRUE(bare) << error;
  ASSERT_EQ(AttachTo(bare->Handle()), 0u);
  EXPECT_EQ(Attach(), 1u);
  EXPECT_EQ(ServicesAsked().size(), 13u);
  EXPECT_EQ(gAttachCount.load(), 1u);
}

TEST_F(AttachTest, TermLibraryTellsTheHostOnceWhileAttached) {
  ASSERT_EQ(Attach(), 1u);
  ASSERT_EQ(Attach(), 1u);
  Control().ClearEntryCalls();
  TermLibrary();
  EXPECT_EQ(EndNotices(), 1u);
  ASSERT_EQ(Control().EntryCallCount(), 1u);
  EXPECT_EQ(Control().EntryCall(0).number, 0u);
  EXPECT_EQ(gEventSink.load(), nullptr);
  EXPECT_EQ(gAttachCount.load(), 0u);
  TermLibrary();
  EXPECT_EQ(EndNotices(), 1u);
}

TEST_F(AttachTest, TermLibraryAfterTheLastDetachLeavesTheHostAlone) {
  ASSERT_EQ(Attach(), 1u);
  ASSERT_EQ(Execution(kEventDetach, 0), 1u);
  Control().ClearEntryCalls();
  TermLibrary();
  EXPECT_EQ(Control().EntryCallCount(), 0u);
}

TEST_F(AttachTest, StringServiceReplacement) {
  ASSERT_EQ(Attach(), 1u);
  hoststub::StubStringService other;
  EXPECT_EQ(Execution(hostabi::kEventReplaceStringService, reinterpret_cast<uintptr_t>(&other)), 1u);
  EXPECT_EQ(HostStringManager(), &other);
  // A null service is ignored: the one held stays.
  EXPECT_EQ(Execution(hostabi::kEventReplaceStringService, 0), 1u);
  EXPECT_EQ(HostStringManager(), &other);
  InstallHostStandIn();
}

TEST_F(AttachTest, ThreadStringServiceReplacedWhileOthersRead) {
  hoststub::StubStringService a, b;
  a.SetCharset(0);
  b.SetCharset(238);
  gHostStringManager.store(&a);
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  std::atomic<int> badReads{0};
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        int32_t cs = HostStringManager()->CurrentCharset();
        if (cs != 0 && cs != 238) badReads.fetch_add(1);
      }
    });
  }
  for (int i = 0; i < 2000; ++i)
    Execution(hostabi::kEventReplaceStringService, reinterpret_cast<uintptr_t>(i % 2 ? &a : &b));
  stop.store(true);
  for (auto& t : readers) t.join();
  EXPECT_EQ(badReads.load(), 0);
  InstallHostStandIn();
}

// The answers of the other events, with and without a sink.
struct EventAnswer {
  uint32_t event;
  uint32_t withSink;
  uint32_t withoutSink;
};

TEST_F(AttachTest, NotificationAndQueryEvents) {
  const EventAnswer cases[] = {
      {4879, 1, 1}, {5684, 1, 1}, {5864, 1, 1},
      {4963, 1, 2},  // service 9 at version 2
      {5238, 0, 0},  // the sink does not accept
      {1234, 0, 0}, {0, 0, 0}, {3052, 0, 0}, {3053, 0, 0},
  };
  ASSERT_EQ(Attach(), 1u);
  for (const auto& c : cases) EXPECT_EQ(Execution(c.event, 7), c.withSink) << c.event;
  EXPECT_EQ(gAttachCount.load(), 1u);
  ASSERT_EQ(Execution(kEventDetach, 0), 1u);  // services stay, the sink goes
  for (const auto& c : cases) EXPECT_EQ(Execution(c.event, 7), c.withoutSink) << c.event;
  EXPECT_EQ(gAttachCount.load(), 0u);
  EXPECT_EQ(gEventSink.load(), nullptr);
}

TEST_F(AttachTest, Event4963FollowsTheVersionOfService9) {
  // Missing service: 1, with or without a sink.
  EXPECT_EQ(Execution(hostabi::kEvent4963, 0), 1u);
  // Version 1: 1 even without a sink.
  Control().SetVersionedServiceVersion(1);
  ASSERT_EQ(Attach(), 1u);
  ASSERT_EQ(Execution(kEventDetach, 0), 1u);
  EXPECT_EQ(Execution(hostabi::kEvent4963, 0), 1u);
  // Version 2: the sink decides (it accepts), 2 without one.
  Control().SetVersionedServiceVersion(2);
  EXPECT_EQ(Execution(hostabi::kEvent4963, 0), 2u);
  ASSERT_EQ(Attach(), 1u);
  EXPECT_EQ(Execution(hostabi::kEvent4963, 0), 1u);
}

TEST_F(AttachTest, UnknownEventChangesNothing) {
  ASSERT_EQ(Attach(), 1u);
  Control().ClearEntryCalls();
  CComponentEventSink* sink = gEventSink.load();
  auto* strings = HostStringManager();
  EXPECT_EQ(Execution(9999, 12345), 0u);
  EXPECT_EQ(gEventSink.load(), sink);
  EXPECT_EQ(gAttachCount.load(), 1u);
  EXPECT_EQ(HostStringManager(), strings);
  EXPECT_EQ(Control().EntryCallCount(), 0u);
}

TEST_F(AttachTest, ModuleEntryReasons) {
  int marker = 0;
  EXPECT_EQ(ModuleDllMain(&marker, hostabi::kDllProcessAttach, nullptr), 1);
  EXPECT_EQ(gModuleHandle.load(), &marker);
  EXPECT_EQ(gInitialised.load(), 1u);
  EXPECT_NE(gLibraryObject.load(), nullptr);
  EXPECT_EQ(ModuleDllMain(&marker, 2, nullptr), 1);  // thread attach: nothing
  EXPECT_EQ(gInitialised.load(), 1u);
  EXPECT_EQ(ModuleDllMain(&marker, hostabi::kDllProcessDetach, nullptr), 1);
  EXPECT_EQ(gInitialised.load(), 0u);
  EXPECT_EQ(gLibraryObject.load(), nullptr);
}

TEST_F(AttachTest, SecondInitLibraryReleasesTheFirstLibraryObject) {
  ASSERT_EQ(InitLibrary(nullptr), 1);
  CLibraryObject* first = gLibraryObject.load();
  ASSERT_NE(first, nullptr);
  first->AddRef();  // a holder of our own keeps it alive
  ASSERT_EQ(InitLibrary(nullptr), 1);
  EXPECT_NE(gLibraryObject.load(), first);
  EXPECT_EQ(first->RefCount(), 1u);
  first->Release();
}

}  // namespace
}  // namespace vl::test

// Every interface the component hands to the host, called through its raw
// operation table by slot number, as the host calls it: the component
// object, the library object with its second table, and the bundle of host
// services given to the web engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "hostabi/host_call_context.h"
#include "hostabi/library_object.h"
#include "hoststub/services/stub_trap.h"
#include "loaded_component.h"

namespace vl::test {
namespace {

// Fields of the component object behind its operation table, in order.
struct ComponentObjectFields {
  void* table;
  void* callContext;
  void* errorObject;
  uint32_t hostWord;
  uint32_t ownerThread;
  uint32_t callerThread;
};

const ComponentObjectFields& Fields(void* object) {
  return *static_cast<const ComponentObjectFields*>(object);
}

class RawSlotsTest : public LoadedComponentTest {
 protected:
  void SetUp() override {
    LoadedComponentTest::SetUp();
    ASSERT_EQ(Attach(), 1u);
  }
};

TEST_F(RawSlotsTest, ComponentObject) {
  void* o = Entries().queryProxy(60);
  ASSERT_NE(o, nullptr);
  uint32_t self = static_cast<uint32_t>(gettid());
  EXPECT_EQ(Fields(o).ownerThread, self);
  EXPECT_EQ(Fields(o).callContext, nullptr);
  EXPECT_EQ(Fields(o).hostWord, 0u);

  EXPECT_EQ(CallSlot<uint32_t>(o, 0), 7u);
  EXPECT_EQ(CallSlot<uint32_t>(o, 1), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(o, 2), 5u);
  CallSlot<void>(o, 3);
  CallSlot<void>(o, 4);
  CallSlot<void>(o, 5);
  EXPECT_EQ(CallSlot<uint32_t>(o, 6, static_cast<void*>(nullptr)), 0u);
  EXPECT_EQ(CallSlot<uint32_t>(o, 7, uintptr_t{1}, uintptr_t{2}), 0u);
  CallSlot<void>(o, 8, uintptr_t{1});
  EXPECT_EQ(CallSlot<uint32_t>(o, 9), 5u);
  EXPECT_EQ(CallSlot<uint32_t>(o, 10), 60u);
  EXPECT_EQ(CallSlot<uint32_t>(o, 11), 1u);
  CallSlot<void>(o, 12, uintptr_t{1}, uintptr_t{2}, uintptr_t{3});
  CallSlot<void>(o, 13, uintptr_t{1}, uintptr_t{2}, uintptr_t{3});
  auto* text = CallSlot<const char16_t*>(o, 14);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, u'\0');
  void* error = CallSlot<void*>(o, 15);
  EXPECT_NE(error, nullptr);
  EXPECT_EQ(error, Fields(o).errorObject);
  CallSlot<void>(o, 16, uint32_t{77});
  EXPECT_EQ(Fields(o).hostWord, 77u);
  EXPECT_EQ(CallSlot<uint32_t>(o, 17), 1u);
  CallSlot<void>(o, 18);
  EXPECT_EQ(CallSlot<uint32_t>(o, 19, uint32_t{1}, uintptr_t{4242}), 1u);
  EXPECT_EQ(Fields(o).ownerThread, 4242u);
  EXPECT_EQ(CallSlot<uint32_t>(o, 19, uint32_t{2}, uintptr_t{1}), 0u);
  EXPECT_EQ(CallSlot<uintptr_t>(o, 20, uint32_t{0}, uint32_t{0}), 13u);
  EXPECT_EQ(CallSlot<uintptr_t>(o, 20, uint32_t{41}, uint32_t{0}), 739u);

  hostabi::HostCallContext a{}, b{nullptr, 0, 5, 6};
  EXPECT_EQ(CallSlot<void*>(o, 21, &a), nullptr);
  EXPECT_EQ(Fields(o).callContext, &a);
  uint32_t other = 0;
  void* previous = nullptr;
  std::thread t([&] {
    other = static_cast<uint32_t>(gettid());
    previous = CallSlot<void*>(o, 21, &b);
  });
  t.join();
  EXPECT_EQ(previous, &a);
  EXPECT_EQ(Fields(o).callerThread, other);
  CallSlot<void*>(o, 21, &a);
  EXPECT_EQ(CallSlot<uint32_t>(o, 22, &b), 0u);
  EXPECT_EQ(Fields(o).callContext, &a);
  EXPECT_EQ(CallSlot<uint32_t>(o, 23, &b), 1u);
  EXPECT_EQ(Fields(o).callContext, &a);
  EXPECT_EQ(CallSlot<uint32_t>(o, 24, uintptr_t{9}), 0u);
  CallSlot<void>(o, 25);
  CallSlot<void>(o, 26);
  EXPECT_EQ(CallSlot<uint32_t>(o, 28), 1u);
  CallSlot<void>(o, 29);
  EXPECT_EQ(CallSlot<uint32_t>(o, 30, uintptr_t{1}), 0u);
  CallSlot<void>(o, 31, uintptr_t{1}, uintptr_t{2});
  EXPECT_EQ(CallSlot<uint32_t>(o, 32, uintptr_t{1}), 0u);
  int32_t cp = 0, cp2 = 0;
  CallSlot<void>(o, 33, static_cast<const void*>(nullptr), int32_t{238}, &cp, &cp2);
  EXPECT_EQ(cp, 1250);
  EXPECT_EQ(cp2, -1);

  // Slot 6 destroys another object; slot 27 destroys this one.
  void* other_object = Entries().queryProxy(60);
  ASSERT_NE(other_object, nullptr);
  EXPECT_EQ(CallSlot<uint32_t>(o, 6, other_object), 0u);
  EXPECT_EQ(CallSlot<void*>(o, 27, uint32_t{1}), o);
  EXPECT_EQ(Control().LiveStringBuffers(), 0);
}

// A client object of the host that counts its references.
struct Client final : hostabi::ILibraryClient {
  uint32_t refs = 1;
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  uint32_t LoadResource(const char16_t*, const void**, uint32_t*) override { return 0; }
};

// The host's web-engine component: it keeps the bundle it is given.
struct WebEngine final : hostabi::IWebEngineComponent {
  void* bundle = nullptr;
  void Placeholder0() override { hoststub::TrapUnusedSlot("IWebEngineComponent", 0); }
  void Placeholder1() override { hoststub::TrapUnusedSlot("IWebEngineComponent", 1); }
  void Placeholder2() override { hoststub::TrapUnusedSlot("IWebEngineComponent", 2); }
  void SetHostServices(hostabi::IHostServicesBundle* b) override {
    CallSlot<uint32_t>(b, 1);  // AddRef
    bundle = b;
  }
};

TEST_F(RawSlotsTest, LibraryObjectAndServicesBundle) {
  WebEngine engine;
  Control().RegisterModule("NRVWebKit", static_cast<hostabi::IWebEngineComponent*>(&engine));
  void* l = Entries().queryProxy(42);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(CallSlot<uint32_t>(l, 0), 1u);
  EXPECT_EQ(CallSlot<uint32_t>(l, 1), 1u);
  EXPECT_EQ(CallSlot<uint32_t>(l, 2), 5u);
  CallSlot<void>(l, 3);
  CallSlot<void>(l, 4);
  CallSlot<void>(l, 5);

  Client client;
  CallSlot<void>(l, 7, static_cast<hostabi::ILibraryClient*>(&client));
  EXPECT_EQ(client.refs, 2u);
  CallSlot<void>(l, 7, static_cast<hostabi::ILibraryClient*>(&client));
  EXPECT_EQ(client.refs, 2u);

  int errorContext = 0;
  void* got = CallSlot<void*>(l, 8, static_cast<void*>(&errorContext));
  EXPECT_EQ(got, static_cast<hostabi::IWebEngineComponent*>(&engine));
  EXPECT_EQ(CallSlot<void*>(l, 8, static_cast<void*>(nullptr)), got);
  // The bundle connected to the host's modules first (the stand-in host
  // has the painting module, the Unicode module and the virtual machine),
  // then the engine was asked for.
  ASSERT_EQ(Control().ModuleRequestCount(), 6u);
  const char* asked[] = {"Quorvel", "Tessily", "VM", "Brondak", "Fennowar"};
  for (size_t i = 0; i < 5; ++i) EXPECT_STREQ(Control().ModuleRequest(i).name, asked[i]);
  EXPECT_EQ(Control().ModuleRequest(0).errorContext, &errorContext);
  EXPECT_EQ(Control().ModuleRequest(3).errorContext, nullptr);
  auto request = Control().ModuleRequest(5);
  EXPECT_EQ(request.first, 1983u);
  EXPECT_EQ(request.second, 73u);
  EXPECT_STREQ(request.name, "NRVWebKit");
  EXPECT_EQ(request.errorContext, &errorContext);

  // The bundle the engine holds, slot by slot.
  void* s = engine.bundle;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(CallSlot<uint32_t>(s, 0), 5u);
  EXPECT_EQ(CallSlot<uint32_t>(s, 1), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(s, 2), 1u);
  // 3 to 5: the services, held by the bundle (stand-bys for the archive and
  // XML services the stand-in host does not have: version 1).
  for (int slot = 3; slot <= 5; ++slot) {
    void* service = CallSlot<void*>(s, slot);
    ASSERT_NE(service, nullptr) << slot;
    EXPECT_EQ(CallSlot<uint32_t>(service, 0), 1u) << slot;
  }
  // 6, 7, 9 and 10 make objects with one reference for the caller (slot 2 releases).
  void* path = CallSlot<void*>(s, 6);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(CallSlot<uint32_t>(path, 0), 1u);
  EXPECT_EQ(CallSlot<uint32_t>(path, 2), 0u);
  void* font = CallSlot<void*>(s, 7);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(CallSlot<uint32_t>(font, 0), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(font, 2), 0u);
  // 8: the measuring canvas, kept by the bundle.
  void* canvas = CallSlot<void*>(s, 8);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(CallSlot<void*>(s, 8), canvas);
  EXPECT_EQ(CallSlot<uint32_t>(canvas, 0), 8u);
  void* image = CallSlot<void*>(s, 9, uintptr_t{0}, uintptr_t{0}, int32_t{1}, int32_t{1});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(CallSlot<int32_t>(image, 4), 1);
  EXPECT_EQ(CallSlot<uint32_t>(image, 2), 0u);
  void* bytes = CallSlot<void*>(s, 10, static_cast<const void*>("x"), uint32_t{1}, static_cast<const char16_t*>(u"a"));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(CallSlot<int32_t>(bytes, 4), 0);  // one byte is no picture
  EXPECT_EQ(CallSlot<uint32_t>(bytes, 2), 0u);
  // 11: the client set on the library object answers first (here: nothing).
  const void* data = &data;
  uint32_t size = 7;
  EXPECT_EQ(CallSlot<uint32_t>(s, 11, static_cast<const char16_t*>(u"x"), &data, &size), 0u);
  EXPECT_EQ(size, 7u);
  // Its second table: the deleting destructor, run as the last Release does.
  void* sDtor = static_cast<char*>(s) + sizeof(void*);
  EXPECT_EQ(CallSlot<void*>(sDtor, 0, uint32_t{1}), s);
  engine.bundle = nullptr;

  // A second module initialisation gives up the module's reference on this
  // object; the one reference left is ours, and the object's second table
  // destroys it.
  EXPECT_EQ(Entries().initLibrary(Component().Handle()), 1);
  void* replacement = Entries().queryProxy(42);
  EXPECT_NE(replacement, l);
  EXPECT_EQ(CallSlot<uint32_t>(replacement, 6), 1u);
  void* lDtor = static_cast<char*>(l) + sizeof(void*);
  EXPECT_EQ(CallSlot<void*>(lDtor, 0, uint32_t{1}), l);
  EXPECT_EQ(client.refs, 1u) << "the destructor drops the client's reference";
}

TEST_F(RawSlotsTest, LibraryObjectReleaseDestroysAtZero) {
  Client client;
  void* l = Entries().queryProxy(42);
  CallSlot<void>(l, 7, static_cast<hostabi::ILibraryClient*>(&client));
  EXPECT_EQ(Entries().initLibrary(Component().Handle()), 1);  // the module lets go
  EXPECT_EQ(CallSlot<uint32_t>(l, 6), 0u);
  EXPECT_EQ(client.refs, 1u);
}

}  // namespace
}  // namespace vl::test

// The component object, the object factory and the library object.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "foundation/host_services.h"
#include "foundation/xerror.h"
#include "host/component_object.h"
#include "host/host_value.h"
#include "host/library_object.h"
#include "host/module_entry.h"
#include "host/module_globals.h"
#include "host/object_factory.h"
#include "host/thread_id.h"
#include "hoststub/services/stub_call_frame.h"
#include "hoststub/services/stub_module_manager.h"
#include "hoststub/services/stub_trap.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hostabi::HostCallContext;

struct ComponentObjectDeleter {
  void operator()(CComponentObject* o) const { o->DeletingDestructor(1); }
};
using ComponentObjectPtr = std::unique_ptr<CComponentObject, ComponentObjectDeleter>;

ComponentObjectPtr NewObject() {
  return ComponentObjectPtr(static_cast<CComponentObject*>(
      static_cast<hostabi::IComponentObject*>(QueryProxy(kProxyComponentObject))));
}

TEST(ComponentObjectTest, FactoryMakesANewObjectEachTime) {
  auto a = NewObject();
  auto b = NewObject();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Version(), 7u);
  EXPECT_EQ(a->GetKind(), 60u);
  EXPECT_EQ(a->OwnerThread(), CurrentThreadId());
  EXPECT_EQ(a->CallContext(), nullptr);
  ASSERT_NE(a->GetError(), nullptr);
  EXPECT_EQ(a->GetError()->Level(), CXError::kLevelNoError);
  EXPECT_EQ(a->GetError()->RefCount(), 1u);
  EXPECT_EQ(a->GetError()->ComponentNumber(), 5u);
}

TEST(ComponentObjectTest, KindsWithoutAnObject) {
  for (uint32_t kind : {0u, 1u, 2u, 3u, 41u, 43u, 59u, 61u, 0xFFFFFFFFu})
    EXPECT_EQ(QueryProxy(kind), nullptr) << kind;
}

TEST(ComponentObjectTest, SetCallContextAnswersThePreviousAndRecordsTheThread) {
  auto object = NewObject();
  HostCallContext a{}, b{};
  EXPECT_EQ(object->SetCallContext(&a), nullptr);
  EXPECT_EQ(object->CallerThread(), CurrentThreadId());
  HostCallContext* previous = nullptr;
  uint32_t otherThread = 0;
  std::thread t([&] {
    otherThread = CurrentThreadId();
    previous = object->SetCallContext(&b);
  });
  t.join();
  EXPECT_EQ(previous, &a);
  EXPECT_EQ(object->CallContext(), &b);
  EXPECT_NE(otherThread, CurrentThreadId());
  EXPECT_EQ(object->CallerThread(), otherThread);
  EXPECT_EQ(object->OwnerThread(), CurrentThreadId());
}

TEST(ComponentObjectTest, SetPropertyKeyOneSetsTheOwnerThread) {
  auto object = NewObject();
  EXPECT_EQ(object->SetProperty(1, 4242), 1u);
  EXPECT_EQ(object->OwnerThread(), 4242u);
  EXPECT_EQ(object->SetProperty(2, 7), 0u);
  EXPECT_EQ(object->SetProperty(0, 7), 0u);
  EXPECT_EQ(object->OwnerThread(), 4242u);
}

TEST(ComponentObjectTest, RunInContextRestoresTheCallContext) {
  auto object = NewObject();
  HostCallContext outer{}, inner{nullptr, 0, 11, 12};
  object->SetCallContext(&outer);
  EXPECT_EQ(object->RunInContext(&inner), 0u);
  EXPECT_EQ(object->CallContext(), &outer);
  EXPECT_EQ(object->RunInContext2(&inner), 1u);
  EXPECT_EQ(object->CallContext(), &outer);
  EXPECT_EQ(object->RunInContext(nullptr), 0u);
  EXPECT_EQ(object->CallContext(), &outer);
}

TEST(ComponentObjectTest, RunInContext2AnswersWhetherTheErrorObjectIsClear) {
  auto object = NewObject();
  HostCallContext context{};
  object->SetError(gModuleDescriptor, 50002);
  EXPECT_EQ(object->RunInContext2(&context), 0u);
  object->GetError()->Reset();
  EXPECT_EQ(object->RunInContext2(&context), 1u);
}

TEST(ComponentObjectTest, SetErrorResetsTheErrorObjectFirst) {
  auto object = NewObject();
  object->SetError(gModuleDescriptor, 50012);  // level 3
  object->SetError(gModuleDescriptor, 50002);  // level 2 after the reset
  CXError* error = object->GetError();
  EXPECT_EQ(error->ErrorId(), 50002u);
  EXPECT_EQ(error->Level(), 2u);
  EXPECT_EQ(error->Code(), 50002u);
  EXPECT_EQ(error->MessageIds().Count(), 1);
}

TEST(ComponentObjectTest, SetErrorInsertsItsArguments) {
  auto object = NewObject();
  object->SetError(gModuleDescriptor, 50001, {MessageInsert::Signed(7), MessageInsert::Text(u"<p")});
  CXError* error = object->GetError();
  EXPECT_EQ(error->Level(), 2u);
  EXPECT_EQ(error->Code(), 1u);
  std::u16string_view text = error->MessageText();
  EXPECT_NE(text.find(u"7"), std::u16string_view::npos);
  EXPECT_NE(text.find(u"<p"), std::u16string_view::npos);
}

TEST(ComponentObjectTest, ObjectWithoutErrorObjectDoesNotFail) {
  ComponentObjectPtr object(CComponentObject::Create(nullptr));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetError(), nullptr);
  object->SetError(gModuleDescriptor, 50002);
  HostCallContext context{};
  EXPECT_EQ(object->RunInContext2(&context), 1u);
}

TEST(ComponentObjectTest, DestroyAndDeletingDestructor) {
  auto object = NewObject();
  EXPECT_EQ(object->Destroy(nullptr), 0u);
  CComponentObject* other = CComponentObject::Create();
  EXPECT_EQ(object->Destroy(other), 0u);  // freed; the sanitizer sees a double free or leak
  // Without bit 0 the object is destroyed but its memory stays the caller's.
  CComponentObject* kept = CComponentObject::Create();
  EXPECT_EQ(kept->DeletingDestructor(0), kept);
  ::operator delete(kept);
}

TEST(ComponentObjectTest, ResolveCodePageByCharset) {
  auto object = NewObject();
  struct Case {
    int32_t hostCharset;
    int32_t charset;
    int32_t codePage;
  };
  const Case cases[] = {{0, 0, 1252}, {0, 238, 1250}, {0, 128, 932},
                        {238, -1, 1250}, {127, -1, 1252}, {204, -1, 1251}};
  for (const auto& c : cases) {
    StringService().SetCharset(c.hostCharset);
    int32_t cp = 0, cp2 = 0;
    object->ResolveCodePage(nullptr, c.charset, &cp, &cp2);
    EXPECT_EQ(cp, c.codePage) << c.charset << " under " << c.hostCharset;
    EXPECT_EQ(cp2, -1);
    int32_t only = 0;
    object->ResolveCodePage(nullptr, c.charset, &only, nullptr);
    EXPECT_EQ(only, c.codePage);
  }
}

// With the host's current character set, UTF-16 string values are read as
// UTF-8 unless the host's string mode (1 or 2) keeps the character set's page.
TEST(ComponentObjectTest, ResolveCodePageOfAStringValueUnderTheStringMode) {
  auto object = NewObject();
  hoststub::StubCallFrame frame;
  object->SetCallContext(frame.Context());
  HostValue text, bytes;
  text.SetType(hostabi::kTypeRefString);
  bytes.SetType(hostabi::kTypeRefAnsiString);
  struct Case {
    int32_t stringMode;
    HostValue* value;
    int32_t charset;
    int32_t codePage;
    int32_t outputCodePage;
  };
  const Case cases[] = {
      {0, &text, -1, 65001, 65001}, {3, &text, -1, 65001, 65001},
      {1, &text, -1, 1252, -1},     {2, &text, -1, 1252, -1},
      {0, &bytes, -1, 1252, -1},    {0, nullptr, -1, 1252, -1},
      {0, &text, 0, 1252, -1},      {0, &text, 238, 1250, -1},
  };
  for (const auto& c : cases) {
    frame.VirtualMachine().SetStringMode(c.stringMode);
    int32_t cp = 0, cp2 = 0;
    object->ResolveCodePage(c.value ? c.value->Record() : nullptr, c.charset, &cp, &cp2);
    EXPECT_EQ(cp, c.codePage) << "mode " << c.stringMode << ", charset " << c.charset;
    EXPECT_EQ(cp2, c.outputCodePage) << "mode " << c.stringMode << ", charset " << c.charset;
  }
  // Without a call context there is no string mode to ask.
  object->SetCallContext(nullptr);
  int32_t cp = 0;
  object->ResolveCodePage(text.Record(), -1, &cp, nullptr);
  EXPECT_EQ(cp, 1252);
}

TEST(ComponentObjectTest, InfoComposanteThroughTheObject) {
  auto object = NewObject();
  EXPECT_EQ(object->InfoComposante(0, 0), 13u);
  EXPECT_EQ(object->InfoComposante(41, 0), 739u);
  EXPECT_EQ(object->InfoComposante(5, 0), 0u);
}

// ---- The library object ---------------------------------------------------

class LibraryObjectTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitLibrary(nullptr), 1); }
  void TearDown() override {
    TermLibrary();
    gHostModuleManager.store(nullptr);
  }
  static CLibraryObject* Library() { return gLibraryObject.load(); }
};

TEST_F(LibraryObjectTest, FactoryHandsOutTheOneObjectWithAReference) {
  auto* first = static_cast<hostabi::ILibraryObject*>(QueryProxy(kProxyLibraryObject));
  auto* second = static_cast<hostabi::ILibraryObject*>(QueryProxy(kProxyLibraryObject));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, static_cast<hostabi::ILibraryObject*>(Library()));
  EXPECT_EQ(Library()->RefCount(), 3u);
  EXPECT_EQ(first->Release(), 2u);
  EXPECT_EQ(second->Release(), 1u);
  EXPECT_EQ(Library()->RefCount(), 1u);
}

TEST_F(LibraryObjectTest, NoLibraryObjectGivesNull) {
  CLibraryObject* library = gLibraryObject.exchange(nullptr);
  EXPECT_EQ(QueryProxy(kProxyLibraryObject), nullptr);
  gLibraryObject.store(library);
}

TEST_F(LibraryObjectTest, FixedAnswers) {
  hostabi::ILibraryObject* library = Library();
  EXPECT_EQ(library->HostQuery0(), 1u);
  EXPECT_EQ(library->HostQuery1(), 1u);
  EXPECT_EQ(library->HostQuery2(), 5u);
}

// A client that counts its references.
struct CountingClient final : hostabi::ILibraryClient {
  uint32_t refs = 1;
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  uint32_t LoadResource(const char16_t*, const void**, uint32_t*) override { return 0; }
};

TEST_F(LibraryObjectTest, SetClientTakesAndDropsReferences) {
  CountingClient a, b;
  Library()->SetClient(&a);
  EXPECT_EQ(a.refs, 2u);
  Library()->SetClient(&a);  // the object already held: nothing changes
  EXPECT_EQ(a.refs, 2u);
  Library()->SetClient(&b);
  EXPECT_EQ(a.refs, 1u);
  EXPECT_EQ(b.refs, 2u);
  EXPECT_EQ(Library()->Client(), &b);
  Library()->SetClient(nullptr);
  EXPECT_EQ(b.refs, 1u);
  Library()->SetClient(&b);
  TermLibrary();  // the destructor drops the client's reference
  EXPECT_EQ(b.refs, 1u);
}

// A web-engine component that keeps the bundle it is given.
struct RecordingWebEngine final : hostabi::IWebEngineComponent {
  hostabi::IHostServicesBundle* bundle = nullptr;
  int calls = 0;
  void Placeholder0() override { hoststub::TrapUnusedSlot("IWebEngineComponent", 0); }
  void Placeholder1() override { hoststub::TrapUnusedSlot("IWebEngineComponent", 1); }
  void Placeholder2() override { hoststub::TrapUnusedSlot("IWebEngineComponent", 2); }
  void SetHostServices(hostabi::IHostServicesBundle* b) override {
    ++calls;
    b->AddRef();
    bundle = b;
  }
  ~RecordingWebEngine() {
    if (bundle) bundle->Release();
  }
};

TEST_F(LibraryObjectTest, GetWebEngineAsksTheModuleManagerOnce) {
  hoststub::StubModuleManager modules;
  RecordingWebEngine engine;
  modules.RegisterModule("NRVWebKit", static_cast<hostabi::IWebEngineComponent*>(&engine));
  gHostModuleManager.store(&modules);
  int errorContext = 0;
  hostabi::ILibraryObject* library = Library();
  EXPECT_EQ(library->GetWebEngine(&errorContext), &engine);
  EXPECT_EQ(library->GetWebEngine(&errorContext), &engine);
  auto requests = modules.ModuleRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].first, 1983u);
  EXPECT_EQ(requests[0].second, 73u);
  EXPECT_EQ(requests[0].name, "NRVWebKit");
  EXPECT_EQ(requests[0].errorContext, &errorContext);
  EXPECT_EQ(engine.calls, 1);
  ASSERT_NE(engine.bundle, nullptr);
  EXPECT_EQ(engine.bundle->GetVersion(), 5u);
  // The engine holds the only reference to the bundle.
  EXPECT_EQ(engine.bundle->AddRef(), 2u);
  EXPECT_EQ(engine.bundle->Release(), 1u);
}

TEST_F(LibraryObjectTest, GetWebEngineWithoutEngineGivesNull) {
  hoststub::StubModuleManager modules;
  gHostModuleManager.store(&modules);
  EXPECT_EQ(Library()->GetWebEngine(nullptr), nullptr);
  EXPECT_EQ(modules.ModuleRequests().size(), 1u);
  EXPECT_EQ(Library()->WebEngine(), nullptr);
  // Asked again next time.
  EXPECT_EQ(Library()->GetWebEngine(nullptr), nullptr);
  EXPECT_EQ(modules.ModuleRequests().size(), 2u);
}

TEST_F(LibraryObjectTest, GetWebEngineWithoutModuleManagerGivesNull) {
  EXPECT_EQ(Library()->GetWebEngine(nullptr), nullptr);
}

TEST_F(LibraryObjectTest, ThreadReferencesFromManyThreads) {
  auto* library = Library();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 1000; ++i) {
        auto* l = static_cast<hostabi::ILibraryObject*>(QueryProxy(kProxyLibraryObject));
        l->Release();
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(library->RefCount(), 1u);
}

}  // namespace
}  // namespace vl::test

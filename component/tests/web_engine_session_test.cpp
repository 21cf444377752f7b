// The stand-in host module offers the web engine "NRVWebKit" and its class
// "WebKitConfiguration" at start and after a reset; the class makes
// configuration objects once the component handed the engine its services.
#include <dlfcn.h>

#include "hostabi/host_module_manager.h"
#include "hostabi/library_object.h"
#include "hostabi/web_engine.h"
#include "loaded_component.h"

namespace vl::test {
namespace {

class WebEngineSessionTest : public LoadedComponentTest {
 protected:
  hostabi::IHostModuleManager* Modules() {
    auto execution = reinterpret_cast<hostabi::HostExecutionFn>(dlsym(HostModule(), "Execution"));
    if (execution == nullptr) return nullptr;
    return reinterpret_cast<hostabi::IHostModuleManager*>(
        execution(hostabi::kHostGetService, hostabi::kServiceModuleManager));
  }
  void* NewConfiguration(hostabi::IHostModuleManager* modules) {
    return modules->CreateObject(42, 5, 1, 1, hostabi::kWebConfigurationClass, 5, nullptr);
  }
};

TEST_F(WebEngineSessionTest, TheEngineAndItsClassAreThereAtStartAndAfterReset) {
  ASSERT_EQ(Attach(), 1u);
  hostabi::IHostModuleManager* modules = Modules();
  ASSERT_NE(modules, nullptr);
  void* engine = modules->GetModule(hostabi::kWebEngineModuleFirst, hostabi::kWebEngineModuleSecond,
                                    hostabi::kWebEngineModuleName, nullptr);
  ASSERT_NE(engine, nullptr);
  // Without the component's services the class makes nothing.
  EXPECT_EQ(NewConfiguration(modules), nullptr);

  auto* library = static_cast<hostabi::ILibraryObject*>(Entries().queryProxy(hostabi::kLibraryObjectKind));
  ASSERT_NE(library, nullptr);
  int errorContext = 0;
  EXPECT_EQ(static_cast<void*>(library->GetWebEngine(&errorContext)), engine);
  auto* configuration = static_cast<hostabi::IWebConfigurationObject*>(NewConfiguration(modules));
  ASSERT_NE(configuration, nullptr);
  hostabi::IWebView* view = configuration->CreateView(nullptr);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetVersion(), hostabi::kWebViewVersion);
  hostabi::IWebPage* page = view->GetPage();
  ASSERT_NE(page, nullptr);
  page->Release();
  view->Release();
  configuration->Release();

  Control().Reset();
  EXPECT_EQ(modules->GetModule(hostabi::kWebEngineModuleFirst, hostabi::kWebEngineModuleSecond,
                               hostabi::kWebEngineModuleName, nullptr),
            engine);
  // The services stay with the engine across the reset.
  configuration = static_cast<hostabi::IWebConfigurationObject*>(NewConfiguration(modules));
  ASSERT_NE(configuration, nullptr);
  configuration->Release();
  library->Release();
}

}  // namespace
}  // namespace vl::test

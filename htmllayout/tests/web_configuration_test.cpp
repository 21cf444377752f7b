// Web configuration: creation through the module manager, what is loaded
// (HTML with its base address, or navigation), the base address and its
// conversion by the virtual machine, painting for one call, and the
// trimmed comparison.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "hoststub/services/stub_string_service.h"
#include "host/host_value.h"
#include "htmllayout/web_configuration.h"

namespace vl::test {
namespace {

// A page that logs the operations it is asked.
class LoggingPage final : public hostabi::IWebPage {
 public:
  // Each method logs its position in the interface as declared here: 3 for SetSize, 4 for Load, 5
  // for Paint and 6 for Navigate.
  std::vector<int> operations;
  std::u16string text;
  std::u16string base;
  // Good for comparing addresses only. The canvas of a paint call does not outlive that call, so
  // what the tests need from it is copied inside Paint.
  hostabi::IWebCanvas* canvas = nullptr;
  uint32_t canvasRefs = 0;
  hostabi::IHostPainter* canvasPainter = nullptr;
  RECT rect{};
  uint32_t refs = 1;

  uint32_t GetVersion() override { return 1; }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  void SetSize(int32_t, int32_t) override { operations.push_back(3); }
  // Both pointers are turned into strings, which requires them to be non-null, so a missing base
  // address has to arrive here as an empty text.
  void Load(const char16_t* t, const char16_t* b) override {
    operations.push_back(4);
    text = t;
    base = b;
  }
  void Paint(hostabi::IWebCanvas* c, RECT r) override {
    operations.push_back(5);
    canvas = c;
    // The downcast holds because PaintPage passes a CWebCanvas. Another canvas class handed to
    // this page would make it undefined.
    canvasRefs = static_cast<CWebCanvas*>(c)->RefCount();
    canvasPainter = static_cast<CWebCanvas*>(c)->Painter();
    rect = r;
  }
  // Shares `text` with Load, so the operation log is what tells an address from loaded HTML.
  void Navigate(const char16_t* address) override {
    operations.push_back(6);
    text = address;
  }
};

class LoggingView final : public hostabi::IWebView {
 public:
  LoggingPage* page = nullptr;
  uint32_t refs = 1;
  uint32_t GetVersion() override { return 4; }
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  void Placeholder3() override {}
  hostabi::IWebPage* GetPage() override {
    // The caller receives a reference of its own and has to release it. A null page is passed on
    // as the answer to model a view without one.
    if (page != nullptr) page->AddRef();
    return page;
  }
  void Placeholder5() override {}
  void StopPainting() override {}
  void DropDocument() override {}
};

// The placeholders keep Release and CreateView at their places in the table.
class LoggingConfigurationObject final : public hostabi::IWebConfigurationObject {
 public:
  LoggingView* view = nullptr;
  // Counts calls of Release, not references, so it grows over several creations.
  int releases = 0;
  void* viewErrorContext = nullptr;
  void Placeholder0() override {}
  void Placeholder1() override {}
  void Placeholder2() override {}
  void Placeholder3() override {}
  void Placeholder4() override {}
  void Placeholder5() override {}
  void Release() override { ++releases; }
  void Placeholder7() override {}
  hostabi::IWebView* CreateView(void* errorContext) override {
    viewErrorContext = errorContext;
    // No reference is added: the one the view starts with goes to the caller. A second creation in
    // a test needs `refs` set back to 1 first if the count is to be checked.
    return view;
  }
};

class WebConfigurationTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    gHostStringManager.store(&strings_);
    view_.page = &page_;
    object_.view = &view_;
    // The object travels as `void*`, so it must be cast to the interface before it is returned.
    // Every request gets the same object, which makes its counters cover the whole test.
    manager_.RegisterClass(hostabi::kWebConfigurationClass, [this](const hoststub::ObjectRequest&) -> void* {
      return static_cast<hostabi::IWebConfigurationObject*>(&object_);
    });
  }
  void TearDown() override {
    // The global pointer refers to a member of this fixture and must be cleared before the member
    // is destroyed.
    gHostStringManager.store(nullptr);
    CanvasTest::TearDown();
  }
  CWebConfiguration* Made(uint32_t flags = kWebNavigate) {
    // The error object is a plain int behind a cast. It may only be compared by address, never
    // used as a CXError.
    CWebConfiguration* configuration = CWebConfiguration::Create(reinterpret_cast<CXError*>(&errorObject_), flags);
    EXPECT_NE(configuration, nullptr);
    return configuration;
  }

  hoststub::StubStringService strings_;
  LoggingPage page_;
  LoggingView view_;
  LoggingConfigurationObject object_;
  int errorObject_ = 0;
};

TEST_F(WebConfigurationTest, CompareTrimmed) {
  struct Case {
    std::u16string a;
    std::u16string b;
    uint32_t prefix;
    int expected;
  } cases[] = {
      {u"abc", u"ab", 1, 0},          {u"abc", u"ab", 0, 1},     {u"", u"a", 0, -1},
      {u"a", u"", 0, 1},              {u"  HTTP://x", u"http://", 1, 0}, {u"http:/", u"http://", 1, -1},
      {u"ab  ", u"ab", 0, 0},
  };
  for (const Case& c : cases) {
    const int32_t got = CompareTrimmed(c.a.c_str(), c.b.c_str(), int32_t(c.a.size()), int32_t(c.b.size()), c.prefix);
    // Reduces the result to its sign, so the size of the number is not part of what is tested.
    EXPECT_EQ((got > 0) - (got < 0), c.expected) << std::string(c.a.begin(), c.a.end());
  }
  // Only spaces are trimmed; a leading tab counts as a character and makes the texts differ.
  EXPECT_NE(CompareTrimmed(u"\tab", u"ab", 3, 2, 0), 0);
}

TEST_F(WebConfigurationTest, WebAddressesNavigateOnlyWhenAllowed) {
  struct Case {
    uint32_t flags;
    std::u16string text;
    std::vector<int> operations;
  } cases[] = {
      {1, u"  HTTPS://a", {6}}, {1, u"http:/x", {4}}, {1, u"ftp://x", {4}}, {0, u"http://x", {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    page_.operations.clear();
    CWebConfiguration* configuration = Made(c.flags);
    ASSERT_NE(configuration, nullptr);
    // A length of -1 means that the text ends at its zero.
    LoadPageContent(configuration, c.text.c_str(), -1, u"");
    EXPECT_EQ(page_.operations, c.operations);
    // The trimming serves only the decision: the page still receives the leading spaces.
    EXPECT_EQ(page_.text, c.text);
    configuration->Release();
  }
}

TEST_F(WebConfigurationTest, AZeroInsideTheTextIsLoadedAsAReplacementCharacter) {
  CWebConfiguration* configuration = Made();
  const char16_t text[] = u"<p>a\0b</p>";
  // The length 10 counts the zero in the middle, where -1 would have stopped after "<p>a". The
  // page takes zero-terminated text, so the inner zero must be replaced or the rest would be lost.
  LoadPageContent(configuration, text, 10, nullptr);
  EXPECT_EQ(page_.text, u"<p>a\uFFFDb</p>");
  configuration->Release();
}

TEST_F(WebConfigurationTest, TheBaseAddressOfAFolder) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("vl_webconfig_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "a#b");
  std::filesystem::create_directories(root / "c%d?e");
  const std::filesystem::path previous = std::filesystem::current_path();
  // The folder names below are relative, so they are found only from inside `root`.
  std::filesystem::current_path(root);
  CWebConfiguration* configuration = Made();
  LoadPageContent(configuration, u"x", -1, u"a#b");
  EXPECT_EQ(page_.base, u"file://" + root.u16string() + u"/a%23b");
  LoadPageContent(configuration, u"x", -1, u"c%d?e");
  // The percent sign becomes %25 and the question mark %3F. Each is escaped once: the percent
  // signs that the escaping itself adds are not escaped again.
  EXPECT_EQ(page_.base, u"file://" + root.u16string() + u"/c%25d%3Fe");
  LoadPageContent(configuration, u"x", -1, u"nothing-here");
  EXPECT_EQ(page_.operations.back(), 4);
  // A name that is no folder does not stop the page from loading; it only leaves the base empty.
  EXPECT_EQ(page_.base, u"");
  // A path longer than 259 characters gives no base rather than another folder.
  const std::u16string longPath = root.u16string() + u"/" + std::u16string(300, u'x');
  LoadPageContent(configuration, u"x", -1, longPath.c_str());
  EXPECT_EQ(page_.base, u"");
  // The virtual machine was asked through its three operations.
  const std::vector<int> vm = modules_.Vm().Operations();
  // Four loads reach operation 72 only twice, which matches the two folders that exist.
  EXPECT_EQ(std::count(vm.begin(), vm.end(), 72), 2);
  configuration->Release();
  // The log is fetched again because `vm` is a copy made before the release.
  EXPECT_EQ(modules_.Vm().Operations().back(), 52);
  // Leave the folder before it is removed, or the process would go on in a directory that no
  // longer exists.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(root);
}

TEST_F(WebConfigurationTest, TheVirtualMachineConvertsTheAddressBeforeNumberSignsAreEscaped) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("vl_webvm_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "a#b");
  const std::u16string folder = (root / "a#b").u16string();
  std::u16string upper = u"FILE://" + root.u16string() + u"/A#B";
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  // The replacement is made after the upper-casing because the conversion function gets the
  // address with its number sign still in place, and the escape is applied to its result.
  upper.replace(upper.find(u'#'), 1, u"%23");
  struct Case {
    const char* name;
    hoststub::StubVmModule::AddressFunction function;
    std::u16string expected;
  } cases[] = {
      {"upper-cased",
       [](const std::u16string& argument, hostabi::HostValueRecord* result) -> uint32_t {
         std::u16string text = argument;
         for (char16_t& c : text)
           if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
         // SetWide reports success as 0 while this function reports it as 1, hence the inversion.
         return HostValue::From(result)->SetWide(text.c_str()) == 0 ? 1 : 0;
       },
       upper},
      {"the call fails", [](const std::u16string&, hostabi::HostValueRecord*) -> uint32_t { return 0; },
       u"file://" + root.u16string() + u"/a%23b"},
      {"no text", [](const std::u16string&, hostabi::HostValueRecord* result) -> uint32_t {
         // The call succeeds but leaves a number. That gives an empty base, unlike a failed call,
         // after which the unconverted address is used.
         HostValue::From(result)->SetType(hostabi::kTypeInt32);
         return 1;
       },
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modules_.Vm().SetAddressFunction(c.function);
    CWebConfiguration* configuration = Made();
    LoadPageContent(configuration, u"x", -1, folder.c_str());
    EXPECT_EQ(page_.base, c.expected);
    configuration->Release();
  }
  modules_.Vm().SetAddressFunction(nullptr);
  std::filesystem::remove_all(root);
}

TEST_F(WebConfigurationTest, CreationFailsWithoutTheClassTheViewOrThePage) {
  // Registering a null function makes the manager answer with no object.
  manager_.RegisterClass(hostabi::kWebConfigurationClass, nullptr);
  EXPECT_EQ(CWebConfiguration::Create(reinterpret_cast<CXError*>(&errorObject_), 1), nullptr);
  ASSERT_FALSE(manager_.ObjectRequests().empty());
  const hoststub::ObjectRequest request = manager_.ObjectRequests().back();
  EXPECT_EQ(request.className, "WebKitConfiguration");
  EXPECT_EQ(std::vector<uint32_t>(request.words, request.words + 5), (std::vector<uint32_t>{42, 5, 1, 1, 5}));
  EXPECT_EQ(request.errorContext, &errorObject_);

  manager_.RegisterClass(hostabi::kWebConfigurationClass, [this](const hoststub::ObjectRequest&) -> void* {
    return static_cast<hostabi::IWebConfigurationObject*>(&object_);
  });
  view_.page = nullptr;
  EXPECT_EQ(CWebConfiguration::Create(nullptr, 1), nullptr);
  // A creation that fails halfway must still give back the configuration object and the view it
  // had obtained.
  EXPECT_EQ(object_.releases, 1);
  EXPECT_EQ(view_.refs, 0u);

  view_.page = &page_;
  // The failed creation used up the view's only reference, so it is restored for the next attempt.
  view_.refs = 1;
  CWebConfiguration* configuration = Made();
  EXPECT_EQ(object_.releases, 2);
  // One reference is the page's own starting one and the other belongs to the configuration, which
  // returns it on release.
  EXPECT_EQ(page_.refs, 2u);
  configuration->Release();
  EXPECT_EQ(page_.refs, 1u);
  EXPECT_EQ(view_.refs, 0u);
}

TEST_F(WebConfigurationTest, PaintingUsesACanvasOfTheCall) {
  CWebConfiguration* configuration = Made();
  // There is no getter for the painter's count, so it is read from AddRef less the one just added,
  // and the following Release undoes that.
  const uint32_t before = painter_->AddRef() - 1;
  painter_->Release();
  PaintPage(configuration, painter_, RECT{0, 0, 300, 400}, POINT{5, 6}, nullptr);
  EXPECT_EQ(page_.operations, (std::vector<int>{5}));
  EXPECT_EQ(page_.rect.right, 300);
  EXPECT_EQ(page_.rect.bottom, 400);
  EXPECT_EQ(page_.canvasRefs, 1u);
  EXPECT_EQ(page_.canvasPainter, painter_);
  const uint32_t after = painter_->AddRef() - 1;
  painter_->Release();
  // Whatever the canvas took on the painter during the call must be returned by the time PaintPage
  // ends.
  EXPECT_EQ(after, before);
  configuration->Release();
}

}  // namespace
}  // namespace vl::test

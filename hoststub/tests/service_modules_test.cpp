// The Unicode and virtual-machine stand-ins, and the standard modules on the
// stand-in host's module manager.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/byte_blob.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_host.h"
#include "platform/tests/file_temp_dir.h"

namespace vl::hoststub {
namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

class VmStandIn : public test::FileTempDir {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    Put(name, bytes);
    return Native(name);
  }
  // Asks the VM for an address; the bytes served, or "<none>".
  std::string Ask(const std::u16string& address) {
    CByteBlob buffer;
    hostabi::VmResourceRequest request;
    request.address = address.c_str();
    request.buffer = &buffer;
    const hostabi::VmCallResult* result = vm_.Request(&request);
    if (result == nullptr) return "<none>";
    EXPECT_EQ(result->status, 1u);
    return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
  }
  StubVmModule vm_;
};

TEST_F(VmStandIn, ServesRegularFilesOfFileAddressesOnly) {
  const std::string path = Write("page one.css", "body{}");
  Write("caf\xC3\xA9.css", "accent");
  const std::string big = Write("big.bin", "");
  ASSERT_EQ(truncate(big.c_str(), 16 * 1024 * 1024 + 1), 0);
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::u16string address;
    std::string served;
  };
  const Case cases[] = {
      {Wide("file://" + path), "body{}"},
      {Wide("FILE://" + dir_ + "/page%20one.css"), "body{}"},
      {Wide("file://" + dir_ + "/caf%C3%A9.css"), "accent"},
      {Wide("file://" + dir_) + u"/caf\u00e9.css", "accent"},
      {Wide("file://" + dir_ + "/caf%00.css"), "<none>"},
      {Wide("http://example.invalid/a.css"), "<none>"},
      {Wide(path), "<none>"},
      {u"file:///dev/zero", "<none>"},
      {u"file:///dev/null", "<none>"},
      {Wide("file://" + fifo), "<none>"},
      {Wide("file://" + dir_), "<none>"},
      {Wide("file://" + big), "<none>"},
      {Wide("file://" + dir_ + "/missing"), "<none>"},
      {u"file://relative/path", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.address.begin(), c.address.end()));
    EXPECT_EQ(Ask(c.address), c.served);
  }
  hostabi::VmResourceRequest wrongSize;
  wrongSize.size = 88;
  wrongSize.address = u"file:///etc/hostname";
  CByteBlob buffer;
  wrongSize.buffer = &buffer;
  EXPECT_EQ(vm_.Request(&wrongSize), nullptr);
  EXPECT_EQ(vm_.Request(nullptr), nullptr);
}

TEST(StandardModules, UnicodeServicesAreCountedUntilReleased) {
  StubUnicodeModule unicode;
  hostabi::IHostModuleService* service = unicode.GetService();
  unicode.Release();
  EXPECT_EQ(unicode.LiveServices(), 1);
  EXPECT_EQ(service->GetVersion(), 1u);
  service->AddRef();
  service->Release();
  EXPECT_EQ(unicode.LiveServices(), 1);
  service->Release();
  EXPECT_EQ(unicode.LiveServices(), 0);
  EXPECT_EQ(unicode.Operations(), (std::vector<int>{19, 6}));
}

TEST(StandardModules, TheHostHasThemAtStartAndAfterResetUnlessTurnedOff) {
  StandardModules modules;
  StubHost host([&](StubModuleManager& manager, bool on) {
    if (on) modules.RegisterOn(manager);
    else StandardModules::RemoveFrom(manager);
  });
  StubModuleManager& manager = host.ModuleManager();
  auto present = [&] {
    return manager.GetModule(47, 61, "Quorvel", nullptr) != nullptr &&
           manager.GetModule(76, 59, "Tessily", nullptr) != nullptr && manager.GetModule(2, 0, "VM", nullptr) != nullptr;
  };
  EXPECT_TRUE(present());
  EXPECT_EQ(manager.GetModule(3, 42, "Brondak", nullptr), nullptr);
  EXPECT_EQ(manager.GetModule(10, 4, "Fennowar", nullptr), nullptr);
  host.Reset();
  EXPECT_TRUE(present());
  EXPECT_EQ(manager.ModuleRequests().size(), 3u);  // Reset forgot the earlier requests
  host.UseStandardModules(0);
  EXPECT_EQ(manager.GetModule(47, 61, "Quorvel", nullptr), nullptr);
  host.Reset();
  EXPECT_EQ(manager.GetModule(2, 0, "VM", nullptr), nullptr);
  host.UseStandardModules(1);
  EXPECT_TRUE(present());
  // A plain host has none.
  StubHost plain;
  EXPECT_EQ(plain.ModuleManager().GetModule(47, 61, "Quorvel", nullptr), nullptr);
}

}  // namespace
}  // namespace vl::hoststub

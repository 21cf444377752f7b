// The bundle of host services: connecting to the host's modules, the objects
// it hands out, and resource data from the library object's client or the
// virtual machine.
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "canvas_fixture.h"
#include "foundation/byte_blob.h"
#include "host/host_services_bundle.h"
#include "host/library_object.h"
#include "host/module_globals.h"
#include "hoststub/services/raw_slot_call.h"
#include "htmllayout/host_image.h"
#include "htmllayout/host_services.h"
#include "htmllayout/painter_handle.h"

namespace vl::test {
namespace {

using hostabi::IHostServicesBundle;

class HostServicesTest : public CanvasTest {
 protected:
  IHostServicesBundle* Connected() {
    IHostServicesBundle* bundle = CreateHostServicesBundle(&errorContext_);
    EXPECT_NE(bundle, nullptr);
    return bundle;
  }
  int errorContext_ = 0;
};

TEST_F(HostServicesTest, ConnectNeedsThePainterTheUnicodeServiceAndTheVm) {
  IHostServicesBundle* bundle = Connected();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->GetVersion(), 5u);
  EXPECT_NE(bundle->UnicodeService(), nullptr);
  // Without the optional modules, stand-bys answer: version 1, operations 0.
  for (void* standBy : {bundle->XmlService(), bundle->ArchiveService()}) {
    ASSERT_NE(standBy, nullptr);
    EXPECT_EQ(hoststub::CallSlot<uint32_t>(standBy, 0), 1u);
    EXPECT_EQ(hoststub::CallSlot<uint32_t>(standBy, 3, uintptr_t{1}, uintptr_t{2}, uintptr_t{3}, uintptr_t{4}), 0u);
  }
  EXPECT_EQ(hoststub::CallSlot<uint32_t>(bundle->XmlService(), 27), 0u);
  EXPECT_EQ(modules_.Unicode().LiveServices(), 1);
  // The required modules were asked with the error context, the optional ones without.
  for (const hoststub::ModuleRequest& request : manager_.ModuleRequests()) {
    const bool optional = request.name == "Brondak" || request.name == "Fennowar";
    EXPECT_EQ(request.errorContext, optional ? nullptr : &errorContext_) << request.name;
  }
  EXPECT_EQ(bundle->Release(), 0u);
  // Destruction gives everything back.
  EXPECT_EQ(modules_.Unicode().LiveServices(), 0);
  EXPECT_EQ(modules_.Unicode().Operations(), (std::vector<int>{19, 6}));
  EXPECT_EQ(modules_.Vm().Operations(), (std::vector<int>{52}));
}

TEST_F(HostServicesTest, AMissingRequiredModuleGivesNoBundleAndReleasesWhatWasObtained) {
  for (const char* missing : {"Quorvel", "Tessily", "VM"}) {
    SCOPED_TRACE(missing);
    modules_.RegisterOn(manager_);
    manager_.RegisterModule(missing, nullptr);
    modules_.ClearOperations();
    EXPECT_EQ(CreateHostServicesBundle(&errorContext_), nullptr);
    EXPECT_EQ(modules_.Unicode().LiveServices(), 0);
    // The modules obtained before the missing one went back, nothing else.
    const bool painterHeld = std::string(missing) != "Quorvel";
    std::vector<int> painterOps = modules_.Painter().Operations();
    EXPECT_EQ(painterOps, painterHeld ? std::vector<int>{6} : std::vector<int>{});
    EXPECT_TRUE(modules_.Vm().Operations().empty());
  }
}

TEST_F(HostServicesTest, TheMeasuringCanvasIsMadeOnceAndKept) {
  IHostServicesBundle* bundle = Connected();
  void* first = bundle->MeasuringCanvas();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(bundle->MeasuringCanvas(), first);
  auto* canvas = static_cast<CWebCanvas*>(static_cast<hostabi::IWebCanvas*>(first));
  EXPECT_EQ(canvas->RefCount(), 1u);
  ASSERT_NE(canvas->Painter(), nullptr);
  bundle->Release();
}

TEST_F(HostServicesTest, FontHandlesMeasureThroughTheFont) {
  IHostServicesBundle* bundle = Connected();
  auto* handle = static_cast<hostabi::IPainterHandle*>(bundle->NewFontHandle());
  ASSERT_NE(handle, nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -16;
  handle->SetLogFont(&lf);
  auto* canvas = static_cast<hostabi::IWebCanvas*>(bundle->MeasuringCanvas());
  SIZE extent{};
  EXPECT_EQ(handle->MeasureText(canvas, u"abc", 3, &extent), 1u);
  EXPECT_EQ(extent.cx, 24);
  EXPECT_EQ(extent.cy, 16);
  hostabi::FontMetrics metrics{};
  handle->GetMetrics(canvas, &metrics);
  EXPECT_EQ(metrics.lineHeight, 16);
  EXPECT_EQ(metrics.ascent, 12);
  EXPECT_EQ(metrics.descent, 4);
  int32_t advances[3] = {};
  EXPECT_EQ(handle->GetAdvances(canvas, u"abc", 0, 3, advances), 1u);
  EXPECT_EQ(advances[2], 8);
  int32_t out[7] = {-1, -1, -1, -1, -1, -1, -1};
  hostabi::FontTextRecord text{u"abcd", 4, nullptr};
  EXPECT_EQ(handle->MeasureRun(canvas, &text, out), 1u);
  EXPECT_EQ((std::vector<int32_t>(out, out + 7)), (std::vector<int32_t>{-1, 0, 0, 32, 16, 32, 4}));
  handle->Release();
  bundle->Release();
}

// A font object that answers fixed numbers and records what it was given.
struct ScriptedFont : hostabi::IHostFont {
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  void SetLogFont(const LOGFONTW*) override {}
  void GetLogFont(LOGFONTW*) override {}
  void Placeholder4(uintptr_t) override {}
  void Placeholder5(uintptr_t) override {}
  uint32_t GetMetrics(hostabi::FontMetrics* out, hostabi::IHostDeviceInformation* info) override {
    metricsInfo = info;
    if (info != nullptr) {
      info->AddRef();
      infoRefsDuringCall = info->Release();
    }
    out->lineHeight = 1;
    return 1;
  }
  void Placeholder7(uintptr_t) override {}
  void Placeholder8(uintptr_t) override {}
  void Placeholder9(uintptr_t) override {}
  void Placeholder10(uintptr_t) override {}
  void Placeholder11(uintptr_t) override {}
  void Placeholder12(uintptr_t) override {}
  void Placeholder13(uintptr_t) override {}
  uint32_t MeasureText(hostabi::IHostPainter*, const char16_t*, int32_t, SIZE*) override { return 7; }
  uint32_t MeasureRun(hostabi::IHostPainter* painter, hostabi::FontTextRecord*, int32_t* r, int32_t* s,
                      uint32_t) override {
    runPainter = painter;
    const int32_t rv[4] = {1, 2, 3, 4}, sv[2] = {5, 6};
    std::copy(rv, rv + 4, r);
    std::copy(sv, sv + 2, s);
    return answer;
  }
  void Placeholder16(uintptr_t) override {}
  void Placeholder17(uintptr_t) override {}
  uint32_t GetAdvances(hostabi::IHostPainter* painter, const char16_t* text, int32_t* advances,
                       int32_t count) override {
    advancesArgs = {reinterpret_cast<uintptr_t>(painter), reinterpret_cast<uintptr_t>(text),
                    reinterpret_cast<uintptr_t>(advances), static_cast<uintptr_t>(count)};
    return 1;
  }
  uint32_t refs = 1;
  uint32_t answer = 1;
  hostabi::IHostDeviceInformation* metricsInfo = nullptr;
  uint32_t infoRefsDuringCall = 0;
  hostabi::IHostPainter* runPainter = nullptr;
  std::vector<uintptr_t> advancesArgs;
};

TEST_F(HostServicesTest, PainterHandleOperationsMapTheirArguments) {
  ScriptedFont font;
  CPainterHandle* handle = new CPainterHandle(&font);
  EXPECT_EQ(font.refs, 2u);
  CWebCanvas& canvas = Canvas();
  int32_t out[7] = {-1, -1, -1, -1, -1, -1, -1};
  hostabi::FontTextRecord text{u"x", 1, nullptr};
  EXPECT_EQ(handle->MeasureRun(&canvas, &text, out), 1u);
  EXPECT_EQ((std::vector<int32_t>(out + 1, out + 7)), (std::vector<int32_t>{2, 1, 4, 6, 5, 6}));
  EXPECT_EQ(font.runPainter, painter_);
  font.answer = 0;
  int32_t untouched[7] = {9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(handle->MeasureRun(&canvas, &text, untouched), 0u);
  EXPECT_EQ(untouched[1], 9);
  // Operation 7 (canvas, a, b, c, d) reaches the font as (painter, a, d, c).
  int32_t advances[1];
  EXPECT_EQ(handle->GetAdvances(&canvas, u"x", 77, 1, advances), 1u);
  EXPECT_EQ(font.advancesArgs, (std::vector<uintptr_t>{reinterpret_cast<uintptr_t>(painter_),
                                                       reinterpret_cast<uintptr_t>(u"x"),
                                                       reinterpret_cast<uintptr_t>(advances), 1}));
  SIZE size{};
  EXPECT_EQ(handle->MeasureText(&canvas, u"x", 1, &size), 1u);  // a non-zero answer is 1
  // Operation 4 hands slot 25's answer to the font and releases it after.
  painter_->ClearCalls();
  hostabi::FontMetrics metrics{};
  handle->GetMetrics(&canvas, &metrics);
  EXPECT_NE(font.metricsInfo, nullptr);
  EXPECT_EQ(font.infoRefsDuringCall, 1u);
  EXPECT_EQ(Slots(), (std::vector<int>{25}));
  // Without a canvas there is no painter.
  handle->GetMetrics(nullptr, &metrics);
  EXPECT_EQ(font.metricsInfo, nullptr);
  handle->Release();
  EXPECT_EQ(font.refs, 1u);
}

std::vector<uint8_t> Png2x3() {
  std::vector<uint8_t> rgba(2 * 3 * 4, 0x80);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 3;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
  out.resize(size);
  return out;
}

TEST_F(HostServicesTest, ImagesFromBytesAndAtASize) {
  IHostServicesBundle* bundle = Connected();
  const std::vector<uint8_t> png = Png2x3();
  auto* holder = static_cast<hostabi::IHostImageHolder*>(
      bundle->NewImageFromBytes(png.data(), static_cast<uint32_t>(png.size()), u"pictures/a.png"));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetVersion(), 2u);
  EXPECT_EQ(holder->Width(), 2);
  EXPECT_EQ(holder->Height(), 3);
  EXPECT_EQ(std::u16string(holder->Name()), u"pictures/a.png");
  hostabi::IHostImage* image = static_cast<CHostImage*>(holder)->Image();
  CByteBlob bmp;
  const uint32_t options[11] = {44, 0, 0x00FF00FF};
  ASSERT_EQ(image->SaveBitmapFile(&bmp, options, 0), 1u);
  ASSERT_GE(bmp.Size(), 6u);
  EXPECT_EQ(bmp.Data()[0], 'B');
  EXPECT_EQ(bmp.Data()[1], 'M');
  const uint32_t fileSize = bmp.Data()[2] | (bmp.Data()[3] << 8) | (bmp.Data()[4] << 16) | (uint32_t(bmp.Data()[5]) << 24);
  EXPECT_EQ(fileSize, bmp.Size());
  holder->Release();

  auto* sized = static_cast<hostabi::IHostImageHolder*>(bundle->NewImage(0, 0, 5, 4));
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->Width(), 5);
  EXPECT_EQ(sized->Height(), 4);
  EXPECT_EQ(std::u16string(sized->Name()), u"");
  sized->Release();

  // Hostile byte counts give nothing; a broken picture gives an empty image.
  EXPECT_EQ(bundle->NewImageFromBytes(nullptr, 10, u"x"), nullptr);
  EXPECT_EQ(bundle->NewImageFromBytes(png.data(), 0, u"x"), nullptr);
  EXPECT_EQ(bundle->NewImageFromBytes(png.data(), 64u * 1024 * 1024 + 1, u"x"), nullptr);
  auto* broken = static_cast<hostabi::IHostImageHolder*>(bundle->NewImageFromBytes(png.data(), 20, u"x"));
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->Width(), 0);
  broken->Release();
  bundle->Release();
}

struct FakeClient : hostabi::ILibraryClient {
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  uint32_t LoadResource(const char16_t* address, const void** data, uint32_t* size) override {
    asked = address;
    *data = "client";
    *size = 6;
    return 7;
  }
  uint32_t refs = 1;
  std::u16string asked;
};

TEST_F(HostServicesTest, ResourcesComeFromTheClientOrTheVm) {
  IHostServicesBundle* bundle = Connected();
  const void* data = reinterpret_cast<const void*>(0x1);
  uint32_t size = 99;
  EXPECT_EQ(bundle->LoadResource(u"", &data, &size), 0u);
  EXPECT_EQ(bundle->LoadResource(nullptr, &data, &size), 0u);
  EXPECT_EQ(data, reinterpret_cast<const void*>(0x1));
  EXPECT_EQ(size, 99u);

  // Through the virtual machine: a file's bytes.
  char dir[] = "/tmp/vlresXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/style.css";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("p{color:red}", f);
  std::fclose(f);
  const std::string url = "file://" + path;
  const std::u16string address(url.begin(), url.end());
  modules_.Vm().ClearOperations();
  ASSERT_EQ(bundle->LoadResource(address.c_str(), &data, &size), 1u);
  EXPECT_EQ(std::string(static_cast<const char*>(data), size), "p{color:red}");
  EXPECT_EQ(modules_.Vm().Operations(), (std::vector<int>{11}));
  // No result object from the VM is no answer.
  EXPECT_EQ(bundle->LoadResource(u"http://example.invalid/", &data, &size), 0u);
  std::remove(path.c_str());
  rmdir(dir);

  // With a client on the library object, the client answers.
  CLibraryObject* library = CLibraryObject::Create();
  FakeClient client;
  library->SetClient(&client);
  gLibraryObject.store(library);
  modules_.Vm().ClearOperations();
  EXPECT_EQ(bundle->LoadResource(u"a.css", &data, &size), 1u);
  EXPECT_EQ(client.asked, u"a.css");
  EXPECT_EQ(size, 6u);
  EXPECT_TRUE(modules_.Vm().Operations().empty());
  gLibraryObject.store(nullptr);
  library->Release();
  bundle->Release();
}

}  // namespace
}  // namespace vl::test

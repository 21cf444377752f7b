// The layout factory as the host gets it from the object factory: every
// slot, the one reference each made object comes with, HTML blocks over
// UTF-8 text laid out by the web engine, and objects that outlive the
// factory that made them.
#include <gtest/gtest.h>

#include <string>

#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "host/module_globals.h"
#include "host/object_factory.h"
#include "hostabi/layout_factory.h"
#include "hoststub/services/stub_string_service.h"
#include "htmllayout/layout_cache.h"
#include "platform/gdi.h"
#include "rtflayout/layout_factory.h"
#include "web_engine_fixture.h"

namespace vl::test {
namespace {

using hostabi::IGraphicsContext;
using hostabi::ILayoutBlock;
using hostabi::ILayoutFactory;

// The texts of a laid-out block's text elements, joined by '|'.
std::u16string TextsOf(ILayoutBlock* block) {
  std::u16string texts;
  for (int32_t i = 0; i < block->GetElementCount(); ++i) {
    hostabi::ILayoutElement* element = block->GetElement(i);
    if (element == nullptr) continue;
    if (hostabi::ILayoutText* text = element->AsText()) {
      if (!texts.empty()) texts += u'|';
      texts += text->GetText();
    }
    element->Release();
  }
  return texts;
}

// Objects of the layout interfaces come with exactly one reference.
template <typename Object>
void ExpectOneReference(Object* object) {
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->AddRef(), 2u);
  EXPECT_EQ(object->Release(), 1u);
}

class LayoutFactoryTest : public WebEngineTest {
 protected:
  void SetUp() override {
    WebEngineTest::SetUp();
    gHostStringManager.store(&strings_);
    SetScreenResolution(96);
    dc_ = CreateDeviceMemoryDC(DT_RASDISPLAY, 96, 96);
    // Named here so that the linker takes the factory and the HTML layout's
    // block maker from the libraries, as the component links them whole.
    CLayoutFactory::New()->Release();
    NewHtmlLayoutBlock(nullptr, nullptr, 0, -1)->Release();
    factory_ = static_cast<ILayoutFactory*>(QueryProxy(kProxyLayoutFactory));
    ASSERT_NE(factory_, nullptr);
  }
  void TearDown() override {
    if (factory_ != nullptr) factory_->Release();
    DestroyLayoutCache();
    if (dc_ != nullptr) DeleteDC(dc_);
    SetScreenResolution(-1);
    gHostStringManager.store(nullptr);
    WebEngineTest::TearDown();
  }
  // Lays the block out at 300 x 200 and answers its texts.
  std::u16string LaidOutTexts(ILayoutBlock* block, IGraphicsContext* context) {
    const SIZE size{300, 200};
    EXPECT_EQ(block->Layout(context, &size), 1);
    return TextsOf(block);
  }

  hoststub::StubStringService strings_;
  HDC dc_ = nullptr;
  ILayoutFactory* factory_ = nullptr;
};

TEST_F(LayoutFactoryTest, EverySlotAnswersAndEveryObjectComesWithOneReference) {
  EXPECT_EQ(factory_->GetVersion(), 3);
  ExpectOneReference(factory_);

  IGraphicsContext* context = factory_->CreateGraphicsContext(dc_, -1, -1, nullptr);
  ExpectOneReference(context);
  EXPECT_EQ(context->GetVersion(), 2);
  EXPECT_EQ(context->GetResolution(), 96);
  IGraphicsContext* fine = factory_->CreateGraphicsContext(dc_, 192, 192, nullptr);
  ExpectOneReference(fine);
  EXPECT_EQ(fine->GetResolution(), 192);
  IGraphicsContext* painted = factory_->CreateGraphicsContextFromPainter(painter_);
  ExpectOneReference(painted);
  EXPECT_EQ(painted->GetResolution(), 96);
  EXPECT_EQ(painted->GetPainter(), painter_);

  ILayoutBlock* rtf = factory_->CreateRtfDocument("{\\rtf1 ab}", 0, -1);
  ExpectOneReference(rtf);
  EXPECT_EQ(rtf->GetVersion(), 1);
  EXPECT_EQ(LaidOutTexts(rtf, context), u"ab");
  ILayoutBlock* noRtf = factory_->CreateRtfDocument(nullptr, 0, -1);
  ExpectOneReference(noRtf);
  EXPECT_EQ(LaidOutTexts(noRtf, context), u"");

  const CRefString html = CRefString::FromCString("<p>\xC3\xA9</p>");
  ILayoutBlock* block = factory_->CreateHtmlLayout(html.Bytes(), nullptr, 0, -1);
  ExpectOneReference(block);
  EXPECT_EQ(block->GetVersion(), 1);
  EXPECT_EQ(LaidOutTexts(block, context), u"\u00E9");
  ILayoutBlock* noHtml = factory_->CreateHtmlLayout(nullptr, nullptr, 0, -1);
  ExpectOneReference(noHtml);
  EXPECT_EQ(LaidOutTexts(noHtml, context), u"");
  EXPECT_EQ(noHtml->GetElementCount(), 0);

  for (ILayoutBlock* b : {rtf, noRtf, block, noHtml}) EXPECT_EQ(b->Release(), 0u);
  for (IGraphicsContext* c : {context, fine, painted}) EXPECT_EQ(c->Release(), 0u);
}

TEST_F(LayoutFactoryTest, ObjectsOutliveTheFactoryThatMadeThem) {
  ILayoutFactory* factory = static_cast<ILayoutFactory*>(QueryProxy(kProxyLayoutFactory));
  ASSERT_NE(factory, nullptr);
  IGraphicsContext* context = factory->CreateGraphicsContext(dc_, -1, -1, nullptr);
  ILayoutBlock* rtf = factory->CreateRtfDocument("{\\rtf1 one\\par two}", 0, -1);
  const CRefString html = CRefString::FromCString("<p>three</p>");
  ILayoutBlock* block = factory->CreateHtmlLayout(html.Bytes(), nullptr, 0, -1);
  EXPECT_EQ(factory->Release(), 0u);  // destroyed

  EXPECT_EQ(LaidOutTexts(rtf, context), u"one|\n|two");
  EXPECT_EQ(LaidOutTexts(block, context), u"three");
  rtf->Release();
  block->Release();
  context->Release();
}

}  // namespace
}  // namespace vl::test

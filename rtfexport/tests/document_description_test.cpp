/*
 * Checks the document description through its two faces, the element interface and the settings
 * interface, which work on one object with one reference count and one document block. Many calls
 * go by slot number instead of by method, so they pin down the order of the operation table as
 * well as the behaviour. The stubs count references, which shows for each way of handing over an
 * interface whether the description adds a reference or takes over the caller's.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hoststub/report/report_elements.h"
#include "hoststub/services/raw_slot_call.h"
#include "rtfexport/document_description.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hoststub::CallSlot;
using hoststub::StubCounted;
using hoststub::StubSettingsObject;

// The description of a test, released at the end of it.
struct Description {
  CDocumentDescription* d = CDocumentDescription::Create();
  // Expects to drop the last reference, so a test that leaves an extra one behind fails here.
  ~Description() { EXPECT_EQ(d->Release(), 0u); }
  hostabi::IDocumentSettings* Settings() { return d->Settings(); }
};

TEST(DocumentDescription, ElementInterfaceAnswersOverTheDocumentBlock) {
  Description desc;
  CDocumentDescription* d = desc.d;
  EXPECT_EQ(CallSlot<int32_t>(d, 2), 3);
  EXPECT_EQ(CallSlot<void*>(d, 3), nullptr);
  EXPECT_EQ(CallSlot<void*>(d, 4), nullptr);
  CallSlot<void, int32_t>(d, 10, 1234);
  CallSlot<void, int32_t>(d, 117, -1);
  EXPECT_EQ(d->Block().element.x, 1234);
  EXPECT_EQ(CallSlot<int32_t>(d, 11), 1234);
  EXPECT_EQ(CallSlot<int32_t>(d, 115), -1);
  EXPECT_EQ(d->Block().element.size, 1592u);
  EXPECT_EQ(d->Block().element.version, 110u);
}

TEST(DocumentDescription, Slot5HandsOutTheSettingsWithAReference) {
  Description desc;
  auto* settings = CallSlot<hostabi::IDocumentSettings*>(desc.d, 5);
  ASSERT_EQ(settings, desc.Settings());
  EXPECT_EQ(desc.d->RefCount(), 2u);
  EXPECT_EQ(CallSlot<int32_t>(settings, 2), 22);
  EXPECT_EQ(CallSlot<hostabi::DocumentPropertyBlock*>(settings, 3), &desc.d->Block());
  // The way back adds no reference: the AddRef that follows answers 3, one more than the 2 counted
  // above.
  EXPECT_EQ(CallSlot<hostabi::IReportElement*>(settings, 5), desc.d);
  EXPECT_EQ(CallSlot<uint32_t>(settings, 0), 3u);  // AddRef of the description
  EXPECT_EQ(CallSlot<uint32_t>(settings, 1), 2u);
  EXPECT_EQ(settings->Release(), 1u);
}

TEST(DocumentDescription, SettingsWordsReachTheDocumentBlock) {
  Description desc;
  hostabi::IDocumentSettings* s = desc.Settings();
  CallSlot<void, uint32_t>(s, 6, 11u);
  CallSlot<void, uint32_t>(s, 8, 12u);
  // Written straight into the block and read by slot: word 2 by slot 10 and word 43 by slot 51,
  // both at index plus eight.
  desc.d->Block().words[2] = 13;
  desc.d->Block().words[43] = 14;
  EXPECT_EQ(CallSlot<uint32_t>(s, 7), 11u);
  EXPECT_EQ(CallSlot<uint32_t>(s, 9), 12u);
  EXPECT_EQ(CallSlot<uint32_t>(s, 10), 13u);
  EXPECT_EQ(CallSlot<uint32_t>(s, 51), 14u);
  // Words A to E, kept beside the block.
  for (int set : {52, 54, 58, 60, 62}) CallSlot<void, uint32_t>(s, set, 100u + set);
  // Read back only after all five are written, so two words sharing storage would show. Slot 52
  // stores 152 and slot 53 must answer it.
  for (int set : {52, 54, 58, 60, 62}) EXPECT_EQ(CallSlot<uint32_t>(s, set + 1), 100u + set);
  // Addresses of words F to I.
  uint32_t* f = CallSlot<uint32_t*>(s, 66);
  uint32_t* g = CallSlot<uint32_t*>(s, 67);
  uint32_t* h = CallSlot<uint32_t*>(s, 79);
  uint32_t* i = CallSlot<uint32_t*>(s, 95);
  ASSERT_TRUE(f && g && h && i);
  EXPECT_TRUE(f != g && g != h && h != i && f != i);
  // Slots without a role answer 0.
  for (int slot : {68, 78, 80, 94, 96, 97}) EXPECT_EQ(CallSlot<intptr_t>(s, slot), 0) << slot;
}

TEST(DocumentDescription, StringsByIdAreCopies) {
  Description desc;
  hostabi::IDocumentSettings* s = desc.Settings();
  EXPECT_EQ(CallSlot<const char16_t*>(s, 56, 5u), nullptr);
  std::u16string text = u"Report title";
  CallSlot<void, uint32_t, const char16_t*>(s, 57, 5u, text.c_str());
  // A description that had kept the pointer would no longer find the title.
  text.clear();
  ASSERT_NE(s->GetString(5), nullptr);
  EXPECT_EQ(std::u16string(s->GetString(5)), u"Report title");
  s->SetString(5, u"Other");
  EXPECT_EQ(std::u16string(s->GetString(5)), u"Other");
  EXPECT_EQ(desc.d->Strings().Count(), 1u);
}

TEST(DocumentDescription, AddInterfaceKeepsAReferenceUntilTheDescriptionGoes) {
  StubCounted a(1);
  StubCounted b(1);
  {
    Description desc;
    EXPECT_EQ(CallSlot<int32_t>(desc.Settings(), 4, static_cast<hostabi::IHostCounted*>(&a)), 1);
    EXPECT_EQ(desc.Settings()->AddInterface(&b), 2);
    // The answer is the number held, and a null is not counted.
    EXPECT_EQ(desc.Settings()->AddInterface(nullptr), 2);
    EXPECT_EQ(a.RefCount(), 2u);
    EXPECT_EQ(b.RefCount(), 2u);
  }
  EXPECT_EQ(a.RefCount(), 1u);
  EXPECT_EQ(b.RefCount(), 1u);
}

TEST(DocumentDescription, SetInterfaceTakesAReferenceAndReleasesTheOldOne) {
  StubSettingsObject first(1);
  StubSettingsObject second(1);
  {
    Description desc;
    hostabi::IDocumentSettings* s = desc.Settings();
    CallSlot<void, hostabi::IHostSettingsObject*>(s, 64, &first);
    EXPECT_EQ(first.RefCount(), 2u);
    EXPECT_EQ(CallSlot<hostabi::IHostSettingsObject*>(s, 65), &first);
    s->SetInterface(&second);
    // Back to 1 also shows that slot 65 lent the pointer without adding a reference.
    EXPECT_EQ(first.RefCount(), 1u);
    EXPECT_EQ(second.RefCount(), 2u);
    s->SetInterface(&second);
    // Setting what is already held leaves the count balanced at 2.
    EXPECT_EQ(second.RefCount(), 2u);
  }
  EXPECT_EQ(second.RefCount(), 1u);
}

TEST(DocumentDescription, ResetClearsTheBlockAndTheWordsAndKeepsStringsAndInterfaces) {
  // The stubs are declared before the description because locals go in reverse order, and the
  // description still releases `kept` when it goes.
  StubCounted kept(1);
  StubSettingsObject held(1);
  Description desc;
  hostabi::IDocumentSettings* s = desc.Settings();
  desc.d->Block().element.type = 7;
  desc.d->Block().words[100] = 9;
  for (int set : {52, 54, 58, 60, 62}) CallSlot<void, uint32_t>(s, set, 1u);
  for (int slot : {66, 67, 79, 95}) *CallSlot<uint32_t*>(s, slot) = 2;
  s->SetString(1, u"kept");
  s->AddInterface(&kept);
  s->SetInterface(&held);

  desc.d->Reset();

  EXPECT_EQ(desc.d->Block().element.size, 1592u);
  EXPECT_EQ(desc.d->Block().element.version, 110u);
  EXPECT_EQ(desc.d->Block().element.type, 0);
  EXPECT_EQ(desc.d->Block().words[100], 0u);
  EXPECT_EQ(s->GetWordA(), 0u);
  EXPECT_EQ(s->GetWordB(), 0u);
  EXPECT_EQ(s->GetWordC(), 0u);
  EXPECT_EQ(s->GetWordD(), 0u);
  EXPECT_EQ(s->GetWordE(), 1u);
  EXPECT_EQ(*s->GetFieldF(), 0u);
  EXPECT_EQ(*s->GetFieldG(), 0u);
  EXPECT_EQ(*s->GetFieldH(), 2u);
  EXPECT_EQ(*s->GetFieldI(), 2u);
  // Reset releases the interface from SetInterface, while those from AddInterface stay until the
  // description goes.
  EXPECT_EQ(s->GetInterface(), nullptr);
  EXPECT_EQ(held.RefCount(), 1u);
  EXPECT_EQ(std::u16string(s->GetString(1)), u"kept");
  EXPECT_EQ(desc.d->InterfaceCount(), 1);
  EXPECT_EQ(kept.RefCount(), 2u);
}

TEST(DocumentDescription, HeldElementInterfaceIsReleasedWithTheDescription) {
  StubCounted held(1);
  {
    Description desc;
    CallSlot<void, hostabi::IHostCounted*>(desc.d, 124, &held);
    // Unlike AddInterface, slot 124 adds nothing: the caller's one reference now belongs to the
    // description.
    EXPECT_EQ(held.RefCount(), 1u);
  }
  EXPECT_EQ(held.RefCount(), 0u);
}

}  // namespace
}  // namespace vl::test

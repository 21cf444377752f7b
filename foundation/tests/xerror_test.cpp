/*
 * Checks the reference-counted CXError together with the module's error table. SetError looks an
 * id up in the table, takes level and code from its record and adds the formatted message to the
 * text and the id list; further tests cover debug lines, string fields, typed info items and
 * nested errors, then reset, copy, move and lifetime. Most expected messages come from MessageOf,
 * which formats them again from the same descriptor, so the tests don't repeat the wording. The
 * fixture's object starts with one reference, and TearDown requires its release to be the last.
 */
#include "foundation/xerror.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/error_table.h"
#include "foundation/module_descriptor.h"
#include "platform/last_error.h"

namespace vl {
namespace {

// Turns null into an empty string, so a test that must tell the two apart reads the field itself.
std::u16string S(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// Formats the message without going through CXError, which makes it an independent expected value.
// A failure is reported with the id, and the test goes on.
std::u16string MessageOf(uint32_t id, std::initializer_list<MessageInsert> inserts = {}) {
  CPlainString out;
  EXPECT_EQ(FormatMessageText(gModuleDescriptor, id, out, inserts), 1) << id;
  return S(out.CStr());
}

std::vector<uint32_t> Ids(const CXError& e) {
  return std::vector<uint32_t>(e.MessageIds().begin(), e.MessageIds().end());
}

// An error object held the way owners hold one (one reference).
class ErrorFixture : public testing::Test {
 protected:
  void SetUp() override { error = CXError::New(gModuleDescriptor); }
  // A test that leaves an extra reference on the object fails here.
  void TearDown() override { EXPECT_EQ(error->Release(), 0u); }
  CXError* error = nullptr;
};

using XError = ErrorFixture;

TEST_F(XError, ANewErrorIsEmptyAtLevelOne) {
  EXPECT_EQ(error->RefCount(), 1u);
  EXPECT_EQ(error->Level(), CXError::kLevelNoError);
  EXPECT_EQ(error->ErrorId(), 0u);
  EXPECT_EQ(error->ComponentNumber(), 5u);
  EXPECT_EQ(S(error->MessageText()), u"");
  EXPECT_EQ(error->InfoCount(), 0);
  EXPECT_EQ(error->NestedCount(), 0);
}

struct SetErrorCase {
  uint32_t errorId;
  uint32_t level;
  uint32_t code;
  uint32_t messageId;
};

class SetErrorTable : public testing::TestWithParam<SetErrorCase> {};

TEST_P(SetErrorTable, TakesLevelCodeAndMessageFromTheRecord) {
  const SetErrorCase& c = GetParam();
  // Lives on the stack, so the end of the scope destroys it; a Release down to zero would try to
  // delete it.
  CXError error(gModuleDescriptor);
  error.SetError(gModuleDescriptor, c.errorId);
  EXPECT_EQ(error.ErrorId(), c.errorId);
  EXPECT_EQ(error.Level(), c.level);
  EXPECT_EQ(error.Code(), c.code);
  EXPECT_EQ(Ids(error), std::vector<uint32_t>{c.messageId});
  EXPECT_EQ(S(error.MessageText()), MessageOf(c.messageId));
  EXPECT_EQ(S(error.ModuleFileName()), u"vl200rtf.dll");
  EXPECT_EQ(S(error.VersionText()), u"20.0.22.0");
  EXPECT_EQ(S(error.DebugText()), u"");
}

// Builds the cases from gstErrorDef itself, so a new record is covered without a change here. This
// checks SetError against the table; the ErrorTable test pins some of the values.
std::vector<SetErrorCase> AllDefinitions() {
  std::vector<SetErrorCase> cases;
  for (const ErrorDefinition& d : gstErrorDef)
    cases.push_back({d.errorId, d.level, d.code, d.messageId});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, SetErrorTable, testing::ValuesIn(AllDefinitions()),
                         [](const testing::TestParamInfo<SetErrorCase>& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores, so two records with the same id would clash here.
                           return std::to_string(info.param.errorId);
                         });

TEST(ErrorTable, HoldsTheFifteenModuleErrors) {
  EXPECT_EQ(kErrorDefinitionCount, 15u);
  const ErrorDefinition* html = FindErrorDefinition(gstErrorDef, kErrorDefinitionCount, 50001);
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(html->messageId, 5270u);
  // The code may differ from the id: 50001 has code 1, while 50012 and 50015 use their own id.
  EXPECT_EQ(html->code, 1u);
  EXPECT_EQ(html->level, 2u);
  const ErrorDefinition* severe = FindErrorDefinition(gstErrorDef, kErrorDefinitionCount, 50012);
  ASSERT_NE(severe, nullptr);
  EXPECT_EQ(severe->level, 3u);
  EXPECT_EQ(severe->code, 50012u);
  // The component's own: RTF its reader could not read.
  const ErrorDefinition* rtf = FindErrorDefinition(gstErrorDef, kErrorDefinitionCount, 50015);
  ASSERT_NE(rtf, nullptr);
  EXPECT_EQ(rtf->messageId, 5271u);
  EXPECT_EQ(rtf->code, 50015u);
  EXPECT_EQ(rtf->level, 2u);
  EXPECT_EQ(FindErrorDefinition(gstErrorDef, kErrorDefinitionCount, 50016), nullptr);
  EXPECT_EQ(gModuleDescriptor.errorTable, gstErrorDef);
  EXPECT_EQ(gModuleDescriptor.errorCount, 15u);
  EXPECT_EQ(gModuleDescriptor.componentNumber, 5u);
}

TEST_F(XError, TheHtmlSyntaxErrorCarriesTheParsersLineAndMessage) {
  error->SetError(gModuleDescriptor, kErrorHtmlSyntax,
                  {MessageInsert::Signed(42), MessageInsert::Text(u"la fin pr\u00E9matur\u00E9e")});
  EXPECT_EQ(error->Level(), 2u);
  EXPECT_EQ(error->Code(), 1u);
  EXPECT_EQ(Ids(*error), std::vector<uint32_t>{5270});
  EXPECT_EQ(S(error->MessageText()),
            MessageOf(5270, {MessageInsert::Signed(42), MessageInsert::Text(u"la fin pr\u00E9matur\u00E9e")}));
  // The comparison above would also pass if both sides lost the inserts; this one would not.
  EXPECT_NE(S(error->MessageText()).find(u"42"), std::u16string::npos);
}

// Wraps the C variable arguments to obtain a va_list. The compiler does not check them, so the
// caller has to pass the types the message expects, here a signed number and a UTF-16 text.
void SetErrorWithArgs(CXError& error, uint32_t id, ...) {
  va_list args;
  va_start(args, id);
  error.SetErrorV(gModuleDescriptor, id, args);
  va_end(args);
}

TEST_F(XError, SetErrorAlsoTakesAnArgumentList) {
  SetErrorWithArgs(*error, kErrorHtmlSyntax, 9, u"msg");
  EXPECT_EQ(S(error->MessageText()), MessageOf(5270, {MessageInsert::Signed(9), MessageInsert::Text(u"msg")}));
}

TEST_F(XError, AnIdWithoutDefinitionGivesLevelThreeAndOneDebugLine) {
  error->SetError(gModuleDescriptor, 50002);
  // The failed lookup raises the level from 2 to 3 but leaves the id of the earlier error in
  // place.
  error->SetError(gModuleDescriptor, 49999);
  EXPECT_EQ(error->Level(), 3u);
  EXPECT_EQ(error->ErrorId(), 50002u);  // kept
  std::u16string debug = S(error->DebugText());
  EXPECT_EQ(debug,
            u"##(CXError)-Pas de definition d'erreur dans gstErrorDef pour l'identifiant <49999>##");
  EXPECT_EQ(debug.find(u"\r\n"), std::u16string::npos);

  CXError fresh(gModuleDescriptor);
  fresh.SetError(gModuleDescriptor, 49999);
  EXPECT_EQ(fresh.Level(), 3u);
  // With no earlier error the id stays 0 and no message id is recorded, yet the module file name
  // is filled in.
  EXPECT_EQ(fresh.ErrorId(), 0u);
  EXPECT_EQ(Ids(fresh), std::vector<uint32_t>{});
  EXPECT_EQ(S(fresh.ModuleFileName()), u"vl200rtf.dll");
}

TEST_F(XError, SettingTheSameLevelAgainKeepsTheMessagesAndPutsTheNewFirst) {
  error->SetError(gModuleDescriptor, 50002);
  error->SetError(gModuleDescriptor, 50003);
  EXPECT_EQ(error->Level(), 2u);
  EXPECT_EQ(error->ErrorId(), 50003u);
  // 50002 brings message 6309 and 50003 brings 6310. The later one goes in front, in the id list
  // as in the text.
  EXPECT_EQ(Ids(*error), (std::vector<uint32_t>{6310, 6309}));
  EXPECT_EQ(S(error->MessageText()), MessageOf(6310) + u"\r\n" + MessageOf(6309));
}

TEST_F(XError, MessagesAreLinesJoinedByCrLfInCallOrder) {
  error->AppendMessage(gModuleDescriptor, 6309);
  error->AppendMessage(gModuleDescriptor, 6310);
  std::u16string t1 = MessageOf(6309), t2 = MessageOf(6310), t3 = MessageOf(6311);
  EXPECT_EQ(S(error->MessageText()), t1 + u"\r\n" + t2);
  EXPECT_EQ(Ids(*error), (std::vector<uint32_t>{6309, 6310}));
  error->PrependMessage(gModuleDescriptor, 6311);
  // The id list follows the order of the lines, so prepending puts the new id first there too.
  EXPECT_EQ(Ids(*error), (std::vector<uint32_t>{6311, 6309, 6310}));
  EXPECT_EQ(S(error->MessageText()), t3 + u"\r\n" + t1 + u"\r\n" + t2);
  EXPECT_EQ(S(error->ModuleFileName()), u"vl200rtf.dll");
}

TEST_F(XError, AMessageThatCannotBeLoadedLeavesADebugLine) {
  error->AppendMessage(gModuleDescriptor, 6309);
  error->AppendMessage(gModuleDescriptor, 258);
  EXPECT_EQ(S(error->MessageText()), MessageOf(6309));
  // The id is recorded even though the text gains no line, so ids and lines need not match one to
  // one.
  EXPECT_EQ(Ids(*error), (std::vector<uint32_t>{6309, 258}));
  EXPECT_EQ(S(error->DebugText()), u"##(CXError)-Ressource <258> non charg\u00E9e##");
}

// A lookup that finds an empty text for every id.
int32_t EmptyTextLookup(MessageRequest* request) {
  // Static, because the request keeps a pointer to it after the function returns.
  static const uint8_t nothing[1] = {0};
  request->text = nothing;
  request->packedLength = 0;
  request->width = 1;
  request->kind = 0;
  // Reports the message as found, which leads to the debug line for an empty message and not to
  // the one for a resource that did not load.
  return 1;
}

TEST_F(XError, AnEmptyMessageLeavesADebugLineWithTheLastError) {
  // Only this copy gets the other lookup; the global descriptor stays as it is.
  ModuleDescriptor empty = gModuleDescriptor;
  empty.lookupMessage = EmptyTextLookup;
  // Set just before the call, because the debug line quotes the last error.
  SetLastError(5);
  error->AppendMessage(empty, 7);
  EXPECT_EQ(S(error->MessageText()), u"");
  EXPECT_EQ(S(error->DebugText()), u"##(CXError)-Ressource <7> vide. LastError = <5>##");
}

TEST_F(XError, OutsideTextIsNeverTakenAsAFormat) {
  // The path contains %1, itself an insert mark. Formatting the finished text a second time would
  // replace it.
  error->AppendMessage(gModuleDescriptor, 28139, {MessageInsert::Text(u"/tmp/%1x")});
  std::u16string text = S(error->MessageText());
  EXPECT_NE(text.find(u"/tmp/%1x"), std::u16string::npos) << std::string(text.begin(), text.end());
  EXPECT_EQ(text, MessageOf(28139, {MessageInsert::Text(u"/tmp/%1x")}));
  // The percent signs of the argument are plain text; only those of the format string are
  // conversions.
  error->AddDebugLine(u"##(IXStream)-Path=<%s>##", u"/tmp/%d%s%n");
  EXPECT_EQ(S(error->DebugText()), u"##(IXStream)-Path=</tmp/%d%s%n>##");
}

TEST_F(XError, DebugLinesAreFramedAsWrittenAndJoinedByCrLf) {
  // A pointer prints as 16 digits padded with zeros and without a 0x prefix.
  error->AddDebugLine(u"##(IXStream)-Handle=<%p>##", reinterpret_cast<void*>(0x1234));
  error->AddDebugLine(u"##(IXStream)-A lire=<%u>, lu=<%u>##", 10u, 4u);
  // A line break added for it would show up at the end of the expected text.
  error->AddDebugLine(u"%s", u"");  // an empty line adds nothing
  EXPECT_EQ(S(error->DebugText()),
            u"##(IXStream)-Handle=<0000000000001234>##\r\n##(IXStream)-A lire=<10>, lu=<4>##");
}

TEST_F(XError, ALongDebugLineIsKeptWhole) {
  // The 5000 characters make sure that the formatted line is not cut at some smaller buffer size.
  // The conversions after the path prove that its end arrives: 3.25 as 3.250 and 255 as 000000ff.
  std::u16string path(5000, u'p');
  error->AddDebugLine(u"##(IXStream)-%s-%5.3f-%08x##", path.c_str(), 3.25, 255u);
  EXPECT_EQ(S(error->DebugText()), u"##(IXStream)-" + path + u"-3.250-000000ff##");
}

TEST_F(XError, AppendLineAddsALine) {
  EXPECT_TRUE(error->AppendLine(u"one"));
  EXPECT_TRUE(error->AppendLine(u"two"));
  EXPECT_EQ(S(error->MessageText()), u"one\r\ntwo");
}

TEST_F(XError, StringOperationsFreeTheOldValueAndAcceptTheirOwnText) {
  char16_t** field = error->Field(CXError::kThirdText);
  ASSERT_NE(error->SetString(field, u"abcdef"), nullptr);
  // The new value lies inside the old buffer, so it has to be copied before that buffer is freed.
  ASSERT_NE(error->SetString(field, *field + 2), nullptr);  // a piece of the old value
  EXPECT_EQ(S(*field), u"cdef");
  // The source is the very buffer being extended, so growing it must not lose the text still to be
  // copied.
  ASSERT_NE(error->AppendString(field, *field), nullptr);  // itself
  EXPECT_EQ(S(*field), u"cdefcdef");
  char16_t* same = *field;
  // Assigning the pointer the field already holds has to keep it; freeing the old value first
  // would leave a dangling pointer.
  EXPECT_EQ(error->AssignString(field, same), same);
  // Shortens "cdefcdef" to its first three characters.
  ASSERT_NE(error->ResizeString(field, 3), nullptr);
  EXPECT_EQ(S(*field), u"cde");
  // An empty text frees the field and stores null, so a null result is no failure here.
  EXPECT_EQ(error->SetString(field, u""), nullptr);
  EXPECT_EQ(*field, nullptr);
  char16_t** fresh = error->Field(CXError::kFurtherText1);
  // Resizing a null field allocates an empty text, and the append below starts at its terminator,
  // not after four characters.
  ASSERT_NE(error->ResizeString(fresh, 4), nullptr);
  EXPECT_EQ(S(*fresh), u"");
  ASSERT_NE(error->AppendString(fresh, u"x"), nullptr);
  EXPECT_EQ(S(*fresh), u"x");
  error->FreeString(fresh);
  EXPECT_EQ(*fresh, nullptr);
}

TEST_F(XError, InfoItemsByType) {
  // The type number decides how the value is held: 1 is a text, 12 and 15 are words, 29 is a bare
  // pointer.
  EXPECT_TRUE(error->SetInfoText(1, u"/data/a.rtf"));
  EXPECT_TRUE(error->SetInfoWords(12, 7, 8));
  EXPECT_TRUE(error->SetInfoWord(15, 9));
  int target = 0;
  EXPECT_TRUE(error->SetInfo(29, &target));
  // These types take no item: the call returns false and the count stays at four.
  for (uint32_t ignored : {0u, 34u, 35u, 40u}) EXPECT_FALSE(error->SetInfoWord(ignored, 1));
  EXPECT_EQ(error->InfoCount(), 4);
  EXPECT_EQ(S(error->FindInfo(1)->value.text), u"/data/a.rtf");
  EXPECT_EQ(error->FindInfo(12)->value.words[1], 8u);
  EXPECT_EQ(error->FindInfo(15)->value.words[0], 9u);
  EXPECT_EQ(error->FindInfo(29)->value.pointer, &target);

  // A null value never removes an item; a new value replaces the old one.
  EXPECT_FALSE(error->SetInfo(1, nullptr));
  // No item of type 2 exists yet, and a null value does not create one.
  EXPECT_FALSE(error->SetInfo(2, nullptr));
  EXPECT_TRUE(error->SetInfoText(1, u"/data/b.rtf"));
  EXPECT_EQ(error->InfoCount(), 4);
  EXPECT_EQ(S(error->FindInfo(1)->value.text), u"/data/b.rtf");
  // The stored text itself as the new value.
  EXPECT_TRUE(error->SetInfoText(1, error->FindInfo(1)->value.text));
  EXPECT_EQ(S(error->FindInfo(1)->value.text), u"/data/b.rtf");
  // Also drops the pointer to the local target before that goes out of scope.
  error->ClearInfo();
  EXPECT_EQ(error->InfoCount(), 0);
}

TEST_F(XError, ACountedItemHoldsAReferenceTakenThroughAddRef) {
  CXError* a = CXError::New(gModuleDescriptor);
  CXError* b = CXError::New(gModuleDescriptor);
  // Creation gives one reference and the item adds a second.
  ASSERT_TRUE(error->SetInfo(21, a));
  EXPECT_EQ(a->RefCount(), 2u);
  ASSERT_TRUE(error->SetInfo(21, a));  // the same object: kept, no second reference
  EXPECT_EQ(a->RefCount(), 2u);
  // Replacing the item gives back the reference on a and takes one on b.
  ASSERT_TRUE(error->SetInfo(21, b));
  EXPECT_EQ(a->RefCount(), 1u);
  EXPECT_EQ(b->RefCount(), 2u);
  error->Reset();
  EXPECT_EQ(b->RefCount(), 1u);
  // The test still owns the reference from New on both objects.
  a->Release();
  b->Release();
}

// An interface that counts its reference operations.
struct CountingInterface : IInfoInterface {
  void Reserved0() override {}
  // count holds the current balance, while addRefs and releases only grow, so a take followed by a
  // drop can be told from no call at all.
  uint32_t AddRef() override { return ++count, ++addRefs; }
  uint32_t Release() override { return --count, ++releases; }
  // Starts at 1 for the test's own reference. The object does not delete itself at zero, so it can
  // live on the stack.
  int count = 1;
  uint32_t addRefs = 0, releases = 0;
};

TEST_F(XError, AnInterfaceItemTakesTheNewReferenceThenDropsTheOldOnce) {
  CountingInterface a, b;
  ASSERT_TRUE(error->SetInfo(38, &a));
  EXPECT_EQ(a.addRefs, 1u);
  // Unlike an item of type 21, the same pointer is taken again and then dropped once: 1 + 2 - 1
  // leaves a count of 2. Taking before dropping keeps an object alive whose only reference is the
  // item's.
  ASSERT_TRUE(error->SetInfo(38, &a));  // the same pointer again
  EXPECT_EQ(a.addRefs, 2u);
  EXPECT_EQ(a.releases, 1u);
  EXPECT_EQ(a.count, 2);
  ASSERT_TRUE(error->SetInfo(38, &b));
  EXPECT_EQ(a.releases, 2u);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(b.count, 2);
  error->ClearInfo();
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(b.releases, 1u);
}

TEST_F(XError, ResetAfterAnySequenceLeavesNothing) {
  // Puts something into every kind of storage so that Reset has all of it to clear.
  CXError* counted = CXError::New(gModuleDescriptor);
  error->SetError(gModuleDescriptor, 50001, {MessageInsert::Signed(1), MessageInsert::Text(u"m")});
  error->AddDebugLine(u"##(Test)-x##");
  error->SetInfoText(1, u"path");
  error->SetInfo(21, counted);
  error->SetSystemErrorText(2);
  error->SetExtraByte(1);
  error->SetHostWord(0, 2);
  error->SetLastWord(3);
  // The second argument is 0, so the error is copied into its own nested list and no cycle of
  // references arises.
  error->AddNested(error, 0, 0);
  error->Reset();
  EXPECT_EQ(error->Level(), 1u);
  EXPECT_EQ(error->ErrorId(), 0u);
  EXPECT_EQ(error->Code(), 0u);
  EXPECT_EQ(error->SystemCode(), 0u);
  // Reads the raw fields, since S would make an empty text that was left allocated look the same
  // as null.
  for (auto f : {CXError::kMessageText, CXError::kDebugText, CXError::kThirdText,
                 CXError::kModuleFileName, CXError::kVersionText, CXError::kSystemText,
                 CXError::kFurtherText1, CXError::kFurtherText2})
    EXPECT_EQ(*error->Field(f), nullptr) << f;
  EXPECT_EQ(error->MessageIds().Count(), 0);
  EXPECT_EQ(error->InfoCount(), 0);
  EXPECT_EQ(error->NestedCount(), 0);
  EXPECT_EQ(error->ExtraByte(), 0);
  EXPECT_EQ(error->HostWord(0), 0);
  EXPECT_EQ(error->LastWord(), 0u);
  // The component number belongs to the object, not to the error it carries, so it survives.
  EXPECT_EQ(error->ComponentNumber(), 5u);
  EXPECT_EQ(counted->RefCount(), 1u);
  counted->Release();
}

TEST_F(XError, TheSystemTextFollowsTheCode) {
  error->SetSystemErrorText(2);  // ERROR_FILE_NOT_FOUND
  EXPECT_EQ(error->SystemCode(), 2u);
  // The wording depends on the system, so only the presence of a text is checked.
  EXPECT_NE(S(error->SystemText()), u"");
  // Code 0 clears the stored text as well as the code.
  error->SetSystemErrorText(0);
  EXPECT_EQ(error->SystemCode(), 0u);
  EXPECT_EQ(*error->Field(CXError::kSystemText), nullptr);
}

// An error with something in every part, for the copy and move tests.
void Fill(CXError& e, CXError* counted) {
  // Must come before AppendMessage: it brings message 6309, and 6310 follows, the order
  // ExpectFilled checks.
  e.SetError(gModuleDescriptor, 50002);
  e.AppendMessage(gModuleDescriptor, 6310);
  e.AddDebugLine(u"##(Test)-line##");
  e.SetString(e.Field(CXError::kThirdText), u"third");
  e.SetString(e.Field(CXError::kFurtherText2), u"further");
  e.SetSystemErrorText(5);
  e.SetInfoText(1, u"/data/x.rtf");
  e.SetInfoWords(36, 1, 2);
  // With a null argument, item 21 is simply left out.
  if (counted) e.SetInfo(21, counted);
  e.SetExtraByte(7);
  e.SetHostWord(1, 8);
  e.SetLastWord(9);
  CXError child(gModuleDescriptor);
  child.AppendLine(u"child");
  // Copied, since child dies at the end of this function, and added quietly, so that "child" does
  // not become a line of the message text.
  e.AddNested(&child, 0, 1);
}

// Checks what Fill put in, apart from item 21: whether a counted item arrives depends on the
// target's component, so each test checks that itself.
void ExpectFilled(const CXError& e) {
  EXPECT_EQ(e.Level(), 2u);
  EXPECT_EQ(e.ErrorId(), 50002u);
  EXPECT_EQ(e.Code(), 50002u);
  EXPECT_EQ(Ids(e), (std::vector<uint32_t>{6309, 6310}));
  EXPECT_EQ(S(e.MessageText()), MessageOf(6309) + u"\r\n" + MessageOf(6310));
  EXPECT_EQ(S(e.DebugText()), u"##(Test)-line##");
  EXPECT_EQ(S(e.Text(CXError::kThirdText)), u"third");
  EXPECT_EQ(S(e.Text(CXError::kFurtherText2)), u"further");
  EXPECT_EQ(e.SystemCode(), 5u);
  EXPECT_EQ(S(e.FindInfo(1)->value.text), u"/data/x.rtf");
  EXPECT_EQ(e.FindInfo(36)->value.words[1], 2u);
  EXPECT_EQ(e.ExtraByte(), 7);
  EXPECT_EQ(e.HostWord(1), 8);
  EXPECT_EQ(e.LastWord(), 9u);
  // Stops here on a wrong count, before NestedAt(0) could give null below.
  ASSERT_EQ(e.NestedCount(), 1);
  EXPECT_EQ(S(e.NestedAt(0)->MessageText()), u"child");
  EXPECT_EQ(e.NestedAt(0)->ComponentNumber(), e.ComponentNumber());
}

TEST_F(XError, CopyFromCopiesEverythingAndCountedItemsOnlyWithinAComponent) {
  CXError* counted = CXError::New(gModuleDescriptor);
  Fill(*error, counted);
  CXError same(gModuleDescriptor);
  same.AddNested(error, 0, 1);  // an old nested error is replaced by the copy's
  same.CopyFrom(*error);
  ExpectFilled(same);
  EXPECT_EQ(same.FindInfo(21)->value.counted, counted);
  // One reference each for the creator, error and same. Had the replaced nested copy kept its own,
  // the count would be 4.
  EXPECT_EQ(counted->RefCount(), 3u);
  ExpectFilled(*error);  // the source keeps its contents

  // Component 7 differs from the source's 5, so the counted item is not taken over and its count
  // stays at 3.
  CXError other(7, nullptr, 0);
  other.Assign(*error);
  EXPECT_EQ(other.FindInfo(21), nullptr);
  EXPECT_EQ(S(other.MessageText()), S(error->MessageText()));
  EXPECT_EQ(counted->RefCount(), 3u);
  // Clearing the target before copying would destroy the source as well.
  other.Assign(other);  // itself: nothing happens
  EXPECT_EQ(S(other.MessageText()), S(error->MessageText()));
  counted->Release();
}

TEST_F(XError, MoveFromTakesTheContentsAndLeavesTheSourceEmpty) {
  CXError* counted = CXError::New(gModuleDescriptor);
  Fill(*error, counted);
  CXError target(gModuleDescriptor);
  // This line must not survive the move; ExpectFilled compares the whole text.
  target.AppendLine(u"replaced");
  target.MoveFrom(*error);
  ExpectFilled(target);
  EXPECT_EQ(target.FindInfo(21)->value.counted, counted);
  // The reference changes hands without a new one being taken: one for the creator and one for
  // target.
  EXPECT_EQ(counted->RefCount(), 2u);
  EXPECT_EQ(error->Level(), 1u);
  EXPECT_EQ(error->ErrorId(), 0u);
  EXPECT_EQ(error->Code(), 0u);
  EXPECT_EQ(error->SystemCode(), 0u);
  EXPECT_EQ(S(error->MessageText()), u"");
  EXPECT_EQ(S(error->DebugText()), u"");
  EXPECT_EQ(S(error->ModuleFileName()), u"");
  EXPECT_EQ(error->MessageIds().Count(), 0);
  EXPECT_EQ(error->InfoCount(), 0);
  EXPECT_EQ(error->NestedCount(), 0);
  EXPECT_EQ(error->LastWord(), 0u);
  counted->Release();
}

TEST_F(XError, MovingToAnotherComponentLeavesCountedItemsBehindReleased) {
  CXError* counted = CXError::New(gModuleDescriptor);
  Fill(*error, counted);
  EXPECT_EQ(counted->RefCount(), 2u);
  // Builds an error for component 9 from the source; the last argument, 1, moves the contents
  // instead of copying them.
  CXError moved(9, error, 1);
  EXPECT_EQ(moved.FindInfo(21), nullptr);
  EXPECT_NE(moved.FindInfo(1), nullptr);
  // The item cannot follow to another component, and the source does not keep it either: its
  // reference is given back, from 2 to 1.
  EXPECT_EQ(counted->RefCount(), 1u);
  EXPECT_EQ(error->InfoCount(), 0);
  counted->Release();
}

TEST_F(XError, TheFirstNestedErrorLendsItsMessageUnlessQuiet) {
  CXError child(gModuleDescriptor);
  child.AppendLine(u"inner");
  error->AppendLine(u"outer");
  // The second argument chooses between copy (0) and move (1); the third, when 0, lets the first
  // nested error add its message to the outer text.
  ASSERT_TRUE(error->AddNested(&child, 0, 0));
  ASSERT_TRUE(error->AddNested(&child, 0, 0));  // not the first: no line
  EXPECT_EQ(S(error->MessageText()), u"outer\r\ninner");
  EXPECT_EQ(S(child.MessageText()), u"inner");  // copied, not moved
  // Moving empties child but still adds a third entry; the outer text gains no line, since this is
  // not the first.
  ASSERT_TRUE(error->AddNested(&child, 1, 0));   // moved
  EXPECT_EQ(S(child.MessageText()), u"");
  EXPECT_EQ(error->NestedCount(), 3);
  EXPECT_EQ(S(error->NestedAt(2)->MessageText()), u"inner");
  // An index equal to the count gives null.
  EXPECT_EQ(error->NestedAt(3), nullptr);
  error->ReleaseNested();
  EXPECT_EQ(error->NestedCount(), 0);
}

TEST_F(XError, NestedErrorsAndCountedItemsAreAllReleased) {
  // A small tree: nested errors that hold counted items that hold nested
  // errors. The leak check at exit shows that everything is freed.
  CXError* leaf = CXError::New(gModuleDescriptor);
  leaf->AppendMessage(gModuleDescriptor, 28139, {MessageInsert::Text(u"/data/leaf")});
  CXError* middle = CXError::New(gModuleDescriptor);
  middle->AddNested(leaf, 0, 0);
  // middle now holds leaf twice, as a nested copy and as a counted reference.
  middle->SetInfo(21, leaf);
  error->SetInfo(21, middle);
  error->AddNested(middle, 0, 0);
  // The nested copy of middle brought along its own copy of leaf, so this is its second nested
  // error.
  error->NestedAt(0)->AddNested(leaf, 0, 0);
  CXError copy(gModuleDescriptor);
  // The copy goes down the whole tree, so the counts below match the source at both depths.
  copy.CopyFrom(*error);
  EXPECT_EQ(copy.NestedCount(), 1);
  EXPECT_EQ(copy.NestedAt(0)->NestedCount(), 2);
  // Gives up only the references of the creator; the remaining ones go when copy leaves the scope
  // and TearDown releases error.
  middle->Release();
  leaf->Release();
}

TEST(XErrorLifetime, ReleaseAtZeroDeletesAndTheDeletingDestructorObeysItsFlag) {
  CXError* e = CXError::New(gModuleDescriptor);
  EXPECT_EQ(e->AddRef(), 2u);
  EXPECT_EQ(e->Release(), 1u);
  EXPECT_EQ(e->Release(), 0u);  // deleted; the sanitizer would see a second use

  // Placement new needs storage with the size and alignment of the object.
  alignas(CXError) unsigned char storage[sizeof(CXError)];
  auto* placed = new (storage) CXError(gModuleDescriptor);
  placed->AppendLine(u"text");
  // Flag 0 runs the destructor and leaves the memory alone, as it must, because this storage is on
  // the stack.
  placed->DeletingDestructor(0);  // destroyed, not freed
}

TEST(XErrorThread, ReferencesFromSeveralThreadsBalance) {
  // This reference is held throughout, so the count cannot reach zero while the threads run. Each
  // of the 8 threads makes 10000 balanced pairs, and an update lost between two threads would
  // leave a count other than 1.
  CXError* e = CXError::New(gModuleDescriptor);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([e] {
      for (int i = 0; i < 10000; ++i) {
        e->AddRef();
        e->Release();
      }
    });
  // The count is read only after all threads have ended, since a running one could still hold a
  // reference.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(e->RefCount(), 1u);
  e->Release();
}

}  // namespace
}  // namespace vl

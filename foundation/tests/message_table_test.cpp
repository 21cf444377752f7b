/*
 * Checks the generated block of packed message texts against the text file it comes from, and the
 * index that finds records in it. Requests travel through the lookup, which fills in kind, width
 * and a pointer to the packed bytes, and then through the unpacker, whose result is compared with
 * the file's text. Further tests cover the ids and inserts that callers depend on, while small
 * handmade blocks show how the index treats damaged input.
 */
#include "foundation/message_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/message_data.h"
#include "foundation/message_text.h"
#include "foundation/module_descriptor.h"
#include "platform/codepage.h"

namespace vl {
namespace {

struct TextRecord {
  uint32_t id;
  int32_t kind;
  std::string text;  // UTF-8
};

// The records of the editable text file the block is generated from.
std::vector<TextRecord> ReadMessagesFile() {
  // The environment variable wins over the compiled-in macro of the same name, so a built test can
  // be pointed at another source tree.
  const char* root = std::getenv("VL_SOURCE_DIR");
  std::string path = std::string(root ? root : VL_SOURCE_DIR) + "/foundation/messages.txt";
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::vector<TextRecord> records;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    // A line is id, tab, kind, tab, text. Only the first two tabs separate fields, so the text
    // itself may contain more.
    size_t tab1 = line.find('\t');
    size_t tab2 = line.find('\t', tab1 + 1);
    if (tab1 == std::string::npos || tab2 == std::string::npos) {
      ADD_FAILURE() << "bad line: " << line;
      continue;
    }
    records.push_back({static_cast<uint32_t>(std::stoul(line.substr(0, tab1))),
                       std::stoi(line.substr(tab1 + 1, tab2 - tab1 - 1)), line.substr(tab2 + 1)});
  }
  return records;
}

std::u16string Utf16(const std::string& utf8) {
  // Zero input bytes count as an error for the conversion call, so empty text is answered here.
  // Otherwise the first call only measures and the second fills a string of exactly that length.
  if (utf8.empty()) return {};
  int32_t n = MultiByteToWideChar(65001, 0, utf8.data(), static_cast<int32_t>(utf8.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(65001, 0, utf8.data(), static_cast<int32_t>(utf8.size()), out.data(), n);
  return out;
}

std::u16string TextOf(uint32_t id) {
  MessageRequest request(id);
  // Failures come back as marker texts, so a comparison shows which step failed: the lookup or the
  // unpacking.
  if (!LookupMessageResource(&request)) return u"<missing>";
  HeapWideText text = UnpackMessageText(request);
  return text ? std::u16string(text.get()) : u"<undecodable>";
}

TEST(MessageTable, TheBlockHoldsExactlyTheTextsOfTheMessagesFile) {
  // Also shows that message_data.cpp was generated from the current file.
  std::vector<TextRecord> records = ReadMessagesFile();
  ASSERT_FALSE(records.empty());
  // Equal counts rule out extra records in the block; the loop below then finds missing or
  // differing ones.
  EXPECT_EQ(ComponentMessageIndex().Count(), records.size());
  EXPECT_EQ(kMessageRecordCount, records.size());
  for (const TextRecord& r : records) {
    MessageRequest request(r.id);
    ASSERT_EQ(LookupMessageResource(&request), 1) << r.id;
    EXPECT_EQ(request.kind, r.kind) << r.id;
    EXPECT_EQ(request.width, 1u) << r.id;
    EXPECT_EQ(TextOf(r.id), Utf16(r.text)) << r.id;
  }
}

TEST(MessageTable, TheBlockRunsFromTheStartMarkToTheEndMark) {
  const auto& offsets = ComponentMessageIndex().Offsets();
  ASSERT_GE(offsets.size(), 3u);
  // Bytes 2 and 3 of a record hold its id, low byte first: 1 and 1 give 1 + 256 = 257.
  EXPECT_EQ(kMessageBlock[2] | (kMessageBlock[3] << 8), 257);
  // The offsets hold one entry per record plus a last one for the end mark, so the last record is
  // the second from the back.
  const uint8_t* last = kMessageBlock + offsets[offsets.size() - 2];
  EXPECT_EQ(last[2] | (last[3] << 8), 65535);
  EXPECT_EQ(offsets.back() + 2, kMessageBlockSize);  // the end mark
  EXPECT_EQ(kMessageBlock[offsets.back()] | kMessageBlock[offsets.back() + 1], 0);
}

// Every message the component uses, with the inserts its callers pass.
struct UsedMessage {
  uint32_t id;
  std::vector<std::u16string> inserts;  // each must appear in the template
};

class UsedMessages : public testing::TestWithParam<UsedMessage> {};

TEST_P(UsedMessages, ExistAndTakeTheirCallersInserts) {
  const UsedMessage& m = GetParam();
  std::u16string text = TextOf(m.id);
  ASSERT_NE(text, u"<missing>") << m.id;
  EXPECT_FALSE(text.empty()) << m.id;
  for (const auto& insert : m.inserts) EXPECT_NE(text.find(insert), std::u16string::npos) << m.id;
  // Messages without arguments hold no insert.
  if (m.inserts.empty()) {
    // A stray percent sign would be taken for an insert if such a text were ever run through the
    // formatter.
    EXPECT_EQ(text.find(u'%'), std::u16string::npos) << m.id;
  }
}

std::vector<UsedMessage> UsedMessageList() {
  std::vector<UsedMessage> list = {
      {257, {}},   {65535, {}},
      {5270, {u"%1!d!", u"%2"}},  // the HTML parser's line and message
  };
  for (uint32_t id = 2107; id <= 2116; ++id) list.push_back({id, {}});
  for (uint32_t id = 6309; id <= 6318; ++id) list.push_back({id, {}});
  for (uint32_t id : {6356u, 6358u, 6373u}) list.push_back({id, {}});
  for (uint32_t id : {28001u, 28002u, 28003u, 28004u, 28005u, 28008u, 28123u, 28130u, 28139u, 28140u})
    list.push_back({id, {u"%1"}});  // the file's path
  list.push_back({28145, {u"%1", u"%2!u!", u"%3!u!"}});  // path, offset, count
  list.push_back({28146, {u"%1", u"%2!u!", u"%3!u!"}});
  return list;
}

INSTANTIATE_TEST_SUITE_P(Ids, UsedMessages, testing::ValuesIn(UsedMessageList()),
                         [](const testing::TestParamInfo<UsedMessage>& info) {
                           // The id serves as the test name, and names must be unique within the
                           // suite, so an id may appear in the list only once.
                           return std::to_string(info.param.id);
                         });

TEST(MessageTable, ConstantNamesAreIdentifiers) {
  for (uint32_t id = 2107; id <= 2116; ++id) {
    std::u16string name = TextOf(id);
    // An empty name would pass this loop; the UsedMessages test is what requires these ids to have
    // text.
    for (char16_t c : name)
      EXPECT_TRUE((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
          << id;
  }
}

TEST(MessageTable, AnIdWithoutRecordIsNotFoundAndTheRequestStaysAsSet) {
  // The two largest ids guard against cutting to 16 bits: 65536 + 257 would become 257 and
  // 0xFFFFFFFF would become 65535, and both of those exist.
  for (uint32_t id : {0u, 1u, 256u, 258u, 2106u, 28006u, 65534u, 65536u + 257u, 0xFFFFFFFFu}) {
    MessageRequest request(id);
    EXPECT_EQ(LookupMessageResource(&request), 0) << id;
    EXPECT_EQ(request.kind, -1);
    EXPECT_EQ(request.text, nullptr);
    EXPECT_EQ(request.packedLength, 0u);
    EXPECT_EQ(request.width, 0u);
  }
  EXPECT_EQ(LookupMessageResource(nullptr), 0);
}

TEST(MessageTable, TheDescriptorOffersTheLookup) {
  MessageRequest request(5270);
  ASSERT_NE(gModuleDescriptor.lookupMessage, nullptr);
  EXPECT_EQ(gModuleDescriptor.lookupMessage(&request), 1);
  EXPECT_EQ(request.kind, 0);
}

// A block of its own: three records, the second with kind 2 and UTF-16 text.
std::vector<uint8_t> SmallBlock() {
  // A record is its total size in two bytes, the id in two, a flag byte, the packed length in two,
  // then the packed bytes. The second one has 7 + 5 = 12 bytes; its flag byte 0x42 yields kind 2
  // and width 2. Two zero bytes end the block.
  return {
      8, 0, 10, 0, 0x00, 1, 0, 9,                   // id 10, "a" (one trailing symbol)
      12, 0, 20, 0, 0x42, 5, 0, 25, 241, 2, 'H', 0,  // id 20: a literal run, UTF-16 "H"
      8, 0, 30, 0, 0x03, 1, 0, 10,                  // id 30, kind 3, "b"
      0, 0,
  };
}

TEST(MessageIndex, FindsRecordsOfAnyBlockByBinarySearch) {
  std::vector<uint8_t> block = SmallBlock();
  MessageIndex index(block.data(), block.size());
  EXPECT_EQ(index.Count(), 3u);
  EXPECT_EQ(index.Offsets(), (std::vector<uint32_t>{0, 8, 20, 28}));
  MessageRequest r20(20);
  ASSERT_TRUE(index.Find(r20));
  EXPECT_EQ(r20.kind, 2);
  EXPECT_EQ(r20.width, 2u);
  EXPECT_EQ(r20.packedLength, 5u);
  // The request points into the block itself, past the 7 header bytes of the record at offset 8,
  // so the block must outlive the request.
  EXPECT_EQ(r20.text, block.data() + 8 + 7);
  MessageRequest r30(30);
  ASSERT_TRUE(index.Find(r30));
  EXPECT_EQ(r30.kind, 3);
  MessageRequest r25(25);
  EXPECT_FALSE(index.Find(r25));
}

TEST(MessageIndex, ABrokenRecordEndsTheBlock) {
  std::vector<uint8_t> block = SmallBlock();
  // From offset 8, a size of 200 exceeds the 30 bytes of the block. Nothing after it can be
  // located, so the intact id 30 is lost as well.
  block[8] = 200;  // the second record claims to run past the block
  MessageIndex index(block.data(), block.size());
  EXPECT_EQ(index.Count(), 1u);
  MessageRequest r30(30);
  EXPECT_FALSE(index.Find(r30));

  std::vector<uint8_t> unordered = SmallBlock();
  // Byte 22 is the low id byte of the record at offset 20. Binary search needs ascending ids, so
  // indexing stops before a 5 that follows 20.
  unordered[22] = 5;  // id 30 becomes 5: out of order
  EXPECT_EQ(MessageIndex(unordered.data(), unordered.size()).Count(), 2u);

  std::vector<uint8_t> unterminated = SmallBlock();
  // Without the end mark the block simply stops after the third record, and all three still count.
  unterminated.resize(unterminated.size() - 2);
  EXPECT_EQ(MessageIndex(unterminated.data(), unterminated.size()).Count(), 3u);
  EXPECT_EQ(MessageIndex(nullptr, 0).Count(), 0u);
}

TEST(MessageTable, ThreadsLookingUpAtOnceAllFindTheirTexts) {
  std::vector<std::thread> threads;
  std::vector<int> found(8, 0);
  for (size_t t = 0; t < found.size(); ++t)
    threads.emplace_back([&found, t] {
      for (uint32_t id : {257u, 5270u, 28139u, 65535u}) {
        MessageRequest request(id);
        // Each thread adds only to its own element; four existing ids that answer 1 each make 4.
        found[t] += LookupMessageResource(&request);
      }
    });
  for (auto& thread : threads) thread.join();
  for (int n : found) EXPECT_EQ(n, 4);
}

}  // namespace
}  // namespace vl

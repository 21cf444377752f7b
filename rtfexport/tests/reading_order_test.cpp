// The reading order of flow-mode pages, checked against the two insertions
// element by element (each arrival before the first placed element it comes
// before, then the page once more) on random pages of every shape: clear
// lines, ragged lines, tables, pictures over cells, frames enclosing texts,
// empty and negative sizes.
#include "rtfexport/reading_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hostabi/report_element.h"
#include "hoststub/report/report_elements.h"
#include "rtfexport/element_description.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

struct Box {
  int32_t x, y, w, h;
  bool inTable = false;
  int32_t type = hostabi::kElementText;
};

std::unique_ptr<CReportElement> Record(const Box& b, size_t id) {
  auto* host = new hoststub::StubReportElement;
  host->SetType(b.type);
  host->SetRect(b.x, b.y, b.w, b.h);
  if (b.inTable) {
    host->SetInTableFirst(1);
    host->SetInTableSecond(1);
  }
  std::unique_ptr<CReportElement> record(CReportElement::Create(host, false, nullptr));
  host->Release();
  const std::string digits = std::to_string(id);
  const std::u16string name = u"e" + std::u16string(digits.begin(), digits.end());
  record->SetText(name.c_str());
  return record;
}

ReadingOrderList MakePage(const std::vector<Box>& boxes, bool pageBreak) {
  ReadingOrderList page;
  for (size_t i = 0; i < boxes.size(); ++i) page.push_back(Record(boxes[i], i));
  if (pageBreak) {
    CElementDescription empty;
    page.emplace_back(CReportElement::Create(&empty, true, nullptr));
  }
  return page;
}

// The driver's order as it always was: the page list built by inserting
// each element as it arrives, then sorted again by insertion into a copy.
ReadingOrderList ByTheInsertions(ReadingOrderList arrivals) {
  ReadingOrderList page;
  std::unique_ptr<CReportElement> pageBreak;
  for (auto& e : arrivals) {
    if (e->IsPageBreak()) {
      pageBreak = std::move(e);
      continue;
    }
    auto at = page.begin();
    while (at != page.end() && !e->ComesBefore(at->get())) ++at;
    page.insert(at, std::move(e));
  }
  if (pageBreak) page.push_back(std::move(pageBreak));
  ReadingOrderList copy;
  for (auto& e : page) {
    auto at = copy.begin();
    while (at != copy.end() && !e->ComesBefore(at->get())) ++at;
    copy.insert(at, std::move(e));
  }
  return copy;
}

// Order and the flags the comparisons may set.
std::string Describe(const ReadingOrderList& page) {
  std::string out;
  for (const auto& e : page) {
    if (e->IsPageBreak()) {
      out += "| ";
      continue;
    }
    for (const char16_t* c = e->GetText(); *c; ++c) out += static_cast<char>(*c);
    out += e->IsInTable() ? "t" : "";
    out += e->EnclosesAnother() ? "E" : "";
    out += ' ';
  }
  return out;
}

// A page of one of several shapes, its elements arriving in any order.
std::vector<Box> RandomPage(std::mt19937& rng) {
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<Box> boxes;
  const int shape = pick(0, 5);
  const int lines = pick(1, 6);
  const int columns = pick(1, 8);
  const int lineHeight = 5000;
  for (int line = 0; line < lines; ++line) {
    const bool tableRow = shape == 1 && line % 3 == 2;
    for (int column = 0; column < columns; ++column) {
      if (pick(0, 3) == 0) continue;
      const int x = column * 20000;
      const int y = line * lineHeight;
      switch (shape) {
        case 0:  // clear lines
          boxes.push_back({x, y + pick(0, 400), 15000, pick(0, 4500)});
          break;
        case 1:  // clear lines and table rows: the cells of a row share its rectangle
          boxes.push_back(tableRow ? Box{0, y, 160000, 4000, true} : Box{x, y + pick(0, 300), 18000, 4000});
          break;
        case 2:  // ragged lines: tall elements beside short ones
          boxes.push_back({x, y + pick(0, 3000), 15000, pick(1, 4) * 3000});
          break;
        case 3:  // anything anywhere, sizes that overlap, touch, vanish
          boxes.push_back({pick(0, 20) * 5000, pick(0, 40) * 1000, pick(0, 4) * 5000, pick(0, 4) * 2000});
          break;
        case 4:  // pictures over table cells, pictures without size
          boxes.push_back({pick(0, 2) * 30000, y, pick(0, 1) * 30000, 4000, pick(0, 1) == 1,
                           pick(0, 1) == 1 ? hostabi::kElementPicture : hostabi::kElementText});
          break;
        default:  // frames that enclose the texts of their line
          if (column == 0 && pick(0, 2) == 0) boxes.push_back({0, y, 200000, lineHeight, pick(0, 3) == 0});
          boxes.push_back({x + 1000, y + 500, 15000, 3000, pick(0, 3) == 0});
          break;
      }
    }
  }
  // Now and then one element out of place.
  if (pick(0, 3) == 0) boxes.push_back({pick(0, 200000), pick(0, 35000), pick(0, 30000), pick(0, 9000)});
  std::shuffle(boxes.begin(), boxes.end(), rng);
  return boxes;
}

TEST(ReadingOrder, RandomPagesGetTheOrderOfTheInsertions) {
  std::mt19937 rng(20);
  int byLines = 0;
  int byInsertion = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::vector<Box> boxes = RandomPage(rng);
    const bool pageBreak = round % 2 == 0;
    ReadingOrderList expected = ByTheInsertions(MakePage(boxes, pageBreak));
    ReadingOrderList page = MakePage(boxes, pageBreak);
    (SortIntoReadingOrder(page) ? byLines : byInsertion) += 1;
    ASSERT_EQ(Describe(page), Describe(expected)) << "round " << round;
  }
  // Both ways were taken, the fast one on most pages with clear lines.
  EXPECT_GT(byLines, 800);
  EXPECT_GT(byInsertion, 800);
}

TEST(ReadingOrder, ClearLinesAreSortedByLineThenX) {
  // Two lines; equal x keeps the order of arrival; the page break stays last.
  const std::vector<Box> boxes = {{500, 6000, 100, 1000}, {100, 10, 100, 1000}, {300, 0, 100, 900},
                                  {100, 6100, 100, 1000}, {300, 5, 0, 1000}};
  ReadingOrderList page = MakePage(boxes, true);
  EXPECT_TRUE(SortIntoReadingOrder(page));
  EXPECT_EQ(Describe(page), "e1 e2 e4 e3 e0 | ");
}

TEST(ReadingOrder, PagesThatAreNotClearCutKeepTheInsertionsResult) {
  struct Case {
    const char* name;
    std::vector<Box> boxes;
  };
  const Case cases[] = {
      // c is above a and level with b, which is level with a: no strict weak order.
      {"ragged", {{300, 950, 100, 1000}, {200, 500, 100, 1000}, {100, 0, 100, 1000}}},
      {"enclosing frame", {{500, 100, 100, 100}, {0, 0, 1000, 1000}, {200, 100, 100, 100}}},
      {"picture over a cell", {{0, 0, 100, 100, false, hostabi::kElementPicture}, {0, 0, 100, 100, true}}},
  };
  for (const Case& c : cases) {
    ReadingOrderList expected = ByTheInsertions(MakePage(c.boxes, false));
    ReadingOrderList page = MakePage(c.boxes, false);
    EXPECT_FALSE(SortIntoReadingOrder(page)) << c.name;
    EXPECT_EQ(Describe(page), Describe(expected)) << c.name;
  }
}

}  // namespace
}  // namespace vl::test

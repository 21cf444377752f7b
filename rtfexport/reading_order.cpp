#include "rtfexport/reading_order.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <numeric>
#include <utility>

#include "hostabi/report_element.h"

namespace vl {
namespace {

// Each element of the first `count` goes before the first of the elements
// before it (already in order) that it comes before.
void InsertionPass(ReadingOrderList& page, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    size_t j = 0;
    while (j < i && !page[i]->ComesBefore(page[j].get())) ++j;
    std::rotate(page.begin() + static_cast<std::ptrdiff_t>(j), page.begin() + static_cast<std::ptrdiff_t>(i),
                page.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
}

// Whether no comparison among the first n elements can enclose an element
// or let a picture join a cell: an enclosure, like a picture that covers a
// cell, needs two rectangles of positive size that overlap. A sweep over x
// keeps the vertical extents of the rectangles it crosses, which stay
// disjoint as long as the answer is yes; only table cells, which never test
// for enclosure, may share one extent (the cells of one row do).
bool NoEnclosures(const ReadingOrderList& page, size_t n) {
  struct Box {
    int64_t y, bottom;
    bool table;
  };
  struct Event {
    int64_t x;
    bool opens;
    size_t box;
  };
  bool anyCell = false;
  for (size_t i = 0; i < n; ++i) anyCell |= page[i]->IsInTable() != 0;
  std::vector<Box> boxes;
  std::vector<Event> events;
  boxes.reserve(n);
  events.reserve(2 * n);
  for (size_t i = 0; i < n; ++i) {
    CReportElement* e = page[i].get();
    const int64_t width = e->GetWidth();
    const int64_t height = e->GetHeight();
    if (width <= 0 || height <= 0) {
      // A picture without size may still match a cell of its own size.
      if (anyCell && e->GetType() == hostabi::kElementPicture && e->IsInTable() == 0) return false;
      continue;
    }
    const int64_t x = e->GetX();
    const int64_t y = e->GetY();
    events.push_back({x, true, boxes.size()});
    events.push_back({x + width, false, boxes.size()});
    boxes.push_back({y, y + height, e->IsInTable() != 0});
  }
  // Edges that touch do not overlap: at one x, closing comes first.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.x != b.x ? a.x < b.x : (!a.opens && b.opens);
  });
  // Extent -> {rectangles crossing it, whether all of them are table cells}.
  std::map<std::pair<int64_t, int64_t>, std::pair<int, bool>> open;
  for (const Event& ev : events) {
    const Box& box = boxes[ev.box];
    const std::pair<int64_t, int64_t> extent{box.y, box.bottom};
    if (!ev.opens) {
      auto it = open.find(extent);
      if (--it->second.first == 0) open.erase(it);
      continue;
    }
    // The open extents are disjoint, so only the last one starting above
    // this bottom can overlap.
    auto after = open.lower_bound({box.bottom, INT64_MIN});
    if (after != open.begin()) {
      auto before = std::prev(after);
      if (before->first.second > box.y) {
        // An overlap is harmless only for one more table cell of an extent
        // that only table cells hold.
        if (before->first != extent || !box.table || !before->second.second) return false;
        ++before->second.first;
        continue;
      }
    }
    open.emplace(extent, std::pair<int, bool>{1, box.table});
  }
  return true;
}

}  // namespace

void SortIntoReadingOrderByInsertion(ReadingOrderList& page) {
  const size_t n = page.size();
  const bool breakLast = n > 0 && page.back()->IsPageBreak() != 0;
  // As the elements arrived, then the whole page once more.
  InsertionPass(page, breakLast ? n - 1 : n);
  InsertionPass(page, n);
}

namespace {

bool ByInsertion(ReadingOrderList& page) {
  SortIntoReadingOrderByInsertion(page);
  return false;
}

}  // namespace

bool SortIntoReadingOrder(ReadingOrderList& page) {
  const size_t n = page.size() > 0 && page.back()->IsPageBreak() != 0 ? page.size() - 1 : page.size();
  if (n < 2) return true;
  try {
    for (size_t i = 0; i < n; ++i)
      if (page[i]->IsPageBreak() != 0 || page[i]->GetHeight() < 0) return ByInsertion(page);
    if (!NoEnclosures(page, n)) return ByInsertion(page);

    // The lines, top to bottom. An element is above another when 0.9 of
    // its height ends above the other's top, computed as ComesBefore does.
    std::vector<size_t> byTop(n);
    std::iota(byTop.begin(), byTop.end(), size_t{0});
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return page[a]->GetY() < page[b]->GetY(); });
    std::vector<size_t> line(n);
    size_t current = 0;
    double lowestEnd = 0;   // the smallest y + 0.9 height of the current line
    double highestEnd = 0;  // the largest
    for (size_t k = 0; k < n; ++k) {
      CReportElement* e = page[byTop[k]].get();
      const int32_t y = e->GetY();
      const double end = y + 0.9 * e->GetHeight();
      if (k == 0) {
        lowestEnd = highestEnd = end;
      } else if (!(lowestEnd < y)) {
        // No element of the line is above it: it joins the line.
        lowestEnd = std::min(lowestEnd, end);
        highestEnd = std::max(highestEnd, end);
      } else if (highestEnd < y) {
        // Every element of the line is above it: the next line starts.
        ++current;
        lowestEnd = highestEnd = end;
      } else {
        // Above some of the line and level with others: no clear lines.
        return ByInsertion(page);
      }
      line[byTop[k]] = current;
    }

    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (line[a] != line[b]) return line[a] < line[b];
      return page[a]->GetX() < page[b]->GetX();
    });
    ReadingOrderList sorted;
    sorted.reserve(page.size());
    for (size_t i : order) sorted.push_back(std::move(page[i]));
    for (size_t i = n; i < page.size(); ++i) sorted.push_back(std::move(page[i]));
    page.swap(sorted);
    return true;
  } catch (const std::bad_alloc&) {
    // Nothing has moved yet: the insertions need no memory.
    return ByInsertion(page);
  }
}

}  // namespace vl

// The reading order of a page in flow mode.
//
// The order is the one the driver has always produced: each element, in the
// order the host added them, goes before the first element already placed
// that it comes before (CReportElement::ComesBefore), else at the end; then
// the page, with its page break last, is sorted once more the same way.
// ComesBefore is not a strict weak order in general (an element above a
// third one may share a line with a second one that shares a line with the
// third), and its tests have side effects: an element that encloses another
// starts to count as above by its top alone, and a picture covering a table
// cell joins the table. Both make the order depend on which pairs are
// compared.
//
// A page on which none of that can happen - no element encloses another
// unless both are table cells, no picture covers a cell, every height is
// positive or zero, and the lines of the page are clear-cut (every element
// shares a line with all of its line and is above all of the next) - is in
// reading order when it is sorted by line and then by x, keeping the order
// of arrival between equals. That takes O(n log n) and gives the insertion's
// result exactly. Any other page is sorted by the two insertions, element by
// element, as before.
#pragma once
#include <memory>
#include <vector>

#include "rtfexport/report_element.h"

namespace vl {

using ReadingOrderList = std::vector<std::unique_ptr<CReportElement>>;

// Sorts the page (in the order the elements arrived, a page break last if
// there is one) into reading order. True when it was sorted by its lines,
// false when by the insertions.
bool SortIntoReadingOrder(ReadingOrderList& page);

// The two insertions themselves, for any page; quadratic.
void SortIntoReadingOrderByInsertion(ReadingOrderList& page);

}  // namespace vl

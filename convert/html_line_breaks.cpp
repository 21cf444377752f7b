// How many line breaks the text writer puts before an element.
#include <bit>
#include <cstdint>
#include <iterator>
#include <initializer_list>

#include "convert/html_node.h"
#include "platform/utf16.h"

namespace vl {

namespace {

enum class Break : uint8_t {
  kAlways,  // one break, whatever came before
  kSingle,  // one break, unless one is pending or a BR start came just before
  kDouble,  // two breaks under the same conditions
  kForced,  // two breaks unless one is pending
};

struct BreakRule {
  const char16_t* names[7];
  Break kind;
  // The rule holds only when the element does not directly follow the start
  // of an element with one of these names.
  const char16_t* notAfter[3];
};

// First match wins. An element whose own row does not hold answers 0, as no
// later row names it.
constexpr BreakRule kBreakRules[] = {
    {{u"BR"}, Break::kAlways, {}},
    {{u"TABLE"}, Break::kSingle, {u"TD", u"TH"}},
    {{u"TR"}, Break::kSingle, {u"TD", u"TH", u"TABLE"}},
    {{u"LI"}, Break::kSingle, {u"UL"}},
    {{u"DD"}, Break::kSingle, {u"OL"}},
    {{u"DT"}, Break::kSingle, {}},
    {{u"DIV"}, Break::kSingle, {u"DIV"}},
    {{u"PRE"}, Break::kSingle, {u"PRE"}},
    {{u"UL"}, Break::kDouble, {u"UL"}},
    {{u"OL"}, Break::kDouble, {u"OL"}},
    {{u"P", u"H1", u"H2", u"H3", u"H4", u"H5", u"H6"}, Break::kForced, {}},
};

// The element comes directly after the start of an element named `name`:
// its previous sibling is a container or an empty element of that name, or
// it is the first child of such a parent.
bool FollowsStartOf(const CHTMLElement& element, const char16_t* name) {
  if (const CHTMLNode* previous = element.Previous()) {
    const int32_t kind = previous->GetKind();
    return (kind == kHTMLContainer || kind == kHTMLEmptyElement) && previous->IsNamed(name);
  }
  return element.Parent() != nullptr && element.Parent()->IsNamed(name);
}

// For each capital letter, the rules with a name that begins with it, as
// bits by row: an element is compared only with the names it may be.
struct RulesByFirstLetter {
  uint16_t rows[26] = {};
  constexpr RulesByFirstLetter() {
    for (size_t row = 0; row < std::size(kBreakRules); ++row) {
      for (const char16_t* name : kBreakRules[row].names) {
        if (name == nullptr) break;
        rows[name[0] - u'A'] |= static_cast<uint16_t>(1u << row);
      }
    }
  }
};
static_assert(std::size(kBreakRules) <= 16);
constexpr RulesByFirstLetter kRulesByFirstLetter;

const BreakRule* RuleFor(const CHTMLElement& element) {
  const char16_t first = element.Name()[0];
  if (first < u'A' || first > u'Z') return nullptr;
  // Rows in table order; names are distinct, so the first match is the only one.
  for (uint32_t rows = kRulesByFirstLetter.rows[first - u'A']; rows != 0; rows &= rows - 1) {
    const BreakRule& rule = kBreakRules[std::countr_zero(rows)];
    for (const char16_t* name : rule.names) {
      if (name == nullptr) break;
      if (element.IsNamed(name)) return &rule;
    }
  }
  return nullptr;
}

}  // namespace

int32_t CHTMLElement::BreaksBefore(int32_t& pending, int32_t /*options*/) const {
  const BreakRule* rule = RuleFor(*this);
  if (rule == nullptr) return 0;
  if (rule->kind == Break::kAlways) {
    pending = 1;
    return 1;
  }
  for (const char16_t* name : rule->notAfter) {
    if (name != nullptr && FollowsStartOf(*this, name)) return 0;
  }
  if (pending) return 0;
  if (rule->kind != Break::kForced && FollowsStartOf(*this, u"BR")) return 0;
  pending = 1;
  return rule->kind == Break::kSingle ? 1 : 2;
}

}  // namespace vl

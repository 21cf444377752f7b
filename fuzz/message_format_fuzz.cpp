// Expands arbitrary message templates (as they come from message texts)
// with typed inserts. The first byte gives the number of inserts (0-15),
// then each insert takes a kind byte and its value (a number, or text up to
// a zero); the rest is the template as UTF-16.
//
// Beyond not crashing, hanging or reading outside the inserts given:
// expanding with inserts ignored is expanding with none; a template without
// insert markers expands the same with or without inserts; inserted text is
// never expanded again (a template that is one bare marker gives the insert's
// text exactly); the expansion through a plain string gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/message_text.h"
#include "foundation/plain_string.h"
#include "platform/message_format.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  template <typename T>
  T Value() {
    T v{};
    const size_t n = Left() < sizeof v ? Left() : sizeof v;
    std::memcpy(&v, m_data + m_at, n);
    m_at += n;
    return v;
  }
  size_t Left() const { return m_size - m_at; }
  const uint8_t* Here() const { return m_data + m_at; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

bool HasInsertMarker(const std::u16string& t) {
  for (size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != u'%') continue;
    if (t[i + 1] >= u'1' && t[i + 1] <= u'9') return true;
    ++i;  // an escape takes the next character with it
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 8192) return 0;
  Reader r(data, size);
  const size_t count = r.Value<uint8_t>() % 16;
  std::vector<std::u16string> wide(count);
  std::vector<std::string> narrow(count);
  std::vector<vl::MessageInsert> inserts(count);
  for (size_t i = 0; i < count; ++i) {
    switch (r.Value<uint8_t>() % 5) {
      case 0:
        while (wide[i].size() < 64) {
          const char16_t c = r.Value<char16_t>();
          if (c == 0) break;
          wide[i].push_back(c);
        }
        inserts[i] = vl::MessageInsert::Text(wide[i].c_str());
        break;
      case 1:
        while (narrow[i].size() < 64) {
          const char c = r.Value<char>();
          if (c == 0) break;
          narrow[i].push_back(c);
        }
        inserts[i] = vl::MessageInsert::Narrow(narrow[i].c_str());
        break;
      case 2: inserts[i] = vl::MessageInsert::Signed(r.Value<int64_t>()); break;
      case 3: inserts[i] = vl::MessageInsert::Unsigned(r.Value<uint64_t>()); break;
      default: inserts[i] = vl::MessageInsert::Text(nullptr); break;
    }
  }
  std::u16string tmpl(r.Left() / 2, u'\0');
  if (!tmpl.empty()) std::memcpy(tmpl.data(), r.Here(), tmpl.size() * sizeof(char16_t));
  tmpl.resize(std::char_traits<char16_t>::length(tmpl.c_str()));

  std::u16string out;
  vl::ExpandMessage(tmpl.c_str(), inserts.data(), count, out);

  std::u16string none;
  vl::ExpandMessage(tmpl.c_str(), nullptr, 0, none);
  std::u16string ignored;
  vl::ExpandMessage(tmpl.c_str(), inserts.data(), count, ignored, vl::kMessageIgnoreInserts);
  if (ignored != none) Fail();
  if (!HasInsertMarker(tmpl) && out != none) Fail();

  // One bare marker gives its text insert as it stands.
  if (count > 0 && inserts[0].kind == vl::MessageInsert::Kind::kText && inserts[0].text) {
    std::u16string bare;
    vl::ExpandMessage(u"%1", inserts.data(), count, bare);
    if (bare != wide[0]) Fail();
  }

  // Through the message layer's plain string: the same text.
  vl::CPlainString plain;
  const bool expanded =
      vl::ExpandMessageTemplate(tmpl.c_str(), vl::MessageArguments(inserts.data(), count), plain);
  // The plain string ends at the first zero unit (a %c insert may make one).
  const std::u16string upToZero(out.c_str());
  if (expanded != !out.empty()) Fail();
  if (upToZero != plain.CStr()) Fail();
  return 0;
}

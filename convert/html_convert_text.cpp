/*
 * Walks the parser's tree with a visitor that gathers the plain text, and hands the result to the
 * caller's string only after the walk has succeeded.
 */
#include "convert/html_convert_text.h"

#include "convert/html_parser.h"
#include "convert/html_text_visitor.h"
#include "foundation/code_pages.h"
#include "foundation/host_services.h"

namespace vl {

int32_t HostConversionCodePage() {
  hostabi::IHostStringManager* service = HostStringManager();
  // Without a string service the character set counts as 0, so a code page still comes out.
  int32_t charset = service != nullptr ? service->CurrentCharset() : 0;
  if (charset == 127) charset = 0;
  return static_cast<int32_t>(CharsetToCodePage(charset));
}

int32_t ConvertHTMLToText(const CHTMLParser& parser, CRefString& out, int32_t codePage,
                          const char16_t* cellSeparator, int32_t options) {
  CHTMLDocument* root = parser.Root();
  // Counts as success although out is untouched: a reused string still holds its earlier text.
  if (root == nullptr) return 1;
  if (codePage == -1) codePage = HostConversionCodePage();
  CHTMLTextVisitor visitor(parser.CodePage(), codePage, cellSeparator, options, parser.Owner());
  visitor.SetReadsDeclaredCharset(parser.ReadsDeclaredCharset());
  root->Accept(&visitor);
  // Must stay ahead of Finish, the one step given out, so that a failed walk leaves the caller's
  // string unchanged.
  if (visitor.Failed()) return 0;
  visitor.Finish(out);
  return 1;
}

int32_t CHTMLParser::ConvertToText(CRefString& out, int32_t codePage,
                                   const char16_t* cellSeparator, int32_t options) const {
  return ConvertHTMLToText(*this, out, codePage, cellSeparator, options);
}

}  // namespace vl

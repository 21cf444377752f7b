/*
 * Answers a constant, so 1440 twips come out as 96 pixels.
 */
#include "convert/rtf_html_screen.h"

namespace vl {

int32_t RtfHtmlScreenDpiX() { return 96; }

}  // namespace vl

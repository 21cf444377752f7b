// `vlrtf layout` and `vlrtf find`: an RTF or HTML file laid out by the
// component's layout factory, as the host lays out a report's text.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

// Holds the usage line and help text of two subcommands and declares the functions that run them.
// The command table in main.cpp takes them from here. It prints a usage line straight after "vlrtf
// ", so each one begins with its own subcommand name, and prints the help below it. The texts are
// plain constants, so help can be shown without loading the component.
inline constexpr const char* kLayoutUsage =
    "layout IN [--rtf|--html] --width PX [--dpi N] [--page-height PX] [--base DIR] --dump FILE [--png PREFIX]";

// Nothing ties these sentences to the code that reads the options: a changed default, option or
// exit status has to be changed here too. main.cpp prints the text as it stands, so it ends in its
// own line break.
inline constexpr const char* kLayoutHelp =
    "Lays IN ('-': standard input) out at a width of PX device units with the\n"
    "component's layout factory and writes its display elements to FILE, one line\n"
    "each, after a \"page N\" line per page. IN is RTF when it begins with \"{\\rtf\",\n"
    "else HTML.\n"
    "\n"
    "  --rtf, --html       read IN as that kind whatever it begins with\n"
    "  --width PX          the width to lay out at (required)\n"
    "  --dpi N             lay out on a display of N dots per inch (default 96)\n"
    "  --page-height PX    cut the layout into pages of that height; each page holds\n"
    "                      the lines that fit, a first line taller than a page gets\n"
    "                      a page of its own (default: one page)\n"
    "  --base DIR          HTML only: the folder that relative addresses of the HTML\n"
    "                      resolve against (default: the folder of IN)\n"
    "  --dump FILE         where the element lines go ('-': standard output)\n"
    "  --png PREFIX        also draw each page into PREFIX-001.png, PREFIX-002.png,\n"
    "                      ... on a white page\n"
    "\n"
    "Element lines: text, picture, linebreak, tabfill, box, polygon or element, its\n"
    "rectangle L,T,R,B and the kind's values (font=FACE/POINTS/FLAGS, colours as\n"
    "#RRGGBB or none).\n"
    "\n"
    "Exit status: 0 done; 1 when IN cannot be read or laid out, or a page holds\n"
    "nothing (nothing is written then); 2 for a usage error.\n";

// --width is in brackets here but not in the layout usage: find falls back to 600, while layout
// requires a width.
inline constexpr const char* kFindUsage =
    "find IN [--rtf|--html] --text T [--width PX] [--skip N] [--case] [--word]";

inline constexpr const char* kFindHelp =
    "Lays IN out on one page at a width of PX (default 600) and prints the\n"
    "rectangles covering a hit of T, one l,t,r,b line each.\n"
    "\n"
    "  --rtf, --html   read IN as that kind whatever it begins with\n"
    "  --text T        what to look for (required)\n"
    "  --width PX      the width to lay out at (default 600)\n"
    "  --skip N        skip N hits and show the next one (default 0)\n"
    "  --case          match case\n"
    "  --word          whole words only (RTF only)\n"
    "\n"
    "Exit status: 0 done, also when nothing matches (\"vlrtf: no match\" on standard\n"
    "error); 1 when IN cannot be read or laid out; 2 for a usage error.\n";

// args starts after the subcommand name: for "vlrtf layout a.rtf --width 600" it begins with
// a.rtf. The result becomes the exit status of the process.
int RunLayoutCommand(const Args& args, const Context& context);
int RunFindCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf

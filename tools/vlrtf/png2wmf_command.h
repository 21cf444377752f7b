// `vlrtf png2wmf`: the PNG pictures of an RTF file rewritten as metafile
// pictures by the component's conversion service (kind 1 of pQueryProxy),
// as a host does for readers that show only metafiles.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kPng2WmfUsage = "png2wmf IN.rtf OUT.rtf";

inline constexpr const char* kPng2WmfHelp =
    "Reads the RTF file IN ('-': standard input), lays it out with the component's\n"
    "conversion service and writes it to OUT ('-': standard output) with every PNG\n"
    "picture the layout shows (\\pngblip) replaced by a Windows metafile picture\n"
    "(\\wmetafile8) of the same pixels. Everything else is copied byte for byte:\n"
    "other pictures, PNG pictures that do not decode or are larger than 32767\n"
    "pixels on a side, and pictures in groups the layout skips.\n"
    "\n"
    "Exit status: 0 done; 1 when IN cannot be read, the component cannot be loaded\n"
    "or OUT cannot be written (OUT is then left as it was); 2 for a usage error.\n";

int RunPng2WmfCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf

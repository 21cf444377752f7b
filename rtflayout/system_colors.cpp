/*
 * Resolves a colour code by exact match, first against the system-colour table and then against
 * the no-colour codes, and passes on whatever matches neither.
 */
#include "rtflayout/system_colors.h"

#include "platform/gdi.h"

namespace vl {
namespace {

struct SystemColorCode {
  COLORREF code;
  int index;  // GetSysColor index
};

constexpr SystemColorCode kSystemColorCodes[] = {
    {0xF1000000u, 20}, {0xF1800000u, 20}, {0xF2000000u, 15}, {0xF3000000u, 16}, {0xF3800000u, 21},
    {0xF4000000u, 18}, {0xF4800000u, 5},  {0xF5000000u, 13}, {0xF5800000u, 14}, {0xF6000000u, 8},
    {0xF6800000u, 0},  {0xF7000000u, 7},  {0xF7000001u, 4},  {0xF7800000u, 12}, {0xF7900001u, 24},
    {0xF7900002u, 23},
};

constexpr COLORREF kNoColorCodes[] = {0xFF000000u, 0xFF000001u, 0xFBADC0DEu};

}  // namespace

COLORREF ResolveSystemColor(COLORREF code) {
  // 0xF4800000 gives GetSysColor(5), asked anew on each call, while 0x000000FF is in neither table
  // and comes back unchanged.
  for (const SystemColorCode& entry : kSystemColorCodes)
    if (entry.code == code) return GetSysColor(entry.index);
  for (COLORREF none : kNoColorCodes)
    if (none == code) return static_cast<COLORREF>(-1);
  return code;
}

}  // namespace vl

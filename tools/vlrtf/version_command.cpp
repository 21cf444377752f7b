/*
 * Prints the front end's build line, then loads the component from the library folder and prints
 * what its description block says. The build line comes first, so it appears even when loading
 * fails. The block is read as an 8-byte head, with the component number at offset 4, followed by
 * two zero-terminated UTF-16 texts, name and version.
 */
#include "tools/vlrtf/version_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "hostabi/description_tables.h"
#include "hoststub/services/component_loader.h"

namespace vl::vlrtf {
namespace {

// The UTF-16 text at `at` in the block, up to its terminator; false when
// the block ends first.
bool ReadText(const uint8_t* block, size_t size, size_t* at, std::u16string* text) {
  // Both bytes of a unit must lie inside the block, so an odd last byte is never read.
  while (*at + 2 <= size) {
    const auto unit = static_cast<char16_t>(block[*at] | block[*at + 1] << 8);
    *at += 2;
    if (unit == 0) return true;
    text->push_back(unit);
  }
  return false;
}

uint32_t ReadWord(const uint8_t* at) {
  uint32_t value;
  // Copying the bytes puts no alignment demand on the address.
  std::memcpy(&value, at, sizeof value);
  return value;
}

}  // namespace

int RunVersionCommand(const Context& context) {
  std::printf("vlrtf %s (%s build, %s%s%s)\n", VLRTF_VERSION, VLRTF_BUILD_TYPE, VLRTF_COMPILER,
              *VLRTF_SANITIZE ? ", sanitizers " : "", VLRTF_SANITIZE);
  const std::string path =
      std::filesystem::path(context.libraryDir + "/" + hoststub::kComponentFile).lexically_normal().string();
  std::string error;
  auto component = hoststub::ComponentLibrary::Open(path, &error);
  if (!component) return ReportFailure(error);
  const auto& entries = component->Entries();
  const auto* block = reinterpret_cast<const uint8_t*>(entries.infoComposante(hostabi::kInfoDescriptionBlock, 0));
  const auto size = static_cast<size_t>(entries.infoComposante(hostabi::kInfoDescriptionBlockSize, 0));
  std::u16string name, version;
  size_t at = 8;
  // The tests run in this order because each relies on the one before: the second text starts
  // where the first left `at`. The size check also covers the later read of the number at offset
  // 4.
  if (!block || size < at || !ReadText(block, size, &at, &name) || !ReadText(block, size, &at, &version))
    return ReportFailure(path + " does not describe itself");
  std::printf("%s: %s %s, component %u (%s)\n", hoststub::kComponentFile, ToUtf8(name).c_str(),
              ToUtf8(version).c_str(), ReadWord(block + 4), path.c_str());
  return kExitOk;
}

}  // namespace vl::vlrtf

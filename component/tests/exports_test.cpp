// The module as the system loader sees it: exactly the host's entry points
// and DllMain are exported.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "loaded_component.h"

namespace vl::test {
namespace {

// The names of the defined global symbols of an ELF file's dynamic table.
std::set<std::string> ExportedNames(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  if (file.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr eh;
  std::memcpy(&eh, file.data(), sizeof eh);
  auto section = [&](size_t i) {
    Elf64_Shdr sh{};
    size_t at = eh.e_shoff + i * eh.e_shentsize;
    if (at + sizeof sh <= file.size()) std::memcpy(&sh, file.data() + at, sizeof sh);
    return sh;
  };
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh = section(i);
    if (sh.sh_type != SHT_DYNSYM) continue;
    Elf64_Shdr strtab = section(sh.sh_link);
    for (size_t k = 0; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      size_t at = sh.sh_offset + k * sizeof sym;
      if (at + sizeof sym > file.size()) break;
      std::memcpy(&sym, file.data() + at, sizeof sym);
      int bind = ELF64_ST_BIND(sym.st_info);
      if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
      names.insert(file.data() + strtab.sh_offset + sym.st_name);
    }
  }
  return names;
}

TEST(ExportsTest, OnlyTheHostEntryPointsAndDllMain) {
  std::set<std::string> expected = {"bInitLibrary",      "TermLibrary",       "Execution",
                                    "InfoComposante",    "CommandeComposante", "pQueryProxy",
                                    "bInitVXConvFromVM", "bInitVXCalcFromVM", "DllMain"};
  EXPECT_EQ(ExportedNames(LibraryDir() + "/" + hoststub::kComponentFile), expected);
}

TEST(ExportsTest, OnlyOneHostModuleHasTheHostEntry) {
  auto host = ExportedNames(LibraryDir() + "/" + hoststub::kHostModuleFile);
  auto bare = ExportedNames(LibraryDir() + "/" + hoststub::kHostModuleWithoutEntryFile);
  EXPECT_EQ(host.count("Execution"), 1u);
  EXPECT_EQ(bare.count("Execution"), 0u);
  EXPECT_EQ(host.count("HostStubControl"), 1u);
  EXPECT_EQ(bare.count("HostStubControl"), 1u);
}

}  // namespace
}  // namespace vl::test

// The module descriptor the error system works from names the component's
// own entry points once the host boundary is linked.
#include <gtest/gtest.h>

#include "foundation/module_descriptor.h"
#include "host/description_tables.h"
#include "host/module_entry.h"
#include "host/object_factory.h"

namespace vl {
namespace {

TEST(ModuleDescriptorTest, NamesTheModuleAndItsEntryPoints) {
  EXPECT_EQ(gModuleDescriptor.componentNumber, 5u);
  EXPECT_EQ(std::u16string_view(gModuleDescriptor.moduleFileName), u"vl200rtf.dll");
  EXPECT_EQ(std::u16string_view(gModuleDescriptor.versionText), u"20.0.22.0");
  EXPECT_EQ(gModuleDescriptor.initLibrary, reinterpret_cast<const void*>(&InitLibrary));
  EXPECT_EQ(gModuleDescriptor.termLibrary, reinterpret_cast<const void*>(&TermLibrary));
  EXPECT_EQ(gModuleDescriptor.queryProxy, reinterpret_cast<const void*>(&QueryProxy));
  EXPECT_EQ(gModuleDescriptor.infoComposante, reinterpret_cast<const void*>(&InfoComposante));
  EXPECT_EQ(gModuleDescriptor.execution, reinterpret_cast<const void*>(&Execution));
  EXPECT_EQ(gModuleDescriptor.one, 1u);
  EXPECT_EQ(gModuleDescriptor.zero, 0u);
}

}  // namespace
}  // namespace vl

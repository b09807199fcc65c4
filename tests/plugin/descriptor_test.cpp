// The descriptor and the export, as the host finds them on loading the DLL.
#include "plugin_fixture.h"

#include <string.h>

#include "author.h"

namespace {

// The first flag makes the call take the pointer as an address inside a module, not as a name; the
// second leaves the reference count alone, so nothing has to be freed. If no module holds the
// address, found stays null and the answer is false.
bool inModule(HMODULE module, const void *address)
{
    HMODULE found = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const char *>(address), &found);
    return found == module;
}

TEST_F(PluginTest, ExportReturnsTheSameDescriptorOnEveryCall)
{
    EXPECT_EQ(getPlugin(), descriptor);
    EXPECT_EQ(getPlugin(), descriptor);
    EXPECT_TRUE(inModule(module, descriptor)) << "the descriptor is not the module's own static record";
}

TEST_F(PluginTest, DescriptorAsLoaded)
{
    EXPECT_EQ(descriptor->version, 0x10);
    ASSERT_NE(descriptor->description, nullptr);
    EXPECT_STREQ(descriptor->description, ZEMRO_AUTHOR "'s Zemro v0.2");
    // Both handles are the host's to fill in before it calls init, so they are null on loading.
    EXPECT_EQ(descriptor->hwndParent, nullptr);
    EXPECT_EQ(descriptor->hDllInstance, nullptr);
    ASSERT_NE(descriptor->init, nullptr);
    ASSERT_NE(descriptor->config, nullptr);
    ASSERT_NE(descriptor->quit, nullptr);
    EXPECT_TRUE(inModule(module, reinterpret_cast<const void *>(descriptor->init)));
    EXPECT_TRUE(inModule(module, reinterpret_cast<const void *>(descriptor->config)));
    EXPECT_TRUE(inModule(module, reinterpret_cast<const void *>(descriptor->quit)));
}

TEST_F(PluginTest, InitAndQuitLeaveTheDescriptorAlone)
{
    // The whole structure is compared bytewise after init, quit and a second init, so a change to
    // any field shows.
    const winampGeneralPurposePlugin before = *descriptor;
    EXPECT_EQ(descriptor->init(), 0);
    descriptor->quit();
    EXPECT_EQ(descriptor->init(), 0);
    EXPECT_EQ(0, memcmp(&before, descriptor, sizeof before));
}

} // namespace

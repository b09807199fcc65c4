// One release over another: the previous release's installer and this one's
// over each other leave one entry, this release's, and an installer older
// than the installed release changes nothing unless the user agrees.
#include "installer_fixture.h"

#include <string>

namespace {

void expectThisRelease(const std::string &plugins, const std::string &work)
{
    EXPECT_EQ(entriesIn(work).size(), 1u);
    EXPECT_EQ(entryOf(plugins)["DisplayVersion"], ZEMRO_RELEASE_TEXT);
    EXPECT_EQ(fileVersionOf(plugins + "\\gen_zemro.dll"), ZEMRO_RELEASE_TEXT);
}

TEST_F(InstallerTest, ThePreviousReleaseAndThisOneOverEachOther)
{
    if (!havePrevious())
        GTEST_SKIP() << "the previous release's installer was not built: see the output of release.previous";
    makePlayer();
    ASSERT_EQ(installPrevious(player), 0u);
    ASSERT_EQ(registryValues(k_sharedKey)["InstallLocation"], plugins);
    EXPECT_EQ(fileVersionOf(plugins + "\\gen_zemro.dll"), "0.2");

    ASSERT_EQ(install(player), 0u);
    expectThisRelease(plugins, work);
    EXPECT_TRUE(isBuiltDll(plugins + "\\gen_zemro.dll"));

    // The previous one cannot be changed: over this one, it adds its own
    // entry beside this one's, which this one's next run takes over.
    ASSERT_EQ(installPrevious(player), 0u);
    EXPECT_EQ(fileVersionOf(plugins + "\\gen_zemro.dll"), "0.2");
    ASSERT_EQ(install(player), 0u);
    expectThisRelease(plugins, work);

    quietUninstall(plugins);
    EXPECT_EQ(namesOf(snapshotOf(player)), "Plugins\\ winamp.exe ");
    EXPECT_EQ(entriesIn(work).size(), 0u);
}

// The installed release as its entry names it; a silent install of an older
// release gives up.
TEST_F(InstallerTest, AnOlderReleaseThanTheInstalledOneChangesNothing)
{
    makePlayer();
    ASSERT_EQ(install(player), 0u);
    const std::string key = entriesIn(work).begin()->first;
    const struct {
        const char *installed;
        bool newer;
    } cases[] = {
        {"0.2.2", true}, {"0.3", true}, {"0.10", true}, {"1.0", true},
        {ZEMRO_RELEASE_TEXT, false}, {"0.2", false}, {"0.1.9", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.installed);
        writeEntry(key.substr(sizeof k_uninstallKeys), {{"DisplayVersion", c.installed}});
        const Snapshot before = snapshotOf(player);

        EXPECT_EQ(install(player), c.newer ? k_refused : 0u);
        EXPECT_EQ(entryOf(plugins)["DisplayVersion"], c.newer ? c.installed : ZEMRO_RELEASE_TEXT);
        if (c.newer) {
            EXPECT_TRUE(snapshotOf(player) == before) << namesOf(snapshotOf(player));
        }
        EXPECT_EQ(entriesIn(work).size(), 1u);
    }
}

} // namespace

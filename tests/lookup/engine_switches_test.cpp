// Whether the window has any dictionary or engine to ask, from "config.ini".

#include "lookup/engine_switches.h"

#include <gtest/gtest.h>

#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

// One config.ini text and the answers that AnyDictEnabled and AnyTranslateEnabled must give for
// it.
struct SwitchCase {
    const char* config;
    bool anyDict;
    bool anyTranslate;
};

TEST(EngineSwitches, AnyDictAndAnyTranslate) {
    // Missing keys count as on, and only all four dictionary keys set to 0 switch dictionaries
    // off. "False" and "-1" leave a switch on, and section and key names match regardless of case.
    const SwitchCase cases[] = {
        {"", true, true},
        {"[Dict]\n[Translate]\n", true, true},
        {"[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n", false, true},
        {"[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=False\n", true, true},
        {"[dict]\nBAIDU=0\nqelvor=0\nhaici=0\nwenguo=0\n", false, true},
        // "wlzg" is not counted, "WorldLingo" and "xiamen" are.
        {"[Translate]\nbaidu=0\ngoogle=0\nyahoo=0\nWorldLingo=0\nxiamen=0\nqiye=0\nyoudao=0\n"
         "wlzg=1\n",
         true, false},
        {"[Translate]\nbaidu=0\ngoogle=0\nyahoo=0\nWorldLingo=1\nxiamen=0\nqiye=0\nyoudao=0\n",
         true, true},
        {"[Translate]\nbaidu=0\ngoogle=0\nyahoo=0\nxiamen=0\nqiye=0\nyoudao=0\n", true, true},
        {"[Translate]\nbaidu=0\ngoogle=0\nyahoo=0\nworldlingo=0\nxiamen=0\nqiye=0\nyoudao=-1\n",
         true, true},
    };
    // One folder is reused, with its config.ini rewritten for each case.
    testing::TempProgramFolder folder;
    for (const SwitchCase& c : cases) {
        folder.WriteFile("config.ini", c.config);
        EXPECT_EQ(AnyDictEnabled(), c.anyDict) << c.config;
        EXPECT_EQ(AnyTranslateEnabled(), c.anyTranslate) << c.config;
    }
}

TEST(EngineSwitches, MissingFileLeavesEverythingOn) {
    testing::TempProgramFolder folder;
    // With no config.ini, both answers are true and a single switch reads as on.
    std::filesystem::remove(folder.File("config.ini"));
    EXPECT_TRUE(AnyDictEnabled());
    EXPECT_TRUE(AnyTranslateEnabled());
    EXPECT_TRUE(EngineSwitchFile().IsOn(u"Translate", u"google"));
}

}  // namespace
}  // namespace zudu

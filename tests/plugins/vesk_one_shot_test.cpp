// The command-line look-up runs one look-up per process against a program folder with the real
// TransVesk: right after a memory of the corpus changed, it answers from the memory as it is now,
// or says that the corpus hits come from the old index when it cannot bring it up to date.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "plugins/support/sqlite_database.h"
#include "tests/plugins/support/plugin_program_folder.h"
#include "tests/plugins/support/tmx_writer.h"

namespace zudu {
namespace {

namespace fs = std::filesystem;

struct Output {
    std::string out;
    std::string diagnostics;
};

Output RunLookup(const testing::PluginProgramFolder& folder, const std::string& query) {
    const std::string command = std::string(ZUDU_LOOKUP_RUN) + " --folder '" +
                                folder.Path().string() + "' --session sid '" + query + "' > '" +
                                folder.File("out.txt").string() + "' 2> '" +
                                folder.File("err.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {folder.ReadFile("out.txt"), folder.ReadFile("err.txt")};
}

// The printed corpus hit of the memory's one unit: "| source | target |".
std::string Hit(const std::string& translation) {
    return "| The red valve is closed. | " + translation + " |";
}

void ChangeMemory(const fs::path& memory, const std::string& translation) {
    testing::WriteEnglishChineseTmx(memory, {{"The red valve is closed.", translation}});
    fs::last_write_time(memory, fs::last_write_time(memory) + std::chrono::seconds(2));
}

class VeskOneShotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ChangeMemory(memory_, "红色阀门已关闭。");
        const auto first = RunLookup(folder_, "The red valve is closed.");
        ASSERT_NE(first.out.find(Hit("红色阀门已关闭。")), std::string::npos) << first.out;
    }

    testing::PluginProgramFolder folder_;
    fs::path memory_ = folder_.CorpusFolder() / "valves.tmx";
};

TEST_F(VeskOneShotTest, LookUpAfterTheMemoryChangedAnswersFromTheNewMemory) {
    ChangeMemory(memory_, "红阀已关。");
    const auto output = RunLookup(folder_, "The red valve is closed.");
    EXPECT_NE(output.out.find(Hit("红阀已关。")), std::string::npos) << output.out;
    EXPECT_EQ(output.out.find(Hit("红色阀门已关闭。")), std::string::npos) << output.out;
    EXPECT_NE(output.diagnostics.find("企业语料索引已更新"), std::string::npos)
        << output.diagnostics;
}

// Another program holds the index's write lock for longer than a writer waits for it.
TEST_F(VeskOneShotTest, IndexThatCannotBeUpdatedIsSaidToBeOld) {
    plugin::SqliteDatabase other(folder_.File("vesk-corpus.sqlite"),
                                 plugin::SqliteDatabase::Mode::ReadWrite);
    other.Execute("BEGIN IMMEDIATE");
    ChangeMemory(memory_, "红阀已关。");
    const auto output = RunLookup(folder_, "The red valve is closed.");
    EXPECT_NE(output.out.find(Hit("红色阀门已关闭。")), std::string::npos) << output.out;
    EXPECT_NE(output.diagnostics.find("企业语料索引未能更新，企业语料结果来自更新前的索引"),
              std::string::npos)
        << output.diagnostics;
    other.Execute("ROLLBACK");
}

}  // namespace
}  // namespace zudu

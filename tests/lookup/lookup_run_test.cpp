// The command-line look-up, run as its own process against a program folder with fake engines:
// what it prints, and the diagnostic lines of a whole look-up in their order.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "tests/lookup/support/engine_program_folder.h"

namespace zudu {
namespace {

using testing::EngineProgramFolder;

struct Output {
    std::vector<std::string> out;
    std::vector<std::string> diagnostics;  // without the time stamp and the program name
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

Output RunLookup(const EngineProgramFolder& folder, const std::string& arguments) {
    const std::string command =
        std::string(ZUDU_LOOKUP_RUN) + " --folder '" + folder.Path().string() + "' " + arguments +
        " > '" + folder.File("out.txt").string() + "' 2> '" + folder.File("err.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Output output;
    output.out = Lines(folder.ReadFile("out.txt"));
    const std::regex stamp(R"(^\d\d:\d\d:\d\d\.\d\d\d zudu: )");
    for (const std::string& line : Lines(folder.ReadFile("err.txt"))) {
        output.diagnostics.push_back(std::regex_replace(line, stamp, ""));
    }
    return output;
}

TEST(LookupRun, PrintsNotificationsAndResults) {
    EngineProgramFolder folder;
    folder.SetBehaviour(
        "[TransGoogle]\nanswer=&#20013;&#25991;\n[TransBaidu]\nanswer=百度\n"
        "[TransWenguo]\nsense=n.|1|意思;含义|more|key\n[TransVesk]\nqiye=企业语料|s|t|\n");
    const Output output = RunLookup(folder, "--session sid word");
    const std::vector<std::string> expected{
        "notify 0 百度词典",
        "notify 0 Vesk词典",
        "notify 0 海词词典",
        "notify 0 文国词典",
        "notify 2 文国词典",
        "notify 1 企业语料",
        "notify 1 谷歌翻译",
        "notify 1 百度翻译",
        "notify 1 有道翻译",
        "notify 1 网络中国翻译",
        "notify 1 雅虎翻译",
        "notify 3 雅虎翻译",
        "meansec word | n. | 1",
        "  sense 意思;含义 | more | key",
        "qiye word | 企业语料 | s | t | ",
        "web TransGoogle | word | 中文",
        "web TransBaidu | word | 百度",
        "end",
    };
    EXPECT_EQ(output.out, expected);
}

TEST(LookupRun, DiagnosticLinesOfAWholeLookup) {
    EngineProgramFolder folder;
    folder.SetBehaviour("[TransBaidu]\nfail=4:服务器繁忙\n");
    folder.SetConfig("[Dict]\nqelvor=0\nhaici=0\nwenguo=0\n[Translate]\ngoogle=0\nyoudao=0\n");
    const std::string path = folder.Path().string() + "/";
    const Output output = RunLookup(folder, "--session sid --label 谷歌翻译 ' word '");
    const std::vector<std::string> expected{
        "谷歌翻译 线程开始工作",
        "开始执行百度词典查询",
        "正在装载" + path + "TransBaidu.so",
        "准备查询：word",
        "出错啦！[104]服务器繁忙",
        "开始执行企业语料查询",
        "正在装载" + path + "TransVesk.so",
        "启动TransVesk引擎",
        "开始执行百度翻译查询",
        "正在装载" + path + "TransBaidu.so",
        "启动TransBaidu引擎",
        "出错啦！[201]服务器繁忙",
        "开始执行有道翻译查询",
        "正在装载" + path + "TransWlzg.so",
        "启动TransWlzg引擎",
        "开始执行雅虎翻译查询",
        "正在装载" + path + "TransYahoo.so",
        "启动TransYahoo引擎",
        "进入临界区",
    };
    EXPECT_EQ(output.diagnostics, expected);
    EXPECT_EQ(output.out.front(), "notify 2 百度词典");
}

TEST(LookupRun, DirectionReachesTheEngines) {
    EngineProgramFolder folder;
    folder.SetBehaviour("[TransGoogle]\nanswer=ok\npairs=2052-1041\n");
    folder.SetConfig(
        "[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n[Translate]\nbaidu=0\nyoudao=0\nwlzg=0\n"
        "yahoo=0\n");
    EXPECT_EQ(RunLookup(folder, "--direction '中->日' 词").out,
              (std::vector<std::string>{"notify 2 谷歌翻译", "notify 1 谷歌翻译",
                                        "notify 3 谷歌翻译", "web TransGoogle | 词 | ok", "end"}));
    EXPECT_EQ(RunLookup(folder, "--direction '英->中' 词").out,
              (std::vector<std::string>{"notify 2 谷歌翻译", "notify 1 谷歌翻译",
                                        "notify 3 谷歌翻译", "end"}));
}

}  // namespace
}  // namespace zudu

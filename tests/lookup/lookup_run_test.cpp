// The command-line look-up, run as its own process against a program folder with fake engines:
// what it prints, and the diagnostic lines of a whole look-up in their order.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>

#include "tests/lookup/support/engine_program_folder.h"
#include "tests/platform/net/support/local_http_server.h"

namespace zudu {
namespace {

using testing::EngineProgramFolder;

// The lines the program printed to stdout and the lines it wrote to stderr.
struct Output {
    std::vector<std::string> out;
    std::vector<std::string> diagnostics;  // without the time stamp and the program name
};

// Splits on '\n'. A last line without a newline is still kept.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// Runs the look-up program named by ZUDU_LOOKUP_RUN through the shell with --folder and the given
// arguments. stdout and stderr go to files in the folder, and the exit status must be 0.
Output RunLookup(const EngineProgramFolder& folder, const std::string& arguments) {
    const std::string command =
        std::string(ZUDU_LOOKUP_RUN) + " --folder '" + folder.Path().string() + "' " + arguments +
        " > '" + folder.File("out.txt").string() + "' 2> '" + folder.File("err.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Output output;
    output.out = Lines(folder.ReadFile("out.txt"));
    // Strips a prefix such as "12:34:56.789 zudu: " from each diagnostic line.
    const std::regex stamp(R"(^\d\d:\d\d:\d\d\.\d\d\d zudu: )");
    for (const std::string& line : Lines(folder.ReadFile("err.txt"))) {
        output.diagnostics.push_back(std::regex_replace(line, stamp, ""));
    }
    return output;
}

TEST(LookupRun, PrintsNotificationsAndResults) {
    EngineProgramFolder folder;
    // TransBaidu serves both an answer and a sense, so it takes part as a dictionary and as a
    // translation engine.
    folder.SetBehaviour(
        "[TransGoogle]\nanswer=&#20013;&#25991;\n[TransBaidu]\nanswer=百度\n"
        "sense=v.|1|存入|in a bank|bkey\n"
        "[TransWenguo]\nsense=n.|1|意思;含义|more|key\n[TransVesk]\nqiye=企业语料|s|t|\n");
    const Output output = RunLookup(folder, "--session sid word");
    // Each dictionary's senses with its notification, as the window draws them.
    const std::vector<std::string> expected{
        "notify 0 百度词典",
        "meansec word | v. | 1",
        "  sense 存入 | in a bank | bkey",
        "notify 0 Vesk词典",
        "notify 0 海词词典",
        "notify 0 文国词典",
        "meansec word | n. | 1",
        "  sense 意思;含义 | more | key",
        "notify 2 文国词典",
        "notify 1 企业语料",
        "notify 1 谷歌翻译",
        "notify 1 百度翻译",
        "notify 1 有道翻译",
        "notify 1 网络中国翻译",
        "notify 1 雅虎翻译",
        "notify 3 雅虎翻译",
        "qiye word | 企业语料 | s | t | ",
        "web TransGoogle | word | 中文",
        "web TransBaidu | word | 百度",
        "end",
    };
    // Dictionaries come first, then the corpus and the translation engines. The collected corpus
    // hits and web results follow only after all notifications, before "end".
    EXPECT_EQ(output.out, expected);
}

TEST(LookupRun, DiagnosticLinesOfAWholeLookup) {
    EngineProgramFolder folder;
    // TransBaidu fails on every call, and the config switches off three dictionaries and two
    // translation engines.
    folder.SetBehaviour("[TransBaidu]\nfail=4:服务器繁忙\n");
    folder.SetConfig("[Dict]\nqelvor=0\nhaici=0\nwenguo=0\n[Translate]\ngoogle=0\nyoudao=0\n");
    // The trailing slash is needed because the loading lines join the folder and the library file
    // name directly.
    const std::string path = folder.Path().string() + "/";
    // --label names the thread in the first diagnostic line, and the quoted ' word ' reaches the
    // engines as "word" after trimming.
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
    // The first printed line is the failed Baidu dictionary's notification, with code 2.
    EXPECT_EQ(output.out.front(), "notify 2 百度词典");
}

// The Yahoo step waits for its page as long as the window does: the section's "Timeout".
TEST(LookupRun, ThePageEngineWaitsAsLongAsInTheWindow) {
    testing::Gate late;
    testing::LocalHttpServer pages;
    pages.Server().Get("/page", [&late](const httplib::Request&, httplib::Response& response) {
        // Later than the window waits, sooner than the online engines' default wait.
        late.WaitOpen(std::chrono::seconds(3));
        response.set_content("<div id=\"result\">迟到的译文</div>", "text/html; charset=utf-8");
    });
    pages.Start();
    EngineProgramFolder folder;
    folder.SetBehaviour("[TransYahoo]\nanswer=" + pages.BaseUrl() + "/page\n");
    folder.SetConfig(
        "[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n[Translate]\ngoogle=0\nbaidu=0\nyoudao=0\n"
        "wlzg=0\n[TransYahoo]\nTimeout=500\n");
    const Output output = RunLookup(folder, "word");
    // Opening the gate lets the still-waiting handler return at once.
    late.Open();
    // The 500 ms limit passes before the page arrives, so the Yahoo result is the time-out error
    // text rather than the page.
    EXPECT_EQ(output.out,
              (std::vector<std::string>{
                  "notify 2 谷歌翻译", "notify 1 雅虎翻译", "notify 3 雅虎翻译",
                  "web TransYahoo | word | 翻译时发生错误: 翻译服务器超时未回答", "end"}));
}

TEST(LookupRun, DirectionReachesTheEngines) {
    EngineProgramFolder folder;
    // TransGoogle serves only the pair 2052-1041, and the other engines are switched off.
    folder.SetBehaviour("[TransGoogle]\nanswer=ok\npairs=2052-1041\n");
    folder.SetConfig(
        "[Dict]\nbaidu=0\nqelvor=0\nhaici=0\nwenguo=0\n[Translate]\nbaidu=0\nyoudao=0\nwlzg=0\n"
        "yahoo=0\n");
    // The first direction matches that pair and yields a result; the second gets notifications
    // only.
    EXPECT_EQ(RunLookup(folder, "--direction '中->日' 词").out,
              (std::vector<std::string>{"notify 2 谷歌翻译", "notify 1 谷歌翻译",
                                        "notify 3 谷歌翻译", "web TransGoogle | 词 | ok", "end"}));
    EXPECT_EQ(RunLookup(folder, "--direction '英->中' 词").out,
              (std::vector<std::string>{"notify 2 谷歌翻译", "notify 1 谷歌翻译",
                                        "notify 3 谷歌翻译", "end"}));
}

}  // namespace
}  // namespace zudu

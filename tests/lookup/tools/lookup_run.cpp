// Runs one look-up from the command line against the plug-ins of a program folder and prints
// each notification and the result lists:
//
//   zudu_lookup_run [--folder <program folder>] [--session <id>] [--direction 英->中]
//                   [--label <label>] <query>
//
// Without --folder the program folder is the usual one (ZUDU_PROGRAM_DIR, else this program's
// folder). The Yahoo step reads its page as the main window does, within the same "Timeout". A
// corpus index that its folder has moved on from is brought up to date before the look-up (see
// corpus_refresh.h).

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/shared_state.h"
#include "lookup/language_directions.h"
#include "lookup/post_thread.h"
#include "lookup/web_result.h"
#include "platform/text/code_page.h"
#include "platform/text/utf8.h"
#include "platform/win/program_folder.h"
#include "tests/lookup/tools/corpus_refresh.h"
#include "tests/lookup/tools/lookup_printer.h"

namespace {

int Usage() {
    std::cerr << "usage: zudu_lookup_run [--folder <dir>] [--session <id>] [--direction <text>] "
                 "[--label <label>] <query>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zudu;
    std::u16string query, label = u"谷歌翻译", direction(kDefaultLanguageDirection);
    bool haveQuery = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--folder" && hasValue) {
            setenv("ZUDU_PROGRAM_DIR", args[++i].c_str(), 1);
        } else if (arg == "--session" && hasValue) {
            SessionId = text::FromUtf8(args[++i]);
        } else if (arg == "--direction" && hasValue) {
            direction = text::FromUtf8(args[++i]);
        } else if (arg == "--label" && hasValue) {
            label = text::FromUtf8(args[++i]);
        } else if (!haveQuery && arg.rfind("--", 0) != 0) {
            query = text::FromUtf8(arg);
            haveQuery = true;
        } else {
            return Usage();
        }
    }
    if (!haveQuery)
        return Usage();

    tools::BringCorpusIndexUpToDate(win::ProgramFolder());
    std::int32_t src = 1033, tar = 2052;
    GetLanguagePairLcids(direction, src, tar);
    BeginResultGeneration();
    CurrentQuery = query;

    tools::PrintingWindow window(std::cout);
    auto worker = PostThread::Create();
    worker->SetLabel(label);
    worker->SetSrcLcid(src);
    worker->SetTarLcid(tar);
    worker->SetText(query);
    worker->SetExtra(u"1");
    worker->FWindow = &window;
    worker->FPageLoader = [](const std::string& address) {
        std::u16string text;
        ScrapeWebResult(address, text, ConfiguredScrapeTimeout());
        return text::WideToSystemCodePage(text);
    };
    worker->LoadSettings();
    worker->Resume();
    worker->WaitFor(std::chrono::hours(1));
    const bool ended = window.WaitForEnd(std::chrono::milliseconds(0));
    std::cout << (ended ? "end\n" : "end without code 3\n");
    return 0;
}

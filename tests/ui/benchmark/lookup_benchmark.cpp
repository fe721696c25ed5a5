// Figures of look-ups and the full-text walk in the real window, with fake engines that answer at
// once. Prints one line per figure.
//
//   xvfb-run -a build/tests/ui_lookup_benchmark
//
// - selection to first answer: from the moment the selection changes until the first answer is
//   drawn in its pane, polling period included (median of 40);
// - the window's share of one notification: WMLookupDone for a dictionary answer, drawing and
//   pane redraw included, and the hand-over of a notification from a worker's thread;
// - a look-up with 200 corpus hits and 50 senses: both panes drawn, and then laid out whole (the
//   views lay out what is out of sight while the window waits for input);
// - the full-text walk through the dialog against the bare walk, per sentence, and the memory
//   after walks of two lengths.

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "documents/file_convs_factory.h"
#include "documents/fulltext/fulltext_walk.h"
#include "foundation/data_module.h"
#include "foundation/shared_state.h"
#include "lookup/post_thread.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/temp_program_folder.h"
#include "ui/dialogs/frm_process.h"
#include "ui/main_window/current_document.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/notification_window.h"
#include "ui/main_window/result_drawing.h"
#include "ui/widgets/rich_view_edit.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace zudu {
namespace {

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

class Yes : public win::MessageBoxSink {
  public:
    int Show(const win::MessageBoxRequest&) override { return win::IDYES; }
};

void WaitUntil(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!done() && Clock::now() < deadline) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void Open(TFrmMain& window, const fs::path& document) {
    QTimer::singleShot(0, [document] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        dialog->selectFile(QString::fromStdString(document.string()));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    window.btn_OpenFileClick();
}

void MeasureSelectionToAnswer(TFrmMain& window, const fs::path& scratch) {
    std::string body;
    char name[8];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(name, sizeof name, "word%02d", i);
        body += std::string("d.add_paragraph('") + name + " is here.')\n";
    }
    Open(window, word::testing::MakeDocx(scratch / "words.docx", body));
    word::Document& document = CurrentFile()->FWordApp->ActiveDocument();
    const std::u16string text = document.Range().Text();
    std::vector<double> times;
    for (int i = 0; i < 40; ++i) {
        std::snprintf(name, sizeof name, "word%02d", i);
        const auto at = text.find(std::u16string(name, name + 6));
        const long length = 6;
        const auto start = Clock::now();
        document.Range(static_cast<long>(at), static_cast<long>(at) + length).Select();
        const std::u16string query(name, name + 6);
        WaitUntil([&] {
            return ReadSharedResults([&] { return CurrentQuery == query && !NowDicts.empty(); });
        });
        times.push_back(Milliseconds(Clock::now() - start));
        WaitUntil([] {
            auto* worker = dynamic_cast<PostThread*>(LookupThreads.back().get());
            return worker == nullptr || worker->Terminated();
        });
    }
    std::printf("selection to first drawn answer: median %.1f ms (min %.1f, max %.1f)\n",
                Median(times), *std::min_element(times.begin(), times.end()),
                *std::max_element(times.begin(), times.end()));
}

void FillDictionaryAnswer(int senses) {
    ReadSharedResults([&] {
        CurrentQuery = u"bank";
        NowDicts.clear();
        MeanSecs.assign(1, TMeanSec{u"bank", u"n.", 1, {}});
        for (int i = 0; i < senses; ++i) {
            MeanSecs[0].Senses.push_back({u"银行;河岸,堤岸;存款" + std::u16string(1, u'a' + i % 26),
                                          u"an extra line", u"",
                                          u"K" + std::u16string(1, u'a' + i % 26)});
        }
        LookupResultArrived = true;
        LookupResultKind = 0;
        LookupResultText = u"百度词典";
    });
}

void MeasureWindowShare(TFrmMain& window) {
    std::vector<double> draws;
    for (int i = 0; i < 200; ++i) {
        window.rve_t->Clear();
        FillDictionaryAnswer(3);
        const auto start = Clock::now();
        window.WMLookupDone({win::WM_CHILDACTIVATE, 0, 0});
        draws.push_back(Milliseconds(Clock::now() - start));
    }
    // A notification from a worker's thread, handed to the window and answered.
    std::vector<double> hops;
    for (int i = 0; i < 200; ++i) {
        window.rve_t->Clear();
        FillDictionaryAnswer(3);
        Clock::time_point sent;
        Clock::duration taken{};
        std::thread worker([&] {
            sent = Clock::now();
            NotificationWindow::Instance().Send({win::WM_CHILDACTIVATE, 0, 0});
            taken = Clock::now() - sent;
        });
        while (taken == Clock::duration{})
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        worker.join();
        hops.push_back(Milliseconds(taken));
    }
    std::printf(
        "window's share of a dictionary notification: drawing median %.2f ms, "
        "from a worker's send to its answer median %.2f ms\n",
        Median(draws), Median(hops));
}

// Lays out what the pane's view has left for later, as the window does while it waits for input.
void LayOutWhole(ui::RichViewEdit& pane) {
    pane.document()->documentLayout()->documentSize();
}

void MeasureLargeAnswer(TFrmMain& window) {
    std::vector<double> times;
    std::vector<double> wholeTimes;
    for (int round = 0; round < 20; ++round) {
        window.rve_t->Clear();
        FillDictionaryAnswer(50);
        ReadSharedResults([] {
            QiyeResults.clear();
            for (int i = 0; i < 200; ++i) {
                QiyeResults.push_back(
                    {u"bank", u"企业语料",
                     u"The bank of the river number " + std::u16string(1, u'0' + i % 10),
                     u"河的岸边", u"98%", u"IT", u"author", u"2026-01-01", u"bank", u"银行", u"IT",
                     u"author", u"2026-01-01"});
            }
            WebTranResults = {{u"bank", u"TransGoogle", u"银行"},
                              {u"bank", u"TransBaidu", u"银行"}};
        });
        const auto start = Clock::now();
        window.WMLookupDone({win::WM_CHILDACTIVATE, 0, 0});
        ReadSharedResults([] {
            LookupResultKind = 1;
            LookupResultText = u"谷歌翻译";
        });
        window.WMLookupDone({win::WM_CHILDACTIVATE, 0, 0});
        times.push_back(Milliseconds(Clock::now() - start));
        LayOutWhole(*window.rve_t);
        LayOutWhole(*window.rve_e);
        wholeTimes.push_back(Milliseconds(Clock::now() - start));
    }
    // The same into pane models that no view draws.
    std::vector<double> models;
    for (int round = 0; round < 20; ++round) {
        rich::TRichViewEdit dictionary(window.rvs), translation(window.rvs);
        ResultPaneDrawing drawing(dictionary, translation, window.rvs, [] { return u"bank"; });
        ReadSharedResults([] {
            NowDicts.clear();
            LookupResultKind = 0;
            LookupResultText = u"百度词典";
        });
        const auto start = Clock::now();
        drawing.LookupDone(LookupSnapshot::Take(), false);
        ReadSharedResults([] {
            LookupResultKind = 1;
            LookupResultText = u"谷歌翻译";
        });
        drawing.LookupDone(LookupSnapshot::Take(), false);
        models.push_back(Milliseconds(Clock::now() - start));
    }
    std::printf(
        "200 corpus hits and 50 senses drawn in both panes: median %.1f ms (%d items), "
        "of which %.1f ms fill the pane models; laid out whole: median %.1f ms\n",
        Median(times), window.rve_e->ItemCount() + window.rve_t->ItemCount(), Median(models),
        Median(wholeTimes));
}

fs::path SentenceDocument(const fs::path& scratch, int sentences) {
    std::string body = "p = d.add_paragraph('')\n";
    for (int i = 0; i < sentences; ++i) {
        body += "p.add_run('Sentence number " + std::to_string(i) + " is short. ')\n";
        if (i % 10 == 9)
            body += "p = d.add_paragraph('')\n";
    }
    return word::testing::MakeDocx(scratch / ("walk" + std::to_string(sentences) + ".docx"), body);
}

// The walk through the command and its dialog, in ms.
double WalkThroughWindow(TFrmMain& window, const fs::path& document) {
    Open(window, document);
    double elapsed = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFrmProcess*>(QApplication::activeModalWidget());
        const auto start = Clock::now();
        dialog->btn_TransClick();
        elapsed = Milliseconds(Clock::now() - start);
    });
    window.btn_TransAllClick();
    return elapsed;
}

// The same walk without the window: no dialog, no message pump.
double BareWalk(const fs::path& document) {
    word::Application application;
    application.Documents().Open(document, false);
    win::SetMessagePump(nullptr);
    const auto start = Clock::now();
    FullTextWalk(application, ProgramTimedTry()).TranslateAll(u"谷歌翻译", 1033, 2052);
    const double elapsed = Milliseconds(Clock::now() - start);
    win::SetMessagePump([] { QCoreApplication::processEvents(); });
    application.Quit(false);
    return elapsed;
}

void MeasureWalk(TFrmMain& window, const fs::path& scratch) {
    for (int sentences : {200, 400}) {
        const fs::path document = SentenceDocument(scratch, sentences);
        const double bare = BareWalk(document);
        const double windowed = WalkThroughWindow(window, document);
        std::printf(
            "full-text walk of %d sentences: %.1f ms through the window, %.1f ms bare: "
            "%.3f ms a sentence for the window; resident memory after it %ld KiB\n",
            sentences, windowed, bare, (windowed - bare) / sentences, ResidentKiB());
    }
}

}  // namespace
}  // namespace zudu

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    zudu::testing::TempProgramFolder folder;
    for (const char* engine : {"TransGoogle", "TransBaidu", "TransVesk"}) {
        fs::copy_file(fs::path(ZUDU_TEST_PLUGIN_DIR) / (std::string(engine) + ".so"),
                      folder.File(std::string(engine) + ".so"));
    }
    folder.WriteFile("fake_engines.ini",
                     "[TransBaidu]\nsense=n.|1|银行;河岸|extra|K\n[TransGoogle]\nanswer=译文\n");
    folder.WriteFile("config.ini",
                     "[Dict]\nqelvor=0\nhaici=0\nwenguo=0\n"
                     "[Translate]\nyahoo=0\nyoudao=0\nwlzg=0\nqiye=0\n");
    const fs::path built = zudu::testing::BuiltProgramFolder();
    fs::copy_file(built / "Test_Lorvan.doc", folder.File("Test_Lorvan.doc"));
    fs::copy(built / "Expand", folder.File("Expand"), fs::copy_options::recursive);
    const fs::path scratch = folder.File("scratch");
    fs::create_directories(scratch);

    zudu::win::SetMessagePump([] { QCoreApplication::processEvents(); });
    zudu::win::SetMessageBoxSink(std::make_shared<zudu::Yes>());
    zudu::TDataModule1 dataModule;
    zudu::DataModule1 = &dataModule;
    {
        zudu::TFrmMain window;
        window.resize(1280, 860);
        window.show();
        // One figure alone, for a profiler: "large".
        const char* only = std::getenv("ZUDU_BENCHMARK_ONLY");
        const auto wanted = [only](const char* name) {
            return only == nullptr || std::string(only) == name;
        };
        if (wanted("selection"))
            zudu::MeasureSelectionToAnswer(window, scratch);
        if (wanted("share"))
            zudu::MeasureWindowShare(window);
        if (wanted("large"))
            zudu::MeasureLargeAnswer(window);
        if (wanted("walk"))
            zudu::MeasureWalk(window, scratch);
        window.FormClose();
    }
    zudu::DataModule1 = nullptr;
    return 0;
}

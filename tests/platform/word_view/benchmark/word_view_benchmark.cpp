// Speed and memory of the engine's window, under a real X server. Run by hand; it is not a test.
//
//   xvfb-run -a word_view_benchmark [DOCUMENT.docx | --large]
//
// The document is the one given or the engine benchmark's 5,000-paragraph report (with --large its
// 16,000 paragraphs of richly formatted runs). It times
// opening and showing it up to the first frame drawn, one typed character up to the frame that
// shows it, one annotation by the engine in the middle of the document up to the frame that shows
// it, and scrolling from top to bottom a page per frame; and it reports the memory the process
// holds (resident set) with an empty view, with the document open in the engine, and with it
// shown.

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "platform/word/application.h"
#include "platform/word/document.h"
#include "platform/word_view/document_canvas.h"
#include "platform/word_view/word_view.h"
#include "tests/platform/word/benchmark/report_document.h"

namespace {

using namespace zudu;

double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void Report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    double mean =
        std::accumulate(times.begin(), times.end(), 0.0) / static_cast<double>(times.size());
    std::printf("%-58s mean %7.2f ms  p95 %7.2f ms  max %7.2f ms  (%zu frames)\n", what, mean,
                times[times.size() * 95 / 100], times.back(), times.size());
}

struct Shown {
    std::unique_ptr<word::Application> application;
    word_view::WordView* view = nullptr;
};

Shown OpenAndShow(const std::filesystem::path& file) {
    Shown shown;
    shown.application = std::make_unique<word::Application>();
    shown.view = word_view::CreateWordView(*shown.application);
    shown.view->resize(1000, 800);
    shown.application->Documents().Open(file);
    shown.application->SetVisible(true);
    if (!QTest::qWaitForWindowExposed(shown.view)) {
        std::fprintf(stderr, "the window did not come up\n");
    }
    shown.view->canvas()->viewport()->repaint();
    return shown;
}

// Draws the frame now; the update the change asked for is then already done.
void Frame(word_view::WordView* view) {
    view->canvas()->viewport()->repaint();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("zudu-view-benchmark-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::path document = folder / "report.docx";
    const std::string given = argc > 1 ? argv[1] : "";
    if (given.empty() || given == "--large") {
        const bool large = given == "--large";
        word::benchmarking::WriteReportDocument(document, large ? 16000 : 5000, large);
    } else {
        std::filesystem::copy_file(given, document);
    }
    std::ofstream(folder / "empty.txt").close();

    // The empty view first: what the rest is measured over.
    Shown empty = OpenAndShow(folder / "empty.txt");
    Frame(empty.view);
    const double emptyMiB = ResidentMiB();

    QElapsedTimer timer;
    timer.start();
    auto application = std::make_unique<word::Application>();
    word_view::WordView* view = word_view::CreateWordView(*application);
    view->resize(1000, 800);
    application->Documents().Open(document);
    const double openMs = Milliseconds(timer);
    const double openedMiB = ResidentMiB();
    application->SetVisible(true);
    if (!QTest::qWaitForWindowExposed(view)) {
        std::fprintf(stderr, "the view was not shown\n");
    }
    view->canvas()->viewport()->repaint();
    const double firstFrameMs = Milliseconds(timer);
    const double shownMiB = ResidentMiB();
    word_view::DocumentCanvas* canvas = view->canvas();
    std::printf("document: %zu blocks, %zu characters\n", canvas->BlockCount(),
                application->ActiveDocument().MainStory().length());
    std::printf("%-58s %7.1f ms\n", "engine: open", openMs);
    std::printf("%-58s %7.1f ms\n", "open and show, up to the first frame drawn", firstFrameMs);
    std::printf("%-58s %7.1f MiB\n", "resident: empty view", emptyMiB);
    std::printf("%-58s %7.1f MiB\n", "resident: document open in the engine, over the empty view",
                openedMiB - emptyMiB);
    std::printf("%-58s %7.1f MiB\n", "resident: document shown, over the empty view",
                shownMiB - emptyMiB);
    timer.restart();
    while (!canvas->AllMeasured()) {
        QApplication::processEvents();
    }
    std::printf("%-58s %7.1f ms\n", "measuring every block while idle", Milliseconds(timer));
    std::printf("%-58s %7.1f MiB (%zu blocks keep a layout)\n",
                "resident: every block measured, over the empty view", ResidentMiB() - emptyMiB,
                canvas->LaidOutBlockCount());

    word::Document& active = application->ActiveDocument();
    const std::u16string_view text = active.MainStory().text();
    // Typing in the middle of the document.
    std::size_t middle = text.find(u"engine", text.size() / 2);
    active.Range(static_cast<long>(middle), static_cast<long>(middle)).Select();
    Frame(view);
    canvas->setFocus();
    std::vector<double> typing;
    for (int i = 0; i < 200; ++i) {
        timer.restart();
        QTest::keyClick(canvas, 'a');
        view->canvas()->viewport()->repaint();
        typing.push_back(Milliseconds(timer));
    }
    Report("one typed character, up to the frame that shows it", typing);

    // Annotations by the engine in the middle, in sight: the engine's edits alone, then the
    // same edits each followed by the frame that shows them.
    std::size_t from = middle;
    auto annotateNext = [&] {
        // Read from the last edit on: the story keeps its text in one piece from there.
        from += 1 + active.MainStory().TextFrom(from + 1).find(u"engine");
        word::Selection& selection = active.Selection();
        active.Range(static_cast<long>(from), static_cast<long>(from + 6)).Select();
        selection.Font().Shading().SetBackgroundPatternColor(0xFF00FF);
        selection.Collapse(word::wdCollapseEnd);
        selection.TypeText(u"(引擎)");
        selection.MoveLeft(word::wdCharacter, 4, word::wdExtend);
        selection.Font().SetHidden(true);
        selection.Font().SetColor(255);
        selection.Font().Shading().SetBackgroundPatternColor(word::kAutoColor);
    };
    std::vector<double> engineOnly;
    for (int i = 0; i < 50; ++i) {
        timer.restart();
        annotateNext();
        engineOnly.push_back(Milliseconds(timer));
    }
    Frame(view);
    Report("one annotation: the engine's edits alone (no frame)", engineOnly);
    std::vector<double> annotating;
    for (int i = 0; i < 50; ++i) {
        timer.restart();
        annotateNext();
        Frame(view);
        annotating.push_back(Milliseconds(timer));
    }
    Report("one annotation by the engine in the middle, shown", annotating);

    // Scrolling from the top to the bottom, a page per frame.
    QScrollBar* bar = canvas->verticalScrollBar();
    bar->setValue(0);
    Frame(view);
    std::vector<double> scrolling;
    // At most 400 pages: far enough to meet every kind of block the document has.
    while (bar->value() < bar->maximum() && scrolling.size() < 400) {
        timer.restart();
        bar->setValue(bar->value() + bar->pageStep());
        view->canvas()->viewport()->repaint();
        scrolling.push_back(Milliseconds(timer));
    }
    Report(bar->value() < bar->maximum() ? "scrolling down 400 pages, a page a frame"
                                         : "scrolling top to bottom, a page a frame",
           scrolling);
    std::printf("%-58s %7.1f MiB\n", "resident: after scrolling, over the empty view",
                ResidentMiB() - emptyMiB);

    application.reset();
    empty.application.reset();
    std::filesystem::remove_all(folder);
    return 0;
}

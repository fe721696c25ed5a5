// Figures of the running program under an X server: the time from start to a main window with
// the sample, its resident memory and processor time when idle, and the time the open command
// takes for a document of 5,000 paragraphs until the window has drawn it. Prints one line per
// figure.
//
//   xvfb-run -a build/tests/ui_benchmark

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "documents/file_convs_factory.h"
#include "foundation/data_module.h"
#include "foundation/shared_state.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/start_program.h"
#include "platform/win/windows.h"
#include "platform/win/x_connection.h"
#include "platform/word/application.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/temp_program_folder.h"
#include "ui/main_window/frm_main.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A "Name:   1234 kB" line of a /proc file of the process, in KiB; -1 when it has none.
long ProcKiB(pid_t pid, const std::string& file, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0)
            return std::stol(line.substr(name.size() + 1));
    }
    return -1;
}

// The processor time the process has used so far (user and system), in seconds.
double ProcessorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold blanks: the fields are counted after it.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14)
            user = std::stoull(field);
        if (number == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::string LoadAverage() {
    std::ifstream load("/proc/loadavg");
    std::string one, five, fifteen;
    load >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// A viewable top-level window captioned "zudu" as large as a main window: the splash before it
// carries the same caption.
bool MainWindowShown() {
    const zudu::win::XConnection& x = zudu::win::XConnection::OfThisThread();
    for (xcb_window_t window : x.Children(x.Root())) {
        if (zudu::win::WindowCaption(window) != "zudu")
            continue;
        auto attributes = zudu::win::TakeReply(xcb_get_window_attributes_reply(
            x.Get(), xcb_get_window_attributes(x.Get(), window), nullptr));
        auto geometry = zudu::win::TakeReply(
            xcb_get_geometry_reply(x.Get(), xcb_get_geometry(x.Get(), window), nullptr));
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            geometry->width >= 800)
            return true;
    }
    return false;
}

// The program as a user starts it, until its main window is there; then its memory at rest.
void MeasureStart() {
    const fs::path program = zudu::testing::BuiltProgramFolder() / "zudu";
    const fs::path runtime = fs::temp_directory_path() / ("zudu-bench-" + std::to_string(getpid()));
    fs::create_directories(runtime);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const auto start = Clock::now();
    const pid_t pid = zudu::win::StartProgram(program, {"-tsuser", "-user:bench"});
    bool shownAtAll = false;
    while (!(shownAtAll = MainWindowShown()) && Clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto shown = Clock::now();
    std::printf("start to main window with the sample: %.0f ms%s\n", Milliseconds(shown - start),
                shownAtAll ? "" : " (no window came)");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // Resident memory counts the shared libraries and fonts whole; the proportional figure shares
    // them out among the processes that map them, and the private part is the program's own.
    std::printf(
        "idle resident memory: %.1f MiB (proportional %.1f MiB, private anonymous %.1f MiB)\n",
        ProcKiB(pid, "status", "VmRSS") / 1024.0, ProcKiB(pid, "smaps_rollup", "Pss") / 1024.0,
        ProcKiB(pid, "status", "RssAnon") / 1024.0);
    // A window at rest should cost next to nothing: its timers are all that run.
    constexpr auto kIdle = std::chrono::seconds(30);
    const double usedBefore = ProcessorSeconds(pid);
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(kIdle);
    const double used = ProcessorSeconds(pid) - usedBefore;
    const double idleSeconds = std::chrono::duration<double>(Clock::now() - idleStart).count();
    std::printf("idle processor time over %.0f s: %.2f %% of one core (%.2f s; load average %s)\n",
                idleSeconds, 100.0 * used / idleSeconds, used, LoadAverage().c_str());
    kill(pid, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    fs::remove_all(runtime);
}

// The open command on a document of 5,000 paragraphs, through the window's own button.
void MeasureLargeOpen(int argc, char** argv) {
    zudu::testing::TempProgramFolder folder;
    const fs::path built = zudu::testing::BuiltProgramFolder();
    fs::copy_file(built / "Test_Lorvan.doc", folder.File("Test_Lorvan.doc"));
    fs::copy(built / "Expand", folder.File("Expand"), fs::copy_options::recursive);
    zudu::word::testing::ScratchFolder scratch;
    const fs::path large = zudu::word::testing::MakeDocx(
        scratch.File("large.docx"),
        "for i in range(5000):\n"
        "    d.add_paragraph('Paragraph %d of a long report, with a sentence or two of text. "
        "It goes on a little.' % i)\n");

    QApplication app(argc, argv);
    zudu::win::SetMessagePump([] { QCoreApplication::processEvents(); });
    struct Yes : zudu::win::MessageBoxSink {
        int Show(const zudu::win::MessageBoxRequest&) override { return zudu::win::IDYES; }
    };
    zudu::win::SetMessageBoxSink(std::make_shared<Yes>());
    zudu::TDataModule1 dataModule;
    zudu::DataModule1 = &dataModule;
    {
        zudu::TFrmMain window;
        window.resize(1280, 860);
        window.show();
        QCoreApplication::processEvents();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            dialog->selectFile(QString::fromStdString(large.string()));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const auto start = Clock::now();
        window.btn_OpenFile->click();
        window.repaint();
        QCoreApplication::processEvents();
        const auto drawn = Clock::now();
        const zudu::TFile* file =
            zudu::CurrentDocument ? zudu::CurrentDocument->FFile.get() : nullptr;
        const bool opened = file != nullptr && file->FFileName == u"large.docx" && file->FWordApp &&
                            file->FWordApp->ActiveDocument().Range().Paragraphs().Count() >= 5000;
        std::printf("open command, 5,000 paragraphs, to a drawn window: %.0f ms%s\n",
                    Milliseconds(drawn - start), opened ? "" : " (the document did not open)");
        window.FormClose();
    }
    delete zudu::CurrentDocument;
    zudu::CurrentDocument = nullptr;
    zudu::DataModule1 = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (std::getenv("DISPLAY") == nullptr) {
        std::fputs("needs an X server: xvfb-run -a ui_benchmark\n", stderr);
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    MeasureStart();
    MeasureLargeOpen(argc, argv);
    return 0;
}

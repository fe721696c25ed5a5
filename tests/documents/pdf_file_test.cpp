// The PDF back-end with the real viewer program under an X server (the tests skip without one):
// the viewer opens the file, its window is found by its caption, another "Foxit Reader" window is
// closed, Close closes the document window; without a viewer Open ends within its bound.

#include "documents/pdf/pdf_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "documents/open_document.h"
#include "foundation/shared_state.h"
#include "platform/text/utf8.h"
#include "platform/win/pdf_viewer_name.h"
#include "platform/win/windows.h"
#include "tests/documents/support/current_document_scope.h"
#include "tests/platform/win/support/test_x_window.h"
#include "tests/platform/word/support/word_fixtures.h"
#include "tests/support/temp_program_folder.h"
#include "tests/viewer/support/tiny_pdf.h"

// Xlib's macros (Bool, Status, None) clash with other headers, so it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zudu {
namespace {

namespace fs = std::filesystem;

class PdfFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    }

    // The built viewer, in the test's own program folder.
    void InstallViewer() {
        fs::create_symlink(testing::BuiltProgramFolder() / win::kPdfViewerProgramName,
                           programFolder_.File(win::kPdfViewerProgramName));
    }

    // A PDF whose name is unique among the test programs sharing the X server.
    fs::path MakePdf(const std::string& name) {
        const fs::path path = scratch_.File(std::to_string(getpid()) + " " + name);
        std::ofstream(path, std::ios::binary) << testing::TinyPdf({"Hello"});
        return path;
    }

    TFile& Open(const fs::path& path) {
        OpenDocument(text::FromUtf8(path.string()), 0);
        EXPECT_NE(CurrentDocument, nullptr);
        return *CurrentDocument->FFile;
    }

    testing::TempProgramFolder programFolder_;
    word::testing::ScratchFolder scratch_;
    testing::CurrentDocumentScope current_;
};

// The open-pdf program of the build showing a document in the viewer, until the test ends it.
class ProgramShowingAPdf {
  public:
    explicit ProgramShowingAPdf(const fs::path& pdf) {
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        std::string program = (fs::path(ZUDU_TEST_BINARY_DIR) / "open-pdf").string();
        std::string document = pdf.string();
        char* argv[] = {program.data(), document.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        input_ = input[1];
        output_ = fdopen(output[0], "r");
    }
    ~ProgramShowingAPdf() {
        if (pid_ > 0)
            End(SIGKILL);
        if (output_ != nullptr)
            fclose(output_);
        if (input_ >= 0)
            close(input_);
    }
    ProgramShowingAPdf(const ProgramShowingAPdf&) = delete;
    ProgramShowingAPdf& operator=(const ProgramShowingAPdf&) = delete;

    // The viewer window's id once the document is open; 0 when the program said none.
    win::WindowHandle ViewerWindow() {
        unsigned long window = 0;
        if (output_ == nullptr || fscanf(output_, "%lu", &window) != 1)
            return 0;
        return window;
    }

    void End(int signal) {
        kill(pid_, signal);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int input_ = -1;
    FILE* output_ = nullptr;
};

// The process that owns the window, as its toolkit writes it into _NET_WM_PID; 0 when unknown.
pid_t ProcessOfWindow(win::WindowHandle window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &count, &left, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr)
        XFree(data);
    XCloseDisplay(display);
    return pid;
}

// Whether the process ends within the bound: a pidfd turns readable as it ends.
bool EndsWithin(pid_t pid, std::chrono::milliseconds bound) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return errno == ESRCH;  // already gone
    pollfd ended{pidfd, POLLIN, 0};
    const int ready = poll(&ended, 1, static_cast<int>(bound.count()));
    close(pidfd);
    return ready == 1;
}

TEST(PdfViewerCaptionTest, NamesTheFileTwice) {
    EXPECT_EQ(PdfViewerCaption(u"a.pdf"), u"a.pdf - Foxit Reader 1.3 - [a.pdf]");
    EXPECT_EQ(PdfViewerCaption(u"年报.pdf"), u"年报.pdf - Foxit Reader 1.3 - [年报.pdf]");
}

TEST_F(PdfFileTest, OpensTheFileFindsItsWindowAndClosesIt) {
    InstallViewer();
    const fs::path pdf = MakePdf("a.pdf");
    TFile& file = Open(pdf);
    const std::u16string name = text::FromUtf8(pdf.filename().string());
    EXPECT_EQ(file.FKind, u".PDF");
    EXPECT_EQ(file.FFileName, name);
    EXPECT_EQ(file.FWindowCaption, name + u" - Foxit Reader 1.3 - [" + name + u"]");
    ASSERT_NE(file.FViewerWnd, 0u);
    EXPECT_EQ(win::WindowCaption(file.FViewerWnd), text::ToUtf8(file.FWindowCaption));
    EXPECT_EQ(file.FWordApp, nullptr);

    // Nothing else of a document reaches the viewer.
    file.Show();
    file.Protect(u"pw");
    file.MarkWord(u"Hello", u"n");
    file.Save();
    EXPECT_TRUE(win::WindowExists(file.FViewerWnd));

    file.Close();
    EXPECT_FALSE(win::WindowExists(file.FViewerWnd));
}

TEST_F(PdfFileTest, TheViewerEndsWithTheProgramHoweverTheProgramEnds) {
    InstallViewer();
    struct Ending {
        int signal;
        const char* name;
    };
    for (const Ending ending : {Ending{SIGTERM, "ended.pdf"}, Ending{SIGKILL, "killed.pdf"}}) {
        ProgramShowingAPdf program(MakePdf(ending.name));
        const win::WindowHandle window = program.ViewerWindow();
        ASSERT_NE(window, 0u) << ending.name;
        const pid_t viewer = ProcessOfWindow(window);
        ASSERT_GT(viewer, 0) << ending.name;
        program.End(ending.signal);
        const bool ended = EndsWithin(viewer, std::chrono::seconds(20));
        EXPECT_TRUE(ended) << "the viewer of " << ending.name << " outlived its program";
        if (!ended)
            kill(viewer, SIGKILL);
    }
}

TEST_F(PdfFileTest, AnotherFoxitReaderWindowIsClosedAtOpen) {
    InstallViewer();
    testing::TestXWindow other("Foxit Reader");
    ASSERT_TRUE(other.Ok());
    TFile& file = Open(MakePdf("b.pdf"));
    ASSERT_NE(file.FViewerWnd, 0u);
    EXPECT_TRUE(other.Closed());
    EXPECT_TRUE(win::WindowExists(file.FViewerWnd));
    file.Close();
}

TEST_F(PdfFileTest, WithoutAViewerOpenEndsWithinItsBoundAndCloseHasNothingToClose) {
    TFile& file = Open(MakePdf("c.pdf"));
    EXPECT_EQ(file.FViewerWnd, 0u);
    EXPECT_EQ(file.FKind, u".PDF");
    file.Close();
}

TEST_F(PdfFileTest, TheViewerGetsTheQuotedPathAsItsOneArgument) {
    // A viewer that writes down its arguments, one per line, and ends without a window.
    const fs::path record = scratch_.File("arguments");
    const fs::path viewer = programFolder_.File(win::kPdfViewerProgramName);
    std::ofstream(viewer) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string()
                          << "'\n";
    fs::permissions(viewer, fs::perms::owner_all);
    const fs::path pdf = MakePdf("e f.pdf");
    TFile& file = Open(pdf);
    EXPECT_EQ(file.FViewerWnd, 0u) << "no window came";
    std::ifstream in(record);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, "\"" + pdf.string() + "\"");
    file.Close();
}

class PdfFileNameTest : public PdfFileTest, public ::testing::WithParamInterface<const char*> {};

// The file opens whatever its name holds, and nothing in the name runs.
TEST_P(PdfFileNameTest, OpensThatFileAndRunsNothingElse) {
    InstallViewer();
    // A command in the name would run in the viewer's working folder, the test's own.
    const fs::path canary = fs::current_path() / "canary";
    std::string name = GetParam();
    if (const auto at = name.find("CANARY"); at != std::string::npos)
        name.replace(at, 6, "canary");
    // The leading dash must lead the whole file name.
    const fs::path pdf = name.front() == '-' ? scratch_.File(name) : MakePdf(name);
    if (name.front() == '-')
        std::ofstream(pdf, std::ios::binary) << testing::TinyPdf({"Dash"});
    TFile& file = Open(pdf);
    ASSERT_NE(file.FViewerWnd, 0u) << "no window for " << pdf;
    EXPECT_EQ(win::WindowCaption(file.FViewerWnd), text::ToUtf8(file.FWindowCaption));
    file.Close();
    EXPECT_FALSE(fs::exists(canary));
}

INSTANTIATE_TEST_SUITE_P(FileNames, PdfFileNameTest,
                         ::testing::Values("two words.pdf", "say \"hi\".pdf",
                                           "x; touch CANARY;.pdf", "$(touch CANARY).pdf",
                                           "`touch CANARY`.pdf", "-leading dash.pdf",
                                           "年报 2024.pdf",
                                           // Beyond what code page 936 holds.
                                           "snow ☃ née.pdf"));

}  // namespace
}  // namespace zudu

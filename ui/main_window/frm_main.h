#pragma once

// The main window: the embedded document on the left, the query box and the two result panes on
// the right, the tool buttons and the advertisement strip on top. The class is split by topic:
// frm_main.cpp builds the form and runs its life cycle, documents.cpp holds the document
// commands, and the look-up, the result panes, the annotations, the full-text command and the
// document-list pane have files of their own.

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/ftp_client.h"
#include "platform/rich/rv_style.h"
#include "platform/win/window_messages.h"
#include "platform/win/windows.h"
#include "ui/dialogs/frm_wait.h"

class QAction;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QStatusBar;
class QProgressBar;
class QPushButton;
class QSplitter;
class QSystemTrayIcon;
class QTextEdit;
class QTimer;
class QToolButton;
class QWindow;

namespace zudu::ui {
class AdvertView;
class RichViewEdit;
}  // namespace zudu::ui

namespace zudu {

namespace data {
class ClientDataSet;
}  // namespace data

class TFile;

class TFrmMain : public QMainWindow, public win::MessageWindow {
    Q_OBJECT
  public:
    explicit TFrmMain(QWidget* parent = nullptr);
    ~TFrmMain() override;

    // The window's messages: message 34 from the look-up worker, waited for by the sender.
    std::intptr_t Send(const win::WindowMessage& message) override;

    // --- Controls. Each one's objectName is its name here. ---

    // Top bar with the tool buttons and the advertisement strip.
    QFrame* Panel2 = nullptr;
    QFrame* Panel6 = nullptr;
    QToolButton* btn_NewDoc = nullptr;
    QToolButton* btn_OpenFile = nullptr;
    QToolButton* btn_save = nullptr;
    QToolButton* btn_lock = nullptr;
    QToolButton* btn_TransAll = nullptr;
    QToolButton* Button1 = nullptr;
    QToolButton* btn_copyRead = nullptr;
    QFrame* Panel4 = nullptr;
    ui::AdvertView* web_guanggao = nullptr;

    // Right column: language direction, query box, dictionary pane, translation pane.
    QFrame* Panel13 = nullptr;
    QFrame* Panel3 = nullptr;
    QFrame* Panel5 = nullptr;
    QFrame* Panel12 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Panel7 = nullptr;
    QFrame* Panel14 = nullptr;
    QComboBox* cmb_Lan = nullptr;
    QFrame* Panel16 = nullptr;
    QPushButton* btn_search = nullptr;
    QTextEdit* Me_Src = nullptr;
    QSplitter* Splitter1 = nullptr;
    QFrame* Panel8 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Panel9 = nullptr;
    ui::RichViewEdit* rve_t = nullptr;
    QSplitter* Splitter2 = nullptr;
    QFrame* Panel10 = nullptr;
    QLabel* Label4 = nullptr;
    QFrame* Panel11 = nullptr;
    ui::RichViewEdit* rve_e = nullptr;
    QSplitter* Splitter3 = nullptr;

    // Document area, with the document-list pane that no command shows.
    QFrame* Panel1 = nullptr;
    QListWidget* DirectoryListBox = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    ui::RichViewEdit* rve_f = nullptr;

    // Bottom and hidden controls.
    QStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QWidget* webYahoo = nullptr;

    // Timers, dialogs, menus, the tray icon and the style set of the panes.
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* Timer3 = nullptr;
    QTimer* Timer4 = nullptr;
    rich::TRVStyle rvs;
    // The data source of the document-list pane: the file list's data set.
    data::ClientDataSet* ds_file = nullptr;
    QFileDialog* sd = nullptr;
    QFileDialog* od = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QMenu* N1 = nullptr;
    QAction* N5 = nullptr;
    QAction* N2 = nullptr;
    QAction* N4 = nullptr;
    QAction* N7 = nullptr;
    QAction* N3 = nullptr;
    QMenu* N6 = nullptr;
    QAction* N12 = nullptr;
    QAction* N8 = nullptr;
    QMenu* N9 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    std::vector<QIcon> ImageList1;
    QSystemTrayIcon* RzTrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N14 = nullptr;

    // Status bar panels 0 to 2.
    void SetStatusPanel(int index, const QString& text);
    QString StatusPanel(int index) const;
    // The picture of a menu item by its number in ImageList1; the number is kept in the item's
    // "ImageIndex" property.
    void SetMenuImage(QAction* item, int imageIndex);

    // --- Life cycle ---
    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void Panel1Resize();
    void Timer2Timer();
    void Timer3Timer();
    void EmbedViewerWindow(QWidget* panel);
    // Closes the current document, letting go of another program's embedded window first.
    void CloseCurrentDocument(TFile& file);
    void ReleaseForeignWindow();
    void LoadSampleDocument(bool newDocument);
    void LoadAdvertPage();

    // --- Lock state ---
    // The picture of the lock button from Expand/ in the program folder; a missing or unreadable
    // file is an error (std::runtime_error) that names it.
    static QIcon LockButtonPicture(bool locked);
    // True when btn_lock offers to unlock, that is the document is shown as locked.
    bool CaptionSaysLocked() const;
    // Locks or unlocks the current document and shows it in every place that shows the lock. The
    // picture is read first, so a missing one is reported before anything has changed.
    void SetLockState(bool locked);
    // The same with a picture read beforehand, for commands that make sure of it before they
    // change the document.
    void ApplyLockState(bool locked, const QIcon& picture);

    // --- Document commands ---
    void btn_lockClick();
    void btn_NewDocClick();
    void btn_OpenFileClick();
    void btn_saveClick();
    void Button1Click();
    void SpeedButton1Click();
    void N2Click();
    void N3Click();
    void N5Click();
    void N7Click();
    void N8Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void N14Click();
    void LoadBlankDocument();
    void OpenChosenDocument();
    void LoadDefaultReader();
    void SaveDocumentCopy(const std::string& target);

    // --- Full-text translation ---
    void btn_TransAllClick();

    // --- Look-up start, selection and capture watching ---
    void btn_searchClick();
    void Timer1Timer();
    void Timer4Timer();
    void Me_SrcChange();
    // The capture library's registered messages; true when the message was one of them.
    bool WndProc(const win::WindowMessage& message);
    void HandleHighlightCapture(std::uintptr_t wParam);
    void HandleMouseCapture();
    void StartLookup(const std::u16string& text);
    void StartLookupThread(const std::u16string& label, const std::u16string& text,
                           std::int32_t srcLcid, std::int32_t tarLcid, const std::u16string& extra);
    void FetchWebPage(const std::string& url, std::string& result);

    // --- Result panes ---
    void WMLookupDone(const win::WindowMessage& message);
    void WMHotKey(const win::WindowMessage& message) {}
    void ShowLookupResults(const std::u16string& label);
    void AddResultPicture(const std::u16string& name) {}

    // --- Click-to-annotate ---
    void rve_tJump(int jumpNo);
    void rve_eJump(int jumpNo);

    // --- Document-list pane ---
    void rve_fJump(int id);
    void ShowFileListPage();
    void SearchFiles(const std::u16string& query, const std::u16string& sourceLanguageName,
                     const std::u16string& targetLanguageName, const std::u16string& page,
                     const std::u16string& columns, bool plain);
    void FullTextSearch(const std::u16string& baseUrl, const std::u16string& query,
                        const std::u16string& page, const std::u16string& language,
                        const std::u16string& industry, const std::u16string& usage,
                        std::vector<std::u16string>& hits);
    // The progress of an FTP worker's client; called on the worker's thread, they write the
    // status bar and the progress bar on the window's.
    void FtpWorkBegin(net::WorkMode mode, std::int64_t workCountMax);
    void FtpWork(net::WorkMode mode, std::int64_t workCount);
    void FtpWorkEnd(net::WorkMode mode);
    void FtpStatus(const std::u16string& statusText);
    void FtpDisconnected();
    // What the transfer wait window mirrors of this window.
    ui::TFrmWait::Mirror WaitMirror();

    // --- Private fields ---
    bool FClosing = false;
    win::WindowHandle FEmbeddedWnd = 0;
    std::u16string FLastSelection;
    std::uint32_t MouseHookCaptureMsg = 0;
    std::uint32_t HighlightCaptureMsg = 0;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The capture library's registered messages arrive as X11 client messages.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    void BuildForm();
    void BuildTopBar(QWidget* parent);
    void BuildRightColumn();
    void BuildDocumentArea();
    void BuildMenus();
    void BuildStatusBar();
    void BuildTimers();
    // The open and save dialogs, made at their first use (a file dialog is a large tree of
    // widgets) and kept, with the folder they were left in, for the next.
    QFileDialog* OpenDialog();
    QFileDialog* SaveDialog();
    void BuildTray();
    void ConnectHandlers();
    // The sample in place of the current document, for the new-document command and the default
    // reader, with `status` in status panel 0 while it loads.
    void ReloadSample(const QString& status, bool clearFullyTranslated);
    // The download of a job's source and target files (the download link).
    void DownloadJobFiles();
    // Runs one download worker for the source or target file and waits for it, letting messages
    // run; its outcome text (empty on success). A failed log-in's reason, for the caller to show
    // before the outcome, lands in `loginFailure`.
    std::u16string RunDownloadWorker(bool source, const std::u16string& name,
                                     const std::u16string& directory, std::u16string& loginFailure);

    // The embedded window: a widget of this process (the Word view) or a container around
    // another program's window (the PDF viewer).
    QPointer<QWidget> embeddedWidget_;
    std::array<QLabel*, 3> statusPanels_{};
    bool shownOnce_ = false;
    bool closeConfirmed_ = false;
};

// The application's main window while it lives.
extern TFrmMain* FrmMain;

}  // namespace zudu

/*
 * Builds the main window in code: panels, splitters, buttons, menus, status bar, timers and tray.
 * Every signal goes to its form handler through Guarded. The constructor builds the form, connects
 * the handlers, hooks the lookup messages and only then calls FormCreate. Send runs messages on
 * the window's thread, blocking a caller from another thread. nativeEvent turns X11 client
 * messages of the two capture types into WindowMessage for WndProc. Closing asks FormCloseQuery
 * until it agrees once.
 */
#include "ui/main_window/frm_main.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "lookup/language_directions.h"
#include "platform/rich/main_window_styles.h"
#include "ui/dialogs/application_error.h"
#include "ui/main_window/form_pictures.h"
#include "ui/main_window/lookup_messages.h"
#include "ui/widgets/advert_view.h"
#include "ui/widgets/file_dialog_columns.h"
#include "ui/widgets/file_dialog_completion.h"
#include "ui/widgets/file_dialog_filter.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu {

// Set in the constructor, and cleared in the destructor only while it still points at that window.
TFrmMain* FrmMain = nullptr;

namespace {

// Send routes messages with this number to WMHotKey.
constexpr int kWmHotKey = 0x312;

// The object name set here is the name the form's panels are known by. A panel gets a frame only
// when bevel is set.
QFrame* MakePanel(const char* name, QWidget* parent, bool bevel = false) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(bevel ? QFrame::StyledPanel : QFrame::NoFrame);
    return panel;
}

// Zero spacing and the same margin on all four sides. Panel4 uses 2, everything else 0.
template <typename Layout>
Layout* MakeLayout(QWidget* owner, int margin = 0) {
    auto* layout = new Layout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(0);
    return layout;
}

// Fixed at the given width by 35 pixels high, with a 20-pixel icon beside the text.
QToolButton* MakeToolButton(const char* name, const QString& caption, int width, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setFixedSize(width, 35);
    button->setIconSize(QSize(20, 20));
    return button;
}

QLabel* MakeLabel(const char* name, const QString& caption, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QAction* MakeAction(const char* name, const QString& caption, QMenu* menu) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// A handler as the application runs it: an error that leaves the handler is shown in the
// application's error box, and the program goes on.
template <typename Handler>
auto Guarded(Handler handler) {
    // Each connect gets its own copy of the handler. The returned lambda takes no arguments, so Qt
    // can connect it to clicked(bool) and triggered(bool) by dropping the argument.
    return [handler] { ui::RunReportingErrors(handler); };
}

// The sizing timer keeps the viewer at the panel's size, which changes only when the panel's does:
// a size change of the panel runs its tick at once (eventFilter), and the timer itself is only a
// slow safety net. Ticking every millisecond, or at the 15.6 ms the system timer gives on the
// system it was made for, keeps a window at rest busy (2.7 % and 0.5 % of a core).
constexpr int kSizingTick = 1000;

// Returned stopped. BuildTimers starts only Timer1 and Timer2.
QTimer* MakeTimer(const char* name, int interval, QObject* parent) {
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

// A result pane under its header: a box holding the header panel with its label, and the panel
// holding the rich view.
struct ResultPane {
    QWidget* box;
    QFrame* header;
    QLabel* label;
    QFrame* holder;
    ui::RichViewEdit* view;
};
// The object names of a pane's header, label, holder and view, set the same way as for the rest of
// the form.
struct ResultPaneNames {
    const char* header;
    const char* label;
    const char* holder;
    const char* view;
};

// The header has a fixed height. The holder gets stretch 1, so the rich view takes all remaining
// height of the box.
ResultPane MakeResultPane(QWidget* parent, rich::TRVStyle& styles, const ResultPaneNames& names,
                          int headerHeight, const char16_t* caption) {
    ResultPane pane{};
    pane.box = new QWidget(parent);
    auto* column = MakeLayout<QVBoxLayout>(pane.box);
    pane.header = MakePanel(names.header, pane.box);
    pane.header->setFixedHeight(headerHeight);
    auto* headerRow = MakeLayout<QHBoxLayout>(pane.header);
    pane.label = MakeLabel(names.label, QString::fromUtf16(caption), pane.header);
    headerRow->addWidget(pane.label);
    pane.holder = MakePanel(names.holder, pane.box);
    auto* holderColumn = MakeLayout<QVBoxLayout>(pane.holder);
    pane.view = new ui::RichViewEdit(styles, pane.holder);
    pane.view->setObjectName(QString::fromLatin1(names.view));
    holderColumn->addWidget(pane.view);
    column->addWidget(pane.header);
    column->addWidget(pane.holder, 1);
    return pane;
}

}  // namespace

// rvs is built in the initializer list because BuildForm hands it to all three rich views. FrmMain
// is set before anything else runs.
TFrmMain::TFrmMain(QWidget* parent) : QMainWindow(parent), rvs(rich::MakeMainWindowStyles()) {
    FrmMain = this;
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("zudu"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(1094, 982);
    BuildForm();
    ConnectHandlers();
    ConnectLookupMessages(*this,
                          [this](const win::WindowMessage& message) { WMLookupDone(message); });
    // Runs last, once every widget exists and every handler is connected.
    FormCreate();
}

// A newer window's pointer in FrmMain is left alone.
TFrmMain::~TFrmMain() {
    DisconnectLookupMessages(*this);
    if (FrmMain == this)
        FrmMain = nullptr;
}

// --- The form ---

void TFrmMain::BuildForm() {
    // Loaded first, because the button, menu and tray builders all index it.
    ImageList1 = LoadFormPictures(style());

    auto* central = new QWidget(this);
    auto* column = MakeLayout<QVBoxLayout>(central);
    setCentralWidget(central);

    BuildTopBar(central);
    column->addWidget(Panel2);

    Splitter3 = new QSplitter(Qt::Horizontal, central);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    Splitter3->setHandleWidth(3);
    Splitter3->setChildrenCollapsible(false);
    column->addWidget(Splitter3, 1);
    // Both panes are made as children of Splitter3, so the splitter must exist first. They are
    // then added with the document on the left and the column on the right.
    BuildDocumentArea();
    BuildRightColumn();
    Splitter3->addWidget(Panel1);
    Splitter3->addWidget(Panel13);
    // Width changes go to the document area, and the right column keeps its size. The sizes 1094 -
    // 338 = 756 and 338 add up to the initial window width.
    Splitter3->setStretchFactor(0, 1);
    Splitter3->setStretchFactor(1, 0);
    Splitter3->setSizes({1094 - 338, 338});

    BuildMenus();
    BuildStatusBar();
    BuildTimers();
    BuildTray();

    // The page-scraping browser is never seen: Timer3Timer keeps it at no size.
    webYahoo = new QWidget(central);
    webYahoo->setObjectName(QStringLiteral("webYahoo"));
    webYahoo->setGeometry(233, 129, 0, 0);
}

void TFrmMain::BuildTopBar(QWidget* parent) {
    Panel2 = MakePanel("Panel2", parent);
    Panel2->setFixedHeight(40);
    auto* row = MakeLayout<QHBoxLayout>(Panel2);

    // Panel6 has no layout, and the buttons are placed by hand edge to edge. For example,
    // btn_NewDoc at -1 with width 97 ends at 96, where btn_OpenFile starts; 96 + 90 = 186 for
    // btn_save, and 366 + 97 = 463 for Button1.
    Panel6 = MakePanel("Panel6", Panel2);
    Panel6->setFixedWidth(761);
    row->addWidget(Panel6);
    btn_NewDoc = MakeToolButton("btn_NewDoc", QStringLiteral("新建文档"), 97, Panel6);
    btn_OpenFile = MakeToolButton("btn_OpenFile", QStringLiteral("打开文档"), 90, Panel6);
    btn_save = MakeToolButton("btn_save", QStringLiteral("保存"), 90, Panel6);
    btn_lock = MakeToolButton("btn_lock", QStringLiteral("锁定"), 90, Panel6);
    btn_TransAll = MakeToolButton("btn_TransAll", QStringLiteral("全文翻译"), 97, Panel6);
    Button1 = MakeToolButton("Button1", QStringLiteral("退出"), 90, Panel6);
    btn_copyRead = MakeToolButton("btn_copyRead", QStringLiteral("复制阅读"), 97, Panel6);
    btn_NewDoc->move(-1, 2);
    btn_OpenFile->move(96, 2);
    btn_save->move(186, 2);
    btn_lock->move(276, 2);
    btn_TransAll->move(366, 2);
    Button1->move(463, 2);
    btn_copyRead->move(614, -1);
    // Hidden but still connected in ConnectHandlers.
    Button1->setVisible(false);
    btn_copyRead->setVisible(false);
    btn_NewDoc->setIcon(ImageList1[kPictureNew]);
    btn_OpenFile->setIcon(ImageList1[kPictureOpen]);
    btn_save->setIcon(ImageList1[kPictureSave]);
    btn_lock->setIcon(ImageList1[kPictureUnlock]);
    btn_TransAll->setIcon(ImageList1[kPictureTranslate]);
    Button1->setIcon(ImageList1[kPictureExit]);
    btn_copyRead->setIcon(ImageList1[kPictureOpen]);

    Panel4 = MakePanel("Panel4", Panel2);
    auto* strip = MakeLayout<QHBoxLayout>(Panel4, 2);
    web_guanggao = new ui::AdvertView(Panel4);
    web_guanggao->setObjectName(QStringLiteral("web_guanggao"));
    strip->addWidget(web_guanggao);
    // Stretch 1 gives the advert strip the rest of the bar after Panel6's 761 pixels.
    row->addWidget(Panel4, 1);
}

void TFrmMain::BuildRightColumn() {
    Panel13 = MakePanel("Panel13", Splitter3);
    Panel13->setMinimumWidth(200);
    auto* column = MakeLayout<QVBoxLayout>(Panel13);

    Splitter1 = new QSplitter(Qt::Vertical, Panel13);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    column->addWidget(Splitter1);

    // The query: language direction, the search button and the query box.
    Panel3 = MakePanel("Panel3", Splitter1);
    auto* query = MakeLayout<QVBoxLayout>(Panel3);
    Panel5 = MakePanel("Panel5", Panel3);
    Panel5->setFixedHeight(18);
    auto* header = MakeLayout<QHBoxLayout>(Panel5);
    Panel12 = MakePanel("Panel12", Panel5);
    Panel12->setFixedWidth(57);
    auto* labelBox = MakeLayout<QHBoxLayout>(Panel12);
    Label2 = MakeLabel("Label2", QStringLiteral("语言方向"), Panel12);
    Label2->setAlignment(Qt::AlignCenter);
    labelBox->addWidget(Label2);
    Panel7 = MakePanel("Panel7", Panel5);
    Panel7->setFixedWidth(1);
    Panel14 = MakePanel("Panel14", Panel5);
    auto* comboBox = MakeLayout<QHBoxLayout>(Panel14);
    cmb_Lan = new QComboBox(Panel14);
    cmb_Lan->setObjectName(QStringLiteral("cmb_Lan"));
    // The combo's entries follow kLanguageDirections in order, so an item's index is its index in
    // that table. The second entry is selected at start.
    for (const LanguageDirection& direction : kLanguageDirections)
        cmb_Lan->addItem(QString::fromStdU16String(std::u16string(direction.Text)));
    cmb_Lan->setCurrentIndex(1);
    comboBox->addWidget(cmb_Lan);
    Panel16 = MakePanel("Panel16", Panel5);
    auto* buttonBox = MakeLayout<QHBoxLayout>(Panel16);
    btn_search = new QPushButton(QStringLiteral("翻译"), Panel16);
    btn_search->setObjectName(QStringLiteral("btn_search"));
    btn_search->setFixedWidth(41);
    btn_search->setToolTip(QStringLiteral("查询"));
    buttonBox->addWidget(btn_search);
    header->addWidget(Panel12);
    header->addWidget(Panel7);
    header->addWidget(Panel14, 1);
    header->addWidget(Panel16);
    query->addWidget(Panel5);
    Me_Src = new QTextEdit(Panel3);
    Me_Src->setObjectName(QStringLiteral("Me_Src"));
    Me_Src->setAcceptRichText(false);
    query->addWidget(Me_Src, 1);

    // The two result panes below, with a splitter between them.
    auto* results = new QWidget(Splitter1);
    auto* resultColumn = MakeLayout<QVBoxLayout>(results);
    Splitter2 = new QSplitter(Qt::Vertical, results);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setChildrenCollapsible(false);
    resultColumn->addWidget(Splitter2);

    // The dictionary header is 19 pixels high and the translation header 17.
    ResultPane dictionary =
        MakeResultPane(Splitter2, rvs, {"Panel8", "Label3", "Panel9", "rve_t"}, 19, u"词典");
    Panel8 = dictionary.header;
    Label3 = dictionary.label;
    Panel9 = dictionary.holder;
    rve_t = dictionary.view;
    ResultPane translation =
        MakeResultPane(Splitter2, rvs, {"Panel10", "Label4", "Panel11", "rve_e"}, 17, u"翻译");
    Panel10 = translation.header;
    Label4 = translation.label;
    Panel11 = translation.holder;
    rve_e = translation.view;

    Splitter2->addWidget(dictionary.box);
    Splitter2->addWidget(translation.box);
    // The dictionary pane starts at 19 + 185 = 204 and the translation pane at 400. Below that,
    // the query panel starts at 185, the results get all growth and the query keeps its height.
    Splitter2->setSizes({19 + 185, 400});
    Splitter1->addWidget(Panel3);
    Splitter1->addWidget(results);
    Splitter1->setSizes({185, 700});
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
}

void TFrmMain::BuildDocumentArea() {
    Panel1 = MakePanel("Panel1", Splitter3);
    // The filter sends Panel1's resizes to eventFilter.
    Panel1->installEventFilter(this);
    // Never shown and of no size. RunDownloadWorker hands it to each FTP worker.
    DirectoryListBox = new QListWidget(Panel1);
    DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
    DirectoryListBox->setGeometry(0, 0, 0, 0);
    DirectoryListBox->setVisible(false);
    GroupBox3 = new QGroupBox(QStringLiteral("文档"), Panel1);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    GroupBox3->setGeometry(0, 0, 361, 164);
    auto* box = MakeLayout<QVBoxLayout>(GroupBox3);
    rve_f = new ui::RichViewEdit(rvs, GroupBox3);
    rve_f->setObjectName(QStringLiteral("rve_f"));
    box->addWidget(rve_f);
    // Placed by geometry at 361 by 164, since Panel1 has no layout. It starts hidden.
    GroupBox3->setVisible(false);
}

void TFrmMain::BuildMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    N1 = MainMenu1->addMenu(QStringLiteral("文件(&F)"));
    N1->setObjectName(QStringLiteral("N1"));
    N5 = MakeAction("N5", QStringLiteral("新建文档"), N1);
    N2 = MakeAction("N2", QStringLiteral("打开文档"), N1);
    // addSeparator returns an action, which is named N4 like the menu items.
    N4 = N1->addSeparator();
    N4->setObjectName(QStringLiteral("N4"));
    N7 = MakeAction("N7", QStringLiteral("保存"), N1);
    N3 = MakeAction("N3", QStringLiteral("退出"), N1);
    N6 = MainMenu1->addMenu(QStringLiteral("工具(&T)"));
    N6->setObjectName(QStringLiteral("N6"));
    N12 = MakeAction("N12", QStringLiteral("锁定/解锁"), N6);
    // N12 starts with the unlock picture, as btn_lock does.
    SetMenuImage(N12, kPictureUnlock);
    N8 = MakeAction("N8", QStringLiteral("设置"), N6);
    N9 = MainMenu1->addMenu(QStringLiteral("帮助(&H)"));
    N9->setObjectName(QStringLiteral("N9"));
    N10 = MakeAction("N10", QStringLiteral("帮助内容"), N9);
    N11 = MakeAction("N11", QStringLiteral("关于"), N9);
    N5->setIcon(ImageList1[kPictureNew]);
    N2->setIcon(ImageList1[kPictureOpen]);
    N7->setIcon(ImageList1[kPictureSave]);
    N3->setIcon(ImageList1[kPictureExit]);
}

void TFrmMain::BuildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    // The three panels are 350, 200 and 200 wide. SetStatusPanel and StatusPanel reach them by
    // index 0 to 2.
    const int widths[] = {350, 200, 200};
    for (int index = 0; index < 3; ++index) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(index));
        panel->setFixedWidth(widths[index]);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        StatusBar1->addWidget(panel);
        statusPanels_[index] = panel;
    }
    // Kept at zero size and hidden. The Ftp handlers still set its maximum and value, and
    // WaitMirror hands it to the wait window.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(0, 0, 0, 0);
    ProgressBar1->setVisible(false);
}

void TFrmMain::BuildTimers() {
    // Timer1 ticks every 200 ms and Timer2 every 500 ms. Timer3 and Timer4 tick every 1000 ms but
    // are not started here.
    Timer1 = MakeTimer("Timer1", 200, this);
    Timer2 = MakeTimer("Timer2", 500, this);
    Timer3 = MakeTimer("Timer3", kSizingTick, this);
    Timer4 = MakeTimer("Timer4", 1000, this);
    Timer1->start();
    Timer2->start();
}

// Made on first use and reused afterwards. It is a child of the window, so it is destroyed with
// it.
QFileDialog* TFrmMain::OpenDialog() {
    if (od == nullptr) {
        od = new QFileDialog(this);
        od->setObjectName(QStringLiteral("od"));
        od->setOption(QFileDialog::DontUseNativeDialog);
        od->setFileMode(QFileDialog::ExistingFile);
        od->setAcceptMode(QFileDialog::AcceptOpen);
        ui::CloseCompletionWithDialog(*od);
        // The filter is given as caption|patterns text and converted by FileDialogFilter.
        od->setNameFilter(ui::FileDialogFilter(
            u"支持高级|*.doc;*.DOC;*.pdf;*.PDF;*.txt;*.TXT;*.HTML;*.html;*.HTM;*.htm;*.XML;*.xml"));
        ui::ShowFileColumnsInChinese(*od);
    }
    return od;
}

QFileDialog* TFrmMain::SaveDialog() {
    if (sd == nullptr) {
        sd = new QFileDialog(this);
        sd->setObjectName(QStringLiteral("sd"));
        sd->setOption(QFileDialog::DontUseNativeDialog);
        sd->setFileMode(QFileDialog::AnyFile);
        sd->setAcceptMode(QFileDialog::AcceptSave);
        ui::CloseCompletionWithDialog(*sd);
        // The save command itself asks before it replaces a file.
        sd->setOption(QFileDialog::DontConfirmOverwrite);
        ui::ShowFileColumnsInChinese(*sd);
    }
    return sd;
}

void TFrmMain::BuildTray() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N14 = MakeAction("N14", QStringLiteral("退出"), PopupMenu1);
    RzTrayIcon1 = new QSystemTrayIcon(ImageList1[kPictureTray], this);
    RzTrayIcon1->setObjectName(QStringLiteral("RzTrayIcon1"));
    RzTrayIcon1->setToolTip(QStringLiteral("zudu"));
    RzTrayIcon1->setContextMenu(PopupMenu1);
    // The icon is shown only when the desktop has a system tray. The same picture is the window
    // icon either way.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        RzTrayIcon1->show();
    setWindowIcon(ImageList1[kPictureTray]);
}

void TFrmMain::ConnectHandlers() {
    connect(btn_NewDoc, &QToolButton::clicked, this, Guarded([this] { btn_NewDocClick(); }));
    connect(btn_OpenFile, &QToolButton::clicked, this, Guarded([this] { btn_OpenFileClick(); }));
    connect(btn_save, &QToolButton::clicked, this, Guarded([this] { btn_saveClick(); }));
    connect(btn_lock, &QToolButton::clicked, this, Guarded([this] { btn_lockClick(); }));
    connect(btn_TransAll, &QToolButton::clicked, this, Guarded([this] { btn_TransAllClick(); }));
    connect(Button1, &QToolButton::clicked, this, Guarded([this] { Button1Click(); }));
    connect(btn_copyRead, &QToolButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(btn_search, &QPushButton::clicked, this, Guarded([this] { btn_searchClick(); }));
    connect(Me_Src, &QTextEdit::textChanged, this, Guarded([this] { Me_SrcChange(); }));
    connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }));
    connect(N3, &QAction::triggered, this, Guarded([this] { N3Click(); }));
    connect(N5, &QAction::triggered, this, Guarded([this] { N5Click(); }));
    connect(N7, &QAction::triggered, this, Guarded([this] { N7Click(); }));
    connect(N8, &QAction::triggered, this, Guarded([this] { N8Click(); }));
    connect(N10, &QAction::triggered, this, Guarded([this] { N10Click(); }));
    connect(N11, &QAction::triggered, this, Guarded([this] { N11Click(); }));
    connect(N12, &QAction::triggered, this, Guarded([this] { N12Click(); }));
    connect(N14, &QAction::triggered, this, Guarded([this] { N14Click(); }));
    connect(Timer1, &QTimer::timeout, this, Guarded([this] { Timer1Timer(); }));
    connect(Timer2, &QTimer::timeout, this, Guarded([this] { Timer2Timer(); }));
    connect(Timer3, &QTimer::timeout, this, Guarded([this] { Timer3Timer(); }));
    connect(Timer4, &QTimer::timeout, this, Guarded([this] { Timer4Timer(); }));
    // OnJump is a plain callback and not a signal, so the Guarded lambda is built and called at
    // once. The link text argument is ignored.
    rve_t->OnJump = [this](int jumpNo, const std::string&) {
        Guarded([this, jumpNo] { rve_tJump(jumpNo); })();
    };
    rve_e->OnJump = [this](int jumpNo, const std::string&) {
        Guarded([this, jumpNo] { rve_eJump(jumpNo); })();
    };
    rve_f->OnJump = [this](int jumpNo, const std::string&) {
        Guarded([this, jumpNo] { rve_fJump(jumpNo); })();
    };
}

void TFrmMain::SetStatusPanel(int index, const QString& text) {
    statusPanels_.at(static_cast<std::size_t>(index))->setText(text);
}

QString TFrmMain::StatusPanel(int index) const {
    return statusPanels_.at(static_cast<std::size_t>(index))->text();
}

// The picture's index is kept as the "ImageIndex" property, so it can be read back from the
// action.
void TFrmMain::SetMenuImage(QAction* item, int imageIndex) {
    item->setProperty("ImageIndex", imageIndex);
    item->setIcon(ImageList1.at(static_cast<std::size_t>(imageIndex)));
}

// --- Messages ---

std::intptr_t TFrmMain::Send(const win::WindowMessage& message) {
    // WM_CHILDACTIVATE goes to WMLookupDone, kWmHotKey to WMHotKey, and everything else to
    // WndProc. A caller on another thread waits until the window's thread has handled the message;
    // a blocking queue from the window's own thread would wait on itself. Send always returns 0.
    const auto handle = [this, &message] {
        if (message.Message == win::WM_CHILDACTIVATE)
            WMLookupDone(message);
        else if (message.Message == kWmHotKey)
            WMHotKey(message);
        else
            WndProc(message);
    };
    if (QThread::currentThread() == thread())
        handle();
    else
        QMetaObject::invokeMethod(this, handle, Qt::BlockingQueuedConnection);
    return 0;
}

// --- Qt's events into the form's handlers ---

void TFrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormShow();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // FormCloseQuery is asked until it agrees once. After that, later close events are accepted at
    // once and FormClose does not run again.
    if (!closeConfirmed_) {
        bool canClose = true;
        FormCloseQuery(canClose);
        if (!canClose) {
            event->ignore();
            return;
        }
        closeConfirmed_ = true;
        FormClose();
    }
    event->accept();
}

bool TFrmMain::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask clears the high bit that X sets on sent events, so sent client messages match too.
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
        return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    // Only 32-bit client messages of the two capture types are taken. Every other event goes on to
    // Qt.
    if (client->format != 32 || client->type == XCB_ATOM_NONE ||
        (client->type != MouseHookCaptureMsg && client->type != HighlightCaptureMsg))
        return false;
    // The message number is the client message's type, followed by its first two 32-bit data
    // words.
    const win::WindowMessage windowMessage{client->type, client->data.data32[0],
                                           static_cast<std::intptr_t>(client->data.data32[1])};
    *result = 0;
    return WndProc(windowMessage);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    // Resizes the viewer at once instead of waiting for the slow tick. The event still goes on to
    // the base class.
    if (watched == Panel1 && event->type() == QEvent::Resize) {
        Panel1Resize();
        if (Timer3 != nullptr && Timer3->isActive())
            Timer3Timer();
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace zudu

#include "ui/dialogs/frm_process.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "documents/file_convs_factory.h"
#include "documents/paragraph_marks_removal.h"
#include "foundation/shared_state.h"
#include "lookup/language_directions.h"
#include "platform/win/message_box.h"
#include "ui/dialogs/application_error.h"

namespace zudu {
namespace {

const QString kExit = QStringLiteral("退出");
const QString kStop = QStringLiteral("停止");

QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, int x, int y, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

}  // namespace

TFrmProcess::TFrmProcess(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmProcess"));
    setWindowTitle(QStringLiteral("FrmProcess"));
    setFixedSize(303, 166);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    GroupBox1 = Place(new QGroupBox(QStringLiteral("全文翻译"), this), "GroupBox1", 0, 0, 303, 137);
    Label2 = Place(new QLabel(QStringLiteral("语言方向："), GroupBox1), "Label2", 17, 20, 64, 16);
    cmb_Lan = Place(new QComboBox(GroupBox1), "cmb_Lan", 83, 14, 208, 22);
    for (const LanguageDirection& direction : kLanguageDirections)
        cmb_Lan->addItem(Q(direction.Text));
    cmb_Lan->setCurrentIndex(1);
    Label4 = Place(new QLabel(QStringLiteral("优先使用企业语料库翻译。"), GroupBox1), "Label4", 17,
                   42, 270, 16);
    Label1 = Place(new QLabel(QStringLiteral("备用引擎："), GroupBox1), "Label1", 17, 68, 64, 16);
    cbx_Engine = Place(new QComboBox(GroupBox1), "cbx_Engine", 83, 65, 208, 22);
    cbx_Engine->addItems({QStringLiteral("谷歌翻译"), QStringLiteral("百度翻译"),
                          QStringLiteral("网络中国"), QStringLiteral("雅虎翻译"),
                          QStringLiteral("有道翻译")});
    cbx_Engine->setCurrentIndex(0);
    btn_Trans =
        Place(new QPushButton(QStringLiteral("翻译"), GroupBox1), "btn_Trans", 43, 105, 75, 25);
    btn_cancel = Place(new QPushButton(kExit, GroupBox1), "btn_cancel", 200, 105, 75, 25);
    GifAnimator1 = Place(new QProgressBar(this), "GifAnimator1", 0, 137, 303, 9);
    GifAnimator1->setTextVisible(false);
    lab_memo =
        Place(new QLabel(QStringLiteral("正在处理......."), this), "lab_memo", 1, 152, 300, 14);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);

    SetAnimation(false);
    connect(btn_Trans, &QPushButton::clicked, this, [this] { btn_TransClick(); });
    connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancelClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
    FormCreate();
}

void TFrmProcess::FormCreate() {
    lab_memo->clear();
}

void TFrmProcess::Timer1Timer() {
    QCoreApplication::processEvents();
}

void TFrmProcess::SetAnimation(bool running) {
    // A range of 0 to 0 is the style's busy animation.
    GifAnimator1->setRange(0, running ? 0 : 1);
    GifAnimator1->setValue(0);
}

void TFrmProcess::SetChoicesEnabled(bool enabled) {
    btn_Trans->setEnabled(enabled);
    cbx_Engine->setEnabled(enabled);
    cmb_Lan->setEnabled(enabled);
}

void TFrmProcess::btn_TransClick() {
    try {
        SetChoicesEnabled(false);
        StopFullText = false;
        btn_cancel->setText(kStop);
        SetAnimation(true);
        lab_memo->setText(QStringLiteral("正在删除原文中添加的解释......."));
        RemoveParagraphMarks();
        lab_memo->setText(QStringLiteral("删除完毕......."));
        lab_memo->setText(QStringLiteral("正在进行全文翻译，请稍后......."));
        std::int32_t source = 0;
        std::int32_t target = 0;
        GetLanguagePairLcids(cmb_Lan->currentText().toStdU16String(), source, target);
        if (CurrentDocument == nullptr || !CurrentDocument->FFile)
            throw std::logic_error("没有打开的文档。");
        TFile& document = *CurrentDocument->FFile;
        if (document.TranslateAll(cbx_Engine->currentText().toStdU16String(), source, target)) {
            if (btn_cancel->text() == kStop)
                done(QDialog::Accepted);
            else
                ShowReady();
        } else {
            win::ShowMessageBox(u"处理失败！请更换翻译引擎继续翻译或直接退出。", u"警告",
                                win::MB_ICONWARNING);
            ShowReady();
        }
    } catch (const std::exception& error) {
        // No walk runs any more: a dialog left reading "停止" could never be closed again.
        ShowReady();
        SetChoicesEnabled(true);
        ui::ShowApplicationError(error);
        return;
    }
    SetChoicesEnabled(true);
}

void TFrmProcess::ShowReady() {
    btn_cancel->setText(kExit);
    lab_memo->clear();
    SetAnimation(false);
    btn_cancel->setEnabled(true);
}

void TFrmProcess::btn_cancelClick() {
    if (btn_cancel->text() == kExit) {
        done(QDialog::Accepted);
        return;
    }
    const int answer = win::ShowMessageBox(u"您确认要停止全文翻译吗?", u"警告",
                                           win::MB_YESNO | win::MB_ICONQUESTION);
    if (answer != win::IDYES)
        return;
    StopFullText = true;
    lab_memo->setText(QStringLiteral("正在停止操作，请稍后......."));
    btn_cancel->setText(kExit);
    btn_cancel->setEnabled(false);
}

}  // namespace zudu

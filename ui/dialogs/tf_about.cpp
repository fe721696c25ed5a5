#include "ui/dialogs/tf_about.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/ini/ini_file.h"
#include "platform/win/program_folder.h"
#include "ui/dialogs/artwork.h"

namespace zudu::ui {

namespace {

constexpr int kClientWidth = 394;
constexpr int kClientHeight = 375;
const QSize kPictureSize(283, 97);

constexpr char16_t kContactText[] =
    u"Lorvane 阅读与翻译助手\n"
    u"\n"
    u"打开外文稿件，选中词语或句子，即可查看词典、翻译引擎和企业语料的结果；"
    u"点击结果可把它作为批注写入稿件，全文翻译可把整篇稿件变成双语段落。\n"
    u"\n"
    u"使用中遇到问题，请先查看“帮助内容”；仍无法解决时，请联系为您安装本程序的管理员。\n"
    u"\n"
    u"Lorvane, a reading and translation assistant.\n"
    u"Select a word or a sentence in a foreign-language document to see what dictionaries, "
    u"translation engines and the enterprise corpus say; a click writes the answer into the "
    u"document as an annotation.\n"
    u"For help, open the user guide from the Help menu, or ask the person who installed the "
    u"program for you.";

}  // namespace

TfAbout::TfAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("关于-vazari"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(QFont(QStringLiteral("Tahoma")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    setPalette(palette);

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(QRect(QPoint(0, 0), kPictureSize));
    image->setPixmap(ProductPicture(kPictureSize));

    lVer_ = new QLabel(QStringLiteral("v0.0.2.6"), this);
    lVer_->setObjectName(QStringLiteral("lVer"));
    lVer_->setGeometry(kPictureSize.width() + 8, 40, kClientWidth - kPictureSize.width() - 12, 20);

    auto* memo = new QPlainTextEdit(QString::fromUtf16(kContactText), this);
    memo->setObjectName(QStringLiteral("TntMemo1"));
    memo->setGeometry(8, kPictureSize.height() + 10, kClientWidth - 16, 212);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* sure = new QPushButton(QStringLiteral("确定"), this);
    sure->setObjectName(QStringLiteral("btnSure"));
    sure->setGeometry(kClientWidth - 88, kClientHeight - 36, 80, 27);
    sure->setDefault(true);
    connect(sure, &QPushButton::clicked, this, &QDialog::accept);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

void TfAbout::FormCreate() {
    const ini::IniFile config(win::ProgramFile("config.ini"));
    lVer_->setText(QString::fromStdU16String(config.ReadString(u"cfg", u"ver", u"")));
}

}  // namespace zudu::ui

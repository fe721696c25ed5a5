#include "ui/dialogs/frm_config.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "foundation/stored_password.h"
#include "platform/ini/ini_file.h"
#include "platform/win/program_folder.h"
#include "ui/dialogs/application_error.h"
#include "ui/dialogs/color_box.h"
#include "ui/dialogs/form_layout.h"
#include "ui/dialogs/password_echo.h"

namespace zudu::ui {

namespace {

constexpr int kClientWidth = 462;
constexpr int kClientHeight = 388;

struct SwitchSetting {
    const char16_t* section;
    const char16_t* key;
    const char* name;
    const char16_t* caption;
    bool defaultValue;
};

// In the order in which they are loaded and saved.
constexpr std::array kSwitches = {
    SwitchSetting{u"Translate", u"baidu", "chk_baidu", u"百度翻译", true},
    SwitchSetting{u"Translate", u"google", "chk_google", u"谷歌翻译", true},
    SwitchSetting{u"Translate", u"yahoo", "chk_yahoo", u"雅虎翻译", true},
    SwitchSetting{u"Translate", u"worldlingo", "chk_worldlingo", u"WorldLingo翻译", true},
    SwitchSetting{u"Translate", u"xiamen", "chk_xiamen", u"厦门大学翻译", true},
    SwitchSetting{u"Translate", u"qiye", "chk_qiye", u"企业语料翻译", true},
    SwitchSetting{u"Dict", u"baidu", "chk_baidudict", u"百度词典", true},
    SwitchSetting{u"Dict", u"qelvor", "chk_qelvordict", u"朗维词典", true},
    SwitchSetting{u"Dict", u"haici", "chk_haicidict", u"海词词典", true},
    SwitchSetting{u"Dict", u"qiye", "chk_qiyedict", u"企业语料词典", true},
    SwitchSetting{u"Dict", u"wenguo", "chk_wenguodict", u"文国词典", true},
    SwitchSetting{u"Translate", u"youdao", "chk_youdao", u"有道翻译", true},
    SwitchSetting{u"Translate", u"wlzg", "chk_wlzg", u"网络中国翻译", true},
    SwitchSetting{u"Other", u"jianrong", "chk_jianrong", u"启用兼容模式", false},
};

// The switches that stay out of sight, loaded and saved all the same.
constexpr std::array kHiddenSwitches = {"chk_worldlingo", "chk_xiamen", "chk_qiyedict"};

constexpr std::int32_t kDefaultLabWord = 0xFF00FF;
constexpr std::int32_t kDefaultLabPara = 0x00FF00;
constexpr std::int32_t kDefaultLabSrc = ColorBox::kNoSelection;  // Word's automatic colour
constexpr std::int32_t kDefaultLabTar = 0x00FF00;

const SwitchSetting& SettingNamed(const char* name) {
    return *std::find_if(kSwitches.begin(), kSwitches.end(), [name](const SwitchSetting& setting) {
        return std::string_view(setting.name) == name;
    });
}

QGroupBox* Group(QWidget* parent, const char* name, const char16_t* caption, QRect geometry) {
    return Place(new QGroupBox(Q(caption), parent), name, geometry);
}

ini::IniFile Config() {
    return ini::IniFile(win::ProgramFile("config.ini"));
}

int ToTop(int, int) {
    return 0;
}
int OneUp(int index, int) {
    return index - 1;
}
int OneDown(int index, int) {
    return index + 1;
}
int ToBottom(int, int count) {
    return count - 1;
}

}  // namespace

TFrmConfig::TFrmConfig(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmConfig"));
    setWindowTitle(Q(u"程序设置"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    BuildEngineGroup();
    BuildDictionaryGroup();
    BuildColorGroup();
    BuildFullTextGroup();
    auto* save = Place(new QPushButton(Q(u"保存配置"), this), "Button1", QRect(362, 352, 92, 27));
    connect(save, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Out of sight: below the client area and to its right.
    BuildAccountGroup();
    BuildEngineOrderGroup();
    for (const char* name : kHiddenSwitches)
        SwitchBox(name)->hide();
    // Opened without an owner, it still comes up over the window it was opened from.
    if (const QWidget* opener = QApplication::activeWindow(); parent == nullptr && opener)
        move(opener->geometry().center() - rect().center());
    FormCreate();
}

QCheckBox* TFrmConfig::AddSwitch(QWidget* group, const char* name, QPoint at) {
    return Place(new QCheckBox(Q(SettingNamed(name).caption), group), name,
                 QRect(at, QSize(118, 20)));
}

QCheckBox* TFrmConfig::SwitchBox(const char* name) const {
    return findChild<QCheckBox*>(QString::fromLatin1(name));
}

void TFrmConfig::BuildEngineGroup() {
    auto* group = Group(this, "GroupBox1", u"翻译引擎", QRect(8, 6, 446, 78));
    AddSwitch(group, "chk_baidu", {16, 22});
    AddSwitch(group, "chk_google", {124, 22});
    AddSwitch(group, "chk_yahoo", {232, 22});
    AddSwitch(group, "chk_qiye", {340, 22});
    AddSwitch(group, "chk_youdao", {16, 48});
    AddSwitch(group, "chk_wlzg", {124, 48});
    AddSwitch(group, "chk_worldlingo", {232, 48});
    AddSwitch(group, "chk_xiamen", {340, 48});
}

void TFrmConfig::BuildDictionaryGroup() {
    auto* group = Group(this, "GroupBox2", u"词典引擎", QRect(8, 90, 446, 52));
    AddSwitch(group, "chk_baidudict", {16, 22});
    AddSwitch(group, "chk_qelvordict", {124, 22});
    AddSwitch(group, "chk_haicidict", {232, 22});
    AddSwitch(group, "chk_wenguodict", {340, 22});
    AddSwitch(group, "chk_qiyedict", {340, 22});
}

void TFrmConfig::BuildColorGroup() {
    auto* group = Group(this, "GroupBox3", u"颜色设置", QRect(8, 148, 446, 88));
    const auto addBox = [group](const char* labelName, const char16_t* caption, const char* name,
                                QPoint at) {
        Place(new QLabel(Q(caption), group), labelName, QRect(at, QSize(84, 24)));
        return Place(new ColorBox(group), name, QRect(at + QPoint(86, 0), QSize(124, 24)));
    };
    cbx_labWord = addBox("Label1", u"词语标记颜色", "cbx_labWord", {12, 22});
    cbx_labPara = addBox("Label2", u"段落标记颜色", "cbx_labPara", {228, 22});
    cbx_LabSrc = addBox("Label3", u"原文标记颜色", "cbx_LabSrc", {12, 54});
    cbx_Labtar = addBox("Label4", u"译文标记颜色", "cbx_Labtar", {228, 54});
}

void TFrmConfig::BuildFullTextGroup() {
    auto* group = Group(this, "GroupBox4", u"全文翻译", QRect(8, 242, 446, 100));
    AddSwitch(group, "chk_jianrong", {16, 22})->resize(200, 20);
    auto* note = Place(new QLabel(Q(u"如果全文翻译中稿件会报错并退出，可尝试打开兼容模式.\n"
                                    u"注意！兼容模式会修改原文样式。"),
                                  group),
                       "Label5", QRect(16, 48, 420, 44));
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TFrmConfig::BuildAccountGroup() {
    auto* group = Group(this, "GroupBox5", u"企业查询登录", QRect(8, kClientHeight + 12, 446, 84));
    Place(new QLabel(Q(u"登录用户名"), group), "Label6", QRect(16, 22, 80, 22));
    edt_UserName = Place(new QLineEdit(group), "edt_UserName", QRect(100, 22, 200, 22));
    Place(new QLabel(Q(u"登录密码"), group), "Label7", QRect(16, 52, 80, 22));
    edt_password = Place(new QLineEdit(group), "edt_password", QRect(100, 52, 200, 22));
    EchoPasswordAsStars(*edt_password);
}

void TFrmConfig::BuildEngineOrderGroup() {
    auto* group = Group(this, "GroupBox6", u"翻译引擎", QRect(kClientWidth + 12, 6, 330, 250));
    ListBox1 = Place(new QListWidget(group), "ListBox1", QRect(12, 22, 120, 216));
    ListBox2 = Place(new QListWidget(group), "ListBox2", QRect(198, 22, 120, 216));
    for (const char16_t* engine : {u"谷歌翻译", u"百度翻译", u"雅虎翻译", u"企业语料翻译",
                                   u"WorldLingo翻译", u"厦门大学翻译"}) {
        ListBox1->addItem(Q(engine));
    }
    const auto button = [group](const char* name, const char16_t* caption, int top) {
        return Place(new QPushButton(Q(caption), group), name, QRect(138, top, 54, 25));
    };
    connect(button("Button2", u">>", 30), &QPushButton::clicked, this,
            [this] { MoveSelected(ListBox1, ListBox2); });
    connect(button("Button3", u"<<", 62), &QPushButton::clicked, this,
            [this] { MoveSelected(ListBox2, ListBox1); });
    connect(button("Button4", u"置顶", 110), &QPushButton::clicked, this,
            [this] { MoveOrderItem(ToTop); });
    connect(button("Button5", u"上移", 142), &QPushButton::clicked, this,
            [this] { MoveOrderItem(OneUp); });
    connect(button("Button6", u"下移", 174), &QPushButton::clicked, this,
            [this] { MoveOrderItem(OneDown); });
    connect(button("Button7", u"置底", 206), &QPushButton::clicked, this,
            [this] { MoveOrderItem(ToBottom); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { MoveSelected(ListBox1, ListBox2); });
    connect(ListBox2, &QListWidget::itemDoubleClicked, this,
            [this] { MoveSelected(ListBox2, ListBox1); });
}

int TFrmConfig::SelectedIndexOf(const QListWidget* list) {
    for (int index = 0; index < list->count(); ++index) {
        if (list->item(index)->isSelected())
            return index;
    }
    return -1;
}

void TFrmConfig::MoveSelected(QListWidget* from, QListWidget* to) {
    const int index = SelectedIndexOf(from);
    if (index >= 0)
        to->addItem(from->item(index)->text());
    for (QListWidgetItem* item : from->selectedItems())
        delete item;
}

void TFrmConfig::MoveOrderItem(int (*target)(int index, int count)) {
    const int index = SelectedIndexOf(ListBox2);
    const int count = ListBox2->count();
    if (index < 0)
        return;
    const int destination = target(index, count);
    if (destination < 0 || destination >= count)
        return;
    QStringList order;
    for (int i = 0; i < count; ++i)
        order << ListBox2->item(i)->text();
    order.move(index, destination);
    ListBox2->clear();
    ListBox2->addItems(order);
    ListBox2->setCurrentRow(destination);
}

void TFrmConfig::FormCreate() {
    const ini::IniFile config = Config();
    cbx_labWord->SetSelected(config.ReadInteger(u"LabColor", u"LabWord", kDefaultLabWord));
    cbx_labPara->SetSelected(config.ReadInteger(u"LabColor", u"LabPara", kDefaultLabPara));
    cbx_LabSrc->SetSelected(config.ReadInteger(u"LabColor", u"LabSrc", kDefaultLabSrc));
    cbx_Labtar->SetSelected(config.ReadInteger(u"LabColor", u"LabTar", kDefaultLabTar));
    userNameStored_ = config.ValueExists(u"LogIn", u"UserName");
    // A password remembered under another pass phrase shows empty and stays in the file unless
    // a new one is typed: the phrase it was written with may come back.
    passwordStored_ = config.ValueExists(u"LogIn", u"password") &&
                      !HoldsUnreadablePassword(config, u"LogIn", u"password");
    edt_UserName->setText(QString::fromStdU16String(config.ReadString(u"LogIn", u"UserName", u"")));
    edt_password->setText(
        QString::fromStdU16String(ReadPasswordSetting(config, u"LogIn", u"password", u"")));
    for (const SwitchSetting& setting : kSwitches) {
        SwitchBox(setting.name)
            ->setChecked(config.ReadBool(setting.section, setting.key, setting.defaultValue));
    }
}

bool TFrmConfig::AccountEditToSave(const QLineEdit* edit, bool stored) {
    return stored || !edit->text().isEmpty();
}

void TFrmConfig::Button1Click() {
    try {
        const auto file = win::ProgramFile("config.ini");
        // The file holds the local server's password.
        RestrictToOwner(file);
        ini::IniFile config(file);
        config.WriteInteger(u"LabColor", u"LabWord", cbx_labWord->Selected());
        config.WriteInteger(u"LabColor", u"LabPara", cbx_labPara->Selected());
        config.WriteInteger(u"LabColor", u"LabSrc", cbx_LabSrc->Selected());
        config.WriteInteger(u"LabColor", u"LabTar", cbx_Labtar->Selected());
        if (AccountEditToSave(edt_UserName, userNameStored_))
            config.WriteString(u"LogIn", u"UserName", edt_UserName->text().toStdU16String());
        if (AccountEditToSave(edt_password, passwordStored_)) {
            WritePasswordSetting(config, u"LogIn", u"password",
                                 edt_password->text().toStdU16String());
        }
        for (const SwitchSetting& setting : kSwitches)
            config.WriteBool(setting.section, setting.key, SwitchBox(setting.name)->isChecked());
    } catch (const ini::IniWriteError& error) {
        ShowApplicationError(error);
        return;
    }
    accept();
}

}  // namespace zudu::ui

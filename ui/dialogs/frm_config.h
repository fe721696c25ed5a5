#pragma once

// The settings window: which engines and dictionaries a look-up asks, the four annotation colours,
// the local dictionary server's account and the full-text compatibility mode, all in "config.ini"
// of the program folder. Created with the settings loaded; "保存配置" writes every key and closes.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace zudu::ui {

class ColorBox;

class TFrmConfig : public QDialog {
  public:
    explicit TFrmConfig(QWidget* parent = nullptr);

    // The index of the first selected item, -1 when none is selected.
    static int SelectedIndexOf(const QListWidget* list);

    void FormCreate();
    void Button1Click();

  private:
    void BuildEngineGroup();
    void BuildDictionaryGroup();
    void BuildColorGroup();
    void BuildFullTextGroup();
    void BuildAccountGroup();
    void BuildEngineOrderGroup();
    // The check box of the switch of that name, at `at` in the group.
    QCheckBox* AddSwitch(QWidget* group, const char* name, QPoint at);
    QCheckBox* SwitchBox(const char* name) const;

    // True when the account edit is to be written: its key was stored or its text is no longer
    // the empty text it opened with.
    static bool AccountEditToSave(const QLineEdit* edit, bool stored);

    // Moves the selected item of `from` to the end of `to`.
    static void MoveSelected(QListWidget* from, QListWidget* to);
    // Moves the selected item of ListBox2 to the place `target` gives for its index and the
    // list's length, and selects it there.
    void MoveOrderItem(int (*target)(int index, int count));

    ColorBox* cbx_labWord = nullptr;
    ColorBox* cbx_labPara = nullptr;
    ColorBox* cbx_LabSrc = nullptr;
    ColorBox* cbx_Labtar = nullptr;
    QLineEdit* edt_UserName = nullptr;
    QLineEdit* edt_password = nullptr;
    // Whether "LogIn" held each key when the window opened: a key the file did not hold is only
    // written once its edit has been changed, as an empty value would stand in for the local
    // server's own defaults.
    bool userNameStored_ = false;
    bool passwordStored_ = false;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
};

}  // namespace zudu::ui

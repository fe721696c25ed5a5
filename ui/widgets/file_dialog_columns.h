#pragma once

// The detail columns of the program's file dialogs as a Chinese desktop shows them: sizes in KB
// ("5 KB"), dates as "2026/12/13 13:11", types by name ("文件夹", "Word 文档", "XYZ 文件"), each
// column as wide as its texts. Qt's own file list takes its dates and sizes from the desktop's
// locale and leaves a folder's type and an unknown file's type in English.

class QFileDialog;

namespace zudu::ui {

// To be called before the dialog is first shown.
void ShowFileColumnsInChinese(QFileDialog& dialog);

}  // namespace zudu::ui

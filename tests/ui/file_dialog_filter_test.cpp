// File dialog filters keep their Windows meaning: no letter case, and "*.doc" takes ".docx" too.
// The dialogs' detail columns read in Chinese, whatever the desktop's locale.

#include "ui/widgets/file_dialog_filter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <fstream>

#include "tests/ui/support/main_window_fixture.h"
#include "ui/widgets/qt_message_box.h"

namespace zudu::ui {
namespace {

// Whether the file name passes one of the Qt filter's patterns, as the file dialog tests it.
bool Passes(const QString& filter, const QString& fileName) {
    const QString patterns = filter.section(QLatin1Char('('), 1).chopped(1);
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(fileName).hasMatch())
            return true;
    }
    return false;
}

TEST(FileDialogFilterTest, OpenFilterTakesWhatWindowsWouldList) {
    const QString filter = FileDialogFilter(
        u"支持高级|*.doc;*.DOC;*.pdf;*.PDF;*.txt;*.TXT;*.HTML;*.html;*.HTM;*.htm;*.XML;*.xml");
    EXPECT_TRUE(filter.startsWith(QStringLiteral("支持高级 (")));
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"report.doc", true}, {"report.docx", true}, {"Report.DocX", true},  {"a.PDF", true},
        {"notes.Txt", true},  {"page.html", true},   {"page.htm", true},     {"data.xml", true},
        {"sheet.xls", false}, {"report.do", false},  {"archive.zip", false}, {"doc", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Passes(filter, QString::fromLatin1(c.name)), c.listed) << c.name;
}

TEST(FileDialogFilterTest, SaveFilterNamesTheDocumentsOwnExtension) {
    EXPECT_EQ(FileDialogFilter(u"支持文档|*.doc"), QStringLiteral("支持文档 (*.[dD][oO][cC]*)"));
    EXPECT_EQ(FileDialogFilter(u"支持文档|*.docx"),
              QStringLiteral("支持文档 (*.[dD][oO][cC][xX])"));
}

class FileDialogColumnsTest : public testing::MainWindowTest {
  protected:
    // The dialog's detail view of the folder: a sub-folder, a Word file, a file of no known type.
    static void ExpectChineseColumns(QFileDialog& dialog, const std::filesystem::path& folder) {
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setNameFilter(QStringLiteral("* (*)"));
        dialog.setDirectory(QString::fromStdString(folder.string()));
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        QAbstractItemModel* rows = details->model();
        const auto row = [&](const QString& name) {
            const QModelIndex root = details->rootIndex();
            for (int r = 0; r < rows->rowCount(root); ++r)
                if (rows->index(r, 0, root).data().toString() == name)
                    return rows->index(r, 0, root);
            return QModelIndex();
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return row(QStringLiteral("data.xyz")).isValid() &&
                       row(QStringLiteral("memo.doc")).isValid() &&
                       row(QStringLiteral("报告")).isValid();
            },
            10000));
        const auto cell = [&](const char* name, int column) {
            return row(QString::fromUtf8(name)).siblingAtColumn(column).data().toString();
        };
        EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), QStringLiteral("大小"));
        EXPECT_EQ(cell("报告", 1), QString());
        EXPECT_EQ(cell("报告", 2), QStringLiteral("文件夹"));
        EXPECT_EQ(cell("memo.doc", 1), QStringLiteral("5 KB"));
        EXPECT_EQ(cell("memo.doc", 2), QStringLiteral("Word 文档"));
        EXPECT_EQ(cell("data.xyz", 1), QStringLiteral("1 KB"));
        EXPECT_EQ(cell("data.xyz", 2), QStringLiteral("XYZ 文件"));
        const QDateTime modified =
            QFileInfo(QString::fromStdString((folder / "memo.doc").string())).lastModified();
        EXPECT_EQ(
            cell("memo.doc", 3),
            QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
        EXPECT_TRUE(cell("memo.doc", 3).startsWith(QString::number(modified.date().year()) + '/'));

        // Every cell of the size, type and date columns is shown whole.
        ASSERT_TRUE(details->isVisible());
        const QFontMetrics metrics(details->font());
        for (const char* name : {"报告", "memo.doc", "data.xyz"})
            for (const int column : {1, 2, 3})
                EXPECT_GT(details->header()->sectionSize(column),
                          metrics.horizontalAdvance(cell(name, column)))
                    << name << " column " << column;
    }
};

TEST_F(FileDialogColumnsTest, DetailColumnsReadInChineseAndAreNotCutShort) {
    namespace fs = std::filesystem;
    const fs::path folder = programFolder_->File("listing");
    fs::create_directories(folder / "报告");
    std::ofstream(folder / "memo.doc", std::ios::binary) << std::string(5000, 'x');
    std::ofstream(folder / "data.xyz", std::ios::binary) << "x";
    // The program's Qt layer, as it starts.
    const auto recorded = win::SetMessageBoxSink(nullptr);
    InstallQtPlatform();
    win::SetMessageBoxSink(recorded);

    // The open and the save command's dialogs, as each command shows it.
    TFrmMain& window = Window();
    for (QToolButton* command : {window.btn_OpenFile, window.btn_save}) {
        bool inspected = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            inspected = true;
            ExpectChineseColumns(*dialog, folder);
            SaveWidgetScreenshot(*dialog, command == window.btn_save ? "save_dialog_details"
                                                                     : "open_dialog_details");
            dialog->reject();
        });
        QTest::mouseClick(command, Qt::LeftButton);
        EXPECT_TRUE(inspected);
    }
}

}  // namespace
}  // namespace zudu::ui

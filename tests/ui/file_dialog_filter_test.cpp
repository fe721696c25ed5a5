// File dialog filters keep their Windows meaning: no letter case, and "*.doc" takes ".docx" too.

#include "ui/widgets/file_dialog_filter.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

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

}  // namespace
}  // namespace zudu::ui

// The user guide: one tab per language, the reader's own language first.

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTabWidget>
#include <QTextBrowser>

namespace {

QTextBrowser* GuidePage(const QString& resource) {
    auto* page = new QTextBrowser;
    page->setOpenExternalLinks(true);
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly))
        page->setHtml(QString::fromUtf8(file.readAll()));
    return page;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    QTabWidget window;
    window.setObjectName(QStringLiteral("HelpWindow"));
    window.setWindowTitle(QStringLiteral("zudu工具帮助 - Lorvane"));
    window.addTab(GuidePage(QStringLiteral(":/guide/guide_zh.html")), QStringLiteral("中文"));
    window.addTab(GuidePage(QStringLiteral(":/guide/guide_en.html")), QStringLiteral("English"));
    if (QLocale().language() != QLocale::Chinese)
        window.setCurrentIndex(1);
    window.resize(760, 620);
    window.show();
    return application.exec();
}

#include "help/user_guide_window.h"

#include <QFile>
#include <QTextBrowser>

namespace zudu::help {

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

std::unique_ptr<QTabWidget> MakeUserGuideWindow() {
    auto window = std::make_unique<QTabWidget>();
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setWindowTitle(QStringLiteral("zudu工具帮助 - Lorvane"));
    window->addTab(GuidePage(QStringLiteral(":/guide/guide_zh.html")), QStringLiteral("中文"));
    window->addTab(GuidePage(QStringLiteral(":/guide/guide_en.html")), QStringLiteral("English"));
    window->setCurrentIndex(0);
    window->resize(760, 620);
    return window;
}

}  // namespace zudu::help

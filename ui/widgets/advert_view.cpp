#include "ui/widgets/advert_view.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <chrono>
#include <thread>

#include "platform/net/http_client.h"
#include "platform/win/debug_output.h"

namespace zudu::ui {
namespace {

bool IsWebAddress(const QString& address) {
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// An advertisement is not worth a long wait or a large download.
net::HttpSettings AdvertHttpSettings() {
    net::HttpSettings settings;
    settings.ConnectTimeout = std::chrono::seconds(5);
    settings.ReadTimeout = std::chrono::seconds(10);
    settings.TotalTimeout = std::chrono::seconds(20);
    settings.HandleRedirects = true;
    return settings;
}

}  // namespace

AdvertView::AdvertView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTextBrowser::anchorClicked, this, &AdvertView::OnAnchorClicked);
}

void AdvertView::Navigate(const QString& address) {
    address_ = address;
    if (!IsWebAddress(address)) {
        QFile file(address);
        const QByteArray html = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        ShowPage(address, html, QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath()));
        return;
    }
    QPointer<AdvertView> self(this);
    std::thread([self, address] {
        QByteArray html;
        try {
            net::HttpClient client(AdvertHttpSettings());
            const std::string body = client.Get(address.toStdString());
            html = QByteArray(body.data(), static_cast<qsizetype>(body.size()));
        } catch (const std::exception&) {
            // No page: the strip stays empty.
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, address, html] {
                if (self && self->address_ == address)
                    self->ShowPage(address, html, QUrl(address));
            },
            Qt::QueuedConnection);
    }).detach();
}

void AdvertView::ShowPage(const QString& address, const QByteArray& html, const QUrl& base) {
    document()->setBaseUrl(base);
    setHtml(QString::fromUtf8(html));
    emit PageShown(address);
}

void AdvertView::OnAnchorClicked(const QUrl& url) {
    const QUrl target = url.isRelative() ? document()->baseUrl().resolved(url) : url;
    // The desktop's opener runs whatever a link names (a script, a program, a document with
    // macros): a page from outside may send the user only to other web pages.
    if (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")) {
        win::OutputDebugLine(u"广告链接不是网页地址，没有打开：" +
                             target.toDisplayString().toStdU16String());
        return;
    }
    QDesktopServices::openUrl(target);
}

}  // namespace zudu::ui

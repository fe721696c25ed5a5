#pragma once

// The advertisement strip: a light HTML view of a local page or of a page on the web. A web page
// is fetched on a thread of its own, with time-outs, so the window never waits for it; its http
// and https links open in the desktop's browser, links of any other scheme open nothing.

#include <QTextBrowser>

namespace zudu::ui {

class AdvertView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit AdvertView(QWidget* parent = nullptr);

    // Shows the page at `address`: an http or https address, or a local file's path. An empty
    // address shows an empty page.
    void Navigate(const QString& address);

    // The address of the page shown last, or being fetched.
    const QString& Address() const { return address_; }

  signals:
    // The page of `address` is shown (or failed to come and an empty page is shown).
    void PageShown(const QString& address);

  private:
    void ShowPage(const QString& address, const QByteArray& html, const QUrl& base);
    void OnAnchorClicked(const QUrl& url);

    QString address_;
};

}  // namespace zudu::ui

#include "ui/widgets/rich_view_edit.h"

#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>
#include <unordered_map>

#include "ui/widgets/rich_colors.h"
#include "ui/widgets/wrap_mode.h"

namespace zudu::ui {
namespace {

// Links are drawn with an address of this scheme and the item number, so that a click leads back
// to the item and from there to its jump number and tag.
constexpr char kItemScheme[] = "rvitem";

QTextCharFormat CharFormat(const rich::TextStyle& style, const QPalette& palette) {
    QTextCharFormat format;
    format.setFontFamilies({QString::fromStdU16String(style.FontName)});
    format.setFontPointSize(style.Size);
    format.setFontWeight(style.HasStyle(rich::fsBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.HasStyle(rich::fsItalic));
    format.setFontUnderline(style.HasStyle(rich::fsUnderline));
    format.setFontStrikeOut(style.HasStyle(rich::fsStrikeOut));
    format.setForeground(ToQColor(style.Color, palette));
    return format;
}

}  // namespace

RichViewEdit::RichViewEdit(rich::TRVStyle& style, QWidget* parent)
    : QTextBrowser(parent), rich::TRichViewEdit(style) {
    SetReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The bar stays: a pane that fills up would otherwise be laid out a second time, narrower,
    // when the bar appears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A pane formatted again without a change shows what it showed: each look-up notification
    // formats both panes, and most change only one.
    OnFormat = [this] {
        if (Revision() != drawnRevision_)
            Redraw();
    };
    connect(this, &QTextBrowser::anchorClicked, this, &RichViewEdit::OnAnchorClicked);
}

void RichViewEdit::Redraw() {
    drawnRevision_ = Revision();
    bool overlongWord = false;
    for (int itemNo = 0; itemNo < ItemCount() && !overlongWord; ++itemNo)
        overlongWord = HasOverlongWord(Item(itemNo).Text);
    FitWrapMode(*this, overlongWord);
    // The pane's content is built into a document of its own that no view lays out meanwhile,
    // and then handed to the view, which lays out only what is in view and the rest a step at a
    // time while the window waits for input: a pane of a few thousand items laid out whole in
    // one go would hold the window up for tens of milliseconds at every notification.
    auto* built = new QTextDocument(this);
    // The pane is drawn anew each time: nothing to undo, and keeping the steps costs time.
    built->setUndoRedoEnabled(false);
    built->setDefaultFont(font());
    QTextCursor cursor(built);
    cursor.beginEditBlock();
    // One format per text style and one per alignment: a pane of a few thousand items uses a
    // handful of them, and a format used again is not hashed again.
    std::unordered_map<int, QTextCharFormat> formats;
    QTextBlockFormat leftAligned, centred;
    leftAligned.setAlignment(Qt::AlignLeft);
    centred.setAlignment(Qt::AlignHCenter);
    // The format of the text before the cursor, which a new paragraph takes on as Qt does: handed
    // over, so that Qt does not look it up for every paragraph.
    QTextCharFormat lastFormat = cursor.charFormat();
    for (int itemNo = 0; itemNo < ItemCount(); ++itemNo) {
        const rich::RichItem& item = Item(itemNo);
        if (item.FromNewLine) {
            const QTextBlockFormat& block = item.ParaNo == 1 ? centred : leftAligned;
            if (itemNo == 0)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block, lastFormat);
        }
        // An empty item adds nothing to draw: an empty paragraph takes its height from the text
        // before it all the same.
        if (item.Text.empty())
            continue;
        auto known = formats.find(item.StyleNo);
        if (known == formats.end()) {
            known =
                formats
                    .emplace(item.StyleNo, CharFormat(Style().TextStyles[item.StyleNo], palette()))
                    .first;
        }
        lastFormat = known->second;
        if (IsJumpItem(itemNo)) {
            lastFormat.setAnchor(true);
            lastFormat.setAnchorHref(QStringLiteral("%1:%2").arg(kItemScheme).arg(itemNo));
        }
        cursor.insertText(QString::fromStdU16String(item.Text), lastFormat);
    }
    cursor.endEditBlock();
    // The editor's first document goes with the editor when replaced; the documents of earlier
    // drawings are this view's own.
    std::unique_ptr<QTextDocument> drawnBefore(document()->parent() == this ? document() : nullptr);
    setDocument(built);
    // A new answer is read from its top, whatever part of the last one was in view.
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void RichViewEdit::OnAnchorClicked(const QUrl& url) {
    if (url.scheme() != QLatin1String(kItemScheme))
        return;
    bool ok = false;
    const int itemNo = url.path().toInt(&ok);
    if (ok && itemNo >= 0 && itemNo < ItemCount())
        ClickItem(itemNo);
}

}  // namespace zudu::ui

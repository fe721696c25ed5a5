#include "ui/widgets/rich_view_edit.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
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
    QTextDocument* document = this->document();
    // The pane is drawn anew each time: nothing to undo, and keeping the steps costs time.
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    // One format per text style: a pane of a few thousand items uses a handful of styles.
    std::unordered_map<int, QTextCharFormat> formats;
    for (int itemNo = 0; itemNo < ItemCount(); ++itemNo) {
        const rich::RichItem& item = Item(itemNo);
        if (item.FromNewLine) {
            QTextBlockFormat block;
            block.setAlignment(item.ParaNo == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
            if (itemNo == 0)
                cursor.setBlockFormat(block);
            else
                cursor.insertBlock(block);
        }
        auto known = formats.find(item.StyleNo);
        if (known == formats.end()) {
            known =
                formats
                    .emplace(item.StyleNo, CharFormat(Style().TextStyles[item.StyleNo], palette()))
                    .first;
        }
        QTextCharFormat format = known->second;
        if (IsJumpItem(itemNo)) {
            format.setAnchor(true);
            format.setAnchorHref(QStringLiteral("%1:%2").arg(kItemScheme).arg(itemNo));
        }
        cursor.insertText(QString::fromStdU16String(item.Text), format);
    }
    cursor.endEditBlock();
    moveCursor(QTextCursor::Start);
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

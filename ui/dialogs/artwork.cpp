#include "ui/dialogs/artwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zudu::ui {

namespace {

constexpr char kProductName[] = "Lorvane";
const QColor kDeepBlue(0x1F, 0x4E, 0x8C);
const QColor kLightBlue(0x5B, 0x9B, 0xD5);

// Two overlapping pages, the mark of a reading tool, in a square of the given side.
void DrawMark(QPainter& painter, QRectF square, const QColor& back, const QColor& front) {
    const qreal side = square.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(back);
    painter.drawRoundedRect(QRectF(square.topLeft(), QSizeF(side * 0.62, side * 0.8)), side * 0.08,
                            side * 0.08);
    painter.setBrush(front);
    painter.drawRoundedRect(QRectF(square.topLeft() + QPointF(side * 0.38, side * 0.2),
                                   QSizeF(side * 0.62, side * 0.8)),
                            side * 0.08, side * 0.08);
}

QFont FontOfHeight(qreal pixels, bool bold) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(qMax(1, qRound(pixels)));
    font.setBold(bold);
    return font;
}

}  // namespace

QPixmap LoginBanner(QSize size) {
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = size.height() * 0.7;
    const qreal margin = (size.height() - side) / 2;
    DrawMark(painter, QRectF(margin * 2, margin, side, side), kLightBlue, kDeepBlue);
    painter.setPen(kDeepBlue);
    painter.setFont(FontOfHeight(size.height() * 0.5, true));
    painter.drawText(QRectF(margin * 3 + side, 0, size.width(), size.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(kProductName));
    painter.setPen(QColor(0xD0, 0xD8, 0xE4));
    painter.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return picture;
}

QPixmap ProductPicture(QSize size) {
    QPixmap picture(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, kDeepBlue);
    sky.setColorAt(1, kLightBlue);
    painter.fillRect(picture.rect(), sky);

    const qreal side = size.height() * 0.46;
    const qreal left = size.height() * 0.16;
    DrawMark(painter, QRectF(left, (size.height() - side) / 2, side, side),
             QColor(255, 255, 255, 150), Qt::white);
    const QRectF textArea(left * 2 + side, 0, size.width() - left * 3 - side, size.height());
    painter.setPen(Qt::white);
    painter.setFont(FontOfHeight(size.height() * 0.26, true));
    painter.drawText(textArea.adjusted(0, 0, 0, -size.height() * 0.42),
                     Qt::AlignBottom | Qt::AlignLeft, QString::fromLatin1(kProductName));
    painter.setFont(FontOfHeight(size.height() * 0.12, false));
    painter.drawText(textArea.adjusted(0, size.height() * 0.62, 0, 0), Qt::AlignTop | Qt::AlignLeft,
                     QStringLiteral("阅读与翻译助手"));
    return picture;
}

}  // namespace zudu::ui

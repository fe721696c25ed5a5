#include "ui/dialogs/color_box.h"

#include <QPainter>
#include <QPixmap>
#include <array>

namespace zudu::ui {

namespace {

struct NamedColor {
    std::uint32_t value;  // the colour number
    std::uint32_t rgb;    // what the swatch shows, 0xRRGGBB
    const char* name;
};

constexpr std::uint32_t Bgr(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

constexpr NamedColor Plain(std::uint32_t rgb, const char* name) {
    return {Bgr(rgb), rgb, name};
}

// System colours show as a desktop's usual defaults.
constexpr NamedColor System(std::uint32_t index, std::uint32_t rgb, const char* name) {
    return {0xFF000000u + index, rgb, name};
}

constexpr std::array kColors = {
    Plain(0x000000, "Black"),
    Plain(0x800000, "Maroon"),
    Plain(0x008000, "Green"),
    Plain(0x808000, "Olive"),
    Plain(0x000080, "Navy"),
    Plain(0x800080, "Purple"),
    Plain(0x008080, "Teal"),
    Plain(0x808080, "Gray"),
    Plain(0xC0C0C0, "Silver"),
    Plain(0xFF0000, "Red"),
    Plain(0x00FF00, "Lime"),
    Plain(0xFFFF00, "Yellow"),
    Plain(0x0000FF, "Blue"),
    Plain(0xFF00FF, "Fuchsia"),
    Plain(0x00FFFF, "Aqua"),
    Plain(0xFFFFFF, "White"),
    // extended
    Plain(0xC0DCC0, "Money Green"),
    Plain(0xA6CAF0, "Sky Blue"),
    Plain(0xFFFBF0, "Cream"),
    Plain(0xA0A0A4, "Medium Gray"),
    // system
    System(0, 0xC8C8C8, "ScrollBar"),
    System(1, 0x000000, "Background"),
    System(2, 0x99B4D1, "ActiveCaption"),
    System(3, 0xBFCDDB, "InactiveCaption"),
    System(4, 0xF0F0F0, "Menu"),
    System(5, 0xFFFFFF, "Window"),
    System(6, 0x646464, "WindowFrame"),
    System(7, 0x000000, "MenuText"),
    System(8, 0x000000, "WindowText"),
    System(9, 0x000000, "CaptionText"),
    System(10, 0xB4B4B4, "ActiveBorder"),
    System(11, 0xF4F7FC, "InactiveBorder"),
    System(12, 0xABABAB, "AppWorkSpace"),
    System(13, 0x3399FF, "Highlight"),
    System(14, 0xFFFFFF, "HighlightText"),
    System(15, 0xF0F0F0, "BtnFace"),
    System(16, 0xA0A0A0, "BtnShadow"),
    System(17, 0x6D6D6D, "GrayText"),
    System(18, 0x000000, "BtnText"),
    System(19, 0x434E54, "InactiveCaptionText"),
    System(20, 0xFFFFFF, "BtnHighlight"),
    System(21, 0x696969, "3DDkShadow"),
    System(22, 0xE3E3E3, "3DLight"),
    System(23, 0x000000, "InfoText"),
    System(24, 0xFFFFE1, "InfoBk"),
    System(26, 0x0066CC, "HotLight"),
    System(27, 0xB9D1EA, "GradientActiveCaption"),
    System(28, 0xD7E4F2, "GradientInactiveCaption"),
    System(29, 0x3399FF, "MenuHighlight"),
    System(30, 0xF0F0F0, "MenuBar"),
};

QPixmap Swatch(std::uint32_t rgb) {
    QPixmap swatch(14, 14);
    swatch.fill(QColor::fromRgb(rgb));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 13, 13);
    return swatch;
}

}  // namespace

ColorBox::ColorBox(QWidget* parent) : QComboBox(parent) {
    for (const NamedColor& color : kColors) {
        addItem(QIcon(Swatch(color.rgb)), QString::fromLatin1(color.name),
                QVariant::fromValue(static_cast<qint32>(color.value)));
    }
    setMaxVisibleItems(16);
}

void ColorBox::SetSelected(std::int32_t color) {
    const int index = findData(QVariant::fromValue(static_cast<qint32>(color)));
    unlisted_ = index < 0 ? color : kNoSelection;
    setCurrentIndex(index);
}

std::int32_t ColorBox::Selected() const {
    return currentIndex() < 0 ? unlisted_ : currentData().value<qint32>();
}

}  // namespace zudu::ui

#pragma once

// The forms are laid out at fixed places, as they were designed: a control gets its name (the
// name the code and the tests know it by) and its place in one step.

#include <QRect>
#include <QString>
#include <QWidget>

namespace zudu::ui {

template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

inline QString Q(const char16_t* text) {
    return QString::fromUtf16(text);
}

}  // namespace zudu::ui

#pragma once

// Colours of the rich-text styles as Qt draws them.

#include <QColor>
#include <QPalette>

#include "platform/rich/colors.h"

namespace zudu::ui {

// A colour 0x00BBGGRR as it is; a system colour from the palette of the widget that draws it.
QColor ToQColor(rich::TColor color, const QPalette& palette);

}  // namespace zudu::ui

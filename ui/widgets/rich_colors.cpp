#include "ui/widgets/rich_colors.h"

namespace zudu::ui {

QColor ToQColor(rich::TColor color, const QPalette& palette) {
    if (rich::IsSystemColor(color)) {
        // The one system colour the styles use is the active caption's gradient; the palette's
        // highlight is its nearest counterpart on a Linux desktop.
        if (color == rich::clGradientActiveCaption)
            return palette.color(QPalette::Active, QPalette::Highlight).lighter(150);
        return palette.color(QPalette::WindowText);
    }
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

}  // namespace zudu::ui

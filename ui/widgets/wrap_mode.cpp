#include "ui/widgets/wrap_mode.h"

#include <QTextEdit>

#include "platform/text/trim.h"

namespace zudu::ui {

bool HasOverlongWord(std::u16string_view text) {
    std::size_t run = 0;
    for (char16_t unit : text) {
        run = text::IsWhiteOrControl(unit) ? 0 : run + 1;
        if (run > kLongestWordWrappedAtBoundaries)
            return true;
    }
    return false;
}

void FitWrapMode(QTextEdit& box, bool overlongWord) {
    box.setWordWrapMode(overlongWord ? QTextOption::WrapAnywhere
                                     : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

}  // namespace zudu::ui

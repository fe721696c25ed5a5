#include "platform/win/error_box.h"

#include "platform/text/error_text.h"

namespace zudu::win {

void ShowErrorBox(const std::exception& error, std::uint32_t flags) {
    ShowMessageBox(text::ErrorText(error), u"zudu", flags);
}

}  // namespace zudu::win

// Handlers whose work is not written yet: each does nothing until its own file takes it over.

#include "ui/main_window/frm_main.h"

namespace zudu {

void TFrmMain::btn_TransAllClick() {}

void TFrmMain::btn_searchClick() {}
void TFrmMain::Timer1Timer() {}
void TFrmMain::Timer4Timer() {}
void TFrmMain::Me_SrcChange() {}
bool TFrmMain::WndProc(const win::WindowMessage& message) {
    return false;
}
void TFrmMain::HandleHighlightCapture(std::uintptr_t wParam) {}
void TFrmMain::HandleMouseCapture() {}
void TFrmMain::StartLookup(const std::u16string& text) {}
void TFrmMain::StartLookupThread(const std::u16string& label, const std::u16string& text,
                                 std::int32_t srcLcid, std::int32_t tarLcid,
                                 const std::u16string& extra) {}
void TFrmMain::FetchWebPage(const std::string& url, std::string& result) {}

void TFrmMain::WMLookupDone(const win::WindowMessage& message) {}
void TFrmMain::ShowLookupResults(const std::u16string& label) {}

void TFrmMain::rve_tJump(int jumpNo) {}
void TFrmMain::rve_eJump(int jumpNo) {}

}  // namespace zudu

// The main window's drawing of look-up answers: message 34 and the result panes.

#include <QTextEdit>

#include "ui/dialogs/application_error.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/result_drawing.h"
#include "ui/widgets/rich_view_edit.h"

namespace zudu {
namespace {

ResultPaneDrawing PaneDrawing(TFrmMain& window) {
    return ResultPaneDrawing(*window.rve_t, *window.rve_e, window.rvs,
                             [&window] { return window.Me_Src->toPlainText().toStdU16String(); });
}

}  // namespace

void TFrmMain::WMLookupDone(const win::WindowMessage& message) {
    ui::RunReportingErrors(
        [&] { PaneDrawing(*this).LookupDone(LookupSnapshot::Take(), FClosing); });
}

void TFrmMain::ShowLookupResults(const std::u16string& label) {
    PaneDrawing(*this).ShowLookupResults(LookupSnapshot::Take(), label, FClosing);
}

}  // namespace zudu

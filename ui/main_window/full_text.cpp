// The full-text translation command: the dialog in which the walk runs, with the document
// unlocked and selection polling off while it is up, and locked again afterwards.

#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "documents/file_convs_factory.h"
#include "documents/word/document_password.h"
#include "foundation/shared_state.h"
#include "platform/word/application.h"
#include "platform/word/selection.h"
#include "ui/dialogs/application_error.h"
#include "ui/dialogs/frm_process.h"
#include "ui/main_window/current_document.h"
#include "ui/main_window/frm_main.h"

namespace zudu {

void TFrmMain::btn_TransAllClick() {
    TFile* file = CurrentFile();
    try {
        if (file == nullptr || file->FKind != kWordKind || !DocumentHasText())
            return;
    } catch (const std::exception& error) {
        ui::ShowApplicationError(error);
        return;
    }
    const std::u16string password = DocumentPassword();
    SelectionPolling = false;
    Timer3->stop();
    file->Unprotect(password);
    try {
        auto dialog = std::make_unique<TFrmProcess>();
        dialog->cmb_Lan->setCurrentIndex(cmb_Lan->currentIndex());
        dialog->move(geometry().center() - dialog->rect().center());
        dialog->exec();
    } catch (...) {
        // The document is locked again below whatever happened in the dialog.
    }
    file = CurrentFile();
    if (file != nullptr) {
        file->Protect(password);
        if (file->FWordApp)
            file->FWordApp->Selection().HomeKey(6);
    }
    SelectionPolling = true;
    if (btn_lock->text() == QStringLiteral("锁定"))
        btn_lock->setText(QStringLiteral("解锁"));
    Timer1->start();
    Timer3->start();
}

}  // namespace zudu

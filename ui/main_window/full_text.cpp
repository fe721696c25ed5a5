// The full-text translation command: the dialog in which the walk runs, with the document
// unlocked and selection polling off while it is up, and locked again afterwards.

#include <QComboBox>
#include <QDialog>
#include <QEvent>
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
namespace {

// Closing the main window while its full-text dialog is up would close the document under the
// walk. The request stops the walk at its next sentence and ends the dialog instead; the window
// closes once the command has locked the document again.
class CloseWhileDialogIsUp : public QObject {
  public:
    CloseWhileDialogIsUp(QWidget& window, QDialog& dialog) : window_(window), dialog_(dialog) {
        window_.installEventFilter(this);
    }
    ~CloseWhileDialogIsUp() override { window_.removeEventFilter(this); }

    bool Requested() const { return requested_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::Close)
            return false;
        requested_ = true;
        StopFullText = true;
        dialog_.done(QDialog::Rejected);
        event->ignore();
        return true;
    }

  private:
    QWidget& window_;
    QDialog& dialog_;
    bool requested_ = false;
};

}  // namespace

void TFrmMain::btn_TransAllClick() {
    TFile* file = CurrentFile();
    QIcon lockedPicture;
    try {
        if (file == nullptr || file->FKind != kWordKind || !DocumentHasText())
            return;
        // The command ends locked: the picture for that is made sure of before anything changes.
        lockedPicture = LockButtonPicture(true);
    } catch (const std::exception& error) {
        ui::ShowApplicationError(error);
        return;
    }
    const std::u16string password = DocumentPassword();
    SelectionPolling = false;
    Timer3->stop();
    file->Unprotect(password);
    bool closeRequested = false;
    try {
        auto dialog = std::make_unique<TFrmProcess>();
        dialog->cmb_Lan->setCurrentIndex(cmb_Lan->currentIndex());
        dialog->move(geometry().center() - dialog->rect().center());
        const CloseWhileDialogIsUp closing(*this, *dialog);
        dialog->exec();
        closeRequested = closing.Requested();
    } catch (...) {
        // The document is locked again below whatever happened in the dialog.
    }
    ApplyLockState(true, lockedPicture);
    file = CurrentFile();
    if (file != nullptr && file->FWordApp)
        file->FWordApp->Selection().HomeKey(6);
    Timer1->start();
    Timer3->start();
    if (closeRequested)
        QTimer::singleShot(0, this, [this] { close(); });
}

}  // namespace zudu

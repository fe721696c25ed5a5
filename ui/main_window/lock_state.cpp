// The lock of the current Word document, held in five places that always move together: the
// document's protection, selection polling, the caption and picture of the lock button, and the
// image of its menu item.

#include <QToolButton>
#include <filesystem>
#include <stdexcept>

#include "documents/word/document_password.h"
#include "foundation/shared_state.h"
#include "platform/win/program_folder.h"
#include "ui/main_window/current_document.h"
#include "ui/main_window/form_pictures.h"
#include "ui/main_window/frm_main.h"

namespace zudu {
namespace {

const QString kLockCaption = QStringLiteral("锁定");
const QString kUnlockCaption = QStringLiteral("解锁");

}  // namespace

QIcon TFrmMain::LockButtonPicture(bool locked) {
    const std::filesystem::path file =
        win::ProgramFile(std::filesystem::path("Expand") / (locked ? "lock.bmp" : "unlock.bmp"));
    QPixmap picture;
    if (!std::filesystem::exists(file) || !picture.load(QString::fromStdString(file.string())))
        throw std::runtime_error("找不到锁定按钮的图片“" + file.string() + "”，锁定状态未改变。");
    // The pictures use magenta as the see-through colour.
    picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
    return QIcon(picture);
}

bool TFrmMain::CaptionSaysLocked() const {
    return btn_lock->text() == kUnlockCaption;
}

void TFrmMain::SetLockState(bool locked) {
    ApplyLockState(locked, LockButtonPicture(locked));
}

void TFrmMain::ApplyLockState(bool locked, const QIcon& picture) {
    if (TFile* file = CurrentFile()) {
        if (locked)
            file->Protect(DocumentPassword());
        else
            file->Unprotect(DocumentPassword());
    }
    btn_lock->setText(locked ? kUnlockCaption : kLockCaption);
    btn_lock->setIcon(picture);
    SelectionPolling = locked;
    SetMenuImage(N12, locked ? kPictureLock : kPictureUnlock);
}

}  // namespace zudu

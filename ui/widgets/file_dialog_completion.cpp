#include "ui/widgets/file_dialog_completion.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

namespace zudu::ui {

void CloseCompletionWithDialog(QFileDialog& dialog) {
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog] {
        for (const QCompleter* completer : dialog.findChildren<QCompleter*>()) {
            if (QAbstractItemView* list = completer->popup(); list != nullptr && list->isVisible())
                list->hide();
        }
    });
}

}  // namespace zudu::ui

/*
 * Builds the main window's picture list. It holds six standard icons from the given style, then
 * three resource pictures, in the order the FormPicture numbers index.
 */
#include "ui/main_window/form_pictures.h"

#include <QStyle>

namespace zudu {

std::vector<QIcon> LoadFormPictures(const QStyle* style) {
    return {
        style->standardIcon(QStyle::SP_FileIcon),
        style->standardIcon(QStyle::SP_DialogOpenButton),
        style->standardIcon(QStyle::SP_DialogSaveButton),
        style->standardIcon(QStyle::SP_BrowserReload),
        style->standardIcon(QStyle::SP_DialogCloseButton),
        style->standardIcon(QStyle::SP_FileDialogDetailedView),
        QIcon(QStringLiteral(":/pictures/zudu.png")),
        QIcon(QStringLiteral(":/pictures/lock.png")),
        QIcon(QStringLiteral(":/pictures/unlock.png")),
    };
}

}  // namespace zudu

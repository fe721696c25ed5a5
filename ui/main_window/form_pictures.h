#pragma once

// The pictures of the main window's buttons, menu and tray icon, by their number in ImageList1.

#include <QIcon>
#include <vector>

class QStyle;

namespace zudu {

enum FormPicture : int {
    kPictureNew = 0,
    kPictureOpen = 1,
    kPictureSave = 2,
    kPictureTranslate = 3,
    kPictureExit = 4,
    kPictureSettings = 5,
    kPictureTray = 6,
    kPictureLock = 7,
    kPictureUnlock = 8,
};

std::vector<QIcon> LoadFormPictures(const QStyle* style);

}  // namespace zudu

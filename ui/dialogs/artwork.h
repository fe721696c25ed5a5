#pragma once

// The program's pictures for the login, splash and About windows, painted rather than shipped as
// files: a banner with the product's name on a calm blue, in the size each window wants.

#include <QPixmap>
#include <QSize>

namespace zudu::ui {

// A white strip with the product's mark at its left, for the top of the login dialog.
QPixmap LoginBanner(QSize size);

// The product's picture with its name and a line of Chinese under it.
QPixmap ProductPicture(QSize size);

}  // namespace zudu::ui

#pragma once

// Password edits of the forms: what is typed shows as one "*" a character, as the forms were
// designed, and not as the style's own mask character.

class QLineEdit;

namespace zudu::ui {

void EchoPasswordAsStars(QLineEdit& edit);

}  // namespace zudu::ui

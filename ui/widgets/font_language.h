#pragma once

#include <cstdlib>

namespace zudu::ui {

// The program's own texts are Simplified Chinese: fonts are chosen for that language, so that Han
// characters take their Chinese forms and one font serves a whole caption (a Latin font with a
// Japanese fallback costs two faces and shows Japanese forms). A language the user set for fonts
// stays. Must run before the application object is made.
inline void ChooseFontsForProgramLanguage() {
    setenv("FC_LANG", "zh-cn", 0);
}

}  // namespace zudu::ui

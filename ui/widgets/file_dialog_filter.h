#pragma once

// File dialog filters in the form "description|pattern;pattern" as the program writes them, made
// into Qt's "description (pattern pattern)". The patterns keep the meaning they have on Windows:
// letter case does not matter, and a three-letter extension such as "*.doc" also takes the longer
// extensions that begin with it (".docx"), as Windows matches such a pattern against the short
// 8.3 names of files too.

#include <QString>
#include <string>

namespace zudu::ui {

QString FileDialogFilter(const std::u16string& filter);

}  // namespace zudu::ui

#pragma once

// The style set that the main window's result panes and document list share. The panes use its
// styles by number; links and highlights are derived from style 0 while the program runs.

#include "platform/rich/rv_style.h"

namespace zudu::rich {

// Eleven styles, all GB2312 and Unicode:
//   0 "Normal text" Arial 12 bold silver      6 "Font Style" Arial 9 bold clGradientActiveCaption
//   1 "Heading" Arial 9 green                 7 "Font Style" Arial 9 red
//   2 "Exit" Arial 9 underline green          8 "Font Style" Arial 14 red
//   3 "Numbers" Arial 14 bold italic white    9 "Font Style" Arial 9 fuchsia
//   4 "Jump" 宋体 9 bold blue (no link)       10 "Font Style" Arial 13 bold fuchsia
//   5 "Jump 2" Arial underline green, a link
// The set's jump cursor is the help cursor.
TRVStyle MakeMainWindowStyles();

}  // namespace zudu::rich

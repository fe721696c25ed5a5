#pragma once

// A dictionary that is not set up (no key, no server where the settings point) is told to the
// reader once, in a box that only informs, as a plug-in that cannot be loaded is; the pane shows
// nothing of it, so the first thing a new user sees is an answer. After that only the log hears of
// it, until the dictionary says something else (its settings changed) or works again.

#include <string>

namespace zudu {

// The library's message: shown the first time, logged every time.
void NoticeNotSetUp(const std::u16string& library, const std::u16string& message);

// The library worked: the next time it is not set up is told again.
void ForgetNotSetUp(const std::u16string& library);

// Forgets every library, as at the start of a run.
void ForgetAllNotSetUp();

}  // namespace zudu

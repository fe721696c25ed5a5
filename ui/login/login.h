#pragma once

// The platform login that comes before the main window.

#include <string>
#include <vector>

namespace zudu::ui {

// Logs the user in: as the user named by "-tsuser -user:NAME" on the command line, or through the
// login dialog. Once logged in, opens the session with the local dictionary server and returns
// true with the user's name in `userName`; returns false when the user cancels. Records the
// program with RegisterToolInfo first when `registerTool` is set.
bool Login(std::u16string& userName, bool registerTool);

// The same, for a command line given as its arguments (the program name first).
bool LoginWithArguments(const std::vector<std::u16string>& arguments, std::u16string& userName,
                        bool registerTool);

}  // namespace zudu::ui

#pragma once

// The start-up switch that logs a user in without the dialog: "-tsuser -user:NAME".

#include <string>
#include <vector>

namespace zudu::ui {

// The command line as one text: the arguments (the program name first) joined by blanks.
std::u16string WholeCommandLine(const std::vector<std::u16string>& arguments);

// The user the command line names, empty when it names none. The switch is an argument after the
// program name that reads "-tsuser", "/tsuser" or "|tsuser" (letter case counts); the name is
// everything after the first "-user:" of the whole command line, blanks and later arguments
// included.
std::u16string CommandLineUser(const std::vector<std::u16string>& arguments);

}  // namespace zudu::ui

#pragma once

// What the viewer is asked to open. It is started the way the Windows viewer it stands in for
// was: its whole command line is the full path of the PDF file between double quotes.

#include <string>
#include <vector>

namespace zudu::viewer {

// The document path from the program's arguments (without the program name): the arguments
// joined by single blanks, as one command line, and one pair of enclosing double quotes taken
// away. Quotes inside the path stay as they are. Empty when there are no arguments.
std::string DocumentPathFromArguments(const std::vector<std::string>& arguments);

}  // namespace zudu::viewer

#pragma once

// The one error type of the document engine. Its message is meant for the user: the program
// shows it as it stands in a message box.

#include <stdexcept>
#include <string>

namespace zudu::word {

class WordError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace zudu::word

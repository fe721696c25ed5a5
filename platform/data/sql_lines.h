#pragma once

// Statement text is held as a list of lines and read back whole, as a string list does: every line
// break (CR, LF or CR LF) comes back as CR LF, and every line, the last one too, ends with one.
// Text values with line breaks inside a statement are therefore stored with CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace zudu::data {

class SqlLines {
  public:
    void Clear() { lines_.clear(); }
    // Replaces the lines with those of `text`; a break at the very end starts no further line.
    void SetText(std::string_view text);
    // Every line followed by CR LF.
    std::string Text() const;
    bool Empty() const { return lines_.empty(); }

  private:
    std::vector<std::string> lines_;
};

}  // namespace zudu::data

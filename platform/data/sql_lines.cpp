#include "platform/data/sql_lines.h"

namespace zudu::data {

void SqlLines::SetText(std::string_view text) {
    lines_.clear();
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", position);
        if (end == std::string_view::npos) {
            lines_.emplace_back(text.substr(position));
            return;
        }
        lines_.emplace_back(text.substr(position, end - position));
        position = end + 1;
        if (text[end] == '\r' && position < text.size() && text[position] == '\n')
            ++position;
    }
}

std::string SqlLines::Text() const {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace zudu::data

#include "ui/login/login_command_line.h"

#include <algorithm>
#include <string_view>

namespace zudu::ui {

namespace {

bool IsTsUserSwitch(std::u16string_view argument) {
    return argument.size() == 7 &&
           std::u16string_view(u"-/|").find(argument[0]) != std::u16string_view::npos &&
           argument.substr(1) == u"tsuser";
}

}  // namespace

std::u16string WholeCommandLine(const std::vector<std::u16string>& arguments) {
    std::u16string line;
    for (const auto& argument : arguments) {
        if (!line.empty())
            line += u' ';
        line += argument;
    }
    return line;
}

std::u16string CommandLineUser(const std::vector<std::u16string>& arguments) {
    if (arguments.size() < 2 ||
        !std::any_of(arguments.begin() + 1, arguments.end(), IsTsUserSwitch))
        return {};
    const std::u16string line = WholeCommandLine(arguments);
    constexpr std::u16string_view kUserSwitch = u"-user:";
    const auto found = line.find(kUserSwitch);
    if (found == std::u16string::npos)
        return {};
    return line.substr(found + kUserSwitch.size());
}

}  // namespace zudu::ui

#include "lookup/engine_switches.h"

#include <algorithm>
#include <array>

#include "platform/win/program_folder.h"

namespace zudu {
namespace {

constexpr std::array<std::u16string_view, 4> kDictionaryKeys{u"baidu", u"qelvor", u"haici",
                                                             u"wenguo"};
constexpr std::array<std::u16string_view, 7> kTranslateKeys{
    u"baidu", u"google", u"yahoo", u"WorldLingo", u"xiamen", u"qiye", u"youdao"};

template <std::size_t N>
bool AnyOn(std::u16string_view section, const std::array<std::u16string_view, N>& keys) {
    const EngineSwitchFile settings;
    return std::any_of(keys.begin(), keys.end(),
                       [&](std::u16string_view key) { return settings.IsOn(section, key); });
}

}  // namespace

EngineSwitchFile::EngineSwitchFile() : file_(win::ProgramFile("config.ini")) {}

bool EngineSwitchFile::IsOn(std::u16string_view section, std::u16string_view key) const {
    return file_.ReadBool(section, key, true);
}

bool AnyDictEnabled() {
    return AnyOn(u"Dict", kDictionaryKeys);
}

bool AnyTranslateEnabled() {
    return AnyOn(u"Translate", kTranslateKeys);
}

}  // namespace zudu

#pragma once

// The switches of the dictionaries and engines in "config.ini" (sections "Dict" and
// "Translate"). A switch is off only when its value reads as the integer 0: a missing file,
// section or key, and a value that is not a number (such as the word False), leave it on.

#include <string_view>

#include "platform/ini/ini_file.h"

namespace zudu {

// "config.ini" of the program folder, opened for reading a set of switches.
class EngineSwitchFile {
  public:
    EngineSwitchFile();

    bool IsOn(std::u16string_view section, std::u16string_view key) const;

  private:
    ini::IniFile file_;
};

// Whether the look-up window has at least one dictionary ("Dict": "baidu", "qelvor", "haici",
// "wenguo") to ask.
bool AnyDictEnabled();

// Whether it has at least one engine ("Translate": "baidu", "google", "yahoo", "WorldLingo",
// "xiamen", "qiye", "youdao"). "wlzg" is not among them although the look-up runs it, and
// "WorldLingo" and "xiamen" are although the look-up runs neither: the window's check has always
// counted these keys.
bool AnyTranslateEnabled();

}  // namespace zudu

#include "plugins/vesk/corpus_location.h"

#include <string_view>

#include "platform/ini/ini_file.h"
#include "platform/text/utf8.h"

namespace zudu::vesk {

namespace fs = std::filesystem;

CorpusLocation CorpusLocationIn(const fs::path& programFolder) {
    const ini::IniFile settings(programFolder / "config.ini");
    const auto path = [&](std::u16string_view key, std::u16string_view defaultValue) {
        const fs::path value(text::ToUtf8(settings.ReadString(u"Vesk", key, defaultValue)));
        return value.is_absolute() ? value : programFolder / value;
    };
    return {path(u"folder", u"corpus"), path(u"index", u"vesk-corpus.sqlite")};
}

}  // namespace zudu::vesk

#include "documents/word/annotation_colors.h"

#include "platform/ini/ini_file.h"
#include "platform/win/program_folder.h"

namespace zudu {
namespace {

std::int32_t LabColor(const char16_t* key, std::int32_t defaultColor) {
    return ini::IniFile(win::ProgramFile("config.ini")).ReadInteger(u"LabColor", key, defaultColor);
}

}  // namespace

std::int32_t WordAnnotationColor() {
    return LabColor(u"LabWord", 0xFF00FF);
}

std::int32_t ParagraphAnnotationColor() {
    return LabColor(u"LabPara", 0x00FF00);
}

}  // namespace zudu

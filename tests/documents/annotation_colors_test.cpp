// The annotation colours as the settings dialog leaves them in "config.ini": read at every use,
// with the default for a key that is missing or holds no number.

#include "documents/word/annotation_colors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

struct ColorCase {
    const char* name;
    std::string configIni;
    std::int32_t word;
    std::int32_t paragraph;
};

class AnnotationColorsTest : public ::testing::TestWithParam<ColorCase> {
  protected:
    testing::TempProgramFolder programFolder_;
};

TEST_P(AnnotationColorsTest, ReadsTheSettingOrItsDefault) {
    programFolder_.WriteFile("config.ini", GetParam().configIni);
    EXPECT_EQ(WordAnnotationColor(), GetParam().word);
    EXPECT_EQ(ParagraphAnnotationColor(), GetParam().paragraph);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AnnotationColorsTest,
    ::testing::Values(
        ColorCase{"NoSection", "[Other]\r\njianrong=1\r\n", 0xFF00FF, 0x00FF00},
        ColorCase{"BothSet", "[LabColor]\r\nLabWord=255\r\nLabPara=16776960\r\n", 255, 0xFFFF00},
        // Section and key names match without regard to case.
        ColorCase{"OtherCase", "[labcolor]\r\nlabpara=65535\r\n", 0xFF00FF, 0xFFFF},
        ColorCase{"NotANumber", "[LabColor]\r\nLabWord=pink\r\nLabPara=\r\n", 0xFF00FF, 0x00FF00},
        // Word's automatic colour, as the settings dialog writes it.
        ColorCase{"Automatic", "[LabColor]\r\nLabWord=-16777216\r\n", -16777216, 0x00FF00}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return info.param.name; });

}  // namespace
}  // namespace zudu

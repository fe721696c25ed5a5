#include "platform/rich/main_window_styles.h"

namespace zudu::rich {
namespace {

struct StyleRow {
    const char16_t* name;
    const char16_t* font;
    int size;
    TFontStyles style;
    TColor color;
};

constexpr StyleRow kStyles[] = {
    {u"Normal text", u"Arial", 12, fsBold, clSilver},
    {u"Heading", u"Arial", 9, 0, clGreen},
    {u"Exit", u"Arial", 9, fsUnderline, clGreen},
    {u"Numbers", u"Arial", 14, fsBold | fsItalic, clWhite},
    {u"Jump", u"宋体", 9, fsBold, clBlue},
    {u"Jump 2", u"Arial", kDefaultFontSize, fsUnderline, clGreen},
    {u"Font Style", u"Arial", 9, fsBold, clGradientActiveCaption},
    {u"Font Style", u"Arial", 9, 0, clRed},
    {u"Font Style", u"Arial", 14, 0, clRed},
    {u"Font Style", u"Arial", 9, 0, clFuchsia},
    {u"Font Style", u"Arial", 13, fsBold, clFuchsia},
};

}  // namespace

TRVStyle MakeMainWindowStyles() {
    TRVStyle rvs;
    rvs.JumpCursor = crHelp;
    for (const StyleRow& row : kStyles) {
        TextStyle& style = rvs.TextStyles.Add();
        style.StyleName = row.name;
        style.FontName = row.font;
        style.Charset = GB2312_CHARSET;
        style.Size = row.size;
        style.Style = row.style;
        style.Color = row.color;
        style.Unicode = true;
    }
    rvs.TextStyles[2].HoverColor = clFuchsia;
    rvs.TextStyles[2].JumpCursor = crUpArrow;
    rvs.TextStyles[4].HoverColor = 0x00D900;
    rvs.TextStyles[5].Jump = true;
    return rvs;
}

}  // namespace zudu::rich

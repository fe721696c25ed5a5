#include "platform/word/font.h"

#include "platform/word/document_context.h"
#include "platform/word/story_edit.h"

namespace zudu::word {
namespace {

FontChange With(void (*set)(FontChange&, std::int32_t), std::int32_t value) {
    FontChange change;
    set(change, value);
    return change;
}

}  // namespace

Font::Font(DocumentContext* document, Story* story, std::size_t start, std::size_t end,
           FontChange* typingChange)
    : document_(document), story_(story), start_(start), end_(end), typingChange_(typingChange) {}

std::vector<CharFormat> Font::Formats() const {
    std::vector<CharFormat> formats = FormatsInRange(*story_, start_, end_);
    if (typingChange_ && start_ == end_) {
        // What typing here would produce: the pending change over the neighbour's format.
        for (CharFormat& format : formats) {
            format = WithChange(format, *typingChange_);
        }
    }
    return formats;
}

void Font::Apply(const FontChange& change) const {
    document_->RequireEditable();
    if (typingChange_ && start_ == end_) {
        typingChange_->Merge(change);
        return;
    }
    ApplyFontToRange(*story_, start_, end_, change, document_->borderDefaults());
}

std::int32_t Font::Hidden() const {
    return Common<std::int32_t>([](const CharFormat& f) { return f.hidden ? 1 : 0; }, kUndefined);
}

void Font::SetHidden(bool hidden) {
    FontChange change;
    change.hidden = hidden;
    Apply(change);
}

std::int32_t Font::Color() const {
    return Common<std::int32_t>([](const CharFormat& f) { return f.color; }, kUndefined);
}

void Font::SetColor(std::int32_t color) {
    Apply(With([](FontChange& c, std::int32_t v) { c.color = v; }, color));
}

std::u16string Font::NameAscii() const {
    return Common<std::u16string>([](const CharFormat& f) { return f.nameAscii; }, u"");
}

void Font::SetNameAscii(std::u16string_view name) {
    FontChange change;
    change.nameAscii = std::u16string(name);
    Apply(change);
}

std::u16string Font::NameOther() const {
    return Common<std::u16string>([](const CharFormat& f) { return f.nameOther; }, u"");
}

void Font::SetNameOther(std::u16string_view name) {
    FontChange change;
    change.nameOther = std::u16string(name);
    Apply(change);
}

std::int32_t Shading::Texture() const {
    return font_->Common<std::int32_t>([](const CharFormat& f) { return f.texture; }, kUndefined);
}

void Shading::SetTexture(std::int32_t texture) {
    font_->Apply(With([](FontChange& c, std::int32_t v) { c.texture = v; }, texture));
}

std::int32_t Shading::ForegroundPatternColor() const {
    return font_->Common<std::int32_t>([](const CharFormat& f) { return f.foreground; },
                                       kUndefined);
}

void Shading::SetForegroundPatternColor(std::int32_t color) {
    font_->Apply(With([](FontChange& c, std::int32_t v) { c.foreground = v; }, color));
}

std::int32_t Shading::BackgroundPatternColor() const {
    return font_->Common<std::int32_t>([](const CharFormat& f) { return f.background; },
                                       kUndefined);
}

void Shading::SetBackgroundPatternColor(std::int32_t color) {
    font_->Apply(With([](FontChange& c, std::int32_t v) { c.background = v; }, color));
}

Border Borders::Item(long) const {
    return Border(font_);
}

bool Borders::Shadow() const {
    return font_->Common<std::int32_t>([](const CharFormat& f) { return f.borderShadow ? 1 : 0; },
                                       0) == 1;
}

void Borders::SetShadow(bool shadow) {
    FontChange change;
    change.borderShadow = shadow;
    font_->Apply(change);
}

std::int32_t Border::LineStyle() const {
    return font_->Common<std::int32_t>([](const CharFormat& f) { return f.borderLineStyle; },
                                       kUndefined);
}

void Border::SetLineStyle(std::int32_t lineStyle) {
    font_->Apply(With([](FontChange& c, std::int32_t v) { c.borderLineStyle = v; }, lineStyle));
}

}  // namespace zudu::word

#pragma once

// Character formatting of a range or of the selection. On an insertion point a change is kept
// for the text typed there next, as Word does.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/word/char_format.h"

namespace zudu::word {

class DocumentContext;
class Story;
class Font;

class Shading {
  public:
    explicit Shading(const Font* font) : font_(font) {}
    std::int32_t Texture() const;
    void SetTexture(std::int32_t texture);
    std::int32_t ForegroundPatternColor() const;
    void SetForegroundPatternColor(std::int32_t color);
    std::int32_t BackgroundPatternColor() const;
    void SetBackgroundPatternColor(std::int32_t color);

  private:
    const Font* font_;
};

class Border {
  public:
    explicit Border(const Font* font) : font_(font) {}
    std::int32_t LineStyle() const;
    void SetLineStyle(std::int32_t lineStyle);

  private:
    const Font* font_;
};

class Borders {
  public:
    explicit Borders(const Font* font) : font_(font) {}
    // A run of text has one border all round: every item is that border.
    Border Item(long index) const;
    bool Shadow() const;
    void SetShadow(bool shadow);

  private:
    const Font* font_;
};

class Font {
  public:
    // Either a selection (whose insertion point keeps changes for typing in `typingChange`) or a
    // plain range.
    Font(DocumentContext* document, Story* story, std::size_t start, std::size_t end,
         FontChange* typingChange = nullptr);

    // Mixed values read as kUndefined (numbers) or "" (names).
    std::int32_t Hidden() const;  // 1 (true), 0 (false) or kUndefined
    void SetHidden(bool hidden);
    std::int32_t Color() const;
    void SetColor(std::int32_t color);
    std::u16string NameAscii() const;
    void SetNameAscii(std::u16string_view name);
    std::u16string NameOther() const;
    void SetNameOther(std::u16string_view name);

    word::Shading Shading() { return word::Shading(this); }
    word::Borders Borders() { return word::Borders(this); }

    // For the shading and border helpers.
    void Apply(const FontChange& change) const;
    template <typename Value, typename Read>
    Value Common(Read read, Value mixed) const;

  private:
    std::vector<CharFormat> Formats() const;

    DocumentContext* document_;
    Story* story_;
    std::size_t start_;
    std::size_t end_;
    FontChange* typingChange_;
};

template <typename Value, typename Read>
Value Font::Common(Read read, Value mixed) const {
    std::vector<CharFormat> formats = Formats();
    if (formats.empty()) {
        return mixed;
    }
    Value first = read(formats.front());
    for (const CharFormat& format : formats) {
        if (!(read(format) == first)) {
            return mixed;
        }
    }
    return first;
}

}  // namespace zudu::word

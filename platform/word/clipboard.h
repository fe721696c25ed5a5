#pragma once

// What the engine puts on and takes from a clipboard: a picture (its file bytes and their media
// type) or text. The program backs this with the system clipboard; the in-process one serves
// tests and a program without a display.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace zudu::word {

struct ClipboardPicture {
    std::string mediaType;  // "image/png", "image/bmp", "image/jpeg", ...
    std::string bytes;
    // The width and height, in EMU, that the picture was shown at where it was copied; a picture
    // without one is pasted at its natural size.
    std::optional<std::pair<std::int64_t, std::int64_t>> shownSize;
};

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Each call replaces whatever the clipboard held.
    virtual void SetPicture(ClipboardPicture picture) = 0;
    virtual void SetText(std::u16string text) = 0;
    virtual std::optional<ClipboardPicture> Picture() const = 0;
    virtual std::optional<std::u16string> Text() const = 0;
};

class InProcessClipboard : public Clipboard {
  public:
    void SetPicture(ClipboardPicture picture) override;
    void SetText(std::u16string text) override;
    std::optional<ClipboardPicture> Picture() const override { return picture_; }
    std::optional<std::u16string> Text() const override { return text_; }

  private:
    std::optional<ClipboardPicture> picture_;
    std::optional<std::u16string> text_;
};

}  // namespace zudu::word

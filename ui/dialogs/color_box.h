#pragma once

// A colour box in the style of the class library's default: the 16 standard colours, four
// extended ones and the system colours, each with its swatch and name, no custom entry. Colours
// are the library's colour numbers (red + 256 x green + 65536 x blue; system colours
// 0xFF000000 + index), which are also Word's.

#include <QComboBox>
#include <cstdint>

namespace zudu::ui {

class ColorBox : public QComboBox {
  public:
    // What a box without a selection gives: system colour 0, which Word reads as automatic.
    static constexpr std::int32_t kNoSelection = static_cast<std::int32_t>(0xFF000000u);

    explicit ColorBox(QWidget* parent = nullptr);

    // Selects the colour's entry, or nothing when the box does not list it; such a colour is
    // kept, so that what a user never touched is given back as it was set.
    void SetSelected(std::int32_t color);
    // The selected entry's colour; without a selection the unlisted colour last set, else
    // kNoSelection.
    std::int32_t Selected() const;

  private:
    std::int32_t unlisted_ = kNoSelection;
};

}  // namespace zudu::ui

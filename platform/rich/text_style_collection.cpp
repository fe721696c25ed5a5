#include "platform/rich/text_style_collection.h"

#include <stdexcept>
#include <string>

namespace zudu::rich {
namespace {

void CheckStyleNo(int styleNo, int count) {
    if (styleNo < 0 || styleNo >= count) {
        throw std::out_of_range("text style " + std::to_string(styleNo) + " does not exist (" +
                                std::to_string(count) + " styles)");
    }
}

}  // namespace

TextStyle& TextStyleCollection::operator[](int styleNo) {
    CheckStyleNo(styleNo, Count());
    return styles_[styleNo];
}

const TextStyle& TextStyleCollection::operator[](int styleNo) const {
    CheckStyleNo(styleNo, Count());
    return styles_[styleNo];
}

TextStyle& TextStyleCollection::Add() {
    return styles_.emplace_back();
}

int TextStyleCollection::FindSuchStyle(int baseStyleNo, const TextStyle& description) const {
    if (baseStyleNo >= 0 && baseStyleNo < Count() && styles_[baseStyleNo].IsEqual(description))
        return baseStyleNo;
    for (int styleNo = 0; styleNo < Count(); ++styleNo) {
        if (styleNo != baseStyleNo && styles_[styleNo].IsEqual(description))
            return styleNo;
    }
    return -1;
}

}  // namespace zudu::rich

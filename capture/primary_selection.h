#pragma once

// Reading the highlighted text: the X11 PRIMARY selection, asked of its owner as UTF-8 (or, from
// owners that only know it, Latin-1). Reading a selection changes nothing for its owner or the
// user: the selection stays where it is.

#include <chrono>
#include <optional>
#include <string>

namespace zudu::capture {

// The text, or nothing when no program holds the selection or its owner does not answer within
// the wait.
std::optional<std::u16string> ReadPrimarySelection(
    std::chrono::milliseconds wait = std::chrono::milliseconds(1000));

}  // namespace zudu::capture

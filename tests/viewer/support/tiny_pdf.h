#pragma once

// A small, valid PDF document written from scratch: one page of US Letter size with the given
// lines of text in Helvetica, one below the other from the top left.

#include <string>
#include <vector>

namespace zudu::testing {

std::string TinyPdf(const std::vector<std::string>& lines);

}  // namespace zudu::testing

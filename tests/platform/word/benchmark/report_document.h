#pragma once

// The long report the engine and view benchmarks work on: numbered paragraphs of about 174
// characters, each with one "engine" in it (every 700th with one "appendix" too), plain or in
// four richly formatted runs as Word writes them. With oneParagraph the same sentences stand in a
// single plain paragraph, as documents converted from PDF hold whole pages in one.

#include <filesystem>

namespace zudu::word::benchmarking {

void WriteReportDocument(const std::filesystem::path& path, int paragraphs, bool rich,
                         bool oneParagraph = false);

}  // namespace zudu::word::benchmarking

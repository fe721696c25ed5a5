#pragma once

// Binary Word 97 documents and RTF files go through LibreOffice's converter ("soffice"), when it
// is installed: opened as .docx converted into a private folder, and written back by converting
// the saved .docx into the file's own format.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace zudu::word {

// True when "soffice" can be found on the PATH.
bool OfficeConverterAvailable();

// The longest a conversion may take before the converter is stopped: a damaged file can keep
// LibreOffice busy for many minutes.
inline constexpr std::chrono::seconds kConversionTimeLimit{120};

// Converts source into the folder with "soffice --headless --convert-to <format>" and returns
// the converted file. inputFilter, when given, names the only format the source may be read as,
// so that a damaged file fails instead of being imported as plain text. Throws WordError naming
// the file when the conversion fails or does not finish within the time limit.
std::filesystem::path ConvertWithOffice(const std::filesystem::path& source,
                                        std::string_view format,
                                        const std::filesystem::path& folder,
                                        std::string_view inputFilter = {},
                                        std::chrono::milliseconds timeLimit = kConversionTimeLimit);

// A private folder for the conversions of one document, removed with the object.
class ConversionFolder {
  public:
    ConversionFolder();
    ~ConversionFolder();
    ConversionFolder(const ConversionFolder&) = delete;
    ConversionFolder& operator=(const ConversionFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace zudu::word

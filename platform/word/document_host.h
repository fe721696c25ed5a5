#pragma once

// What a document needs of the application that opened it: the settings all documents share,
// and the listeners that hear of its changes. Application is the one implementation; a document
// sees only this, so it does not depend on the application that holds it.

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/word/char_format.h"
#include "platform/word/word_constants.h"

namespace zudu::word {

class Clipboard;
class Document;
class Story;
struct FindSettings;

struct Options {
    int DefaultBorderLineStyle = wdLineStyleSingle;
    int DefaultBorderLineWidth = 4;
    std::int32_t DefaultBorderColor = kAutoColor;
};

class DocumentHost {
  public:
    virtual ~DocumentHost() = default;

    virtual word::Options& Options() = 0;
    virtual const std::filesystem::path& FileOpenDirectory() const = 0;
    virtual FindSettings& findSettings() = 0;
    virtual Clipboard& clipboard() = 0;

    virtual void Closed(Document* document) = 0;
    virtual void NotifyStoryChanged(Document& document, const Story& story, std::size_t start,
                                    std::size_t oldEnd, std::size_t newEnd) = 0;
    virtual void NotifySelectionChanged(Document& document) = 0;
    virtual void NotifyViewChanged(Document& document) = 0;
};

}  // namespace zudu::word

#pragma once

// What the parts of a document (its ranges, the selection, their fonts, the hidden-text rule and
// the list numbers) need of the document they belong to. Document is the one implementation; the
// parts see only this, so they do not depend on the document that is built of them.

#include <cstddef>
#include <optional>
#include <pugixml.hpp>

#include "platform/word/char_format.h"
#include "platform/word/clipboard.h"

namespace zudu::word {

class DocxFile;
class Story;
struct FindSettings;

class DocumentContext {
  public:
    virtual ~DocumentContext() = default;

    // Throw WordError when the document is closed, or (editable) also when it is protected.
    virtual void RequireOpen() const = 0;
    virtual void RequireEditable() const = 0;
    virtual BorderDefaults borderDefaults() const = 0;
    // Whether the document's window shows hidden text.
    virtual bool ShowsHiddenText() const = 0;

    virtual Story& MainStory() = 0;
    virtual DocxFile* docx() = 0;
    virtual std::optional<ClipboardPicture> PictureAt(Story& story, std::size_t position) = 0;
    // A w:drawing showing the picture inline, added to the package; in scratch.
    virtual pugi::xml_node MakeInlinePicture(pugi::xml_document& scratch,
                                             const ClipboardPicture& picture) = 0;
    virtual void ChangedStructure() = 0;

    // The application's clipboard and Find settings.
    virtual Clipboard& clipboard() = 0;
    virtual FindSettings& findSettings() = 0;

    // The selection follows edits made elsewhere in its story, and a range can become it.
    virtual void SelectText(Story* story, std::size_t start, std::size_t end) = 0;
    virtual void TextInserted(Story* story, std::size_t position, std::size_t count) = 0;
    virtual void TextDeleted(Story* story, std::size_t start, std::size_t end,
                             std::size_t removed) = 0;
    // The selection moved: the application's listeners hear of it.
    virtual void SelectionChanged() = 0;
};

}  // namespace zudu::word

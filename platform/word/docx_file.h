#pragma once

// A .docx package opened for editing: the main document part parsed, every other part kept as
// the bytes it was read with. Saving writes only the parts the engine changed.

#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "platform/word/clipboard.h"
#include "platform/word/protection.h"
#include "platform/word/xml_names.h"
#include "platform/word/zip_package.h"

namespace zudu::word {

// What a part's XML has around its root element (declaration, white space), kept as read.
struct XmlFrame {
    std::string prefix;
    std::string suffix;
};
XmlFrame FrameOf(const std::string& originalBytes);
// The part's bytes: the frame around the root element as printed, handed to the sink piece by
// piece.
void PrintPartXml(pugi::xml_node root, const XmlFrame& frame, const PartSink& sink);
// The same as one text (for the small parts the engine rewrites).
std::string PartXml(pugi::xml_node root, const XmlFrame& frame);

// Parses a part; returns "" or what is wrong with it. A part declaring a document type is
// refused: its entities are never expanded. Throws std::bad_alloc when memory runs out.
std::string ParsePartXml(pugi::xml_document& document, const std::string& bytes);
// The same in place: the document then lives in (and changes) the bytes, which must outlive it.
std::string ParsePartXmlInPlace(pugi::xml_document& document, std::string& bytes);

class DocxFile {
  public:
    // Throws WordError with a message naming the file when it is not a readable Word package.
    // The bounds hold for every part, read now or later, and for every part a save writes.
    static std::unique_ptr<DocxFile> Load(const std::filesystem::path& file,
                                          const PartBounds& bounds = {});
    // A new package holding an empty document (for text documents saved as Word documents).
    static std::unique_ptr<DocxFile> CreateEmpty();

    pugi::xml_document& document() { return document_; }
    pugi::xml_node body();
    const WordNames& names() const { return names_; }

    ProtectionRecord LoadedProtection() const { return loadedProtection_; }

    // Writes the package; documentChanged rewrites the main part, a protection that differs from
    // the file's rewrites the settings part.
    void Save(const std::filesystem::path& file, bool documentChanged,
              const ProtectionRecord& protection);

    // The picture an inline drawing shows, read from the package.
    std::optional<ClipboardPicture> PictureOf(pugi::xml_node pictureElement);
    // Adds a media part and its relationship from the main part; returns the relationship id.
    std::string AddPicture(const ClipboardPicture& picture);

    // The part's bytes, for checks and for list numbering.
    const std::string* PartBytes(std::string_view name) const;
    std::string MainPartName() const { return mainPart_; }
    // The part a relationship of the main part with this type suffix points to, or "".
    std::string RelatedPart(std::string_view typeSuffix);

  private:
    void LoadRelationships();

    ZipPackage package_;
    std::string mainPart_;
    XmlFrame mainFrame_;
    // The document part's text, which the parsed document lives in.
    std::string mainXml_;
    pugi::xml_document document_;
    // Whether the document part is written from the parsed tree (since the first changed save).
    bool mainPrinted_ = false;
    WordNames names_;
    pugi::xml_document relationships_;
    bool relationshipsLoaded_ = false;
    bool relationshipsChanged_ = false;
    bool contentTypesChanged_ = false;
    pugi::xml_document contentTypes_;
    ProtectionRecord loadedProtection_;
    ProtectionRecord savedProtection_;
    int mediaCounter_ = 0;
};

// Part names: "word/_rels/document.xml.rels" for "word/document.xml"; targets resolved against
// the source part's folder.
std::string RelationshipsPartOf(std::string_view partName);
std::string ResolveTarget(std::string_view sourcePart, std::string_view target);

// The file extension for a picture's media type: "png" for "image/png", "emf" for "image/x-emf".
std::string ExtensionOf(std::string_view mediaType);

}  // namespace zudu::word

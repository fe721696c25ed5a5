#include "platform/word/docx_file.h"

#include <sstream>
#include <utility>

#include "platform/word/text_space.h"
#include "platform/word/word_error.h"
#include "platform/word/xml_depth.h"

namespace zudu::word {
namespace {

constexpr unsigned kParseFlags =
    (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_declaration | pugi::parse_ws_pcdata;

constexpr std::string_view kImageRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr std::string_view kStrictImageRelationship =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/image";

std::string Quoted(const std::filesystem::path& file) {
    return "\"" + file.filename().string() + "\"";
}

bool ParseXml(pugi::xml_document& document, const std::string& bytes) {
    return static_cast<bool>(document.load_buffer(bytes.data(), bytes.size(), kParseFlags));
}

std::string AttributeByLocalName(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        if (LocalName(attribute.name()) == local) {
            return attribute.value();
        }
    }
    return {};
}

std::string MediaTypeOf(std::string_view partName) {
    std::size_t dot = partName.rfind('.');
    std::string extension =
        dot == std::string_view::npos ? "" : std::string(partName.substr(dot + 1));
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (extension == "jpg" || extension == "jpeg") {
        return "image/jpeg";
    }
    if (extension == "emf" || extension == "wmf") {
        return "image/x-" + extension;
    }
    if (extension == "tif" || extension == "tiff") {
        return "image/tiff";
    }
    return "image/" + extension;
}

}  // namespace

std::string ExtensionOf(std::string_view mediaType) {
    if (mediaType == "image/jpeg") {
        return "jpeg";
    }
    std::size_t slash = mediaType.find('/');
    std::string extension =
        slash == std::string_view::npos ? "png" : std::string(mediaType.substr(slash + 1));
    if (extension.rfind("x-", 0) == 0) {
        extension = extension.substr(2);
    }
    return extension;
}

std::string RelationshipsPartOf(std::string_view partName) {
    std::size_t slash = partName.rfind('/');
    std::string folder =
        slash == std::string_view::npos ? "" : std::string(partName.substr(0, slash + 1));
    std::string file =
        std::string(slash == std::string_view::npos ? partName : partName.substr(slash + 1));
    return folder + "_rels/" + file + ".rels";
}

std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
    if (!target.empty() && target.front() == '/') {
        return std::string(target.substr(1));
    }
    std::size_t slash = sourcePart.rfind('/');
    std::string path =
        slash == std::string_view::npos ? "" : std::string(sourcePart.substr(0, slash));
    std::string rest(target);
    while (rest.rfind("../", 0) == 0) {
        rest = rest.substr(3);
        std::size_t up = path.rfind('/');
        path = up == std::string::npos ? "" : path.substr(0, up);
    }
    if (rest.rfind("./", 0) == 0) {
        rest = rest.substr(2);
    }
    return path.empty() ? rest : path + "/" + rest;
}

std::unique_ptr<DocxFile> DocxFile::Load(const std::filesystem::path& file) {
    auto docx = std::make_unique<DocxFile>();
    docx->package_ = ZipPackage::Read(file);
    docx->mainPart_ = "word/document.xml";
    if (const PackagePart* rootRels = docx->package_.Find("_rels/.rels")) {
        pugi::xml_document rels;
        if (ParseXml(rels, rootRels->bytes)) {
            for (pugi::xml_node relationship : rels.document_element().children()) {
                std::string_view type = relationship.attribute("Type").value();
                if (type.size() >= 15 && type.substr(type.size() - 15) == "/officeDocument") {
                    docx->mainPart_ = ResolveTarget("", relationship.attribute("Target").value());
                    break;
                }
            }
        }
    }
    const PackagePart* main = docx->package_.Find(docx->mainPart_);
    if (!main) {
        throw WordError("The file " + Quoted(file) +
                        " is not a Word document: it has no document part.");
    }
    pugi::xml_parse_result parsed =
        docx->document_.load_buffer(main->bytes.data(), main->bytes.size(), kParseFlags);
    if (!parsed) {
        throw WordError("The file " + Quoted(file) +
                        " is damaged: its document part cannot be read (" + parsed.description() +
                        " at byte " + std::to_string(parsed.offset) + ").");
    }
    if (NestsDeeperThan(docx->document_, kMaxElementDepth)) {
        throw WordError("The file " + Quoted(file) + " cannot be opened: its document part nests " +
                        "elements more than " + std::to_string(kMaxElementDepth) + " levels deep.");
    }
    docx->names_ = WordNames::ForRoot(docx->document_.document_element());
    DropUnpreservedEdgeSpace(docx->document_, docx->names_);
    if (!docx->body()) {
        throw WordError("The file " + Quoted(file) + " is damaged: its document has no body.");
    }
    std::string settingsPart = docx->RelatedPart("/settings");
    if (const PackagePart* settings = docx->package_.Find(settingsPart)) {
        pugi::xml_document settingsXml;
        if (ParseXml(settingsXml, settings->bytes)) {
            WordNames settingsNames = WordNames::ForRoot(settingsXml.document_element());
            docx->loadedProtection_ = ReadProtection(settingsXml.document_element(), settingsNames);
        }
    }
    docx->savedProtection_ = docx->loadedProtection_;
    return docx;
}

std::unique_ptr<DocxFile> DocxFile::CreateEmpty() {
    auto docx = std::make_unique<DocxFile>();
    docx->mainPart_ = "word/document.xml";
    docx->package_.Put(
        "[Content_Types].xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    docx->package_.Put(
        "_rels/.rels",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>");
    std::string main =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<w:body><w:p/></w:body></w:document>";
    docx->package_.Put("word/document.xml", main);
    ParseXml(docx->document_, main);
    docx->names_ = WordNames::ForRoot(docx->document_.document_element());
    return docx;
}

pugi::xml_node DocxFile::body() {
    return document_.document_element().child(names_.body.c_str());
}

std::string DocxFile::PartXml(pugi::xml_node root, const std::string& originalBytes) const {
    std::string opening = std::string("<") + root.name();
    std::size_t rootStart = originalBytes.find(opening);
    std::string prefix = rootStart == std::string::npos
                             ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                             : originalBytes.substr(0, rootStart);
    std::size_t lastClose = originalBytes.rfind('>');
    std::string suffix = lastClose == std::string::npos ? "" : originalBytes.substr(lastClose + 1);
    std::ostringstream out;
    root.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    // Word writes line breaks and tabs inside attributes in hex; keep its spelling so that
    // untouched attributes stay byte-identical. A literal "&#10;" in a value would have been
    // written as "&amp;#10;", so only character references change here.
    std::string xml = out.str();
    for (const auto& [decimal, hex] :
         {std::pair<std::string_view, std::string_view>{"&#10;", "&#xA;"},
          {"&#13;", "&#xD;"},
          {"&#9;", "&#x9;"}}) {
        for (std::size_t at = xml.find(decimal); at != std::string::npos;
             at = xml.find(decimal, at)) {
            xml.replace(at, decimal.size(), hex);
            at += hex.size();
        }
    }
    return prefix + xml + suffix;
}

void DocxFile::LoadRelationships() {
    if (relationshipsLoaded_) {
        return;
    }
    relationshipsLoaded_ = true;
    if (const PackagePart* part = package_.Find(RelationshipsPartOf(mainPart_))) {
        if (ParseXml(relationships_, part->bytes)) {
            return;
        }
    }
    relationships_.reset();
    relationships_.append_child("Relationships")
        .append_attribute("xmlns")
        .set_value("http://schemas.openxmlformats.org/package/2006/relationships");
}

std::string DocxFile::RelatedPart(std::string_view typeSuffix) {
    LoadRelationships();
    for (pugi::xml_node relationship : relationships_.document_element().children()) {
        std::string_view type = relationship.attribute("Type").value();
        if (type.size() >= typeSuffix.size() &&
            type.substr(type.size() - typeSuffix.size()) == typeSuffix) {
            return ResolveTarget(mainPart_, relationship.attribute("Target").value());
        }
    }
    return {};
}

const std::string* DocxFile::PartBytes(std::string_view name) const {
    const PackagePart* part = package_.Find(name);
    return part ? &part->bytes : nullptr;
}

std::optional<ClipboardPicture> DocxFile::PictureOf(pugi::xml_node pictureElement) {
    std::string id;
    if (pugi::xml_node blip = FindDescendantByLocalName(pictureElement, "blip")) {
        id = AttributeByLocalName(blip, "embed");
    } else if (pugi::xml_node image = FindDescendantByLocalName(pictureElement, "imagedata")) {
        id = AttributeByLocalName(image, "id");
    }
    if (id.empty()) {
        return std::nullopt;
    }
    LoadRelationships();
    for (pugi::xml_node relationship : relationships_.document_element().children()) {
        if (id == relationship.attribute("Id").value()) {
            std::string part = ResolveTarget(mainPart_, relationship.attribute("Target").value());
            if (const PackagePart* media = package_.Find(part)) {
                return ClipboardPicture{MediaTypeOf(part), media->bytes};
            }
        }
    }
    return std::nullopt;
}

std::string DocxFile::AddPicture(const ClipboardPicture& picture) {
    LoadRelationships();
    std::string extension = ExtensionOf(picture.mediaType);
    std::string partName;
    do {
        partName = "word/media/pasted" + std::to_string(++mediaCounter_) + "." + extension;
    } while (package_.Find(partName));
    package_.Put(partName, picture.bytes);

    pugi::xml_node root = relationships_.document_element();
    std::string id;
    for (int n = 1;; ++n) {
        id = "rIdPasted" + std::to_string(n);
        bool taken = false;
        for (pugi::xml_node relationship : root.children()) {
            taken = taken || id == relationship.attribute("Id").value();
        }
        if (!taken) {
            break;
        }
    }
    pugi::xml_node relationship = root.append_child("Relationship");
    relationship.append_attribute("Id").set_value(id.c_str());
    relationship.append_attribute("Type").set_value(
        std::string(names_.IsStrict() ? kStrictImageRelationship : kImageRelationship).c_str());
    relationship.append_attribute("Target").set_value(partName.substr(5).c_str());
    relationshipsChanged_ = true;

    if (!contentTypes_.document_element()) {
        if (const PackagePart* types = package_.Find("[Content_Types].xml")) {
            ParseXml(contentTypes_, types->bytes);
        }
    }
    pugi::xml_node types = contentTypes_.document_element();
    bool known = false;
    for (pugi::xml_node entry : types.children("Default")) {
        std::string existing = entry.attribute("Extension").value();
        for (char& c : existing) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        known = known || existing == extension;
    }
    if (!known && types) {
        pugi::xml_node entry = types.prepend_child("Default");
        entry.append_attribute("Extension").set_value(extension.c_str());
        entry.append_attribute("ContentType").set_value(picture.mediaType.c_str());
        contentTypesChanged_ = true;
    }
    return id;
}

void DocxFile::Save(const std::filesystem::path& file, bool documentChanged,
                    const ProtectionRecord& protection) {
    if (documentChanged) {
        const PackagePart* main = package_.Find(mainPart_);
        package_.Put(mainPart_, PartXml(document_.document_element(), main ? main->bytes : ""));
    }
    if (relationshipsChanged_) {
        std::string name = RelationshipsPartOf(mainPart_);
        const PackagePart* old = package_.Find(name);
        package_.Put(name, PartXml(relationships_.document_element(), old ? old->bytes : ""));
        relationshipsChanged_ = false;
    }
    if (contentTypesChanged_) {
        const PackagePart* old = package_.Find("[Content_Types].xml");
        package_.Put("[Content_Types].xml",
                     PartXml(contentTypes_.document_element(), old ? old->bytes : ""));
        contentTypesChanged_ = false;
    }
    if (!(protection == savedProtection_)) {
        std::string settingsPart = RelatedPart("/settings");
        pugi::xml_document settings;
        const PackagePart* old = settingsPart.empty() ? nullptr : package_.Find(settingsPart);
        if (old && ParseXml(settings, old->bytes)) {
            WordNames settingsNames = WordNames::ForRoot(settings.document_element());
            WriteProtection(settings.document_element(), protection, settingsNames);
            package_.Put(settingsPart, PartXml(settings.document_element(), old->bytes));
        } else if (protection.type != wdNoProtection) {
            throw WordError("The protection cannot be saved: the document has no settings part.");
        }
        savedProtection_ = protection;
    }
    package_.Write(file);
}

}  // namespace zudu::word

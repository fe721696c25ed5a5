#include "platform/word/docx_file.h"

#include <new>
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
    return "“" + file.filename().string() + "”";
}

bool ParseXml(pugi::xml_document& document, const std::string& bytes) {
    return ParsePartXml(document, bytes).empty();
}

// A part the engine needs to open the document must be readable.
void RequireReadable(const std::string& error, const std::filesystem::path& file,
                     std::string_view what) {
    if (!error.empty()) {
        throw WordError("文件" + Quoted(file) + "已损坏：无法读取其" + std::string(what) + "（" +
                        error + "）。");
    }
}

// The declaration is kept so that it can be refused: Word refuses such parts, and their
// entities would otherwise read as literal text and be saved escaped.
constexpr unsigned kPartFlags = kParseFlags | pugi::parse_doctype;

std::string CheckParsed(pugi::xml_document& document, const pugi::xml_parse_result& parsed) {
    // A part too large for the memory left is not a damaged part.
    if (parsed.status == pugi::status_out_of_memory) {
        throw std::bad_alloc();
    }
    if (!parsed) {
        return "第 " + std::to_string(parsed.offset) + " 字节处的 XML 有误";
    }
    for (pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_doctype) {
            document.reset();
            return "它声明了文档类型（document type），Word 文档不允许这样做";
        }
    }
    return {};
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

std::string ParsePartXml(pugi::xml_document& document, const std::string& bytes) {
    return CheckParsed(document, document.load_buffer(bytes.data(), bytes.size(), kPartFlags));
}

std::string ParsePartXmlInPlace(pugi::xml_document& document, std::string& bytes) {
    return CheckParsed(document,
                       document.load_buffer_inplace(bytes.data(), bytes.size(), kPartFlags));
}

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

std::unique_ptr<DocxFile> DocxFile::Load(const std::filesystem::path& file,
                                         const PartBounds& bounds) {
    auto docx = std::make_unique<DocxFile>();
    docx->package_ = ZipPackage::Read(file, bounds);
    const std::string* types = docx->package_.Content("[Content_Types].xml");
    if (!types) {
        throw WordError("文件" + Quoted(file) + "不是 Word 文档：它没有内容类型列表。");
    }
    RequireReadable(ParsePartXml(docx->contentTypes_, *types), file, "内容类型列表");
    docx->mainPart_ = "word/document.xml";
    if (const std::string* rootRels = docx->package_.Content("_rels/.rels")) {
        pugi::xml_document rels;
        RequireReadable(ParsePartXml(rels, *rootRels), file, "包关系");
        for (pugi::xml_node relationship : rels.document_element().children()) {
            std::string_view type = relationship.attribute("Type").value();
            if (type.size() >= 15 && type.substr(type.size() - 15) == "/officeDocument") {
                docx->mainPart_ = ResolveTarget("", relationship.attribute("Target").value());
                break;
            }
        }
    }
    // The parsed tree is the document part from now on: it is parsed in place in the inflated
    // text, which the package does not keep (an unchanged save copies the stored entry).
    std::optional<std::string> main = docx->package_.TakeContent(docx->mainPart_);
    if (!main) {
        throw WordError("文件" + Quoted(file) + "不是 Word 文档：它没有文档部件。");
    }
    docx->mainXml_ = std::move(*main);
    docx->mainFrame_ = FrameOf(docx->mainXml_);
    RequireReadable(ParsePartXmlInPlace(docx->document_, docx->mainXml_), file, "文档部件");
    docx->names_ = WordNames::ForRoot(docx->document_.document_element());
    // One walk over the part checks its nesting and drops white space the readers do not show.
    const WordNames& names = docx->names_;
    if (NestsDeeperThan(docx->document_, kMaxElementDepth, [&names](pugi::xml_node node) {
            if (node.type() == pugi::node_pcdata)
                DropUnpreservedEdgeSpace(node, names);
        })) {
        throw WordError("无法打开文件" + Quoted(file) + "：其文档部件的元素嵌套超过 " +
                        std::to_string(kMaxElementDepth) + " 层。");
    }
    if (!docx->body()) {
        throw WordError("文件" + Quoted(file) + "已损坏：其文档没有正文。");
    }
    std::string settingsPart = docx->RelatedPart("/settings");
    if (const std::string* settings = docx->package_.Content(settingsPart)) {
        pugi::xml_document settingsXml;
        RequireReadable(ParsePartXml(settingsXml, *settings), file, "设置部件");
        WordNames settingsNames = WordNames::ForRoot(settingsXml.document_element());
        docx->loadedProtection_ = ReadProtection(settingsXml.document_element(), settingsNames);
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
    docx->mainFrame_ = FrameOf(main);
    ParseXml(docx->contentTypes_, *docx->package_.Content("[Content_Types].xml"));
    docx->names_ = WordNames::ForRoot(docx->document_.document_element());
    return docx;
}

pugi::xml_node DocxFile::body() {
    return document_.document_element().child(names_.body.c_str());
}

XmlFrame FrameOf(const std::string& originalBytes) {
    // The root element is the first tag that is not a declaration, processing instruction,
    // comment or document type.
    std::size_t rootStart = originalBytes.find('<');
    while (rootStart != std::string::npos && rootStart + 1 < originalBytes.size() &&
           (originalBytes[rootStart + 1] == '?' || originalBytes[rootStart + 1] == '!')) {
        std::string_view close = originalBytes.compare(rootStart, 4, "<!--") == 0 ? "-->" : ">";
        std::size_t end = originalBytes.find(close, rootStart);
        rootStart = end == std::string::npos ? end : originalBytes.find('<', end);
    }
    XmlFrame frame;
    frame.prefix = rootStart == std::string::npos
                       ? "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                       : originalBytes.substr(0, rootStart);
    std::size_t lastClose = originalBytes.rfind('>');
    frame.suffix = lastClose == std::string::npos ? "" : originalBytes.substr(lastClose + 1);
    return frame;
}

namespace {

// Hands printed XML on to a sink in pieces. Word writes line breaks and tabs inside attributes in
// hex; their spelling is kept so that untouched attributes stay byte-identical. A literal "&#10;"
// in a value would have been printed as "&amp;#10;", so only character references change here.
class PartPrinter : public pugi::xml_writer {
  public:
    explicit PartPrinter(const PartSink& sink) : sink_(sink) { pending_.reserve(kPieceSize * 2); }

    void write(const void* data, std::size_t size) override {
        pending_.append(static_cast<const char*>(data), size);
        if (pending_.size() >= kPieceSize) {
            Flush(false);
        }
    }

    void Finish() { Flush(true); }

  private:
    static constexpr std::size_t kPieceSize = std::size_t{64} * 1024;
    // The parser prints every control character as two decimal digits ("&#10;", "&#09;").
    static constexpr std::size_t kLongestReference = 5;

    // Passes on what is pending; unless this is the end, a reference the piece may cut stays.
    void Flush(bool all) {
        std::size_t end = pending_.size();
        if (!all) {
            std::size_t tail = end > kLongestReference - 1 ? end - (kLongestReference - 1) : 0;
            std::size_t amp = pending_.find('&', tail);
            end = amp == std::string::npos ? end : amp;
        }
        std::string_view ready(pending_.data(), end);
        std::size_t from = 0;
        for (std::size_t at = ready.find("&#"); at != std::string_view::npos;
             at = ready.find("&#", at)) {
            const Respelling* respelling = RespellingAt(ready.substr(at));
            if (!respelling) {
                at += 2;
                continue;
            }
            sink_(ready.substr(from, at - from));
            sink_(respelling->hex);
            at += respelling->decimal.size();
            from = at;
        }
        sink_(ready.substr(from));
        pending_.erase(0, end);
    }

    struct Respelling {
        std::string_view decimal;
        std::string_view hex;
    };

    static const Respelling* RespellingAt(std::string_view text) {
        static constexpr Respelling kRespellings[] = {
            {"&#10;", "&#xA;"}, {"&#13;", "&#xD;"}, {"&#09;", "&#x9;"}};
        for (const Respelling& respelling : kRespellings) {
            if (text.substr(0, respelling.decimal.size()) == respelling.decimal) {
                return &respelling;
            }
        }
        return nullptr;
    }

    const PartSink& sink_;
    std::string pending_;
};

}  // namespace

void PrintPartXml(pugi::xml_node root, const XmlFrame& frame, const PartSink& sink) {
    sink(frame.prefix);
    PartPrinter printer(sink);
    root.print(printer, "", pugi::format_raw, pugi::encoding_utf8);
    printer.Finish();
    sink(frame.suffix);
}

std::string PartXml(pugi::xml_node root, const XmlFrame& frame) {
    std::string xml;
    PrintPartXml(root, frame, [&xml](std::string_view bytes) { xml.append(bytes); });
    return xml;
}

void DocxFile::LoadRelationships() {
    if (relationshipsLoaded_) {
        return;
    }
    relationshipsLoaded_ = true;
    if (const std::string* part = package_.Content(RelationshipsPartOf(mainPart_))) {
        if (ParseXml(relationships_, *part)) {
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
    return package_.Content(name);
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
            if (const std::string* media = package_.Content(part)) {
                return ClipboardPicture{MediaTypeOf(part), *media, std::nullopt};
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
    } while (package_.Has(partName));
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
    // Once changed, the document part is printed from the tree at every save, straight into the
    // archive: a long document's text is never held a second time.
    if (documentChanged && !mainPrinted_) {
        mainPrinted_ = true;
        package_.PutProduced(mainPart_, [this](const PartSink& sink) {
            PrintPartXml(document_.document_element(), mainFrame_, sink);
        });
    }
    if (relationshipsChanged_) {
        std::string name = RelationshipsPartOf(mainPart_);
        const std::string* old = package_.Content(name);
        package_.Put(name, PartXml(relationships_.document_element(), FrameOf(old ? *old : "")));
        relationshipsChanged_ = false;
    }
    if (contentTypesChanged_) {
        const std::string* old = package_.Content("[Content_Types].xml");
        package_.Put("[Content_Types].xml",
                     PartXml(contentTypes_.document_element(), FrameOf(old ? *old : "")));
        contentTypesChanged_ = false;
    }
    if (!(protection == savedProtection_)) {
        std::string settingsPart = RelatedPart("/settings");
        pugi::xml_document settings;
        const std::string* old = settingsPart.empty() ? nullptr : package_.Content(settingsPart);
        if (old && ParseXml(settings, *old)) {
            WordNames settingsNames = WordNames::ForRoot(settings.document_element());
            WriteProtection(settings.document_element(), protection, settingsNames);
            package_.Put(settingsPart, PartXml(settings.document_element(), FrameOf(*old)));
        } else if (protection.type != wdNoProtection) {
            throw WordError("无法保存文档保护：文档没有设置部件。");
        }
        savedProtection_ = protection;
    }
    package_.Write(file);
}

}  // namespace zudu::word

#include "platform/word/document.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/text/utf8.h"
#include "platform/word/compound_file.h"
#include "platform/word/document_host.h"
#include "platform/word/docx_file.h"
#include "platform/word/picture_size.h"
#include "platform/word/web_page.h"
#include "platform/word/word_error.h"

namespace zudu::word {
namespace {

constexpr std::string_view kCompoundFileSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

std::string FirstBytes(const std::filesystem::path& file, std::size_t count) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        throw WordError("“" + file.filename().string() + "”是文件夹，不是文档。");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw WordError("无法打开文件“" + file.filename().string() + "”：文件不存在或无法读取。");
    }
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

[[noreturn]] void ThrowNeedsConverter(const std::filesystem::path& file, std::string_view kind) {
    throw WordError("文件“" + file.filename().string() + "”是" + std::string(kind) +
                    "，打开它需要 LibreOffice（程序“soffice”），但本机没有安装。");
}

// One paragraph per line of a text document.
void FillWithLines(pugi::xml_node body, const WordNames& names, std::u16string_view text) {
    body.remove_children();
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(u'\r', start);
        std::u16string_view line =
            text.substr(start, end == std::u16string_view::npos ? end : end - start);
        pugi::xml_node paragraph = body.append_child(names.p.c_str());
        if (!line.empty()) {
            pugi::xml_node t =
                paragraph.append_child(names.r.c_str()).append_child(names.t.c_str());
            t.append_attribute("xml:space").set_value("preserve");
            t.text().set(text::ToUtf8(line).c_str());
        }
        if (end == std::u16string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

}  // namespace

void View::SetShowHiddenText(bool show) {
    showHiddenText_ = show;
    document_->application().NotifyViewChanged(*document_);
}

void View::SetType(int type) {
    type_ = type;
    document_->application().NotifyViewChanged(*document_);
}

std::u16string Window::Caption() const {
    return document_->Name();
}

word::Range TextFrame::TextRange() const {
    if (!story_) {
        throw WordError("该图形不含文字。");
    }
    return word::Range(document_, story_, 0, story_->length());
}

void Shape::Select() const {
    if (!story_) {
        throw WordError("只能选定文本框中的文字。");
    }
    document_->Selection().SetRange(story_, 0, story_->length());
}

long Shapes::Count() const {
    return static_cast<long>(document_->ShapeStories().size());
}

Shape Shapes::Item(long index) const {
    auto stories = document_->ShapeStories();
    if (index < 1 || index > static_cast<long>(stories.size())) {
        throw WordError("集合中所要求的成员不存在。");
    }
    const auto& [type, story] = stories[static_cast<std::size_t>(index - 1)];
    return Shape(document_, type, story);
}

Document::Document(DocumentHost& application, const std::filesystem::path& file)
    : application_(application), file_(file), window_(this), selection_(this) {
    std::string head = FirstBytes(file, 8);
    if (LooksLikeZip(head)) {
        docx_ = DocxFile::Load(file);
        format_ = DocumentFormat::Docx;
        protection_ = docx_->LoadedProtection();
    } else if (head == kCompoundFileSignature || head.rfind("{\\rtf", 0) == 0) {
        bool binary = head == kCompoundFileSignature;
        if (binary && IsEncryptedPackage(file)) {
            throw WordError("文件“" + file.filename().string() +
                            "”受密码保护：它已加密，无法打开。");
        }
        if (!OfficeConverterAvailable()) {
            ThrowNeedsConverter(file, binary ? "Word 97-2003 文档" : "RTF 格式文档");
        }
        conversion_ = std::make_unique<ConversionFolder>();
        docx_ = DocxFile::Load(ConvertWithOffice(file, "docx", conversion_->path(),
                                                 binary ? "MS Word 97" : "Rich Text Format"));
        format_ = DocumentFormat::Converted;
        convertBackFormat_ = binary ? "doc:MS Word 97" : "rtf";
        protection_ = docx_->LoadedProtection();
    } else {
        std::u16string text = textFile_.Load(file);
        docx_ = DocxFile::CreateEmpty();
        format_ = DocumentFormat::Text;
        FillWithLines(docx_->body(), docx_->names(), text);
    }
    main_ = std::make_unique<Story>(docx_->body(), docx_->names());
    WatchStory(*main_);
    selection_.SetRange(main_.get(), 0, 0);
}

void Document::WatchStory(Story& story) {
    story.SetChangeSink([this, &story](std::size_t start, std::size_t oldEnd, std::size_t newEnd) {
        application_.NotifyStoryChanged(*this, story, start, oldEnd, newEnd);
    });
}

Document::~Document() = default;

std::u16string Document::Name() const {
    return text::FromUtf8(file_.filename().string());
}

void Document::RequireOpen() const {
    if (closed_) {
        throw WordError("文档已关闭。");
    }
}

void Document::RequireEditable() const {
    RequireOpen();
    if (protection_.type != wdNoProtection) {
        throw WordError("文档处于保护状态，不允许此项更改。");
    }
}

BorderDefaults Document::borderDefaults() const {
    const Options& options = application_.Options();
    return BorderDefaults{options.DefaultBorderLineWidth, options.DefaultBorderColor};
}

std::vector<std::pair<int, Story*>> Document::ShapeStories() {
    RequireOpen();
    std::vector<std::pair<int, Story*>> result;
    for (const FloatingShape& shape : main_->floatingShapes()) {
        Story* story = nullptr;
        if (shape.textBox) {
            for (auto& existing : textBoxStories_) {
                if (existing->container() == shape.textBox) {
                    story = existing.get();
                }
            }
            if (!story) {
                textBoxStories_.push_back(std::make_unique<Story>(shape.textBox, docx_->names()));
                story = textBoxStories_.back().get();
                WatchStory(*story);
            }
        }
        result.emplace_back(shape.type, story);
    }
    return result;
}

void Document::SyncTextBoxFallbacks() {
    for (FloatingShape shape : main_->floatingShapes()) {
        if (!shape.textBox || !shape.fallbackTextBox) {
            continue;
        }
        for (auto& story : textBoxStories_) {
            if (story->container() == shape.textBox && story->dirty) {
                shape.fallbackTextBox.remove_children();
                for (pugi::xml_node child : shape.textBox.children()) {
                    shape.fallbackTextBox.append_copy(child);
                }
            }
        }
    }
}

bool Document::Saved() const {
    bool dirty = main_->dirty || structureChanged_;
    for (const auto& story : textBoxStories_) {
        dirty = dirty || story->dirty;
    }
    return !dirty && protection_ == docx_->LoadedProtection();
}

void Document::ChangedStructure() {
    structureChanged_ = true;
}

Clipboard& Document::clipboard() {
    return application_.clipboard();
}

FindSettings& Document::findSettings() {
    return application_.findSettings();
}

void Document::SelectText(Story* story, std::size_t start, std::size_t end) {
    selection_.SetRange(story, start, end);
}

void Document::TextInserted(Story* story, std::size_t position, std::size_t count) {
    selection_.AfterInsert(story, position, count);
}

void Document::TextDeleted(Story* story, std::size_t start, std::size_t end, std::size_t removed) {
    selection_.AfterDelete(story, start, end, removed);
}

void Document::SelectionChanged() {
    application_.NotifySelectionChanged(*this);
}

void Document::WriteTo(const std::filesystem::path& file) {
    SyncTextBoxFallbacks();
    bool dirty = main_->dirty || structureChanged_;
    for (const auto& story : textBoxStories_) {
        dirty = dirty || story->dirty;
    }
    if (format_ == DocumentFormat::Text) {
        textFile_.Save(file, main_->text());
    } else if (format_ == DocumentFormat::Converted) {
        std::filesystem::path edited = conversion_->path() / "edited";
        std::filesystem::path back = conversion_->path() / "back";
        std::filesystem::create_directories(edited);
        std::filesystem::create_directories(back);
        std::filesystem::path docx = edited / file.stem();
        docx += ".docx";
        docx_->Save(docx, dirty, protection_);
        WriteFileAtomically(file, ReadWhole(ConvertWithOffice(docx, convertBackFormat_, back)));
    } else if (format_ == DocumentFormat::WebPage) {
        WriteWebPage(*docx_, *main_, file);
    } else {
        docx_->Save(file, dirty, protection_);
    }
    main_->dirty = false;
    structureChanged_ = false;
    for (auto& story : textBoxStories_) {
        story->dirty = false;
    }
}

void Document::Close(bool saveChanges) {
    if (closed_) {
        return;
    }
    if (saveChanges && !Saved()) {
        Save();
    }
    closed_ = true;
    application_.Closed(this);
}

void Document::Protect(int type, bool, std::u16string_view password, bool, bool) {
    RequireOpen();
    if (protection_.type != wdNoProtection) {
        throw WordError("文档已处于保护状态。");
    }
    if (type < wdAllowOnlyRevisions || type > wdAllowOnlyReading) {
        throw WordError("保护类型 " + std::to_string(type) + " 无效。");
    }
    protection_ = MakeProtection(type, password);
}

void Document::Unprotect(std::u16string_view password) {
    RequireOpen();
    if (protection_.type == wdNoProtection) {
        return;
    }
    if (!PasswordMatches(protection_, password)) {
        throw WordError("密码不正确。");
    }
    protection_ = ProtectionRecord{};
}

void Document::Save() {
    RequireOpen();
    WriteTo(file_);
}

void Document::SaveAs(const std::filesystem::path& file, int fileFormat) {
    RequireOpen();
    std::filesystem::path target = file.is_relative() && !application_.FileOpenDirectory().empty()
                                       ? application_.FileOpenDirectory() / file
                                       : file;
    const DocumentFormat previous = format_;
    if (fileFormat == wdFormatDocument || fileFormat == 12 || fileFormat == 16) {
        format_ = DocumentFormat::Docx;
        structureChanged_ = true;
    } else if (fileFormat == 2 || fileFormat == 7) {
        format_ = DocumentFormat::Text;
    } else if (fileFormat == wdFormatHTML || fileFormat == wdFormatFilteredHTML) {
        format_ = DocumentFormat::WebPage;
    } else {
        throw WordError("不支持保存为文件格式 " + std::to_string(fileFormat) + "。");
    }
    try {
        WriteTo(target);
    } catch (...) {
        // The document still lives in its old file: a later Save must write that file's format.
        format_ = previous;
        throw;
    }
    file_ = target;
}

word::Range Document::Range() {
    RequireOpen();
    return word::Range(this, main_.get(), 0, main_->length());
}

word::Range Document::Range(long start, long end) {
    RequireOpen();
    auto clamp = [&](long value) {
        return static_cast<std::size_t>(
            std::clamp<long>(value, 0, static_cast<long>(main_->length())));
    };
    std::size_t from = clamp(start), to = clamp(end);
    if (from > to) {
        std::swap(from, to);
    }
    return word::Range(this, main_.get(), from, to);
}

std::optional<ClipboardPicture> Document::PictureAt(Story& story, std::size_t position) {
    std::size_t index = story.SegmentIndexAt(position);
    if (index >= story.segments().size() || story.segments()[index].kind != SegmentKind::Picture) {
        return std::nullopt;
    }
    const pugi::xml_node element = story.segments()[index].node;
    std::optional<ClipboardPicture> picture = docx_->PictureOf(element);
    if (picture) {
        // A copy carries the size the picture is shown at, as Word's clipboard does.
        picture->shownSize = ShownExtentEmu(element);
    }
    return picture;
}

pugi::xml_node Document::MakeInlinePicture(pugi::xml_document& scratch,
                                           const ClipboardPicture& picture) {
    std::string id = docx_->AddPicture(picture);
    std::pair<std::int64_t, std::int64_t> extent;
    if (picture.shownSize) {
        extent = *picture.shownSize;
    } else {
        auto size = PicturePixelSize(picture.bytes).value_or(std::make_pair(96, 96));
        extent = {std::int64_t{size.first} * kEmuPerPixel,
                  std::int64_t{size.second} * kEmuPerPixel};
    }
    std::string cx = std::to_string(extent.first);
    std::string cy = std::to_string(extent.second);
    std::string number = std::to_string(0x7F000000 + ++pictureCounter_);
    // Strict documents name the drawing vocabularies by their own URIs.
    bool strict = docx_->names().IsStrict();
    std::string drawingml = strict ? "http://purl.oclc.org/ooxml/drawingml/"
                                   : "http://schemas.openxmlformats.org/drawingml/2006/";
    std::string relationships =
        strict ? "http://purl.oclc.org/ooxml/officeDocument/relationships"
               : "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string xml = "<" + docx_->names().drawing +
                      "><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
                      "xmlns:wp=\"" +
                      drawingml +
                      "wordprocessingDrawing\">"
                      "<wp:extent cx=\"" +
                      cx + "\" cy=\"" + cy +
                      "\"/>"
                      "<wp:docPr id=\"" +
                      number + "\" name=\"Picture " + number +
                      "\"/>"
                      "<a:graphic xmlns:a=\"" +
                      drawingml +
                      "main\">"
                      "<a:graphicData uri=\"" +
                      drawingml +
                      "picture\">"
                      "<pic:pic xmlns:pic=\"" +
                      drawingml +
                      "picture\">"
                      "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"Picture " +
                      number +
                      "\"/><pic:cNvPicPr/></pic:nvPicPr>"
                      "<pic:blipFill><a:blip xmlns:r=\"" +
                      relationships + "\" r:embed=\"" + id +
                      "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                      "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
                      cx + "\" cy=\"" + cy +
                      "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
                      "</pic:pic></a:graphicData></a:graphic></wp:inline></" +
                      docx_->names().drawing + ">";
    scratch.load_string(xml.c_str());
    return scratch.document_element();
}

}  // namespace zudu::word

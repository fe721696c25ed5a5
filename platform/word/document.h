#pragma once

// An open document: its stories over the file's XML, its protection, its window and selection.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/word/char_format.h"
#include "platform/word/clipboard.h"
#include "platform/word/document_context.h"
#include "platform/word/office_converter.h"
#include "platform/word/protection.h"
#include "platform/word/range.h"
#include "platform/word/selection.h"
#include "platform/word/story.h"
#include "platform/word/text_document_file.h"

namespace zudu::word {

class DocumentHost;
class DocxFile;
class Document;

class View {
  public:
    explicit View(Document* document) : document_(document) {}
    bool ShowHiddenText() const { return showHiddenText_; }
    void SetShowHiddenText(bool show);
    int Type() const { return type_; }
    void SetType(int type);

  private:
    Document* document_;
    bool showHiddenText_ = false;
    int type_ = wdPrintView;
};

class Window {
  public:
    explicit Window(Document* document) : document_(document), view_(document) {}
    // The document's file name, as Word's window caption shows it.
    std::u16string Caption() const;
    word::View& View() { return view_; }
    const word::View& View() const { return view_; }

  private:
    const Document* document_;
    word::View view_;
};

class TextFrame {
  public:
    TextFrame(Document* document, Story* story) : document_(document), story_(story) {}
    bool HasText() const { return story_ != nullptr; }
    // The text box's whole text, its last paragraph mark included.
    word::Range TextRange() const;

  private:
    Document* document_;
    Story* story_;
};

class Shape {
  public:
    Shape(Document* document, int type, Story* story)
        : document_(document), type_(type), story_(story) {}
    int Type() const { return type_; }
    // Selects the text of a text box (the whole story); other shapes cannot be selected here.
    void Select() const;
    word::TextFrame TextFrame() const { return word::TextFrame(document_, story_); }

  private:
    Document* document_;
    int type_;
    Story* story_;
};

class Shapes {
  public:
    explicit Shapes(Document* document) : document_(document) {}
    long Count() const;
    // Items count from 1, in the order of their anchors in the document.
    Shape Item(long index) const;

  private:
    Document* document_;
};

// Converted: a binary Word 97 document or an RTF file, edited as .docx and written back through
// LibreOffice's converter. WebPage: saved as a web page, and saved as one again.
enum class DocumentFormat { Docx, Text, Converted, WebPage };

class Document final : public DocumentContext {
  public:
    // Opens the file; the format comes from its content. Throws WordError.
    Document(DocumentHost& application, const std::filesystem::path& file);
    ~Document() override;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Saves when asked to and the document changed; the document is closed afterwards.
    void Close(bool saveChanges = true);
    void Protect(int type, bool noReset = false, std::u16string_view password = u"",
                 bool useIRM = false, bool enforceStyleLock = false);
    int ProtectionType() const { return protection_.type; }
    // Throws WordError when the password does not match; the document stays protected.
    void Unprotect(std::u16string_view password = u"");
    void Save();
    // Format wdFormatDocument writes a .docx package, wdFormatHTML and wdFormatFilteredHTML a web
    // page with its pictures in a folder beside it; the document then lives in that file.
    void SaveAs(const std::filesystem::path& file, int fileFormat = wdFormatDocument);

    word::Range Range();
    word::Range Range(long start, long end);
    word::Shapes Shapes() { return word::Shapes(this); }
    word::Window& ActiveWindow() { return window_; }
    word::Selection& Selection() { return selection_; }

    std::u16string Name() const;
    const std::filesystem::path& FullName() const { return file_; }
    bool Saved() const;
    bool Closed() const { return closed_; }
    DocumentFormat Format() const { return format_; }

    // Engine side.
    DocumentHost& application() { return application_; }
    Story& MainStory() override { return *main_; }
    // The story of each text box, in the order of Shapes; nullptr for other shapes.
    std::vector<std::pair<int, Story*>> ShapeStories();
    void RequireEditable() const override;
    void RequireOpen() const override;
    BorderDefaults borderDefaults() const override;
    bool ShowsHiddenText() const override { return window_.View().ShowHiddenText(); }
    std::optional<ClipboardPicture> PictureAt(Story& story, std::size_t position) override;
    pugi::xml_node MakeInlinePicture(pugi::xml_document& scratch,
                                     const ClipboardPicture& picture) override;
    void ChangedStructure() override;
    DocxFile* docx() override { return docx_.get(); }
    Clipboard& clipboard() override;
    FindSettings& findSettings() override;
    void SelectText(Story* story, std::size_t start, std::size_t end) override;
    void TextInserted(Story* story, std::size_t position, std::size_t count) override;
    void TextDeleted(Story* story, std::size_t start, std::size_t end,
                     std::size_t removed) override;
    void SelectionChanged() override;

  private:
    void SyncTextBoxFallbacks();
    void WatchStory(Story& story);
    void WriteTo(const std::filesystem::path& file);

    DocumentHost& application_;
    std::filesystem::path file_;
    DocumentFormat format_ = DocumentFormat::Docx;
    std::unique_ptr<DocxFile> docx_;
    TextDocumentFile textFile_;
    std::unique_ptr<ConversionFolder> conversion_;
    std::string convertBackFormat_;
    std::unique_ptr<Story> main_;
    std::vector<std::unique_ptr<Story>> textBoxStories_;
    ProtectionRecord protection_;
    Window window_;
    word::Selection selection_;
    bool closed_ = false;
    bool structureChanged_ = false;
    int pictureCounter_ = 0;
};

}  // namespace zudu::word

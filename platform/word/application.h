#pragma once

// The application object of the automation surface: its documents, windows, options and the
// Find settings that all searches share.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/word/change_listener.h"
#include "platform/word/clipboard.h"
#include "platform/word/document.h"
#include "platform/word/document_host.h"
#include "platform/word/find.h"

namespace zudu::word {

class Application;

class Documents {
  public:
    explicit Documents(Application* application) : application_(application) {}
    // A relative name is taken in the folder given to ChangeFileOpenDirectory. The opened
    // document becomes the active one. Throws WordError.
    Document& Open(const std::filesystem::path& fileName, bool noEncodingDialog = false);
    long Count() const;
    Document& Item(long index);

  private:
    Application* application_;
};

class Windows {
  public:
    explicit Windows(Application* application) : application_(application) {}
    long Count() const;
    Window& Item(long index);

  private:
    Application* application_;
};

class Application final : public DocumentHost {
  public:
    // Without a clipboard of its own the application uses an in-process one.
    explicit Application(std::shared_ptr<Clipboard> clipboard = nullptr);
    ~Application() override;

    word::Documents Documents() { return word::Documents(this); }
    word::Windows Windows() { return word::Windows(this); }
    Document& ActiveDocument();
    Window& ActiveWindow() { return ActiveDocument().ActiveWindow(); }
    word::Selection& Selection() { return ActiveDocument().Selection(); }
    std::u16string Version() const;
    void ChangeFileOpenDirectory(const std::filesystem::path& folder);
    const std::filesystem::path& FileOpenDirectory() const override { return openDirectory_; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Closes every document (saving changes when asked to); the application stays usable.
    void Quit(bool saveChanges = false);
    word::Options& Options() override { return options_; }

    FindSettings& findSettings() override { return findSettings_; }
    Clipboard& clipboard() override { return *clipboard_; }

    // Engine side.
    std::vector<std::unique_ptr<Document>>& openDocuments() { return documents_; }
    void Activate(Document* document);
    void Closed(Document* document) override;

    // Listeners are not owned; one removes itself before it goes away.
    void AddListener(ChangeListener* listener);
    void RemoveListener(ChangeListener* listener);
    void NotifyStoryChanged(Document& document, const Story& story, std::size_t start,
                            std::size_t oldEnd, std::size_t newEnd) override;
    void NotifySelectionChanged(Document& document) override;
    void NotifyViewChanged(Document& document) override;

  private:
    std::shared_ptr<Clipboard> clipboard_;
    std::vector<std::unique_ptr<Document>> documents_;
    // Closed documents stay alive so that a caller holding one gets an error, not a crash.
    std::vector<std::unique_ptr<Document>> closed_;
    Document* active_ = nullptr;
    std::filesystem::path openDirectory_;
    bool visible_ = false;
    std::vector<ChangeListener*> listeners_;
    word::Options options_;
    FindSettings findSettings_;
};

// Called with every application as it is made, so that a user interface can give it a window;
// nullptr removes the hook. Returns the hook it replaces.
using ApplicationStartHook = std::function<void(Application&)>;
ApplicationStartHook SetApplicationStartHook(ApplicationStartHook hook);

}  // namespace zudu::word

#include "platform/word/application.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/word/word_error.h"

namespace zudu::word {

Document& Documents::Open(const std::filesystem::path& fileName, bool) {
    std::filesystem::path file = fileName;
    if (file.is_relative() && !application_->FileOpenDirectory().empty()) {
        file = application_->FileOpenDirectory() / file;
    }
    auto& documents = application_->openDocuments();
    std::error_code error;
    std::filesystem::path wanted = std::filesystem::weakly_canonical(file, error);
    for (auto& document : documents) {
        if (std::filesystem::weakly_canonical(document->FullName(), error) == wanted) {
            application_->Activate(document.get());
            return *document;
        }
    }
    try {
        documents.push_back(std::make_unique<Document>(*application_, file));
    } catch (const std::bad_alloc&) {
        throw WordError("无法打开文件“" + file.filename().string() +
                        "”：文档太大，可用内存不足以容纳它。");
    }
    application_->Activate(documents.back().get());
    return *documents.back();
}

long Documents::Count() const {
    return static_cast<long>(application_->openDocuments().size());
}

Document& Documents::Item(long index) {
    auto& documents = application_->openDocuments();
    if (index < 1 || index > static_cast<long>(documents.size())) {
        throw WordError("集合中所要求的成员不存在。");
    }
    return *documents[static_cast<std::size_t>(index - 1)];
}

long Windows::Count() const {
    return application_->Documents().Count();
}

Window& Windows::Item(long index) {
    return application_->Documents().Item(index).ActiveWindow();
}

namespace {

ApplicationStartHook& StartHook() {
    static ApplicationStartHook hook;
    return hook;
}

}  // namespace

ApplicationStartHook SetApplicationStartHook(ApplicationStartHook hook) {
    return std::exchange(StartHook(), std::move(hook));
}

Application::Application(std::shared_ptr<Clipboard> clipboard)
    : clipboard_(clipboard ? std::move(clipboard) : std::make_shared<InProcessClipboard>()) {
    if (StartHook()) {
        StartHook()(*this);
    }
}

Application::~Application() {
    for (ChangeListener* listener : std::vector(listeners_)) {
        listener->ApplicationEnding(*this);
    }
}

void Application::SetVisible(bool visible) {
    visible_ = visible;
    for (ChangeListener* listener : std::vector(listeners_)) {
        listener->VisibleChanged(*this, visible);
    }
}

void Application::Activate(Document* document) {
    active_ = document;
    for (ChangeListener* listener : std::vector(listeners_)) {
        listener->DocumentsChanged(*this);
    }
}

void Application::AddListener(ChangeListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void Application::RemoveListener(ChangeListener* listener) {
    std::erase(listeners_, listener);
}

// Listeners may remove themselves while they are told: each call goes over a copy.
void Application::NotifyStoryChanged(Document& document, const Story& story, std::size_t start,
                                     std::size_t oldEnd, std::size_t newEnd) {
    for (ChangeListener* listener : std::vector(listeners_)) {
        listener->StoryChanged(document, story, start, oldEnd, newEnd);
    }
}

void Application::NotifySelectionChanged(Document& document) {
    for (ChangeListener* listener : std::vector(listeners_)) {
        listener->SelectionChanged(document);
    }
}

void Application::NotifyViewChanged(Document& document) {
    for (ChangeListener* listener : std::vector(listeners_)) {
        listener->ViewChanged(document);
    }
}

Document& Application::ActiveDocument() {
    if (!active_) {
        throw WordError("没有打开的文档，此命令无法使用。");
    }
    return *active_;
}

std::u16string Application::Version() const {
    return u"16.0";
}

void Application::ChangeFileOpenDirectory(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) {
        throw WordError("文件夹“" + folder.string() + "”不存在。");
    }
    openDirectory_ = folder;
}

void Application::Quit(bool saveChanges) {
    while (!documents_.empty()) {
        documents_.back()->Close(saveChanges);
    }
    SetVisible(false);
}

void Application::Closed(Document* document) {
    auto it = std::find_if(documents_.begin(), documents_.end(),
                           [&](const auto& open) { return open.get() == document; });
    if (it != documents_.end()) {
        closed_.push_back(std::move(*it));
        documents_.erase(it);
    }
    if (active_ == document) {
        active_ = documents_.empty() ? nullptr : documents_.back().get();
    }
    for (ChangeListener* listener : std::vector(listeners_)) {
        listener->DocumentsChanged(*this);
    }
}

}  // namespace zudu::word

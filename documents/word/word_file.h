#pragma once

// The Word back-end of the document model, over the in-process document engine. Every operation
// runs on the user-interface thread and works on the active document of the engine's application
// FWordApp, through its selection, as the annotation layout and the full-text walk need it.

#include <cstdint>
#include <memory>
#include <string>

#include "documents/file.h"
#include "documents/word/occurrence_shading.h"

namespace zudu::word {
class Selection;
}  // namespace zudu::word

namespace zudu {

// Shown when the engine cannot be started; the text is the one users of the program know.
inline constexpr char16_t kWordMissingMessage[] = u"请确认已经安装了Office的WORD程序！";

class TWordFile : public TFile {
  public:
    // Opening, closing, protection and saving

    // Starts an engine of its own and opens FFilePath + FFileName in it, invisible. A failure to
    // start shows kWordMissingMessage and the open that follows then fails; every failure to open
    // passes to the caller with FKind still empty.
    void Open() override;
    // Saves the document into its file and ends the engine; errors are swallowed.
    void Close() override;
    void Show() override;
    // Read-only protection with the password; a document that is already protected keeps its
    // first password. Errors are ignored.
    void Protect(const std::u16string& password) override;
    // False when the engine refused (a wrong password); the document then stays protected.
    bool Unprotect(const std::u16string& password) override;
    void Save() override;
    void SaveAs(const std::u16string& folder, const std::u16string& fileName) override;
    void SaveAsWebView() override;
    // The engine's menus and toolbars stay as they are: both do nothing.
    void DisableCommandBars() override {}
    void EnableCommandBars() override {}
    void CollapseSelection() override;

    // Annotations

    void MarkWord(const std::u16string& word, const std::u16string& note) override;
    void UnmarkWord(const std::u16string& word, const std::u16string& note) override;
    void MarkParagraph(const std::u16string& source, const std::u16string& translation) override;
    bool UnmarkParagraph(const std::u16string& source, const std::u16string& translation) override;
    // With the occurrence selected: the note behind it, hidden, red, unshaded.
    void InsertWordNote(const std::u16string& note);
    // With the occurrence selected: the translation as a new paragraph after its line, red,
    // unshaded.
    void InsertParagraphNote(const std::u16string& translation);
    void ShowHiddenText(bool show);

    // Full-text translation: the walk of documents/fulltext over this document's application.

    bool TranslateAll(const std::u16string& engineName, std::int32_t sourceLcid,
                      std::int32_t targetLcid) override;

  protected:
    // The engine's application for Open. Throws when the engine cannot be started.
    virtual std::unique_ptr<word::Application> CreateWordApplication();

    // The application, or an error when there is none (the engine never started or was closed).
    word::Application& WordApp();
    word::Selection& Selection();

  private:
    // MarkParagraph and UnmarkParagraph for the occurrences that hidden word notes inside them
    // hide from Find. Unmarking answers false when the translation after one of them was not found.
    void MarkOccurrencesHoldingNotes(const std::u16string& source,
                                     const std::u16string& translation, std::int32_t color);
    bool UnmarkOccurrencesHoldingNotes(const std::u16string& source,
                                       const std::u16string& translation);
    // The walk of UnmarkParagraph for one occurrence of the source; true when it found the
    // translation and removed it.
    bool RemoveTranslationAfterOccurrence(const std::u16string& translation);

    OccurrenceShadings occurrenceShadings_;
};

}  // namespace zudu

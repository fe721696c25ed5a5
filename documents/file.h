#pragma once

// The abstract document: what the Word and PDF back-ends share with the main window, and the 16
// operations that are everything the rest of the program asks of a document. The main window
// reads and writes the fields directly.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win/windows.h"

namespace zudu::word {
class Application;
class Document;
}  // namespace zudu::word

namespace zudu {

class TFile {
  public:
    TFile();
    // Releases the engine objects without closing the document or quitting the engine first:
    // that is the job of Close, and whatever was not saved by then is lost.
    virtual ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // The operations in their fixed order; the defaults do nothing.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void SaveAsWebView() {}
    virtual void DisableCommandBars() {}
    virtual void EnableCommandBars() {}
    virtual void MarkWord(const std::u16string& word, const std::u16string& note) {}
    virtual void UnmarkWord(const std::u16string& word, const std::u16string& note) {}
    virtual void MarkParagraph(const std::u16string& source, const std::u16string& translation) {}
    // False when the translation after an occurrence of the source was not found (or the removal
    // failed): the annotation may still be in the document, and its record must stay.
    virtual bool UnmarkParagraph(const std::u16string& source, const std::u16string& translation) {
        return false;
    }
    virtual void Protect(const std::u16string& password) {}
    // Nothing was protected, so nothing stays protected.
    virtual bool Unprotect(const std::u16string& password) { return true; }
    virtual void SaveAs(const std::u16string& folder, const std::u16string& fileName) {}
    virtual void Show() {}
    virtual void Save() {}
    // Nothing was translated.
    virtual bool TranslateAll(const std::u16string& engineName, std::int32_t sourceLcid,
                              std::int32_t targetLcid) {
        return false;
    }
    virtual void CollapseSelection() {}

    // PDF only: the viewer's top-level window; 0 for Word documents and when the viewer's window
    // never came up.
    win::WindowHandle FViewerWnd = 0;
    // Word only: the engine's application, from which every document call starts; empty after
    // Close.
    std::unique_ptr<word::Application> FWordApp;
    // Word only: the document that opening the file returned. It belongs to FWordApp, so it is
    // reset together with it.
    word::Document* FDocument = nullptr;
    // The file name with its extension, and its folder with the trailing separator.
    std::u16string FFileName;
    std::u16string FFilePath;
    std::u16string FVersion;
    // The caption of the document's top-level window, by which the main window finds and embeds
    // it.
    std::u16string FWindowCaption;
    // ".DOC" or ".PDF" once open; empty before and after a failed open.
    std::u16string FKind;
    std::int32_t FOpenFlag = 0;
};

inline constexpr char16_t kWordKind[] = u".DOC";
inline constexpr char16_t kPdfKind[] = u".PDF";

}  // namespace zudu

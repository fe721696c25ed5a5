#pragma once

// Every test that opens documents through OpenDocument leaves CurrentDocument as it found it:
// empty. The document is closed first, so no engine or viewer stays behind.

#include "documents/file_convs_factory.h"
#include "foundation/shared_state.h"

namespace zudu::testing {

class CurrentDocumentScope {
  public:
    CurrentDocumentScope() { Release(); }
    ~CurrentDocumentScope() { Release(); }
    CurrentDocumentScope(const CurrentDocumentScope&) = delete;
    CurrentDocumentScope& operator=(const CurrentDocumentScope&) = delete;

  private:
    static void Release() {
        if (CurrentDocument != nullptr && CurrentDocument->FFile)
            CurrentDocument->FFile->Close();
        delete CurrentDocument;
        CurrentDocument = nullptr;
    }
};

}  // namespace zudu::testing

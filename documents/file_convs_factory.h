#pragma once

// The factories that pick a document back-end by the file's extension and own the document
// object they create. The current one is CurrentDocument.

#include <memory>
#include <string>

#include "documents/file.h"

namespace zudu {

class TFileConvsFactory {
  public:
    virtual ~TFileConvsFactory();
    TFileConvsFactory(const TFileConvsFactory&) = delete;
    TFileConvsFactory& operator=(const TFileConvsFactory&) = delete;

    void SetFile(std::unique_ptr<TFile> file);

    std::unique_ptr<TFile> FFile;

  protected:
    TFileConvsFactory() = default;
};

// Word documents, text, HTML and XML files.
class TWordFactory : public TFileConvsFactory {
  public:
    TWordFactory();
};

// There is no spreadsheet back-end: Word opens these files like the others.
class TExcelFactory : public TFileConvsFactory {
  public:
    TExcelFactory();
};

// There is no presentation back-end either.
class TPptFactory : public TFileConvsFactory {
  public:
    TPptFactory();
};

class TPdfFactory : public TFileConvsFactory {
  public:
    TPdfFactory();
};

// The factory for an extension given with its dot, compared without regard to the case of the
// letters a to z; nullptr for any other extension, the empty one included.
std::unique_ptr<TFileConvsFactory> CreateFileFactory(const std::u16string& extension);

}  // namespace zudu

#include "foundation/data_module.h"

#include <exception>
#include <filesystem>

#include "platform/win/error_box.h"
#include "platform/win/program_folder.h"

namespace zudu {

TDataModule1* DataModule1 = nullptr;

namespace {

// The file-name part of a name that may carry a folder in either separator's spelling.
std::string FileNamePart(const std::string& name) {
    const auto separator = name.find_last_of("/\\:");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

std::string ExtensionPart(const std::string& fileName) {
    const auto dot = fileName.find_last_of('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

// The application's standard report of an error that no handler caught: the error's text in a
// message box with the application title.
void ReportApplicationError(const std::exception& error) {
    win::ShowErrorBox(error, win::MB_OK | win::MB_ICONERROR);
}

}  // namespace

void OpenSqliteDb(data::TASQLite3DB& db, const std::string& fileName, const std::string& encoding) {
    // The database always lies in the program folder, whatever folder the name carries.
    const std::string name = FileNamePart(fileName);
    std::string folder = win::ProgramFolder().string();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';

    db.SetCharacterEncoding(encoding);
    db.SetDefaultDir(folder);
    db.SetDatabase(name);
    db.SetDefaultExt(ExtensionPart(name));
    // Recorded for those who read it; SQLite is linked into the program (see TASQLite3DB).
    db.SetDriverDLL(folder + "sqlite3.dll");
    db.SetConnected(true);
}

TDataModule1::TDataModule1() {
    DataModuleCreate();
}

void TDataModule1::DataModuleCreate() {
    try {
        OpenSqliteDb(dbMain, "newxjq.dat", "ANSI");
    } catch (const std::exception& error) {
        ReportApplicationError(error);
    }
}

}  // namespace zudu

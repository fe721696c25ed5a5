#pragma once

// The data module: the program's main connection to the local database "NewXJQ.dat" and the
// queries that run on it. The application's instance is DataModule1; every engine call makes one
// of its own, whose connection and qrTrans the translation plug-ins receive.

#include <string>

#include "platform/data/sqlite_db.h"
#include "platform/data/sqlite_query.h"

namespace zudu {

class TDataModule1 {
  public:
    // Creates the components and runs DataModuleCreate.
    TDataModule1();
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // The connection comes first so that it outlives the queries bound to it.
    data::TASQLite3DB dbMain;
    data::TASQLite3Query qrTrans{&dbMain};  // handed to the engine plug-ins; unused here
    data::TASQLite3Query qLab{&dbMain};     // every LabTable statement and the table walk
    data::TASQLite3Query qLin{&dbMain};     // the walk's per-row statements

    // Opens dbMain. A failure is shown as an application error and the module lives on with its
    // connection closed; the next statement on it tries to connect again.
    void DataModuleCreate();
};

// The application's data module, created by the program entry and living until it ends.
extern TDataModule1* DataModule1;

// Sets up `db` for the file named `fileName` in the program folder (any folder in the name is
// dropped) with the given character encoding, and opens it. Errors pass to the caller.
void OpenSqliteDb(data::TASQLite3DB& db, const std::string& fileName, const std::string& encoding);

}  // namespace zudu

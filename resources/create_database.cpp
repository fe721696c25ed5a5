// Build tool: creates a fresh SQLite database file from a schema script.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCHEMA.sql DATABASE\n", argv[0]);
        return 2;
    }
    std::ifstream schemaFile(argv[1], std::ios::binary);
    if (!schemaFile) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream schema;
    schema << schemaFile.rdbuf();

    // Built next to the target and renamed, so an interrupted build never leaves half a database.
    const std::filesystem::path target = argv[2];
    const std::filesystem::path temporary = target.string() + ".tmp";
    std::filesystem::remove(temporary);

    sqlite3* db = nullptr;
    if (sqlite3_open(temporary.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", temporary.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    char* error = nullptr;
    const int rc = sqlite3_exec(db, schema.str().c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "schema failed: %s\n", error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    std::filesystem::rename(temporary, target);
    return 0;
}

/*
 * Checks TASQLite3DB, a connection to an SQLite file found from a default folder, a name and a
 * default extension. The connection opens through SetConnected or on the first Execute, which runs
 * every statement of its text and returns the last result. The "ANSI" encoding passes bytes
 * through unchanged, while "utf8" converts them. Errors arrive as DatabaseError carrying SQLite's
 * own message, and no lock outlives an Execute unless a transaction is left open.
 */
#include "platform/data/sqlite_db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/data/database_error.h"
#include "platform/data/sqlite_query.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::data {
namespace {

// Runs the operation and returns the DatabaseError message, or "(no error)" when the operation
// returns; any other exception passes on to the test.
std::string ErrorTextOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const DatabaseError& error) {
        return error.what();
    }
    return "(no error)";
}

class SqliteDb : public ::testing::Test {
  protected:
    // A connection to the test folder's copy of the shipped database, named as the program names
    // it.
    void PointAtDatabase(TASQLite3DB& db, const char* name = "newxjq.dat",
                         const char* encoding = "ANSI") const {
        db.SetCharacterEncoding(encoding);
        db.SetDefaultDir(folder_.Path().string() + "/");
        db.SetDatabase(name);
    }

    std::string ScalarText(TASQLite3DB& db, const std::string& sql) const {
        const ResultSet result = db.Execute(sql);
        // Gives the first column of the first row as raw bytes; "(no row)" keeps an empty result
        // apart from empty text.
        return result.rows.empty() ? "(no row)" : result.rows.front().front().bytes;
    }

    testing::TempProgramFolder folder_;
};

TEST_F(SqliteDb, DatabaseNameIsTrimmedAndGetsTheDefaultExtensionOnlyWithoutOne) {
    TASQLite3DB db;
    db.SetDefaultExt(".dat");
    struct Case {
        const char* given;
        const char* kept;
    };
    // Surrounding spaces and tabs are removed, ".dat" is added only to a name without an
    // extension, and an empty name stays empty.
    for (const Case& c : {Case{"  newxjq.dat \t", "newxjq.dat"}, Case{"newxjq", "newxjq.dat"},
                          Case{"notes.db", "notes.db"}, Case{"", ""}}) {
        db.SetDatabase(c.given);
        EXPECT_EQ(db.Database(), c.kept) << c.given;
    }
}

TEST_F(SqliteDb, ConnectsToTheShippedFileWhateverTheLetterCaseOfTheName) {
    TASQLite3DB db;
    PointAtDatabase(db);
    db.SetConnected(true);
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(ScalarText(db, "select count(*) from LabTable"), "0");
    // Opening "newxjq.dat" finds the shipped NewXJQ.dat, and no lower-case copy is created beside
    // it.
    EXPECT_FALSE(std::filesystem::exists(folder_.File("newxjq.dat")));
}

TEST_F(SqliteDb, MissingFileIsCreatedUnlessItMustExist) {
    TASQLite3DB created;
    PointAtDatabase(created, "fresh.dat");
    created.SetConnected(true);
    EXPECT_TRUE(std::filesystem::exists(folder_.File("fresh.dat")));

    TASQLite3DB required;
    PointAtDatabase(required, "absent.dat");
    // With MustExist set, the open fails with SQLite's message instead of creating the file.
    required.SetMustExist(true);
    EXPECT_EQ(ErrorTextOf([&] { required.SetConnected(true); }), "unable to open database file");
    EXPECT_FALSE(required.Connected());
}

TEST_F(SqliteDb, FailedOpenLeavesTheConnectionClosedAndALaterStatementConnectsAgain) {
    TASQLite3DB db;
    db.SetCharacterEncoding("ANSI");
    // The folder "later" does not exist yet, so the file can be neither opened nor created there.
    // The folder is given without a trailing slash.
    db.SetDefaultDir((folder_.Path() / "later").string());
    db.SetDatabase("NewXJQ.dat");
    EXPECT_EQ(ErrorTextOf([&] { db.SetConnected(true); }), "unable to open database file");
    EXPECT_FALSE(db.Connected());

    std::filesystem::create_directory(folder_.File("later"));
    std::filesystem::copy_file(folder_.File("NewXJQ.dat"), folder_.File("later/NewXJQ.dat"));
    // Execute on a closed connection opens it, and this time finds the copied file.
    EXPECT_EQ(ScalarText(db, "select count(*) from LabTable"), "0");
    EXPECT_TRUE(db.Connected());
}

TEST_F(SqliteDb, ErrorsCarrySqliteText) {
    TASQLite3DB db;
    PointAtDatabase(db);
    // There is no SetConnected call here: Execute connects by itself.
    EXPECT_EQ(ErrorTextOf([&] { db.Execute("select * from NoSuchTable"); }),
              "no such table: NoSuchTable");
    EXPECT_EQ(ErrorTextOf([&] { db.Execute("selec 1"); }), "near \"selec\": syntax error");
}

TEST_F(SqliteDb, AnsiEncodingPassesBytesUnconverted) {
    TASQLite3DB db;
    PointAtDatabase(db);
    const std::string bytes = "\xB0\xA1 \xE4\xB8\xAD";  // code page 936 and UTF-8 side by side
    db.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('" + bytes + "','','')");
    EXPECT_EQ(ScalarText(db, "select src from LabTable"), bytes);
    // The hex output shows that the stored bytes equal the bytes sent.
    EXPECT_EQ(ScalarText(db, "select hex(src) from LabTable"), "B0A120E4B8AD");
}

TEST_F(SqliteDb, Utf8EncodingConvertsTheCodePageBothWays) {
    TASQLite3DB converting;
    PointAtDatabase(converting, "newxjq.dat", "utf8");
    converting.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('\xB0\xA1','','')");
    EXPECT_EQ(ScalarText(converting, "select src from LabTable"), "\xB0\xA1");
    // The stored value is three bytes although two were sent, and reading converts it back to the
    // two original bytes.
    EXPECT_EQ(ScalarText(converting, "select hex(src) from LabTable"), "E5958A");  // U+554A
}

TEST_F(SqliteDb, EveryStatementOfTheTextRunsAndTheLastResultIsKept) {
    TASQLite3DB db;
    PointAtDatabase(db);
    // Three statements are separated by semicolons and CRLF, followed by an SQL comment; both
    // inserts run and the rows of the select are returned.
    const ResultSet result = db.Execute(
        "insert into LabTable (src,tar_ci,Tar_ex) values('a','',''); "
        "insert into LabTable (src,tar_ci,Tar_ex) values('b','','');\r\n"
        "select src from LabTable order by id; -- done\r\n");
    ASSERT_EQ(result.columns, std::vector<std::string>{"src"});
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[1][0].bytes, "b");
}

TEST_F(SqliteDb, NothingAfterAZeroByteRuns) {
    TASQLite3DB db;
    PointAtDatabase(db);
    // "select 1;" is 9 bytes, the zero byte is the 10th and the drop statement fills the rest of
    // the 30. The explicit length keeps the zero inside the string, and the table still being
    // there shows that the text ends at that byte.
    db.Execute(std::string("select 1;\0 drop table LabTable", 30));
    EXPECT_EQ(ScalarText(db, "select count(*) from LabTable"), "0");
}

TEST_F(SqliteDb, NoLockIsKeptBetweenOperations) {
    TASQLite3DB reader;
    TASQLite3DB writer;
    PointAtDatabase(reader);
    PointAtDatabase(writer);
    writer.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('a','','')");
    reader.Execute("select * from LabTable");
    // The reader's finished select leaves no lock, so the writer can delete.
    EXPECT_NO_THROW(writer.Execute("delete from LabTable"));
    // The reader's failing statement, which names no real column, must not leave a lock behind
    // either; the next insert checks this.
    EXPECT_THROW(reader.Execute("select * from LabTable where nonsense"), DatabaseError);
    EXPECT_NO_THROW(writer.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('b','','')"));
}

TEST_F(SqliteDb, WriteMeetingAnotherConnectionsReadLockFailsAtOnce) {
    TASQLite3DB reader;
    TASQLite3DB writer;
    PointAtDatabase(reader);
    PointAtDatabase(writer);
    // The transaction begun here carries over to later Execute calls and keeps its read lock until
    // the commit.
    reader.Execute("begin; select * from LabTable;");

    EXPECT_EQ(ErrorTextOf([&] {
                  writer.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('a','','')");
              }),
              "database is locked");

    reader.Execute("commit");
    writer.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('a','','')");
    EXPECT_EQ(ScalarText(reader, "select count(*) from LabTable"), "1");
}

TEST_F(SqliteDb, ConnectionsOfSeveralThreadsReadAtOnce) {
    {
        // The writing connection lives only in this block, so it is gone before the reader threads
        // start.
        TASQLite3DB db;
        PointAtDatabase(db);
        db.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('a','x','')");
    }
    // Each thread writes only its own slot, so the threads share no written state. An empty slot
    // after the joins means that all 50 rounds of that thread read "x".
    std::vector<std::string> failures(4);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < failures.size(); ++index) {
        threads.emplace_back([&, index] {
            try {
                TASQLite3DB db;
                PointAtDatabase(db);
                for (int round = 0; round < 50; ++round) {
                    if (ScalarText(db, "select tar_ci from LabTable") != "x") {
                        failures[index] = "wrong value";
                    }
                }
            } catch (const std::exception& error) {
                failures[index] = error.what();
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto& failure : failures)
        EXPECT_EQ(failure, "");
}

TEST_F(SqliteDb, ClosingAndReopeningKeepsTheData) {
    TASQLite3DB db;
    PointAtDatabase(db);
    db.Execute("insert into LabTable (src,tar_ci,Tar_ex) values('kept','','')");
    // After the disconnect, the next statement reconnects and reads back the row written before.
    db.SetConnected(false);
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(ScalarText(db, "select src from LabTable"), "kept");
}

}  // namespace
}  // namespace zudu::data

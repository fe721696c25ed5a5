/*
 * Checks TASQLite3Query over a TASQLite3DB connection. SetSQL stores statement text as lines that
 * read back with CRLF, and ExecSQL runs every statement and counts the changed rows. Open reads
 * every row at once for a walk with First, Next and Eof. Fields are found by name with letter case
 * ignored and are read as text or integers; errors arrive as DatabaseError.
 */
#include "platform/data/sqlite_query.h"

#include <gtest/gtest.h>

#include "platform/data/database_error.h"
#include "platform/data/sqlite_db.h"
#include "tests/support/temp_program_folder.h"

namespace zudu::data {
namespace {

class SqliteQuery : public ::testing::Test {
  protected:
    // Points db_ at the test folder's database; the first statement run opens the connection.
    SqliteQuery() {
        db_.SetCharacterEncoding("ANSI");
        db_.SetDefaultDir(folder_.Path().string());
        db_.SetDatabase("NewXJQ.dat");
    }

    // Runs a statement through a short-lived query bound to the shared connection.
    void Exec(const std::string& sql) {
        TASQLite3Query query(&db_);
        query.SetSQL(sql);
        query.ExecSQL();
    }

    testing::TempProgramFolder folder_;
    // Declared after folder_, so it is built after folder_ and destroyed before it.
    TASQLite3DB db_;
};

TEST_F(SqliteQuery, StatementTextReadsBackWithCrLfBreaks) {
    TASQLite3Query query(&db_);
    query.SetSQL("select *\nfrom LabTable\rwhere id=1");
    EXPECT_EQ(query.SQL(), "select *\r\nfrom LabTable\r\nwhere id=1\r\n");
    query.ClearSQL();
    EXPECT_EQ(query.SQL(), "");
}

TEST_F(SqliteQuery, LineBreakInsideAValueIsStoredAsCrLf) {
    // The break inside the quoted literal is rewritten as well, because the text is split into
    // lines before SQLite sees it.
    Exec("insert into LabTable (src,tar_ci,Tar_ex) values('one\ntwo\rthree','','')");
    TASQLite3Query query(&db_);
    query.SetSQL("select src from LabTable");
    query.Open();
    EXPECT_EQ(query.FieldByName("src").AsString(), "one\r\ntwo\r\nthree");
}

TEST_F(SqliteQuery, DoubledColonAndQuoteInsideALiteralReachSqliteAsWritten) {
    // Colons are not taken as parameter markers, and the doubled quote is SQL's own escape, so
    // SQLite stores it's.
    Exec("insert into LabTable (src,tar_ci,Tar_ex) values('a::b','it''s',':x')");
    TASQLite3Query query(&db_);
    query.SetSQL("select * from LabTable");
    query.Open();
    EXPECT_EQ(query.FieldByName("src").AsString(), "a::b");
    EXPECT_EQ(query.FieldByName("tar_ci").AsString(), "it's");
    EXPECT_EQ(query.FieldByName("Tar_ex").AsString(), ":x");
}

TEST_F(SqliteQuery, OpenReadsEveryRowAndWalksThem) {
    Exec("insert into LabTable (src,tar_ci,Tar_ex) values('a','1',''),('b','2',''),('c','3','')");
    TASQLite3Query query(&db_);
    query.SetSQL("select * from LabTable order by id");
    query.Open();
    EXPECT_TRUE(query.Active());
    // Open has already read all three rows, so the count is known before the walk.
    EXPECT_EQ(query.RecordCount(), 3u);
    std::string seen;
    for (query.First(); !query.Eof(); query.Next())
        seen += query.FieldByName("SRC").AsString();
    EXPECT_EQ(seen, "abc");
    query.Next();  // past the end stays at the end
    EXPECT_TRUE(query.Eof());
    query.First();
    // Field names match with case ignored, and the text '1' reads as the integer 1.
    EXPECT_EQ(query.FieldByName("Tar_Ci").AsInteger(), 1);
    // Names come back in the case the table declares.
    EXPECT_EQ(query.FieldNames(), (std::vector<std::string>{"id", "src", "tar_ci", "Tar_ex"}));
}

TEST_F(SqliteQuery, OpenOnAnOpenQueryKeepsItsRows) {
    TASQLite3Query query(&db_);
    query.SetSQL("select * from LabTable");
    query.Open();
    Exec("insert into LabTable (src,tar_ci,Tar_ex) values('a','','')");
    // Open on an active query does not run the statement again, so the new row appears only after
    // Close and a fresh Open.
    query.Open();
    EXPECT_EQ(query.RecordCount(), 0u);
    query.Close();
    query.Open();
    EXPECT_EQ(query.RecordCount(), 1u);
}

TEST_F(SqliteQuery, FieldsReadAsBytesOrIntegers) {
    TASQLite3Query query(&db_);
    // Each value is read through its text: "+5" parses to 5, null gives empty text and 0, and 'x'
    // raises the message checked below.
    query.SetSQL("select 42 as n, '17' as t, '+5' as p, null as z, 'x' as w, 2.5 as f");
    query.Open();
    struct Case {
        const char* field;
        const char* text;
        std::int64_t integer;
    };
    for (const Case& c :
         {Case{"n", "42", 42}, Case{"t", "17", 17}, Case{"p", "+5", 5}, Case{"z", "", 0}}) {
        EXPECT_EQ(query.FieldByName(c.field).AsString(), c.text) << c.field;
        EXPECT_EQ(query.FieldByName(c.field).AsInteger(), c.integer) << c.field;
    }
    EXPECT_TRUE(query.FieldByName("z").IsNull());
    EXPECT_EQ(query.FieldByName("f").AsString(), "2.5");
    try {
        query.FieldByName("w").AsInteger();
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "'x' is not a valid integer value");
    }
}

TEST_F(SqliteQuery, EmptyResultHasNullFieldsAndUnknownFieldsFail) {
    TASQLite3Query query(&db_);
    query.SetSQL("select * from LabTable");
    query.Open();
    EXPECT_TRUE(query.Eof());
    EXPECT_EQ(query.RecordCount(), 0u);
    // With no current row, every field reads as null and AsInteger gives 0.
    EXPECT_TRUE(query.FieldByName("tar_ci").IsNull());
    EXPECT_EQ(query.FieldByName("id").AsInteger(), 0);
    try {
        query.FieldByName("nothere");
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_STREQ(error.what(), "Field 'nothere' not found");
    }
}

TEST_F(SqliteQuery, FailedOpenLeavesTheQueryClosed) {
    TASQLite3Query query(&db_);
    query.SetSQL("select * from Missing");
    EXPECT_THROW(query.Open(), DatabaseError);
    EXPECT_FALSE(query.Active());
    // The failed statement leaves no rows to walk, so Eof holds.
    EXPECT_TRUE(query.Eof());
}

TEST_F(SqliteQuery, ExecSqlCountsChangedRows) {
    Exec("insert into LabTable (src,tar_ci,Tar_ex) values('a','',''),('b','','')");
    TASQLite3Query query(&db_);
    // The lower-case labtable finds LabTable, because SQLite ignores letter case in table names.
    query.SetSQL("delete from labtable");
    query.ExecSQL();
    EXPECT_EQ(query.RowsAffected(), 2);
}

TEST_F(SqliteQuery, ExecSqlCountsTheChangesOfEveryStatementOfTheText) {
    TASQLite3Query query(&db_);
    query.SetSQL(
        "insert into LabTable (src,tar_ci,Tar_ex) values('a','',''),('b','','');\n"
        "update LabTable set src='c' where src='a';\n"
        "select * from LabTable");
    query.ExecSQL();
    // Two inserted rows plus one updated row make 3; the select adds none.
    EXPECT_EQ(query.RowsAffected(), 3);
    query.SetSQL("begin; commit");
    query.ExecSQL();
    // The count starts again at each ExecSQL, and begin and commit change no rows.
    EXPECT_EQ(query.RowsAffected(), 0);
}

// The table walk empties a column with a double-quoted empty text, which SQLite takes for a
// string when no column has that name.
TEST_F(SqliteQuery, DoubleQuotedEmptyTextIsEmptyText) {
    Exec("insert into LabTable (src,tar_ci,Tar_ex) values('a','m','t')");
    Exec("update labtable  set tar_ex=\"\" where id=1");
    TASQLite3Query query(&db_);
    query.SetSQL("select * from labtable  where id=1");
    query.Open();
    // The update wrote empty text rather than null, and the other columns kept their values.
    EXPECT_EQ(query.FieldByName("tar_ex").AsString(), "");
    EXPECT_FALSE(query.FieldByName("tar_ex").IsNull());
    EXPECT_EQ(query.FieldByName("tar_ci").AsString(), "m");
}

TEST_F(SqliteQuery, CloseForgetsTheRows) {
    Exec("insert into LabTable (src,tar_ci,Tar_ex) values('a','','')");
    TASQLite3Query query(&db_);
    query.SetSQL("select * from LabTable");
    query.Open();
    query.Close();
    EXPECT_FALSE(query.Active());
    EXPECT_EQ(query.RecordCount(), 0u);
    EXPECT_TRUE(query.Eof());
}

TEST_F(SqliteQuery, QueryWithoutConnectionFails) {
    // The query is built without a connection, so both ways of running it fail.
    TASQLite3Query query;
    query.SetSQL("select 1");
    EXPECT_THROW(query.Open(), DatabaseError);
    EXPECT_THROW(query.ExecSQL(), DatabaseError);
}

}  // namespace
}  // namespace zudu::data

#include "foundation/lab_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "foundation/data_module.h"
#include "platform/data/database_error.h"
#include "tests/support/recording_message_box.h"
#include "tests/support/temp_program_folder.h"

namespace zudu {
namespace {

// Every test works on DataModule1 over its own copy of the shipped database.
class LabTable : public ::testing::Test {
  protected:
    LabTable() : module_(std::make_unique<TDataModule1>()) { DataModule1 = module_.get(); }
    ~LabTable() override { DataModule1 = nullptr; }

    // The bytes stored in one column, read over a connection of its own.
    std::string StoredBytes(const char* column, std::int32_t id) {
        data::TASQLite3DB db;
        OpenSqliteDb(db, "newxjq.dat", "ANSI");
        const auto result = db.Execute(std::string("select ") + column +
                                       " from LabTable where id=" + std::to_string(id));
        return result.rows.empty() ? "(no row)" : result.rows[0][0].bytes;
    }

    int RowCount() {
        data::TASQLite3DB db;
        OpenSqliteDb(db, "newxjq.dat", "ANSI");
        return std::stoi(db.Execute("select count(*) from LabTable").rows[0][0].bytes);
    }

    // Replaces the program folder's database with one that lacks LabTable.
    void UseDatabaseWithoutTable() {
        DataModule1 = nullptr;
        module_.reset();
        folder_.WriteFile("NewXJQ.dat", "");
        module_ = std::make_unique<TDataModule1>();
        DataModule1 = module_.get();
    }

    testing::TempProgramFolder folder_;
    testing::RecordingMessageBoxes boxes_;
    std::unique_ptr<TDataModule1> module_;
};

struct ValueCase {
    const char* name;
    std::u16string text;
    std::string prepared;
};

class LabTableValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(LabTableValues, QuotesAndColonsAreDoubledAndUnitsEncodedOneByOne) {
    EXPECT_EQ(LabTableValue(GetParam().text), GetParam().prepared);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LabTableValues,
    ::testing::Values(ValueCase{"Empty", u"", ""}, ValueCase{"Apostrophe", u"it's", "it''s"},
                      ValueCase{"Colon", u"a:b", "a::b"}, ValueCase{"Both", u"':'", "''::''"},
                      ValueCase{"Chinese", u"中", "\xE4\xB8\xAD"},
                      ValueCase{"SurrogatePair", u"\U0001F600", "\xED\xA0\xBD\xED\xB8\x80"},
                      ValueCase{"TwoByteUnit", u"é", "\xC3\xA9"},
                      ValueCase{"FullWidthQuoteStaysSingle", u"＇", "\xEF\xBC\x87"}),
    [](const auto& info) { return std::string(info.param.name); });

// An entry written to the table, the bytes its columns then hold and what reading it gives back.
struct StoredEntryCase {
    const char* name;
    std::u16string source;
    std::u16string word;
    std::u16string paragraph;
    bool wordColumn;  // the column the entry is found and read by
    std::vector<std::pair<const char*, std::string>> storedBytes;
    std::u16string readBack;
};

// The case's name in test listings, where the object's bytes would change from run to run.
void PrintTo(const StoredEntryCase& entry, std::ostream* os) {
    *os << entry.name;
}

class LabTableEntries : public LabTable, public ::testing::WithParamInterface<StoredEntryCase> {};

TEST_P(LabTableEntries, AreFoundStoredAsTheTableKeepsThemAndReadBack) {
    const StoredEntryCase& entry = GetParam();
    InsertLabEntry(entry.source, entry.word, entry.paragraph);
    const auto id = FindLabEntry(entry.source, entry.wordColumn);
    ASSERT_NE(id, -1);
    for (const auto& [column, bytes] : entry.storedBytes)
        EXPECT_EQ(StoredBytes(column, id), bytes) << column;
    EXPECT_EQ(ReadLabEntry(id, entry.wordColumn), entry.readBack);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, LabTableEntries,
    ::testing::Values(
        StoredEntryCase{
            "ApostropheIsStoredOnce", u"it's", u"它是", u"", true, {{"src", "it's"}}, u"它是"},
        StoredEntryCase{"ColonsStayDoubled",
                        u"x:y",
                        u"a:b",
                        u"",
                        true,
                        {{"src", "x::y"}, {"tar_ci", "a::b"}},
                        u"a::b"},
        // U+20BB7 lies outside the basic plane.
        StoredEntryCase{"ChineseAndSupplementaryCharactersRoundTrip",
                        u"中",
                        u"",
                        u"中文\U00020BB7",
                        false,
                        {{"src", "\xE4\xB8\xAD"}, {"hex(Tar_ex)", "E4B8ADE69687EDA182EDBEB7"}},
                        u"中文\U00020BB7"},
        StoredEntryCase{"LoneLineFeedIsStoredAsCrLf",
                        u"para",
                        u"",
                        u"first\nsecond",
                        false,
                        {{"Tar_ex", "first\r\nsecond"}},
                        u"first\r\nsecond"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabTable, ReadingDecodesStandardFourByteSequencesToo) {
    InsertLabEntry(u"src", u"", u"");
    data::TASQLite3DB db;
    OpenSqliteDb(db, "newxjq.dat", "ANSI");
    db.Execute("update LabTable set tar_ci='\xF0\xA0\xAE\xB7' where id=1");
    EXPECT_EQ(ReadLabEntry(1, true), u"\U00020BB7");
}

TEST_F(LabTable, RowWithEmptyChosenColumnIsPassedOver) {
    InsertLabEntry(u"text", u"", u"a translation");
    EXPECT_EQ(FindLabEntry(u"text", true), -1);
    const auto paragraphId = FindLabEntry(u"text", false);
    EXPECT_NE(paragraphId, -1);

    InsertLabEntry(u"text", u"a meaning", u"");
    const auto wordId = FindLabEntry(u"text", true);
    EXPECT_NE(wordId, -1);
    EXPECT_NE(wordId, paragraphId);
    EXPECT_EQ(FindLabEntry(u"text", false), paragraphId);
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(LabTable, FindComparesExactlyAndWithCase) {
    InsertLabEntry(u"Word", u"m", u"");
    EXPECT_NE(FindLabEntry(u"Word", true), -1);
    EXPECT_EQ(FindLabEntry(u"word", true), -1);
    EXPECT_EQ(FindLabEntry(u"Word ", true), -1);
    EXPECT_EQ(FindLabEntry(u"Wor", true), -1);
}

TEST_F(LabTable, FindGivesTheFirstMatchingRow) {
    InsertLabEntry(u"w", u"one", u"");
    InsertLabEntry(u"w", u"two", u"");
    EXPECT_EQ(ReadLabEntry(FindLabEntry(u"w", true), true), u"one");
}

TEST_F(LabTable, UpdateWritesBothColumns) {
    InsertLabEntry(u"word", u"old meaning", u"");
    InsertLabEntry(u"para", u"", u"old translation");
    const auto wordId = FindLabEntry(u"word", true);
    const auto paragraphId = FindLabEntry(u"para", false);

    UpdateLabEntry(u"new meaning", u"", wordId);
    UpdateLabEntry(u"", u"new translation", paragraphId);

    EXPECT_EQ(ReadLabEntry(wordId, true), u"new meaning");
    EXPECT_EQ(StoredBytes("Tar_ex", wordId), "");
    EXPECT_EQ(ReadLabEntry(paragraphId, false), u"new translation");
    EXPECT_EQ(StoredBytes("tar_ci", paragraphId), "");
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(LabTable, UpdatingOneKindEmptiesTheOther) {
    InsertLabEntry(u"both", u"meaning", u"translation");
    const auto id = FindLabEntry(u"both", true);
    UpdateLabEntry(u"meaning 2", u"", id);
    EXPECT_EQ(StoredBytes("Tar_ex", id), "");
    EXPECT_EQ(FindLabEntry(u"both", false), -1);
}

TEST_F(LabTable, ReadOfMissingRowGivesEmptyText) {
    EXPECT_EQ(ReadLabEntry(12345, true), u"");
}

TEST_F(LabTable, ClearDeletesEveryRow) {
    InsertLabEntry(u"a", u"1", u"");
    InsertLabEntry(u"b", u"", u"2");
    ClearLabTable();
    EXPECT_EQ(RowCount(), 0);
    EXPECT_EQ(FindLabEntry(u"a", true), -1);
}

TEST_F(LabTable, EmptyTextIsStoredAsEmptyTextNotNull) {
    InsertLabEntry(u"", u"", u"");
    EXPECT_EQ(StoredBytes("typeof(src) || typeof(tar_ci) || typeof(Tar_ex)", 1), "texttexttext");
}

TEST_F(LabTable, WithoutTheTableFindShowsSqliteErrorAndClearShowsNothing) {
    UseDatabaseWithoutTable();
    EXPECT_EQ(FindLabEntry(u"word", true), -1);
    auto shown = boxes_.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, u"zudu");
    EXPECT_EQ(shown[0].text, u"no such table: LabTable");
    EXPECT_EQ(shown[0].flags, win::MB_OK);

    ClearLabTable();
    EXPECT_EQ(boxes_.Shown().size(), 1u);
}

TEST_F(LabTable, WithoutTheTableUpdateShowsTheErrorAndInsertAndReadPassItOn) {
    UseDatabaseWithoutTable();
    UpdateLabEntry(u"a", u"b", 1);
    const auto shown = boxes_.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"no such table: labtable");

    EXPECT_THROW(InsertLabEntry(u"a", u"b", u""), data::DatabaseError);
    EXPECT_THROW(ReadLabEntry(1, true), data::DatabaseError);
    EXPECT_EQ(boxes_.Shown().size(), 1u);
}

TEST_F(LabTable, LockHeldByAnotherConnectionFailsTheWriteAtOnce) {
    InsertLabEntry(u"word", u"meaning", u"");
    const auto id = FindLabEntry(u"word", true);
    TDataModule1 other;
    other.qLin.SetSQL("begin; select * from LabTable");
    other.qLin.Open();

    UpdateLabEntry(u"changed", u"", id);
    const auto shown = boxes_.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"database is locked");
    EXPECT_THROW(InsertLabEntry(u"more", u"", u""), data::DatabaseError);

    other.qLin.Close();
    other.qLin.SetSQL("commit");
    other.qLin.ExecSQL();
    UpdateLabEntry(u"changed", u"", id);
    EXPECT_EQ(ReadLabEntry(id, true), u"changed");
}

// Text that tries to end the string literal and run statements of its own is stored as the text it
// is, and every other row stays.
class LabTableInjection : public LabTable, public ::testing::WithParamInterface<std::u16string> {};

// The stored form of ASCII text: colons doubled, line breaks as CR LF, quotes single.
std::string StoredForm(const std::u16string& text) {
    std::string stored;
    for (const char16_t unit : text) {
        if (unit == u'\n') {
            stored += "\r\n";
        } else {
            stored += static_cast<char>(unit);
            if (unit == u':')
                stored += ':';
        }
    }
    return stored;
}

TEST_P(LabTableInjection, ValueStaysInsideItsLiteral) {
    const std::u16string& hostile = GetParam();
    InsertLabEntry(u"keep", u"kept meaning", u"");
    InsertLabEntry(hostile, u"meaning", hostile);

    const auto id = FindLabEntry(hostile, true);
    ASSERT_NE(id, -1);
    EXPECT_EQ(StoredBytes("src", id), StoredForm(hostile));
    EXPECT_EQ(StoredBytes("Tar_ex", id), StoredForm(hostile));

    UpdateLabEntry(hostile, hostile, id);
    EXPECT_EQ(StoredBytes("tar_ci", id), StoredForm(hostile));
    EXPECT_EQ(FindLabEntry(u"keep", true), 1);
    EXPECT_EQ(ReadLabEntry(1, true), u"kept meaning");
    EXPECT_EQ(RowCount(), 2);
    EXPECT_TRUE(boxes_.Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Hostile, LabTableInjection,
                         ::testing::Values(u"x'); delete from labtable; --", u"'", u"''",
                                           u"x' or '1'='1",
                                           u"a'||(select group_concat(src) from labtable)||'",
                                           u"'; drop table labtable; '", u":src", u"?1", u"@p",
                                           u"$v", u"\"", u"\\'", u"x'\n); delete from labtable; --",
                                           u"/*", u"*/'", u"--'"));

TEST_F(LabTable, HostileFindTextMatchesOnlyItself) {
    InsertLabEntry(u"a", u"1", u"");
    InsertLabEntry(u"b", u"2", u"");
    EXPECT_EQ(FindLabEntry(u"x' or '1'='1", true), -1);
    EXPECT_EQ(FindLabEntry(u"' or src<>'", true), -1);
    EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(LabTable, ZeroCharacterCannotCutAStatementShort) {
    InsertLabEntry(u"keep", u"kept", u"");
    const std::u16string withZero(u"a\0'); delete from labtable; --", 30);
    EXPECT_THROW(InsertLabEntry(withZero, u"m", u""), data::DatabaseError);
    UpdateLabEntry(withZero, u"", 1);
    EXPECT_EQ(FindLabEntry(withZero, true), -1);
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(ReadLabEntry(1, true), u"kept");
}

}  // namespace
}  // namespace zudu

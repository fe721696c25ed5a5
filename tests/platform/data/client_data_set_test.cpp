/*
 * Checks an in-memory record set. Field definitions are assigned and CreateDataSet makes the set
 * active. Each record is built with Append, then SetFieldText or SetFieldNull, then Post, and is
 * read back through a cursor moved by First and Next. Text fields are cut to their size in UTF-16
 * units without splitting a surrogate pair. Bad values, unknown fields and use of an inactive set
 * raise DataSetError.
 */
#include "platform/data/client_data_set.h"

#include <gtest/gtest.h>

#include "tests/support/beyond_code_page_936.h"

namespace zudu::data {
namespace {

// Builds a set with five fields: "name" keeps four characters, "code" keeps three units, and the
// other fields have no size limit.
ClientDataSet JobsSet() {
    ClientDataSet set;
    set.FieldDefs() = {{"id", FieldType::Integer, 0},
                       {"name", FieldType::WideString, 4},
                       {"code", FieldType::String, 3},
                       {"rate", FieldType::Float, 0},
                       {"note", FieldType::WideMemo, 0}};
    set.CreateDataSet();
    return set;
}

TEST(ClientDataSet, RecordsKeepWhatTheirFieldsHold) {
    ClientDataSet set = JobsSet();
    set.Append();
    set.SetFieldText(0, u"-12");
    set.SetFieldText(1, u"合同文件名");
    set.SetFieldText(2, u"abcd");
    set.SetFieldText(3, u"2.5");
    set.SetFieldText(4, u"a long note that no size limits");
    set.Post();
    set.Append();
    set.SetFieldNull(0);
    set.Post();

    ASSERT_EQ(set.RecordCount(), 2);
    set.First();
    // FieldByName matches "ID" to the field "id" with letter case ignored.
    EXPECT_EQ(set.AsInteger(set.FieldByName("ID")), -12);
    EXPECT_EQ(set.AsString(1), u"合同文件");  // four characters
    EXPECT_EQ(set.AsString(2), u"abc");
    EXPECT_EQ(set.AsString(3), u"2.5");
    EXPECT_EQ(set.AsString(4), u"a long note that no size limits");
    set.Next();
    EXPECT_TRUE(set.IsNull(0));
    // A null integer reads as 0, so only IsNull tells it apart from a stored zero.
    EXPECT_EQ(set.AsInteger(0), 0);
    set.Next();
    EXPECT_TRUE(set.Eof());

    ClientDataSet copy;
    copy.CopyFrom(set);
    // Close drops the records but keeps the field definitions, and the copy made before it still
    // sits on its first record.
    set.Close();
    EXPECT_EQ(set.RecordCount(), 0);
    EXPECT_EQ(set.FieldCount(), 5);  // the definitions stay
    EXPECT_EQ(copy.RecordCount(), 2);
    EXPECT_EQ(copy.AsInteger(0), -12);
}

TEST(ClientDataSet, EightBitFieldsKeepEveryCharacter) {
    ClientDataSet set;
    set.FieldDefs() = {{"name", FieldType::String, 255}, {"summary", FieldType::Memo, 0}};
    set.CreateDataSet();
    for (const auto& [name, text] : testing::TextsBeyondCodePage936()) {
        SCOPED_TRACE(name);
        set.Append();
        set.SetFieldText(0, text);
        set.SetFieldText(1, text);
        set.Post();
        EXPECT_EQ(set.AsString(0), text);
        EXPECT_EQ(set.AsString(1), text);
    }
}

TEST(ClientDataSet, AStringFieldsSizeNeverCutsACharacterInHalf) {
    ClientDataSet set = JobsSet();  // "code" holds three units
    set.Append();
    // This is four UTF-16 units: a, b and a surrogate pair. The third unit is the first half of
    // the pair, so the whole pair is dropped and only "ab" is kept.
    set.SetFieldText(2, u"ab\U0001F600");
    set.Post();
    set.Append();
    // Here a and the pair fill exactly three units, so only the trailing b is cut.
    set.SetFieldText(2, u"a\U0001F600b");
    set.Post();
    set.First();
    EXPECT_EQ(set.AsString(2), u"ab");
    set.Next();
    EXPECT_EQ(set.AsString(2), u"a\U0001F600");
}

TEST(ClientDataSet, ValuesThatDoNotFitAndMissingFieldsThrow) {
    ClientDataSet set = JobsSet();
    set.Append();
    // Integer text is refused when it is empty, holds a letter, a leading space or a decimal
    // point, or lies past the 64-bit range.
    for (const char16_t* text : {u"", u"12a", u" 1", u"1.0", u"99999999999999999999"}) {
        EXPECT_THROW(set.SetFieldText(0, text), DataSetError);
    }
    EXPECT_THROW(set.SetFieldText(3, u"fast"), DataSetError);
    // Index 5 is one past the last of the five fields.
    EXPECT_THROW(set.SetFieldText(5, u"1"), DataSetError);
    set.Post();
    EXPECT_THROW(set.FieldByName("cnt"), DataSetError);
    EXPECT_EQ(set.FindField("cnt"), -1);

    ClientDataSet closed;
    EXPECT_FALSE(closed.Active());
    EXPECT_TRUE(closed.Eof());
    EXPECT_THROW(closed.Append(), DataSetError);
}

}  // namespace
}  // namespace zudu::data

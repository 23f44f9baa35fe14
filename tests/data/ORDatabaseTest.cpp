/*
 * Feeds small directive texts to the table database and checks the records, lookups and error
 * messages that come back. A test loads from memory with LoadText or from disk with Load, then
 * reaches records by order, by a column's value or, once MakePrimaryKey has run, by key. Records
 * come back as raw bytes with their fields packed without gaps, so the checks add up column widths
 * to get offsets. The last tests turn to the List container and check how it hands out, takes back
 * and constructs its items.
 */
#include "data/ORDatabase.h"

#include "tests/data/DataTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One record is 43 bytes: Key at 0 (20 bytes), Name at 20 (16), Kind at 36, Count at 37 (2) and
// Price at 39 (4). The database itself receives the escape \x20, which puts a blank inside the
// name where a plain blank would end the value. The numbers cover the three notations: 0x10 is 16,
// 010 is octal 8, and -1 is stored as 0xFFFFFFFF.
const char* kItems = "; items and their prices\n"
                     "#table Items\n"
                     "#columntype index string[16] byte word dwrd\n"
                     "#columnname Key Name Kind Count Price\n"
                     "#record sword Long\\x20Sword 1 10 300\n"
                     "#record shield Buckler 2 0x10 -1\n"
                     "#record potion Potion 1 010 5 ; octal count\n"
                     "#end\n";

// Reads a fixed-width text field. A value that fills its field has no terminator, so the length is
// capped at the field's width; the pointer must not be null.
std::string Field(const void* value, std::size_t size) {
    const char* text = static_cast<const char*>(value);
    return std::string(text, strnlen(text, size));
}

TEST(ORDatabase, LoadsTablesAndFindsRecords) {
    ORDatabase db;
    ASSERT_TRUE(db.LoadText(kItems)) << db.GetErrorMessage();
    EXPECT_FALSE(db.HasError());
    EXPECT_EQ(db.GetRecordCount("Items"), 3);
    EXPECT_EQ(db.GetRecordCount("Nothing"), -1);

    const std::uint8_t* shield = db.GetRecordByOrder("Items", 1);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(Field(shield, 20), "shield");
    EXPECT_EQ(Field(shield + 20, 16), "Buckler");
    EXPECT_EQ(shield[36], 2);
    // Count starts at the odd offset 37, so it is copied out rather than read through a cast
    // pointer, which could be misaligned.
    std::uint16_t count;
    std::memcpy(&count, shield + 37, 2);
    EXPECT_EQ(count, 16);
    std::uint32_t price;
    std::memcpy(&price, shield + 39, 4);
    EXPECT_EQ(price, 0xFFFFFFFFu);
    // Orders count from zero: with three records, 2 is the last valid one and 3 gives null.
    EXPECT_EQ(db.GetRecordByOrder("Items", 3), nullptr);
    EXPECT_EQ(Field(db.GetRecordByOrder("Items", 0) + 20, 16), "Long Sword");

    int type = 0;
    // Asks for Name in the second record whose Kind is 1, since matches count from zero. Kind 1 is
    // held by sword and potion, so match 1 is potion. The wanted value is passed as text here,
    // while FindRecordByValue below is given a number.
    const void* name = db.GetFieldByValue("Name", "Items", "Kind", "1", 1, type);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(type, kORColumnString);
    EXPECT_EQ(Field(name, 16), "Potion");
    // Only two records have Kind 1, so match number 2 does not exist.
    EXPECT_EQ(db.FindRecordByValue("Items", "Kind", 1, 2), nullptr);
    EXPECT_EQ(db.FindRecordByValue("Items", "Count", 8, 0), db.GetRecordByOrder("Items", 2));
    EXPECT_EQ(db.CountRecordsWithValue("Items", "Kind", 1), 2);
    EXPECT_EQ(db.CountRecordsWithValue("Items", "Name", "Buckler"), 1);
    // An unknown column counts as no matches, 0, while an unknown table is told apart by -1.
    EXPECT_EQ(db.CountRecordsWithValue("Items", "Missing", "x"), 0);
    EXPECT_EQ(db.CountRecordsWithValue("Other", "Kind", 1), -1);
}

TEST(ORDatabase, PrimaryKeyLookups) {
    ORDatabase db;
    ASSERT_TRUE(db.LoadText(kItems));
    // Key lookups find nothing until MakePrimaryKey has built the index, even though the record is
    // loaded.
    EXPECT_EQ(db.FindRecordByKey("Items", "shield"), nullptr) << "no index yet";
    EXPECT_FALSE(db.MakePrimaryKey("Items", "Name")) << "not an index column";
    ASSERT_TRUE(db.MakePrimaryKey("Items", "Key"));
    // The file order sword, shield, potion is not alphabetical, and building the index must not
    // disturb it: each key still leads to the record at its original order.
    EXPECT_EQ(db.FindRecordByKey("Items", "shield"), db.GetRecordByOrder("Items", 1));
    EXPECT_EQ(db.FindRecordByKey("Items", "potion"), db.GetRecordByOrder("Items", 2));
    EXPECT_EQ(db.FindRecordByKey("Items", "sword"), db.GetRecordByOrder("Items", 0));
    // A key has to match in full; a leading part of one is not enough.
    EXPECT_EQ(db.FindRecordByKey("Items", "swor"), nullptr);
    int type = 0;
    const void* price = db.GetFieldByKey("Price", "Items", "sword", type);
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(type, kORColumnDwrd);
    std::uint32_t value;
    std::memcpy(&value, price, 4);
    EXPECT_EQ(value, 300u);
}

TEST(ORDatabase, NumericAndFullLengthKeys) {
    ORDatabase db;
    // The index column takes 20 bytes, so V is the byte at offset 20 of each record.
    ASSERT_TRUE(db.LoadText("#table T\n#columntype index byte\n#columnname K V\n"
                            "#record 42 1\n#record 7 2\n#record abcdefghijklmnopqrst 3\n#end\n"));
    ASSERT_TRUE(db.MakePrimaryKey("T", "K"));
    // A number can be given as the key and finds the record whose key was written with the same
    // digits.
    EXPECT_EQ(db.FindRecordByKey("T", 42)[20], 1);
    EXPECT_EQ(db.FindRecordByKey("T", 7)[20], 2);
    // The key fills all 20 bytes and V follows at once, so a comparison must stop at the field's
    // width instead of looking for a terminator.
    const std::uint8_t* full = db.FindRecordByKey("T", "abcdefghijklmnopqrst");
    ASSERT_NE(full, nullptr) << "a 20-character key has no terminator and still matches";
    EXPECT_EQ(full[20], 3);
    EXPECT_EQ(std::memcmp(full, "abcdefghijklmnopqrst", 20), 0);
}

TEST(ORDatabase, DirectivesIgnoreCaseAndBlanksAfterTheHash) {
    ORDatabase db;
    ASSERT_TRUE(db.LoadText("#  TABLE A\n# ColumnType word\n#RECORD 5\n  #   end\n"))
        << db.GetErrorMessage();
    EXPECT_EQ(db.GetRecordCount("A"), 1);
}

TEST(ORDatabase, SyntaxSettings) {
    ORDatabase db;
    // Blanks still separate the words of a directive after the delimiter has become a comma, as
    // the columntype line shows. Each setting applies to the lines after it, so string[8] is read
    // with the old braces and string(4) with the new ones.
    ASSERT_TRUE(db.LoadText("#delimiter ,\n#comment !\n#ignore _\n#exchange ~ -\n"
                            "#table A\n#columntype byte word string[8]\n"
                            "#record 1,2,a~b_c ! comment\n"
                            "#brace ( )\n#table B\n#columntype string(4)\n#record xyz\n#end\n"))
        << db.GetErrorMessage();
    const std::uint8_t* a = db.GetRecordByOrder("A", 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[1], 2);
    // The string follows a byte and a word, so it starts at 3. In a~b_c the ~ is exchanged for -
    // and the _ is dropped, which leaves a-bc; the blank before the comment is not part of the
    // value.
    EXPECT_EQ(Field(a + 3, 8), "a-bc");
    EXPECT_EQ(Field(db.GetRecordByOrder("B", 0), 4), "xyz");
}

TEST(ORDatabase, ErrorsNameTheirCause) {
    // The number cases sit just past or well past what a column holds: 300 for a byte, 65536 for a
    // word, 0x100000000 for a dwrd. The escape cases fail for an unknown letter, for a single hex
    // digit and for decimal 300, which does not fit a byte. The first text is valid up to its end
    // and fails only because #end is absent.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"#table A\n#columntype byte\n#record 1\n", "Unexpected EOF"},
        {"table A\n", "# comment expected"},
        {"#frobnicate\n", "Undefined command"},
        {"#table A\n#columntype string[0]\n", "String length must be bigger then 0"},
        {"#table A\n#columntype string 4\n", "String need length"},
        {"#table A\n#columntype string[x]\n", "Error in string length"},
        {"#table A\n#columntype string[4\n", "Brace must be closed in same line"},
        {"#table A\n#columntype string[99999999]\n", "Error in string length"},
        {"#table A\n#columntype float\n", "Undefined column type"},
        {"#table A\n#columntype\n", "At least one column needed"},
        {"#table A\n#columntype byte\n#record 300\n", "Cannot read byte data"},
        {"#table A\n#columntype word\n#record 65536\n", "Cannot read word data"},
        {"#table A\n#columntype dwrd\n#record 0x100000000\n", "Cannot read dwrd data"},
        {"#table A\n#columntype index\n#record\n", "Cannot read index data"},
        {"#table A\n#columntype string[4]\n#record\n", "Cannot read string data"},
        {"#table A\n#columntype byte\n#record 1 2\n", "Extra data exist"},
        {"#table A\n#columntype byte\n#columnname a b\n", "Extra data exist"},
        {"#table A\n#columntype byte word\n#columnname a\n", "Column type-name mismatch"},
        {"#columntype byte\n", "ColumnHeader without table"},
        {"#columnname a\n", "ColumnName without table"},
        {"#record 1\n", "Record without table"},
        {"#recordin\n", "#recordin has no table name"},
        {"#recordin Z 1\n", "Unknown table name"},
        {"#table A\n#columntype byte\n#record 1\\q\n", "Invalid character"},
        {"#table A\n#columntype byte\n#record 1\\x4\n", "Invalid character"},
        {"#table A\n#columntype string[4]\n#record a\\d300\n", "Invalid character"},
    };
    for (const auto& c : cases) {
        // A fresh database for each case keeps tables and errors of one text from reaching the
        // next.
        ORDatabase db;
        EXPECT_FALSE(db.LoadText(c.text)) << c.text;
        EXPECT_EQ(db.GetErrorMessage(), c.message) << c.text;
        EXPECT_TRUE(db.HasError());
        EXPECT_NE(db.GetErrorCode(), 0);
    }
}

TEST(ORDatabase, NegativeBytesWrapAndDelimitersSplitValues) {
    ORDatabase db;
    ASSERT_TRUE(
        db.LoadText("#delimiter ,\n#table A\n#columntype byte word dwrd\n#record -1,7,9\n#end\n"));
    const std::uint8_t* a = db.GetRecordByOrder("A", 0);
    // -1 wraps to 255 in a byte column. The word then starts at 1 and the dwrd at 3; reading just
    // their first bytes works because the values are small and stored low byte first.
    EXPECT_EQ(a[0], 255);
    EXPECT_EQ(a[1], 7);
    EXPECT_EQ(a[3], 9);
}

TEST(ORDatabase, TableAndRecordLimits) {
    std::string text;
    // The text also lacks #end, so the expected message shows that the table limit stops the load
    // before the end of the text is reached.
    for (int i = 0; i < 33; ++i) {
        text += "#table T" + std::to_string(i) + "\n";
    }
    ORDatabase tables;
    EXPECT_FALSE(tables.LoadText(text));
    EXPECT_EQ(tables.GetErrorMessage(), "Too many tables");

    ORDatabase records;
    std::string many = "#table A\n#columntype word\n";
    // Each record holds its own order as its value, so the record at order 32 must contain 32.
    for (int i = 0; i < 33; ++i) {
        many += "#record " + std::to_string(i) + "\n";
    }
    ASSERT_TRUE(records.LoadText(many + "#end\n"));
    EXPECT_EQ(records.GetRecordCount("A"), 33);
    // Room is made for more records than are present: 33 are used out of 40.
    EXPECT_EQ(records.FindTable("A")->GetRecordCapacity(), 40u);
    EXPECT_EQ(records.FindRecordByValue("A", "", 32, 0), records.GetRecordByOrder("A", 32))
        << "an unnamed column is found by the empty name";
    EXPECT_EQ(records.GetRecordByOrder("A", 32)[0], 32);
}

TEST(ORDatabase, TooManyKeysFailTheIndex) {
    std::string text = "#table A\n#columntype index\n#columnname K\n";
    for (int i = 0; i < 1024; ++i) {
        text += "#record k" + std::to_string(i) + "\n";
    }
    ORDatabase db;
    ASSERT_TRUE(db.LoadText(text + "#end\n"));
    // The 1024 records load without error; it is the index that cannot take that many keys.
    EXPECT_FALSE(db.MakePrimaryKey("A", "K"));
    ORDatabase fewer;
    // Cutting at the last #record removes k1023 and leaves the 1023 keys k0 to k1022, which the
    // index accepts.
    ASSERT_TRUE(fewer.LoadText(text.substr(0, text.rfind("#record")) + "#end\n"));
    EXPECT_TRUE(fewer.MakePrimaryKey("A", "K"));
    EXPECT_NE(fewer.FindRecordByKey("A", "k1022"), nullptr);
    EXPECT_NE(fewer.FindRecordByKey("A", "k0"), nullptr);
}

TEST(ORDatabase, FailedRecordsAreNotKeptAndLaterLoadsAdd) {
    ORDatabase db;
    // The second record has no value for its word column, so the load fails there, but the
    // complete record before it stays.
    EXPECT_FALSE(db.LoadText("#table A\n#columntype byte word\n#record 1 2\n#record 3\n"));
    EXPECT_EQ(db.GetRecordCount("A"), 1);
    // #recordin names its table, so it can add to A without a #table line in this text. The
    // successful load also replaces the earlier error with Noerr.
    ASSERT_TRUE(db.LoadText("#recordin A 4 5\n#end\n"));
    EXPECT_EQ(db.GetRecordCount("A"), 2);
    EXPECT_EQ(db.GetErrorMessage(), "Noerr");
}

// Lookups by value find a column's field in every record: records read before a later
// "columntype" have no field of the new columns, and of two columns of one name the
// first is the one asked about.
TEST(ORDatabase, LookupsByValueOverLaterAndSameNamedColumns) {
    ORDatabase db;
    // A second #columntype adds columns to the existing ones, and the next #columnname names all
    // three again. The first two records are 2 bytes long; the last two also carry a word at
    // offset 2.
    ASSERT_TRUE(db.LoadText("#table A\n#columntype byte byte\n#columnname Kind Kind\n"
                            "#record 1 2\n#record 2 1\n"
                            "#columntype word\n#columnname Kind Kind Later\n"
                            "#record 1 2 7\n#record 3 3 7\n#end\n"))
        << db.GetErrorMessage();
    // The first Kind column holds 1, 2, 1, 3 and the second 2, 1, 2, 3. Counting two 1s and one 2
    // is therefore possible only from the first column.
    EXPECT_EQ(db.CountRecordsWithValue("A", "Kind", 1), 2);
    EXPECT_EQ(db.CountRecordsWithValue("A", "Kind", 2), 1);
    EXPECT_EQ(db.FindRecordByValue("A", "Kind", 2, 0), db.GetRecordByOrder("A", 1));
    EXPECT_EQ(db.CountRecordsWithValue("A", "Later", 7), 2);
    // The two older records are not taken to hold a zero in the column they lack.
    EXPECT_EQ(db.CountRecordsWithValue("A", "Later", 0), 0);
    EXPECT_EQ(db.FindRecordByValue("A", "Later", 7, 0), db.GetRecordByOrder("A", 2));
    EXPECT_EQ(db.FindRecordByValue("A", "Later", 7, 1), db.GetRecordByOrder("A", 3));
    EXPECT_EQ(db.FindRecordByValue("A", "Later", 7, 2), nullptr);
    int type = 0;
    // Match 1 for Kind 1 is the record at order 2, which has the Later field. Match 0, asked for
    // at the end, is the record at order 0: it is found but has no such field, so the result is
    // null.
    const void* later = db.GetFieldByValue("Later", "A", "Kind", "1", 1, type);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(type, kORColumnWord);
    EXPECT_EQ(static_cast<const std::uint8_t*>(later)[0], 7);
    EXPECT_EQ(db.GetFieldByValue("Later", "A", "Kind", "1", 0, type), nullptr);
}

TEST(ORDatabase, LoadsFilesThroughThePathResolver) {
    DataTestRoot root;
    root.WriteBytes("ResSystem/Items.txt",
                    std::vector<std::uint8_t>(kItems, kItems + std::strlen(kItems)));
    ORDatabase db;
    // The file was written with a forward slash and other letter case, so the load succeeds only
    // if the path is resolved without regard to either.
    ASSERT_TRUE(db.Load("RESSYSTEM\\items.TXT")) << db.GetErrorMessage();
    EXPECT_EQ(db.GetRecordCount("Items"), 3);
    EXPECT_GT(db.GetLineCount(), 0);
    ORDatabase missing;
    EXPECT_FALSE(missing.Load("ResSystem\\Nothing.txt"));
    EXPECT_EQ(missing.GetErrorMessage(), "File not found");
}

// A file is read as its text in memory would be: lines longer than a piece, a last line
// without its line feed and a zero byte give the same tables, errors and line counts.
TEST(ORDatabase, FilesReadAsTheirText) {
    const std::string longComment = "; " + std::string(ORDatabase::kMaxLine + 10, 'c');
    // The third text is 40 characters long, and the length 41 takes in the literal's own zero
    // byte. The fourth has a number far too long for a byte column and the fifth has no #end, so
    // failing loads are compared as well.
    const std::string texts[] = {
        std::string(kItems) + longComment + "\n",
        "#table A\n#columntype byte\n" + longComment + "\n#record 1\n#end",
        std::string("#table A\n#columntype byte\n#record 1\n#end", 41), // with the zero byte after it
        "#table A\n#columntype byte\n#record " + std::string(ORDatabase::kMaxLine, '1') + "\n#end\n",
        "#table A\n#columntype byte\n#record 2",
    };
    for (const std::string& text : texts) {
        DataTestRoot root;
        root.WriteBytes("ResSystem/Text.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
        ORDatabase fromFile;
        ORDatabase fromText;
        const bool loaded = fromFile.Load("ResSystem\\Text.txt");
        // The result itself is not prescribed; what counts is that both ways of loading agree on
        // it.
        EXPECT_EQ(fromText.LoadText(text), loaded) << text.substr(0, 60);
        EXPECT_EQ(fromFile.GetErrorMessage(), fromText.GetErrorMessage()) << text.substr(0, 60);
        EXPECT_EQ(fromFile.GetLineCount(), fromText.GetLineCount()) << text.substr(0, 60);
        // Each text defines either A or Items, and the absent table must give the same answer on
        // both sides too.
        EXPECT_EQ(fromFile.GetRecordCount("A"), fromText.GetRecordCount("A"));
        EXPECT_EQ(fromFile.GetRecordCount("Items"), fromText.GetRecordCount("Items"));
    }
}

TEST(ORDatabase, ListKeepsTakeOrderAndReleases) {
    List<int> list(3);
    int* a = list.Take();
    int* b = list.Take();
    int* c = list.Take();
    // All three items are in use, and Take does not grow the list by itself: it returns null.
    EXPECT_EQ(list.Take(), nullptr);
    *a = 1;
    *b = 2;
    *c = 3;
    EXPECT_TRUE(list.Release(b));
    // Releasing an item that is no longer in use is refused, not counted twice.
    EXPECT_FALSE(list.Release(b));
    int* again = list.Take();
    *again = 4;
    std::vector<int> seen;
    list.ForEachItem([&](const int* item) {
        seen.push_back(*item);
        return true;
    });
    // The item taken again stands last, after 3: the walk follows the order of taking, not the
    // place that b had before.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
    ListEraser<int> eraser(list);
    // The eraser releases items while ForEach is walking over them, so the walk must be able to go
    // on after its current item has gone.
    list.ForEach(eraser);
    EXPECT_EQ(list.GetUsedCount(), 0u);
}

// Counts constructor runs in a static counter, which outlives each list and so has to be reset
// before a test relies on it.
struct ORListCountedItem {
    static inline int ms_iMade = 0;
    ORListCountedItem() { ++ms_iMade; }
};

TEST(ORDatabase, ListMakesItemsWhenTheirNodeIsFirstTaken) {
    ORListCountedItem::ms_iMade = 0;
    List<ORListCountedItem> list(2);
    // Creating the list reserves room for two items but constructs none.
    EXPECT_EQ(ORListCountedItem::ms_iMade, 0);
    EXPECT_EQ(list.GetCapacity(), 2u);
    ORListCountedItem* first = list.Take();
    ORListCountedItem* second = list.Take();
    EXPECT_EQ(ORListCountedItem::ms_iMade, 2);
    EXPECT_NE(first, second);
    EXPECT_TRUE(list.Release(first));
    EXPECT_EQ(list.Take(), first) << "a released item is taken again, not made anew";
    // Grow adds to the capacity rather than setting it, 2 + 8 = 10, and constructs nothing in the
    // new room.
    EXPECT_TRUE(list.Grow(8));
    EXPECT_EQ(ORListCountedItem::ms_iMade, 2);
    EXPECT_EQ(list.GetCapacity(), 10u);
}

} // namespace

/*
 * Checks how library files are opened, upgraded or refused, and checks the low-level statement
 * runner and the feeder loader. LibraryTest tests start from the fixture's open copy of the
 * template at path. TDMOpen and TDMClosed tests build their own files in a TempDir, by copying the
 * template, by a script or by CraftedLibrary, and open them with a fresh TDM. Every TDMOpen test
 * that copies the template calls SetProgramDir before TemplateLibraryPath. What the user was shown
 * or what was logged is read back from Ui(), which is reset before an open whose message is
 * checked.
 */
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/library/tdm.h"

#include "support/library_fixture.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace tav {
namespace {

using test::LibraryTest;
using test::RawDb;
using test::Ui;

std::vector<std::string> ColumnsOf(const std::string& path, const std::string& table) {
    RawDb raw(path);
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.get(), ("SELECT name FROM pragma_table_info('" + table + "')").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// The fixture's library is a copy of the template: every table the loaders use is there with its
// full column list and no rows, and opening it shows nothing.
TEST_F(LibraryTest, TemplateHoldsTheWholeSchemaAndOpensEmpty) {
    EXPECT_TRUE(db.IsProjectOpen());
    EXPECT_EQ(db.ProjectFile(), path);
    EXPECT_TRUE(Ui().shown.empty());
    EXPECT_EQ(ColumnsOf(path, "picture"),
              (std::vector<std::string>{"id", "class_id", "name", "width", "height", "Deleted", "image", "bkImage"}));
    EXPECT_EQ(ColumnsOf(path, "group_def"), (std::vector<std::string>{"picture_id", "start_line", "end_line", "group",
                                                                        "flag", "sc_mode", "pos_mode", "feed_no"}));
    EXPECT_EQ(ColumnsOf(path, "class"), (std::vector<std::string>{"id", "parent_id", "name"}));
    EXPECT_EQ(ColumnsOf(path, "color_def"), (std::vector<std::string>{"picture_id"}));
    EXPECT_EQ(ColumnsOf(path, "feeder_def"), (std::vector<std::string>{"picture_id", "feeder_no", "group_no"}));
    // feeder_assign's nine columns match the nine values that each insert in the feeder test
    // gives.
    EXPECT_EQ(ColumnsOf(path, "feeder_assign").size(), 9u);
    EXPECT_EQ(count("SELECT count(*) FROM picture") + count("SELECT count(*) FROM class"), 0);
    EXPECT_TRUE(db.ListClasses(-1).empty());
    EXPECT_TRUE(db.ListPictures(-1).empty());
    EXPECT_TRUE(db.ListRecycleBin().empty());
}

// The script makes a library in the old layout. One open adds the missing columns so both tables
// end in the current order, and a second open finds them there and adds none.
TEST(TDMOpen, UpgradeAddsTheFourColumnsInOrderOnceAndKeepsOldRows) {
    test::TempDir dir;
    const std::string path = dir.file("old.mvd");
    test::MakeLibraryFromScript("library_old_schema.sql", path);
    TDM dm;
    ASSERT_TRUE(dm.OpenProject(path));
    dm.CloseProject();
    const std::vector<std::string> groupCols{"picture_id", "start_line", "end_line", "group",
                                             "flag",       "sc_mode",    "pos_mode", "feed_no"};
    EXPECT_EQ(ColumnsOf(path, "group_def"), groupCols);
    EXPECT_EQ(ColumnsOf(path, "picture").back(), "bkImage");
    // Opening again adds nothing.
    ASSERT_TRUE(dm.OpenProject(path));
    dm.CloseProject();
    EXPECT_EQ(ColumnsOf(path, "group_def"), groupCols);
    // There are eight picture columns after the second open, as after the first.
    EXPECT_EQ(ColumnsOf(path, "picture").size(), 8u);

    // The old rows are there, their new columns NULL, and read with the
    // loaders' defaults.
    ASSERT_TRUE(dm.OpenProject(path));
    // Rows written before the upgrade keep their ids and names: class 1, and pattern 2 of size 4
    // by 4.
    EXPECT_EQ(dm.ListClasses(-1), (std::vector<LibClass>{{1, -1, "旧分类"}}));
    EXPECT_EQ(dm.ListPictures(-1), (std::vector<LibPicture>{{2, -1, "边框", false, 4, 4}}));
    std::vector<TGroupDef> groups;
    EXPECT_TRUE(dm.LoadGroupDef(groups, 1));
    ASSERT_EQ(groups.size(), 3u);
    // The upgrade's columns are NULL in old rows and load as 255, 0 and 0.
    EXPECT_EQ(groups[0], (TGroupDef{0, 9, 10, 3, 255, 0, 0}));
    EXPECT_EQ(groups[1], (TGroupDef{10, 19, 10, 11, 255, 0, 0}));  // group 5 loads as 10
    EXPECT_EQ(groups[2], (TGroupDef{20, 29, 12, 11, 255, 0, 0}));
}

// A path with no file behind it fails quietly and leaves the library already open in place, unlike
// a file that exists but is no library.
TEST(TDMOpen, FileThatDoesNotExistLeavesTheOpenLibraryOpenSilently) {
    test::TempDir dir;
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    const std::string path = dir.file("a.mvd");
    std::filesystem::copy_file(TemplateLibraryPath(), path);
    TDM dm;
    ASSERT_TRUE(dm.OpenProject(path));
    Ui().reset();
    EXPECT_FALSE(dm.OpenProject(dir.file("missing.mvd")));
    EXPECT_TRUE(dm.IsProjectOpen());
    EXPECT_EQ(dm.ProjectFile(), path);
    EXPECT_TRUE(Ui().shown.empty());
}

// A copy of the template at path changed by one statement, as another
// program (or a damaged file) could leave it.
void CraftedLibrary(const std::string& path, const std::string& sql) {
    // copy_file with its default options throws if path already exists, so each crafted library
    // needs a fresh path.
    std::filesystem::copy_file(TemplateLibraryPath(), path);
    // The one statement goes through a separate raw connection, not through TDM, so it is written
    // exactly as given.
    RawDb(path).exec(sql);
}

// Each case first opens a good copy of the template, then tries the bad file: that open fails, the
// good library is closed as well, and a single message shows a fixed first line with the reason on
// a line of its own.
TEST(TDMOpen, FileThatIsNoLibraryIsRefusedWithAMessageAndClosesTheOldOne) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    // Four files that are no usable library and three template copies, each holding one row whose
    // id cannot be read: 4294967301 is 2^32 + 5, which cut to 32 bits would read as pattern 5.
    const std::vector<Case> cases = {
        {"text file", [](const std::string& p) { std::ofstream(p) << "this is not a library\n"; }},
        {"empty file", [](const std::string& p) { std::ofstream{p}; }},
        {"sqlite without the tables",
         [](const std::string& p) {
             RawDb raw(p);
             raw.exec("CREATE TABLE picture (id INTEGER PRIMARY KEY, name TEXT)");
         }},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        // Ids past 32 bits would be cut to their low bits: deleting one
        // pattern would delete another, a save would overwrite another face.
        {"pattern id past 32 bits", [](const std::string& p) { CraftedLibrary(p, "INSERT INTO picture (id, class_id, name) VALUES (4294967301, -1, 'x')"); }},
        {"class id past 32 bits", [](const std::string& p) { CraftedLibrary(p, "INSERT INTO class (id, parent_id, name) VALUES (4294967297, -1, 'c')"); }},
        {"pattern id below 1", [](const std::string& p) { CraftedLibrary(p, "INSERT INTO picture (id, class_id, name) VALUES (-1, -1, 'z')"); }},
    };
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string good = dir.file("good.mvd");
        std::filesystem::copy_file(TemplateLibraryPath(), good);
        const std::string bad = dir.file("bad.mvd");
        c.make(bad);
        // The bytes are kept before the open to show that a refused open writes nothing to the
        // file; a folder has no bytes and is skipped below.
        const auto before = std::filesystem::is_regular_file(bad) ? ReadFileBytes(bad) : std::vector<uint8_t>{};
        TDM dm;
        ASSERT_TRUE(dm.OpenProject(good));
        Ui().reset();
        EXPECT_FALSE(dm.OpenProject(bad));
        EXPECT_FALSE(dm.IsProjectOpen());
        ASSERT_EQ(Ui().shown.size(), 1u);
        EXPECT_EQ(Ui().last().text.substr(0, Ui().last().text.find('\n')), "无法打开文件!");
        EXPECT_NE(Ui().last().text.find('\n'), std::string::npos);  // the reason on its own line
        EXPECT_EQ(Ui().last().caption, "提示");
        EXPECT_EQ(Ui().last().flags, 48);
        // The file is left as it was.
        if (std::filesystem::is_regular_file(bad)) {
            EXPECT_EQ(ReadFileBytes(bad), before);
        }
        // With no library open, a name look-up gives its empty failure value.
        EXPECT_EQ(dm.GetPictureName(1), "");
    }
}

// Rows whose class reference or size does not fit in 32 bits: the library
// opens, lists every other pattern, and one message names the row left
// out, its column and its value. Values that the reads take as numbers in
// range (texts and reals) are listed as before.
TEST(TDMOpen, RowPastThirtyTwoBitsIsLeftOutNamingItsRowAndTheOthersAreListed) {
    struct Case {
        const char* what;
        const char* update;   // on pattern 3
        const char* named;    // in the message
    };
    // The huge real is checked only up to the opening parenthesis. The text beginning with
    // 4294967303 is taken as out of range by its leading digits and is named with its whole text.
    const std::vector<Case> cases = {
        {"width past 32 bits", "UPDATE picture SET width = 4294967296 WHERE id = 3", "图形 3 的宽度 (4294967296)"},
        {"height past 32 bits", "UPDATE picture SET height = 99999999999 WHERE id = 3", "图形 3 的高度 (99999999999)"},
        {"negative height past 32 bits", "UPDATE picture SET height = -2147483649 WHERE id = 3",
         "图形 3 的高度 (-2147483649)"},
        {"width as a huge real", "UPDATE picture SET width = 1e300 WHERE id = 3", "图形 3 的宽度 ("},
        {"class reference past 32 bits", "UPDATE picture SET class_id = 4294967303 WHERE id = 3", "图形 3 的分类 (4294967303)"},
        {"class reference as a text past 32 bits", "UPDATE picture SET class_id = '4294967303 x' WHERE id = 3",
         "图形 3 的分类 (4294967303 x)"},
    };
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::string path = dir.file("five.mvd");
        // The template copy has no patterns, so the five rows get ids 1 to 5; each case damages
        // only row 3, which leaves ids 1, 2, 4 and 5 in both the full listing and the top level's.
        CraftedLibrary(path, "INSERT INTO picture (name, width, height) VALUES ('a', 4, 4), ('b', 4, 4), ('c', 4, 4), "
                             "('d', 4, 4), ('e', 4, 4)");
        RawDb(path).exec(c.update);
        TDM dm;
        Ui().reset();
        ASSERT_TRUE(dm.OpenProject(path));
        ASSERT_EQ(Ui().shown.size(), 1u);
        // The message's first line counts the damaged rows, 1 here, and each named row follows on
        // a line of its own.
        EXPECT_EQ(Ui().last().text.substr(0, Ui().last().text.find('\n')), "图库中有 1 行已损坏, 未列出:");
        EXPECT_NE(Ui().last().text.find(std::string("\n") + c.named), std::string::npos) << Ui().last().text;
        std::vector<int> ids;
        for (const LibPicture& p : dm.ListAllPictures()) ids.push_back(p.id);
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5}));
        ids.clear();
        for (const LibPicture& p : dm.ListPictures(-1)) ids.push_back(p.id);
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5}));
    }

    test::TempDir dir;
    const std::string path = dir.file("five.mvd");
    CraftedLibrary(path, "INSERT INTO picture (name, width, height) VALUES ('a', 4, 4), ('b', 4, 4), ('c', 4, 4), "
                         "('d', 4, 4), ('e', 4, 4)");
    // These values are taken as numbers: the text 12px gives 12 and the real 2.5 gives 2, so row 3
    // is listed with those sizes and nothing is shown.
    RawDb(path).exec("UPDATE picture SET width = '12px', height = 2.5 WHERE id = 3");
    TDM dm;
    Ui().reset();
    ASSERT_TRUE(dm.OpenProject(path));
    const std::vector<LibPicture> all = dm.ListAllPictures();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[2].width, 12);
    EXPECT_EQ(all[2].height, 2);
    EXPECT_TRUE(Ui().shown.empty());
}

// A stored value of a megabyte that begins with a number out of range: the
// message and the log line name the row and show a few dozen characters of
// the value, not the value.
TEST(TDMOpen, HugeValueIsCutInTheMessageAndTheLog) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    test::TempDir dir;
    const std::string path = dir.file("huge.mvd");
    CraftedLibrary(path, "INSERT INTO picture (name, width, height) VALUES ('a', 4, 4), ('b', 4, 4)");
    // The hex of 524288 zero bytes is 1048576 zeros, and each pair becomes one x, so the width is
    // eleven nines followed by 524288 x characters.
    RawDb(path).exec("UPDATE picture SET width = '99999999999' || replace(hex(zeroblob(524288)), '00', 'x') WHERE id = 2");
    TDM dm;
    Ui().reset();
    ASSERT_TRUE(dm.OpenProject(path));
    ASSERT_EQ(Ui().shown.size(), 1u);
    const std::string& text = Ui().last().text;
    // The message stays under 300 bytes and the log line under 400, although the value runs to
    // over half a million characters; both show only its start, and the message ends it with three
    // dots.
    EXPECT_LT(text.size(), 300u);
    EXPECT_NE(text.find("\n图形 2 的宽度 (99999999999xxxxxxxxxxxxxxxxxxxxxxxxxxxxx...)"), std::string::npos) << text;
    ASSERT_FALSE(Ui().logged.empty());
    EXPECT_LT(Ui().logged.back().size(), 400u);
    EXPECT_NE(Ui().logged.back().find("图形 2 的宽度 (99999999999xxxx"), std::string::npos);
    // Pattern 2 is left out, so only one pattern is listed.
    EXPECT_EQ(dm.ListAllPictures().size(), 1u);

    // A class whose parent is such a value: named in as few characters.
    const std::string classes = dir.file("classes.mvd");
    // The same TDM then opens a second crafted file whose only class has such a value as its
    // parent; the open switches libraries and names the class row, cut in the same way.
    CraftedLibrary(classes, "INSERT INTO class (parent_id, name) VALUES ('99999999999' || "
                            "replace(hex(zeroblob(524288)), '00', 'y'), 'c')");
    Ui().reset();
    ASSERT_TRUE(dm.OpenProject(classes));
    ASSERT_EQ(Ui().shown.size(), 1u);
    EXPECT_LT(Ui().last().text.size(), 300u);
    EXPECT_NE(Ui().last().text.find("的上级分类 (99999999999yyyy"), std::string::npos) << Ui().last().text;
}

// Eleven readable patterns and one whose height is 99999999999: the eleven
// are listed and the twelfth is named.
TEST(TDMOpen, OneDamagedRowOfTwelveLeavesElevenListed) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    test::TempDir dir;
    const std::string path = dir.file("twelve.mvd");
    std::string insert = "INSERT INTO picture (name, width, height, Deleted) VALUES ";
    // Builds one INSERT of twelve rows, p1 to p12, with a comma before every row after the first.
    for (int i = 1; i <= 12; ++i) insert += std::string(i > 1 ? ", " : "") + "('p" + std::to_string(i) + "', 8, 8, 0)";
    CraftedLibrary(path, insert);
    // Row 7's height is past 32 bits; the row is missing from both listings and from FindPicture,
    // and it alone is named.
    RawDb(path).exec("UPDATE picture SET height = 99999999999 WHERE id = 7");
    TDM dm;
    Ui().reset();
    ASSERT_TRUE(dm.OpenProject(path));
    EXPECT_EQ(dm.ListPictures(-1).size(), 11u);
    EXPECT_EQ(dm.ListAllPictures().size(), 11u);
    EXPECT_FALSE(dm.FindPicture(7).has_value());
    ASSERT_EQ(Ui().shown.size(), 1u);
    EXPECT_NE(Ui().last().text.find("图形 7 的高度 (99999999999)"), std::string::npos);
}

// Many damaged rows: the message names the first five and counts the rest.
TEST(TDMOpen, ManyDamagedRowsAreCountedInOneMessage) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    test::TempDir dir;
    const std::string path = dir.file("many.mvd");
    std::string insert = "INSERT INTO picture (name, width, height) VALUES ";
    // All nine rows get a width of 2^32, so every one of them is damaged.
    for (int i = 1; i <= 9; ++i) insert += std::string(i > 1 ? ", " : "") + "('p" + std::to_string(i) + "', 4294967296, 8)";
    CraftedLibrary(path, insert);
    TDM dm;
    Ui().reset();
    ASSERT_TRUE(dm.OpenProject(path));
    ASSERT_EQ(Ui().shown.size(), 1u);
    const std::string& text = Ui().last().text;
    // Six line breaks make seven lines: the count of 9, five named rows, and a last line for the 9
    // - 5 = 4 rows not named.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
    EXPECT_EQ(text.substr(0, text.find('\n')), "图库中有 9 行已损坏, 未列出:");
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "另有 4 行");
}

// The cases run in order on one table, so classesAfter adds up from case to case. Empty or blank
// input is refused; one statement runs even with a trailing semicolon, spaces or comment; a second
// statement or garbage after the first makes the call fail and runs neither, as the unchanged
// counts show.
TEST_F(LibraryTest, ExecSqlOnRunsExactlyOneStatement) {
    struct Case {
        std::string sql;
        bool result;
        long long classesAfter;
    };
    const std::vector<Case> cases = {
        {"   \t\n ", false, 0},
        {"", false, 0},
        {"INSERT INTO class (parent_id, name) VALUES (-1, 'a')", true, 1},
        {"  INSERT INTO class (parent_id, name) VALUES (-1, 'b');  ", true, 2},
        {"INSERT INTO class (parent_id, name) VALUES (-1, 'c'); DELETE FROM class", false, 2},
        {"INSERT INTO class (parent_id, name) VALUES (-1, 'd'); -- a comment", true, 3},
        {"INSERT INTO nosuch VALUES (1)", false, 3},
        {"SELECT * FROM class", true, 3},
        {"DELETE FROM class WHERE name = 'a'; garbage", false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(ExecSqlOn(db.Connection(), c.sql), c.result);
        EXPECT_EQ(count("SELECT count(*) FROM class"), c.classesAfter);
    }
    // A null connection gives false.
    EXPECT_FALSE(ExecSqlOn(nullptr, "SELECT 1"));
}

// A second connection reads the committed row while the library stays open, and after the
// library's rename it reads the new name; the journal mode reported is delete.
TEST_F(LibraryTest, AnotherProcessCanReadWhileTheLibraryIsOpen) {
    const int id = addRow("共享");
    RawDb other(path);
    EXPECT_EQ(other.text("SELECT name FROM picture WHERE id = " + std::to_string(id)), "共享");
    // Its read does not keep this connection from writing afterwards.
    EXPECT_TRUE(db.RenamePicture(id, "共享2"));
    EXPECT_EQ(other.text("SELECT name FROM picture WHERE id = " + std::to_string(id)), "共享2");
    EXPECT_EQ(other.text("PRAGMA journal_mode"), "delete");
}

// Pattern 7 has feeders 3, 239, 240 and -1, and pattern 8 has feeder 5. The list of three comes
// back as a single record: feeders 3 and 239 get their groups, 240 and -1 are ignored, and feeder
// 5 stays 0.
TEST_F(LibraryTest, LoadFeederDefFillsOneRecordAndIgnoresWhatDoesNotFit) {
    RawDb raw(path);
    raw.exec("INSERT INTO feeder_def VALUES (7, 3, 12), (7, 239, 13), (7, 240, 11), (7, -1, 11), (8, 5, 10)");
    // Twenty rows for feeder 3; the checks below show the first sixteen filling entries 0 to 15 in
    // insertion order, each entry holding the row's eight values.
    for (int k = 0; k < 20; ++k)
        raw.exec("INSERT INTO feeder_assign VALUES (3, " + std::to_string(k) + ", 1, 2, 3, 4, 5, 6, 256)");
    raw.exec("INSERT INTO feeder_assign VALUES (239, 9, 9, 9, 9, 9, 9, 9, 9), (240, 1, 1, 1, 1, 1, 1, 1, 1)");
    std::vector<TFeederAssign> list(3);
    EXPECT_TRUE(db.LoadFeederDef(list, 7));
    ASSERT_EQ(list.size(), 1u);
    const TFeederAssign& r = list[0];
    EXPECT_EQ(r.groups[3], 12);
    EXPECT_EQ(r.groups[239], 13);
    EXPECT_EQ(r.groups[5], 0);  // another pattern's feeder
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(r.lists[3][k][0], k);
        EXPECT_EQ(r.lists[3][k][7], 0);  // low 8 bits of 256
    }
    // Feeder 239's one row fills its first entry, and its second entry stays 0.
    EXPECT_EQ(r.lists[239][0][0], 9);
    EXPECT_EQ(r.lists[239][1][0], 0);

    // A pattern with no feeder rows loads successfully as an empty list, and saving that empty
    // list succeeds.
    EXPECT_TRUE(db.LoadFeederDef(list, 99));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(db.SaveFeederDef(list, 7));
}

// With no library open each call returns its failure value, except LoadGroupDef, which throws
// DatabaseError instead.
TEST(TDMClosed, OperationsGiveTheirFailureValues) {
    TDM dm;
    EXPECT_FALSE(dm.IsProjectOpen());
    EXPECT_EQ(dm.GetPictureName(1), "");
    EXPECT_EQ(dm.MakeUniqueName("a"), "");
    EXPECT_EQ(dm.FindPictureId("a"), -1);
    EXPECT_FALSE(dm.CopyPicture(-1, 1));
    EXPECT_FALSE(dm.DeletePicture(1));
    EXPECT_FALSE(dm.DeleteClass(1));
    EXPECT_FALSE(dm.RenamePicture(1, "a"));
    EXPECT_FALSE(dm.RenameClass(1, "a"));
    EXPECT_FALSE(dm.AddClass(-1, "a"));
    EXPECT_FALSE(dm.MoveClass(1, -1));
    EXPECT_FALSE(dm.MovePicture(1, -1));
    EXPECT_TRUE(dm.ListClasses(-1).empty());
    EXPECT_FALSE(dm.FindPicture(1).has_value());
    std::vector<TGroupDef> groups;
    EXPECT_THROW(dm.LoadGroupDef(groups, 1), DatabaseError);
    EXPECT_FALSE(dm.SaveGroupDef(groups, 1));
}

// A library whose next id would not fit in 32 bits refuses the insert
// (nothing is written) rather than hand out an id cut to its low bits.
TEST_F(LibraryTest, InsertsWhoseIdWouldPass32BitsAreRefused) {
    const int id = addRow("p");
    // This sets every entry in sqlite_sequence, which after addRow holds picture's, to 2147483647,
    // the largest int; the next statement adds class's entry at the same value, so both tables'
    // next id would be 2147483648.
    ASSERT_TRUE(ExecSqlOn(db.Connection(), "UPDATE sqlite_sequence SET seq = 2147483647"));
    ASSERT_TRUE(ExecSqlOn(db.Connection(), "INSERT INTO sqlite_sequence (name, seq) SELECT 'class', 2147483647 "
                                           "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'class')"));
    Bitmap pic = Bitmap::create(2, 2, PixelFormat::pf8bit);
    // A new pattern, a copy and a new class are all refused; the kept error mentions 32, and the
    // counts show that nothing was written.
    EXPECT_EQ(db.SavePicture(-1, -1, false, "n", &pic), -1);
    EXPECT_FALSE(db.CopyPicture(-1, id));
    EXPECT_FALSE(db.AddClass(-1, "c"));
    EXPECT_NE(db.LastError().find("32"), std::string::npos) << db.LastError();
    EXPECT_EQ(count("SELECT count(*) FROM picture"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM class"), 0);
    // The pattern that is there is still saved in place.
    EXPECT_EQ(db.SavePicture(-1, id, false, "", &pic), id);
}

} // namespace
} // namespace tav

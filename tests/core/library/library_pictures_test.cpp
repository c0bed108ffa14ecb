// Names, copies, renames, moves and deletes of patterns and classes, and the
// library tree's look-ups.
#include "core/base/errors.h"
#include "core/library/tdm.h"
#include "support/library_fixture.h"

#include <functional>

namespace tav {
namespace {

using test::LibraryTest;
using test::RawDb;
using test::Ui;

// Each case empties the picture table, adds the present names and asks for a name built on base.
// Comparisons ignore case, but the result keeps base as typed: with abc, ABC1 and Abc2 present,
// aBc gets aBc3. The counter found is the lowest free one, not one past the highest: with p, p1
// and p3 present the answer is p2. When base itself is free it comes back bare, even if base2
// exists.
TEST_F(LibraryTest, MakeUniqueNameIgnoresCaseAndHasNoCap) {
    struct Case {
        std::vector<std::string> present;
        std::string base, expected;
    };
    // In the first p case, p01 has a leading zero and p1x has text after its digits, so neither
    // takes counter 1, and p1 is free whatever p2 and the long counter hold. With a_c present, abc
    // is free because the underscore is matched as itself, not as any one character.
    const std::vector<Case> cases = {
        {{}, "新图形", "新图形"},
        {{"新图形", "新图形1"}, "新图形", "新图形2"},
        {{"ABC"}, "abc", "abc1"},
        {{"abc", "ABC1", "Abc2"}, "aBc", "aBc3"},
        {{"x 副本"}, "X 副本", "X 副本1"},
        {{"a%b", "a%b1"}, "a%b", "a%b2"},   // LIKE wildcards are plain text
        {{"a_c"}, "abc", "abc"},
        {{"新图形2"}, "新图形", "新图形"},
        // Only a counter as written without leading zeros takes a candidate;
        // a counter beyond every name, or beyond 64 bits, takes none.
        {{"p", "p01", "p1x", "p2", "p99999999999999999999999"}, "p", "p1"},
        {{"p", "p1", "p3", "p18446744073709551617"}, "p", "p2"},
        {{"P", "p1", "P2", "p4"}, "p", "p3"},
    };
    // SCOPED_TRACE tags a failure with its case's base, since every case runs inside this one
    // test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // Clearing goes through a separate raw connection, so each case sees only its own present
        // names.
        RawDb(path).exec("DELETE FROM picture");
        for (const std::string& n : c.present) addRow(n);
        EXPECT_EQ(db.MakeUniqueName(c.base), c.expected);
    }
    // base and base1 .. base100 taken (one of them in the recycle bin): the
    // next free counter, never a taken name.
    RawDb(path).exec("DELETE FROM picture");
    // The third argument 1 puts base in the recycle bin; it still counts as taken, so the answer
    // cannot be base itself.
    addRow("base", -1, 1);
    for (int i = 1; i <= 100; ++i) addRow("base" + std::to_string(i));
    // 101 names are taken, base and 1 through 100, so the first free counter is 101; reaching it
    // shows the search does not stop at 100.
    EXPECT_EQ(db.MakeUniqueName("base"), "base101");
}

// Muster and muster both match MUSTER, and the look-up returns a, the row added first. A name
// holding a quote is matched as plain text.
TEST_F(LibraryTest, FindPictureIdComparesWithoutCaseAndTakesTheFirst) {
    const int a = addRow("Muster");
    addRow("muster");
    const int q = addRow("it's");
    EXPECT_EQ(db.FindPictureId("MUSTER"), a);
    EXPECT_EQ(db.FindPictureId("it's"), q);
    // The failure values: -1 for a name with no row, and an empty string for an id with no row.
    EXPECT_EQ(db.FindPictureId("nothing"), -1);
    EXPECT_EQ(db.GetPictureName(q), "it's");
    EXPECT_EQ(db.GetPictureName(999), "");
}

// Leading and trailing spaces and tabs are removed whenever a name is read, by the single-name
// read and by both list reads alike.
TEST_F(LibraryTest, NamesAreReadTrimmed) {
    const int id = addRow("  花 \t");
    EXPECT_EQ(db.GetPictureName(id), "花");
    EXPECT_EQ(db.ListPictures(-1).at(0).name, "花");
    // The class goes in by raw SQL so its padded name reaches the table without passing through
    // AddClass.
    RawDb(path).exec("INSERT INTO class (parent_id, name) VALUES (-1, ' 类 ')");
    EXPECT_EQ(db.ListClasses(-1).at(0).name, "类");
}

// Names holding quotes and SQL comment marks are stored and found exactly as typed, and the
// neighbouring rows b and c2 keep their names.
TEST_F(LibraryTest, RenameStoresTheNameExactlyAsTypedAndOnlyForThatRow) {
    const int a = addRow("a");
    const int b = addRow("b");
    const int c1 = addClass(-1, "c1");
    const int c2 = addClass(-1, "c2");
    const std::string tricky = "x' --";
    EXPECT_TRUE(db.RenamePicture(a, tricky));
    EXPECT_EQ(db.GetPictureName(a), tricky);
    EXPECT_EQ(db.GetPictureName(b), "b");
    EXPECT_EQ(db.FindPictureId(tricky), a);
    EXPECT_TRUE(db.RenameClass(c1, "'; DROP TABLE class; --"));
    // Listing both classes shows that c2 is untouched and that the class table still exists.
    EXPECT_EQ(db.ListClasses(-1), (std::vector<LibClass>{{c1, -1, "'; DROP TABLE class; --"}, {c2, -1, "c2"}}));
}

// The source gets an image, a back image and a size by raw SQL, plus two group records, and is
// then copied once into a class and once to the top level.
TEST_F(LibraryTest, CopiesAreNamedWithTheCopyMarkAndCarryFrontFaceAndGroupRecords) {
    const int src = addRow("X", -1);
    RawDb raw(path);
    raw.exec("UPDATE picture SET image = x'0102', bkImage = x'0304', width = 5, height = 6 WHERE id = " +
             std::to_string(src));
    std::vector<TGroupDef> groups = {{0, 4, 11, 11, 3, 1, 7}, {5, 9, 12, 11, 0, 0, 0}};
    ASSERT_TRUE(db.SaveGroupDef(groups, src));
    const int cls = addClass(-1, "目标");

    ASSERT_TRUE(db.CopyPicture(cls, src));
    ASSERT_TRUE(db.CopyPicture(-1, src));
    // The second copy finds the first copy's name taken and gets counter 1, as MakeUniqueName's
    // counting does.
    const int first = db.FindPictureId("X 副本");
    const int second = db.FindPictureId("X 副本1");
    // Each copy is a new row whose id is higher than that of the pattern before it.
    ASSERT_GT(first, src);
    ASSERT_GT(second, first);
    EXPECT_EQ(db.ListPictures(cls), (std::vector<LibPicture>{{first, cls, "X 副本", false}}));
    // One text per row, its fields joined by |, with the word null for a NULL back image or width,
    // so a single comparison checks four columns.
    const std::string row = "SELECT hex(image) || '|' || CASE WHEN bkImage IS NULL THEN 'null' ELSE hex(bkImage) END || '|' || "
                            "ifnull(width, 'null') || '|' || Deleted FROM picture WHERE id = ";
    // The copy carries the front image only: its back image and width are NULL and it is not in
    // the recycle bin.
    EXPECT_EQ(raw.text(row + std::to_string(first)), "0102|null|null|0");
    for (int copy : {first, second}) {
        std::vector<TGroupDef> loaded;
        // Both copies load the same group records: the first as saved, the second with 255 as its
        // fifth value where 0 was saved.
        ASSERT_TRUE(db.LoadGroupDef(loaded, copy));
        EXPECT_EQ(loaded, (std::vector<TGroupDef>{{0, 4, 11, 11, 3, 1, 7}, {5, 9, 12, 11, 255, 0, 0}}));
    }
    // The source is unchanged.
    EXPECT_EQ(raw.text(row + std::to_string(src)), "0102|0304|5|0");
}

// DeletePicture removes the row itself, so a copy of that id finds no source; the count shows no
// copy row was left behind.
TEST_F(LibraryTest, CopyOfAPatternThatIsGoneFailsAndWritesNothing) {
    const int src = addRow("gone");
    ASSERT_TRUE(db.DeletePicture(src));
    EXPECT_FALSE(db.CopyPicture(-1, src));
    EXPECT_EQ(count("SELECT count(*) FROM picture"), 0);
    // A name holding a quote copies like any other.
    const int q = addRow("it's");
    EXPECT_TRUE(db.CopyPicture(-1, q));
    EXPECT_GT(db.FindPictureId("it's 副本"), q);
}

// The trigger lets the source's own group record stand but aborts any group record written for
// another pattern, so the copy fails at its group records; the counts show that its new picture
// row is not kept either.
TEST_F(LibraryTest, AFailedCopyLeavesTheLibraryAsItWas) {
    const int src = addRow("X");
    std::vector<TGroupDef> groups = {{0, 4, 11, 11, 3, 1, 7}};
    ASSERT_TRUE(db.SaveGroupDef(groups, src));
    RawDb(path).exec("CREATE TRIGGER refuse BEFORE INSERT ON group_def WHEN NEW.picture_id <> " + std::to_string(src) +
                     " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(db.CopyPicture(-1, src));
    EXPECT_EQ(count("SELECT count(*) FROM picture"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM group_def"), 1);
}

// Both patterns get one row in each of the three per-pattern tables; the delete must remove the
// three rows of one pattern and leave the other's.
TEST_F(LibraryTest, DeletingAPatternDeletesItsRowsAndItsIdIsNeverReused) {
    const int keep = addRow("keep");
    const int gone = addRow("gone");
    RawDb raw(path);
    for (int id : {keep, gone})
        raw.exec("INSERT INTO group_def (picture_id, start_line) VALUES (" + std::to_string(id) + ", 0);"
                 "INSERT INTO color_def VALUES (" + std::to_string(id) + ");"
                 "INSERT INTO feeder_def VALUES (" + std::to_string(id) + ", 1, 10);");
    ASSERT_TRUE(db.DeletePicture(gone));
    EXPECT_FALSE(db.FindPicture(gone).has_value());
    EXPECT_TRUE(db.FindPicture(keep).has_value());
    // group_concat over what is left gives the kept id alone; a surviving row of the deleted
    // pattern would add a second id.
    for (const char* table : {"group_def", "color_def", "feeder_def"})
        EXPECT_EQ(raw.text(std::string("SELECT group_concat(picture_id) FROM ") + table), std::to_string(keep)) << table;
    // A new pattern gets a new id, never the deleted one.
    EXPECT_GT(addRow("new"), gone);
}

// Patterns in top, whether in the recycle bin or not, are deleted with it along with their group
// and colour rows. sub moves to the top level, keeps subsub below it and keeps its own pattern.
TEST_F(LibraryTest, DeletingAClassMovesItsSubClassesUpAndDeletesItsPatterns) {
    const int top = addClass(-1, "top");
    const int sub = addClass(top, "sub");
    const int subsub = addClass(sub, "subsub");
    const int other = addClass(-1, "other");
    const int inTop = addRow("in top", top);
    const int inTopBin = addRow("in top, bin", top, 1);
    const int inSub = addRow("in sub", sub);
    const int loose = addRow("loose", -1);
    RawDb raw(path);
    for (int id : {inTop, inTopBin, inSub})
        raw.exec("INSERT INTO group_def (picture_id, start_line) VALUES (" + std::to_string(id) + ", 0);"
                 "INSERT INTO color_def VALUES (" + std::to_string(id) + ");");

    // The patterns the delete takes, as the editors to close are found: the
    // class's own, the recycle bin's last; not the sub-class's.
    const int inTop2 = addRow("in top 2", top);
    // inTopBin was added before inTop2 yet comes after it: the class's patterns outside the
    // recycle bin come first in id order, then those in the bin.
    EXPECT_EQ(db.PatternsDeletedWithClass(top), (std::vector<int>{inTop, inTop2, inTopBin}));
    // A class with no patterns gives an empty list.
    EXPECT_EQ(db.PatternsDeletedWithClass(other), std::vector<int>{});

    ASSERT_TRUE(db.DeleteClass(top));
    // inTop2, which has no group or colour rows, is deleted as well.
    EXPECT_EQ(db.FindPicture(inTop2), std::nullopt);
    EXPECT_EQ(db.ListClasses(-1), (std::vector<LibClass>{{sub, -1, "sub"}, {other, -1, "other"}}));
    EXPECT_EQ(db.ListClasses(sub), (std::vector<LibClass>{{subsub, sub, "subsub"}}));
    EXPECT_EQ(db.ListPictures(sub), (std::vector<LibPicture>{{inSub, sub, "in sub", false}}));
    EXPECT_EQ(db.ListPictures(-1), (std::vector<LibPicture>{{loose, -1, "loose", false}}));
    // The recycle bin is empty because inTopBin went with its class.
    EXPECT_TRUE(db.ListRecycleBin().empty());
    // Only inSub's group and colour rows remain.
    EXPECT_EQ(raw.text("SELECT group_concat(picture_id) FROM group_def"), std::to_string(inSub));
    EXPECT_EQ(raw.text("SELECT group_concat(picture_id) FROM color_def"), std::to_string(inSub));
}

// With the class row's delete refused, sub is not moved up and the pattern and its group record
// are still there, so every step of DeleteClass is undone together.
TEST_F(LibraryTest, AFailedDeleteLeavesTheLibraryAsItWas) {
    const int top = addClass(-1, "top");
    const int sub = addClass(top, "sub");
    const int p = addRow("p", top);
    RawDb raw(path);
    raw.exec("INSERT INTO group_def (picture_id, start_line) VALUES (" + std::to_string(p) + ", 0)");
    raw.exec("CREATE TRIGGER refuse BEFORE DELETE ON class BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(db.DeleteClass(top));
    EXPECT_EQ(db.ListClasses(top), (std::vector<LibClass>{{sub, top, "sub"}}));
    EXPECT_EQ(db.ListPictures(top).size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM group_def"), 1);

    // A refused picture delete likewise leaves the pattern's group record in place.
    raw.exec("CREATE TRIGGER refuse_picture BEFORE DELETE ON picture BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(db.DeletePicture(p));
    EXPECT_EQ(count("SELECT count(*) FROM group_def"), 1);
}

// An empty name and a parent id with no class behind it are both refused, and the count of 2 shows
// neither wrote a row.
TEST_F(LibraryTest, AddClassNeedsANameAndAnExistingParent) {
    EXPECT_FALSE(db.AddClass(-1, ""));
    EXPECT_FALSE(db.AddClass(42, "orphan"));
    const int a = addClass(-1, "a");
    const int b = addClass(a, "b");
    EXPECT_EQ(db.ListClasses(a), (std::vector<LibClass>{{b, a, "b"}}));
    EXPECT_EQ(count("SELECT count(*) FROM class"), 2);
}

// The cases run in order and each move changes the tree the next one sees. a onto c is refused
// because c lies two levels below a; once c sits under d, putting d under c would make d its own
// ancestor, so that move is refused too.
TEST_F(LibraryTest, MovesKeepTheClassTreeFreeOfCycles) {
    const int a = addClass(-1, "a");
    const int b = addClass(a, "b");
    const int c = addClass(b, "c");
    const int d = addClass(-1, "d");
    struct Case {
        int cls, parent;
        bool moved;
    } cases[] = {
        {a, a, false},   // onto itself
        {a, c, false},   // onto its own sub-sub-class
        {a, 77, false},  // onto a class that does not exist
        {c, d, true},
        {a, d, true},
        {d, c, false},   // c now lies under d
        {c, -1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.cls) + " -> " + std::to_string(k.parent));
        EXPECT_EQ(db.MoveClass(k.cls, k.parent), k.moved);
    }
    // Final tree: c and d at the top in id order, a under d, and b still under a, since only a's
    // parent changed.
    EXPECT_EQ(db.ListClasses(-1), (std::vector<LibClass>{{c, -1, "c"}, {d, -1, "d"}}));
    EXPECT_EQ(db.ListClasses(d), (std::vector<LibClass>{{a, d, "a"}}));
    EXPECT_EQ(db.ListClasses(a), (std::vector<LibClass>{{b, a, "b"}}));
}

// Moving a pattern that is in the recycle bin changes its class but leaves it in the bin, so cls
// lists only p; a class id with no class is refused.
TEST_F(LibraryTest, MovingAPatternChangesOnlyItsClass) {
    const int cls = addClass(-1, "cls");
    const int p = addRow("p");
    const int bin = addRow("bin", -1, 1);
    EXPECT_TRUE(db.MovePicture(p, cls));
    EXPECT_TRUE(db.MovePicture(bin, cls));
    EXPECT_FALSE(db.MovePicture(p, 99));
    EXPECT_EQ(db.ListPictures(cls), (std::vector<LibPicture>{{p, cls, "p", false}}));
    EXPECT_EQ(db.ListRecycleBin(), (std::vector<LibPicture>{{bin, cls, "bin", true}}));
    // p has left the top level, and the bin pattern was never listed there.
    EXPECT_TRUE(db.ListPictures(-1).empty());
}

// Each list is in id order and splits on the recycle bin: ListPictures gives one class's patterns
// outside the bin, ListRecycleBin gives the bin's patterns from every class.
TEST_F(LibraryTest, TreeLookUpsListEachLevelInIdOrder) {
    const int c1 = addClass(-1, "one");
    const int c2 = addClass(-1, "two");
    const int c11 = addClass(c1, "one.one");
    const int p1 = addRow("p1", -1);
    const int p2 = addRow("p2", c1);
    const int p3 = addRow("p3", -1, 1);
    const int p4 = addRow("p4", -1);
    const int p5 = addRow("p5", c1, 1);
    EXPECT_EQ(db.ListClasses(-1), (std::vector<LibClass>{{c1, -1, "one"}, {c2, -1, "two"}}));
    EXPECT_EQ(db.ListClasses(c1), (std::vector<LibClass>{{c11, c1, "one.one"}}));
    EXPECT_TRUE(db.ListClasses(c2).empty());
    EXPECT_EQ(db.ListPictures(-1), (std::vector<LibPicture>{{p1, -1, "p1", false}, {p4, -1, "p4", false}}));
    EXPECT_EQ(db.ListPictures(c1), (std::vector<LibPicture>{{p2, c1, "p2", false}}));
    EXPECT_EQ(db.ListRecycleBin(), (std::vector<LibPicture>{{p3, -1, "p3", true}, {p5, c1, "p5", true}}));
    // FindPicture also returns a pattern in the bin, with its flag set.
    EXPECT_EQ(db.FindPicture(p5), (LibPicture{p5, c1, "p5", true}));
    // The thumbnail list: every pattern outside the recycle bin, with its size.
    RawDb(path).exec("UPDATE picture SET width = 30, height = 20 WHERE id = " + std::to_string(p2));
    // Only p2's size was set, so only its entry is built with a width and height.
    EXPECT_EQ(db.ListAllPictures(), (std::vector<LibPicture>{{p1, -1, "p1", false},
                                                             {p2, c1, "p2", false, 30, 20},
                                                             {p4, -1, "p4", false}}));
    EXPECT_FALSE(db.FindPicture(12345).has_value());
}

// Every write that the library refuses keeps the reason SQLite gave, in
// words the designer can act on, and writes it to the log; the library is
// left as it was.
TEST_F(LibraryTest, EveryRefusedWriteKeepsItsReasonAndLogsIt) {
    // With query_only on, SQLite refuses every write on this connection with a read-only error,
    // and each case must turn that into a failure result.
    const int id = addRow("p");
    const int cls = addClass(-1, "c");
    Bitmap pic = Bitmap::create(2, 2, PixelFormat::pf8bit);
    std::vector<TGroupDef> groups(1);
    ASSERT_TRUE(ExecSqlOn(db.Connection(), "PRAGMA query_only = 1"));
    // Each lambda returns whether the write claims success; SavePicture reports failure as -1
    // rather than false.
    const struct { const char* what; std::function<bool()> write; } cases[] = {
        {"SavePicture", [&] { return db.SavePicture(-1, id, false, "", &pic) != -1; }},
        {"new picture", [&] { return db.SavePicture(-1, -1, false, "n", &pic) != -1; }},
        {"CopyPicture", [&] { return db.CopyPicture(-1, id); }},
        {"DeletePicture", [&] { return db.DeletePicture(id); }},
        {"RenamePicture", [&] { return db.RenamePicture(id, "q"); }},
        {"AddClass", [&] { return db.AddClass(-1, "d"); }},
        {"RenameClass", [&] { return db.RenameClass(cls, "e"); }},
        {"DeleteClass", [&] { return db.DeleteClass(cls); }},
        {"SaveGroupDef", [&] { return db.SaveGroupDef(groups, id); }},
    };
    for (const auto& c : cases) {
        // The fake UI is reset for each case, so the log count and the shown list belong to that
        // write alone.
        Ui().reset();
        EXPECT_FALSE(c.write()) << c.what;
        // The kept error holds the fixed Chinese sentence checked here as well as SQLite's word
        // readonly.
        EXPECT_NE(db.LastError().find("图库文件或其文件夹是只读的"), std::string::npos) << c.what << ": " << db.LastError();
        EXPECT_NE(db.LastError().find("readonly"), std::string::npos) << c.what << ": " << db.LastError();
        ASSERT_EQ(Ui().logged.size(), 1u) << c.what;
        // The log line contains the whole kept error.
        EXPECT_NE(Ui().logged[0].find(db.LastError()), std::string::npos) << c.what;
        EXPECT_TRUE(Ui().shown.empty()) << c.what;
    }
    // MovePicture throws DatabaseError instead of returning false, and it still logs: the count
    // goes from the last case's 1 to 2.
    EXPECT_THROW(db.MovePicture(id, cls), DatabaseError);
    EXPECT_EQ(Ui().logged.size(), 2u);
    // query_only is turned off on the same connection before the checks that read back.
    ASSERT_TRUE(ExecSqlOn(db.Connection(), "PRAGMA query_only = 0"));
    // One picture, one class and the old name show that no refused write took effect.
    EXPECT_EQ(count("SELECT count(*) FROM picture"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM class"), 1);
    EXPECT_EQ(db.GetPictureName(id), "p");
}

// A look-up that fails gives its empty result and nothing shown, but the
// log says which look-up failed and SQLite's reason.
TEST_F(LibraryTest, EveryFailedLookUpLogsItsReason) {
    // Dropping both tables through the library's own connection makes every look-up fail with
    // SQLite's no such table.
    const int id = addRow("p");
    const int cls = addClass(-1, "c");
    ASSERT_TRUE(ExecSqlOn(db.Connection(), "DROP TABLE picture"));
    ASSERT_TRUE(ExecSqlOn(db.Connection(), "DROP TABLE class"));
    // Each lambda returns true when its look-up gave the failure value: an empty list or string,
    // no value, -1, or false from ExecSqlOn.
    const struct { const char* what; std::function<bool()> empty; } cases[] = {
        {"ListClasses", [&] { return db.ListClasses(-1).empty(); }},
        {"ListPictures", [&] { return db.ListPictures(cls).empty(); }},
        {"ListRecycleBin", [&] { return db.ListRecycleBin().empty(); }},
        {"ListAllPictures", [&] { return db.ListAllPictures().empty(); }},
        {"FindPicture", [&] { return !db.FindPicture(id).has_value(); }},
        {"GetPictureName", [&] { return db.GetPictureName(id).empty(); }},
        {"MakeUniqueName", [&] { return db.MakeUniqueName("p").empty(); }},
        {"FindPictureId", [&] { return db.FindPictureId("p") == -1; }},
        {"ExecSql", [&] { return !ExecSqlOn(db.Connection(), "SELECT * FROM picture"); }},
    };
    for (const auto& c : cases) {
        Ui().reset();
        EXPECT_TRUE(c.empty()) << c.what;
        // Each failed look-up writes exactly one log line, holding SQLite's reason, and shows the
        // user nothing.
        ASSERT_EQ(Ui().logged.size(), 1u) << c.what;
        EXPECT_NE(Ui().logged[0].find("no such table"), std::string::npos) << c.what << ": " << Ui().logged[0];
        EXPECT_TRUE(Ui().shown.empty()) << c.what;
    }
}

} // namespace
} // namespace tav

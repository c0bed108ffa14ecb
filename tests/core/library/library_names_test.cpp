// Names past the limit: a library that holds them opens, names them once
// as damaged, and hands out only their start; every write of such a name
// is refused with the reason.
#include "core/library/names.h"
#include "core/library/tdm.h"

#include "support/library_fixture.h"

#include <filesystem>
#include <functional>
#include <map>

namespace tav {
namespace {

using test::LibraryTest;
using test::RawDb;
using test::Ui;

// n copies of text.
std::string Repeat(const std::string& text, size_t n) {
    std::string out;
    out.reserve(text.size() * n);
    for (size_t i = 0; i < n; ++i) out += text;
    return out;
}

// Stores name as the name of pattern id (or of class id) as another
// program could, bound as text.
void StoreName(const std::string& path, const char* table, int id, const std::string& name) {
    RawDb raw(path);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw.get(), (std::string("UPDATE ") + table + " SET name = ?1 WHERE id = ?2").c_str(), -1, &st,
                       nullptr);
    sqlite3_bind_text64(st, 1, name.data(), name.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_int(st, 2, id);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
}

// Patterns 1..6 and class 1 with names of every length around the limit:
// the library opens with one message naming the three names past it, and
// every look-up hands out each name whole up to the limit, else its first
// 1021 bytes (never part of a character) and "...".
TEST(TDMNames, NamesPastTheLimitAreNamedOnceAndHandedOutCut) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    test::TempDir dir;
    const std::string path = dir.file("names.mvd");
    std::filesystem::copy_file(TemplateLibraryPath(), path);
    RawDb(path).exec("INSERT INTO class (parent_id, name) VALUES (-1, 'c');"
                     "INSERT INTO picture (class_id, name, width, height, Deleted) VALUES "
                     "(-1, 'p', 4, 4, 0), (-1, 'p', 4, 4, 0), (-1, 'p', 4, 4, 0), (1, 'p', 4, 4, 0), "
                     "(-1, 'p', 4, 4, 1), (-1, 'p', 4, 4, 0)");
    struct Case {
        const char* what;
        const char* table;
        int id;
        std::string stored;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"exactly the limit", "picture", 1, std::string(1024, 'a'), std::string(1024, 'a')},
        {"the limit once trimmed", "picture", 2, "  " + std::string(1024, 'b') + "\t ", std::string(1024, 'b')},
        {"one byte past", "picture", 3, std::string(1025, 'c'), std::string(1021, 'c') + "..."},
        {"4 MiB in a class", "picture", 4, std::string(4 << 20, 'd'), std::string(1021, 'd') + "..."},
        {"Chinese past, in the recycle bin", "picture", 5, Repeat("图", 700), Repeat("图", 340) + "..."},
        {"short", "picture", 6, "花型", "花型"},
        {"2 MiB class name", "class", 1, std::string(2 << 20, 'k'), std::string(1021, 'k') + "..."},
    };
    for (const Case& c : cases) StoreName(path, c.table, c.id, c.stored);

    TDM dm;
    Ui().reset();
    ASSERT_TRUE(dm.OpenProject(path));
    ASSERT_EQ(Ui().shown.size(), 1u);
    const std::string& text = Ui().last().text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "图库中有 4 行的名称已损坏 (超过 1024 字节), 只显示其开头:");
    EXPECT_LT(text.size(), 1000u);
    for (const char* named : {"\n图形 3 的名称 (1025 字节): cccc", "\n图形 4 的名称 (4194304 字节): dddd",
                              "\n图形 5 的名称 (2100 字节): 图图", "\n分类 1 的名称 (2097152 字节): kkkk"})
        EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
    EXPECT_EQ(Ui().logged.size(), 4u);
    for (const std::string& line : Ui().logged) EXPECT_LT(line.size(), 400u);

    std::map<int, std::string> listed;
    for (const LibPicture& p : dm.ListAllPictures()) listed[p.id] = p.name;
    for (const LibPicture& p : dm.ListRecycleBin()) listed[p.id] = p.name;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.table) == "class") {
            const std::vector<LibClass> classes = dm.ListClasses(-1);
            ASSERT_EQ(classes.size(), 1u);
            EXPECT_EQ(classes[0].name, c.shown);
            continue;
        }
        EXPECT_EQ(listed[c.id], c.shown);
        EXPECT_EQ(dm.GetPictureName(c.id), c.shown);
        ASSERT_TRUE(dm.FindPicture(c.id).has_value());
        EXPECT_EQ(dm.FindPicture(c.id)->name, c.shown);
    }
    ASSERT_EQ(dm.ListPictures(1).size(), 1u);
    EXPECT_EQ(dm.ListPictures(1)[0].name, std::string(1021, 'd') + "...");
    // Named once: the look-ups show nothing more.
    EXPECT_EQ(Ui().shown.size(), 1u);
}

// Rows left out and names cut, in one library: one message with both.
TEST(TDMNames, RowsLeftOutAndNamesCutShareOneMessage) {
    SetProgramDir(TAVRIN_PROGRAM_DIR);
    test::TempDir dir;
    const std::string path = dir.file("both.mvd");
    std::filesystem::copy_file(TemplateLibraryPath(), path);
    RawDb(path).exec("INSERT INTO picture (name, width, height) VALUES ('a', 4294967296, 4), ('b', 4, 4)");
    StoreName(path, "picture", 2, std::string(5000, 'x'));
    TDM dm;
    Ui().reset();
    ASSERT_TRUE(dm.OpenProject(path));
    ASSERT_EQ(Ui().shown.size(), 1u);
    EXPECT_EQ(Ui().last().text, "图库中有 1 行已损坏, 未列出:\n"
                                "图形 1 的宽度 (4294967296) 超出 -2147483648 到 2147483647\n"
                                "图库中有 1 行的名称已损坏 (超过 1024 字节), 只显示其开头:\n"
                                "图形 2 的名称 (5000 字节): " + std::string(40, 'x') + "...");
}

// Every write of a name past the limit is refused with the reason and
// changes nothing; a name of exactly the limit is taken. A face saved into
// a pattern whose stored name is past the limit keeps that name as it is.
TEST_F(LibraryTest, WritesRefuseNamesPastTheLimit) {
    const std::string fits(1024, 'n'), past(1025, 'n');
    const Bitmap face = Bitmap::create(3, 2, PixelFormat::pf8bit);
    const int p = db.SavePicture(-1, -1, false, "p", &face);
    ASSERT_GT(p, 0);
    const int c = addClass(-1, "c");
    const std::string before = RawDb(path).text("SELECT group_concat(name, '|') FROM (SELECT name FROM picture "
                                                 "UNION ALL SELECT name FROM class)");
    struct Write {
        const char* what;
        std::function<bool()> write;
    };
    const std::vector<Write> refused = {
        {"rename a pattern", [&] { return db.RenamePicture(p, past); }},
        {"rename a class", [&] { return db.RenameClass(c, past); }},
        {"add a class", [&] { return db.AddClass(-1, past); }},
        {"store a new pattern", [&] { return db.SavePicture(-1, -1, false, past, &face) > 0; }},
        {"store a face under a new name", [&] { return db.SavePicture(-1, p, false, past, &face) > 0; }},
    };
    for (const Write& w : refused) {
        SCOPED_TRACE(w.what);
        EXPECT_FALSE(w.write());
        EXPECT_NE(db.LastError().find("名称太长 (1025 字节, 最多 1024 字节)"), std::string::npos) << db.LastError();
    }
    EXPECT_EQ(RawDb(path).text("SELECT group_concat(name, '|') FROM (SELECT name FROM picture "
                               "UNION ALL SELECT name FROM class)"),
              before);
    EXPECT_EQ(count("SELECT count(*) FROM picture") + count("SELECT count(*) FROM class"), 2);

    EXPECT_TRUE(db.RenamePicture(p, fits));
    EXPECT_EQ(db.GetPictureName(p), fits);
    EXPECT_TRUE(db.RenameClass(c, fits));
    // The copy's mark takes its name past the limit.
    EXPECT_FALSE(db.CopyPicture(-1, p));
    EXPECT_NE(db.LastError().find("名称太长 (1031 字节"), std::string::npos) << db.LastError();
    EXPECT_EQ(count("SELECT count(*) FROM picture"), 1);

    const std::string huge(3 << 20, 'h');
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.Connection(), "UPDATE picture SET name = ?1 WHERE id = ?2", -1, &st, nullptr);
    sqlite3_bind_text64(st, 1, huge.data(), huge.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_int(st, 2, p);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    const Bitmap wider = Bitmap::create(5, 2, PixelFormat::pf8bit);
    EXPECT_EQ(db.SavePicture(-1, p, false, "", &wider), p) << db.LastError();
    EXPECT_EQ(RawDb(path).text("SELECT name FROM picture WHERE id = " + std::to_string(p)), huge);
    EXPECT_EQ(count("SELECT width FROM picture WHERE id = " + std::to_string(p)), 5);
}

} // namespace
} // namespace tav

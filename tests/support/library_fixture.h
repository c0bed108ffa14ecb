#pragma once
// Pattern libraries for the tests and benchmarks, all copies of the built
// template in temporary folders:
// - LibraryFixture: a library open in DM, patterns stored through DM
//   itself (the windows' tests);
// - LibraryTest: a test base with a TDM of its own on a fresh library and,
//   through RawDb, a second raw SQLite connection to look at or tamper with
//   the file the way another process would (the library's tests);
// - LibraryMaker and MakeFixtureLibrary: classes and patterns written with
//   plain SQL on a connection of their own, without faces (the tree's tests
//   and benchmarks);
// and StripedFace, a picture of palette colours to store.

#include "core/base/file_io.h"
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tav::test {

// Copies the built template library to path (replacing a file there).
inline void CopyTemplateLibrary(const std::string& path) {
    std::filesystem::copy_file(TemplateLibraryPath(), path, std::filesystem::copy_options::overwrite_existing);
}

// A picture of palette colours: stripes of the given colour numbers, one
// colour per row band of `band` rows, and colour 9 (knit) on every third
// needle so stitch colours appear too.
inline Bitmap StripedFace(int w, int h, const std::vector<int>& colors, int band = 2) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setPixel(x, y, GetPaletteColor(x % 3 == 2 ? 9 : colors[size_t((y / band + x / 4) % int(colors.size()))]));
    return b;
}

class LibraryFixture {
public:
    LibraryFixture() {
        path = dir.file("lib.mvd");
        CopyTemplateLibrary(path);
        if (!DM.OpenProject(path)) throw std::runtime_error("cannot open the test library");
    }
    ~LibraryFixture() { DM.CloseProject(); }

    // Stores a new pattern; the back face too when given. Returns its id.
    int AddPattern(const std::string& name, const Bitmap& front, const Bitmap* back = nullptr) {
        const int id = DM.SavePicture(-1, -1, false, name, &front);
        if (id < 0) throw std::runtime_error("cannot store the test pattern");
        if (back && DM.SavePicture(-1, id, true, name, back) != id) throw std::runtime_error("cannot store the back");
        return id;
    }

    TempDir dir;
    std::string path;
};

// A raw connection to a library file.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open " + path);
        sqlite3_busy_timeout(db_, 5000);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(sql + ": " + msg);
        }
    }
    // The first column of the first row as text ("" for none or NULL).
    std::string text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    long long number(const std::string& sql) { return std::stoll("0" + text(sql)); }
    sqlite3* get() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A fresh library in a temporary folder, open in db.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramDir(TAVRIN_PROGRAM_DIR);
        path = dir.file("lib.mvd");
        CopyTemplateLibrary(path);
        Ui().reset();
        ASSERT_TRUE(db.OpenProject(path));
    }

    // Inserts a pattern row without faces, as another program might.
    int addRow(const std::string& name, int classId = -1, int deleted = 0) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.Connection(), "INSERT INTO picture (class_id, name, Deleted) VALUES (?1, ?2, ?3)", -1, &st,
                           nullptr);
        sqlite3_bind_int(st, 1, classId);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, deleted);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
        return int(sqlite3_last_insert_rowid(db.Connection()));
    }
    // Adds a class and returns its id.
    int addClass(int parentId, const std::string& name) {
        EXPECT_TRUE(db.AddClass(parentId, name));
        return int(sqlite3_last_insert_rowid(db.Connection()));
    }
    long long count(const std::string& sql) {
        RawDb raw(path);
        return raw.number(sql);
    }

    TempDir dir;
    std::string path;
    TDM db;
};

// Makes a library file from an SQL script of tests/data.
inline void MakeLibraryFromScript(const std::string& script, const std::string& path) {
    const std::vector<uint8_t> sql = ReadFileBytes(TestDataPath(script));
    RawDb raw(path);
    raw.exec(std::string(sql.begin(), sql.end()));
}

// Writes classes and patterns into a fresh copy of the template with plain
// SQL, in one transaction committed when the maker goes.
class LibraryMaker {
public:
    // Copies the template to path and opens it.
    explicit LibraryMaker(const std::string& path) {
        CopyTemplateLibrary(path);
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open " + path);
        Exec("BEGIN");
    }
    ~LibraryMaker() {
        Exec("COMMIT");
        sqlite3_close(db_);
    }
    LibraryMaker(const LibraryMaker&) = delete;
    LibraryMaker& operator=(const LibraryMaker&) = delete;

    int AddClass(int parentId, const std::string& name) {
        return Insert("INSERT INTO class (parent_id, name) VALUES (?1, ?2)", parentId, name, 0);
    }
    int AddPattern(int classId, const std::string& name, bool deleted = false) {
        return Insert("INSERT INTO picture (class_id, name, Deleted) VALUES (?1, ?2, ?3)", classId, name, deleted);
    }

private:
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    int Insert(const char* sql, int id, const std::string& name, int flag) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
        sqlite3_bind_int(st, 1, id);
        sqlite3_bind_text(st, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_bind_parameter_count(st) > 2) sqlite3_bind_int(st, 3, flag);
        const int rc = sqlite3_step(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw std::runtime_error(sql);
        return int(sqlite3_last_insert_rowid(db_));
    }
    sqlite3* db_ = nullptr;
};

// The fixture library of the tree tests:
//   class "A" { class "B" { pattern "b1" }, pattern "a1" }, class "C" (empty),
//   pattern "p0" of no class, pattern "gone" (class A) in the recycle bin.
struct FixtureLibrary {
    int classA, classB, classC;
    int a1, b1, p0, gone;
};
inline FixtureLibrary MakeFixtureLibrary(const std::string& path) {
    LibraryMaker m(path);
    FixtureLibrary f{};
    f.classA = m.AddClass(-1, "A");
    f.classB = m.AddClass(f.classA, "B");
    f.classC = m.AddClass(-1, "C");
    f.b1 = m.AddPattern(f.classB, "b1");
    f.a1 = m.AddPattern(f.classA, "a1");
    f.p0 = m.AddPattern(-1, "p0");
    f.gone = m.AddPattern(f.classA, "gone", true);
    return f;
}

} // namespace tav::test

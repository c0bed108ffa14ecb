#pragma once
// Temporary pattern libraries for the library tests: a copy of the built
// template (or a library made from an SQL fixture), a TDM opened on it, and
// a second, raw SQLite connection to look at or tamper with the file the
// way another process would.

#include "core/base/byte_buffer.h"
#include "core/library/tdm.h"
#include "core/platform/paths.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

namespace tav::test {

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
        std::filesystem::copy_file(TemplateLibraryPath(), path);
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

} // namespace tav::test

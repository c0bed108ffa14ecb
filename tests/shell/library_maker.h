#pragma once
// Pattern libraries for the shell's tests and benchmarks, made from the
// built template with plain SQL on a connection of their own (no faces: the
// tree never reads them).

#include "core/platform/paths.h"

#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace tav::test {

class LibraryMaker {
public:
    // Copies the template to path and opens it.
    explicit LibraryMaker(const std::string& path) {
        std::filesystem::copy_file(TemplateLibraryPath(), path, std::filesystem::copy_options::overwrite_existing);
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

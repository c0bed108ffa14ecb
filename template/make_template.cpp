// Builds the template library: runs the schema script on a new database,
// then opens it as a library, which upgrades it to the current schema.
// Usage: make_template SCHEMA.sql OUT.mvt
#include "core/base/file_io.h"
#include "core/library/tdm.h"

#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SCHEMA.sql OUT.mvt\n", argv[0]);
        return 2;
    }
    const std::string out = argv[2];
    const std::string tmp = out + ".new";
    try {
        const std::vector<uint8_t> script = tav::ReadFileBytes(argv[1]);
        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        std::filesystem::remove(tmp);
        sqlite3* db = nullptr;
        if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
        char* err = nullptr;
        const std::string sql(script.begin(), script.end());
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        const std::string msg = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error(msg);
        tav::TDM dm;
        if (!dm.OpenProject(tmp)) throw std::runtime_error("cannot open the new library");
        dm.CloseProject();
        std::filesystem::rename(tmp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_template: %s\n", e.what());
        std::filesystem::remove(tmp);
        return 1;
    }
    return 0;
}

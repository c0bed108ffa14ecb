// The look-ups that the library tree runs.
#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/library/library_rows.h"
#include "core/library/names.h"
#include "core/library/sql.h"
#include "core/library/tdm.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

// --- Look-ups of the library tree ---------------------------------------------

namespace {

// The columns that ReadPictures reads, in its order.
constexpr std::string_view kPictureRow = "SELECT id, class_id, name, Deleted, width, height FROM picture ";

bool FitsInt32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// A row whose class, width or height does not fit in 32 bits is left out
// (OpenProject named it to the user).
std::vector<LibPicture> ReadPictures(SqlStatement& q) {
    std::vector<LibPicture> out;
    while (q.step()) {
        const int64_t classId = q.int64At(1), width = q.int64At(4), height = q.int64At(5);
        if (!FitsInt32(classId) || !FitsInt32(width) || !FitsInt32(height)) continue;
        out.push_back({q.intAt(0), int(classId), ShownName(q.textViewAt(2)), q.int64At(3) != 0, int(width), int(height)});
    }
    return out;
}

} // namespace

std::vector<LibClass> TDM::ListClasses(int parentId) {
    std::vector<LibClass> out;
    if (!db_) return out;
    try {
        SqlStatement q(db_, "SELECT id, parent_id, name FROM class WHERE parent_id = ?1 ORDER BY id");
        q.bindInt(1, parentId);
        while (q.step()) out.push_back({q.intAt(0), q.intAt(1), ShownName(q.textViewAt(2))});
    } catch (const std::exception& e) {
        ReadFailed("ListClasses", e);
        out.clear();
    }
    return out;
}

std::vector<LibPicture> TDM::ListPictures(int classId) {
    if (!db_) return {};
    try {
        SqlStatement q(db_, std::string(kPictureRow) + "WHERE Deleted = 0 AND class_id = ?1 ORDER BY id");
        q.bindInt(1, classId);
        return ReadPictures(q);
    } catch (const std::exception& e) {
        ReadFailed("ListPictures", e);
        return {};
    }
}

std::vector<LibPicture> TDM::ListRecycleBin() {
    if (!db_) return {};
    try {
        SqlStatement q(db_, std::string(kPictureRow) + "WHERE Deleted = 1 ORDER BY id");
        return ReadPictures(q);
    } catch (const std::exception& e) {
        ReadFailed("ListRecycleBin", e);
        return {};
    }
}

std::vector<LibPicture> TDM::ListAllPictures() {
    if (!db_) return {};
    try {
        SqlStatement q(db_, std::string(kPictureRow) + "WHERE Deleted = 0 ORDER BY id");
        return ReadPictures(q);
    } catch (const std::exception& e) {
        ReadFailed("ListAllPictures", e);
        return {};
    }
}

std::optional<LibPicture> TDM::FindPicture(int pictureId) {
    if (!db_) return std::nullopt;
    try {
        SqlStatement q(db_, std::string(kPictureRow) + "WHERE id = ?1");
        q.bindInt(1, pictureId);
        std::vector<LibPicture> rows = ReadPictures(q);
        if (rows.empty()) return std::nullopt;
        return rows.front();
    } catch (const std::exception& e) {
        ReadFailed("FindPicture", e);
        return std::nullopt;
    }
}

// --- What the look-ups can read ---------------------------------------------------

namespace {

// A column that the look-ups read as a 32-bit number, and the values it
// may hold. An id out of range refuses the library (reads by name hand ids
// around); a row with any other such value is only left out of the lists.
struct NumberColumn {
    const char* table;
    const char* column;
    const char* name;   // in the message
    int64_t low, high;
    bool isId;
};

constexpr NumberColumn kTreeNumbers[] = {
    {"picture", "id", "编号", 1, INT32_MAX, true},
    {"class", "id", "编号", 1, INT32_MAX, true},
    {"picture", "class_id", "分类", INT32_MIN, INT32_MAX, false},
    {"class", "parent_id", "上级分类", INT32_MIN, INT32_MAX, false},
    {"picture", "width", "宽度", INT32_MIN, INT32_MAX, false},
    {"picture", "height", "高度", INT32_MIN, INT32_MAX, false},
};

} // namespace

TreeRowCheck CheckTreeRowsFit(sqlite3* db) {
    TreeRowCheck check;
    // One pass over each table, through the index that holds its numbers:
    // SQLite finds the rows with a value outside its range in any of the
    // columns (NULLs, and whole or real numbers in range, pass; a text or a
    // blob sorts after every number and so is found too). Each value found
    // is then read as the look-ups read it: a text or a real may convert to
    // a number in range.
    for (const char* table : {"picture", "class"}) {
        std::vector<const NumberColumn*> columns;
        std::string select = "SELECT id", fits;
        for (const NumberColumn& c : kTreeNumbers) {
            if (std::string_view(c.table) != table) continue;
            const size_t n = columns.size();
            select += std::string(", ") + c.column;
            fits += std::string(n ? " AND " : "") + c.column + " BETWEEN ?" + std::to_string(2 * n + 1) + " AND ?" +
                    std::to_string(2 * n + 2);
            columns.push_back(&c);
        }
        SqlStatement q(db, select + " FROM " + table + " WHERE NOT (" + fits + ")");
        for (size_t i = 0; i < columns.size(); ++i) q.bindInt(int(2 * i + 1), columns[i]->low).bindInt(int(2 * i + 2), columns[i]->high);
        while (q.step())
            for (size_t i = 0; i < columns.size(); ++i) {
                const NumberColumn& c = *columns[i];
                const int at = int(i) + 1;
                if (q.isNull(at)) continue;
                const int64_t value = q.int64At(at);
                if (value >= c.low && value <= c.high) continue;
                const std::string row = std::string(table) == "picture" ? "图形" : "分类";
                const std::string why = row + " " + ShortValue(q.textAt(0)) + " 的" + c.name + " (" +
                                        ShortValue(q.textAt(at)) + ") 超出 " + std::to_string(c.low) + " 到 " +
                                        std::to_string(c.high);
                if (c.isId) throw DatabaseError("图库已损坏: " + why);
                check.leftOut.add(why);
            }
    }
    for (const char* table : {"picture", "class"}) {
        // The length of the bytes stored, counted without reading them as
        // text; the few rows that pass are then trimmed as the look-ups
        // trim them.
        SqlStatement q(db, std::string("SELECT id, name FROM ") + table + " WHERE length(CAST(name AS BLOB)) > ?1");
        q.bindInt(1, int64_t(kMaxNameBytes));
        while (q.step()) {
            const std::string_view name = q.textViewAt(1);
            if (NameFits(name)) continue;
            check.longNames.add(std::string(std::string(table) == "picture" ? "图形" : "分类") + " " +
                                ShortValue(q.textAt(0)) + " 的名称 (" + std::to_string(name.size()) +
                                " 字节): " + ShortValue(name));
        }
    }
    return check;
}

} // namespace tav

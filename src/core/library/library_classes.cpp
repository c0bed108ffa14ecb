// Classes (folders of patterns) in the library.
#include "core/base/errors.h"
#include "core/library/class_tree.h"
#include "core/library/library_rows.h"
#include "core/library/names.h"
#include "core/library/sql.h"
#include "core/library/tdm.h"

#include <cstdint>
#include <sqlite3.h>
#include <string>

namespace tav {

// Reads the rowid of this connection's most recent insert. A value below 1, as when nothing was
// inserted, or one beyond 32 bits throws LimitError.
int NewRowId(sqlite3* db) {
    const int64_t id = sqlite3_last_insert_rowid(db);
    if (id < 1 || id > INT32_MAX) throw LimitError("图库编号已用尽 (" + std::to_string(id) + " 超出 32 位)");
    return int(id);
}

// -1 stands for the top level, so it counts as existing without a query.
bool ClassExists(sqlite3* db, int64_t classId) {
    if (classId == -1) return true;
    SqlStatement q(db, "SELECT 1 FROM class WHERE id = ?1");
    q.bindInt(1, classId);
    return q.step();
}

// idCondition is appended to each DELETE and must use ?1, for example "= ?1" for one pattern. The
// picture rows go last because a condition such as DeleteClass's subquery on picture would find no
// ids once those rows were deleted, leaving the other rows behind.
void DeletePictureRows(sqlite3* db, std::string_view idCondition, int64_t param) {
    // The rows that belong to a pattern go with it; tables a library may
    // lack are skipped.
    for (const char* table : {"group_def", "color_def", "feeder_def"}) {
        if (!HasTable(db, table)) continue;
        SqlStatement q(db, std::string("DELETE FROM ") + table + " WHERE picture_id " + std::string(idCondition));
        q.bindInt(1, param).run();
    }
    SqlStatement q(db, "DELETE FROM picture WHERE id " + std::string(idCondition));
    q.bindInt(1, param).run();
}

bool TDM::AddClass(int parentId, const std::string& name) {
    return RunWrite([&] {
        // An empty name returns false without recording a reason.
        if (name.empty()) return false;
        CheckNameFits(name, "分类");
        SqlTransaction t(db_);
        // Checked inside the transaction, so the parent cannot vanish between the check and the
        // insert.
        if (!ClassExists(db_, parentId)) return Failed("上级分类已不存在");
        SqlStatement q(db_, "INSERT INTO class (parent_id, name) VALUES (?1, ?2)");
        q.bindInt(1, parentId).bindText(2, name).run();
        // Called only for its range check, which throws before the commit when the new id does not
        // fit.
        NewRowId(db_);
        t.commit();
        return true;
    });
}

bool TDM::RenameClass(int classId, const std::string& name) {
    return RunWrite([&] {
        CheckNameFits(name, "分类");
        // An id with no class updates nothing and still returns true.
        SqlStatement q(db_, "UPDATE class SET name = ?1 WHERE id = ?2");
        q.bindText(1, name).bindInt(2, classId).run();
        return true;
    });
}

bool TDM::DeleteClass(int classId) {
    return RunWrite([&] {
        SqlTransaction t(db_);
        // Child classes move to the top level and are kept; only the class's own patterns are
        // deleted.
        SqlStatement up(db_, "UPDATE class SET parent_id = -1 WHERE parent_id = ?1");
        up.bindInt(1, classId).run();
        DeletePictureRows(db_, "IN (SELECT id FROM picture WHERE class_id = ?1)", classId);
        SqlStatement del(db_, "DELETE FROM class WHERE id = ?1");
        del.bindInt(1, classId).run();
        t.commit();
        return true;
    });
}

std::vector<int> TDM::PatternsDeletedWithClass(int classId) {
    std::vector<int> ids;
    if (!db_) return ids;
    try {
        // The same rows DeleteClass takes with the class.
        SqlStatement q(db_, "SELECT id FROM picture WHERE class_id = ?1 ORDER BY Deleted <> 0, id");
        q.bindInt(1, classId);
        while (q.step()) ids.push_back(q.intAt(0));
    } catch (const std::exception& e) {
        // A failed read yields an empty list rather than a partial one.
        ReadFailed("PatternsDeletedWithClass", e);
        ids.clear();
    }
    return ids;
}

bool TDM::MoveClass(int classId, int parentId) {
    if (!db_) return false;
    try {
        SqlTransaction t(db_);
        if (!ClassExists(db_, parentId)) return false;
        SqlStatement parent(db_, "SELECT parent_id FROM class WHERE id = ?1");
        // Reuses one prepared query; an unknown id gives -1, which ends the walk.
        auto parentOf = [&](int id) {
            parent.reset();
            parent.bindInt(1, id);
            return parent.step() ? parent.intAt(0) : -1;
        };
        // Example: moving class 2 under its child 5 walks up from 5, reaches 2, and is refused.
        if (IsSelfOrDescendant(classId, parentId, parentOf)) return false;
        SqlStatement q(db_, "UPDATE class SET parent_id = ?1 WHERE id = ?2");
        q.bindInt(1, parentId).bindInt(2, classId).run();
        t.commit();
        return true;
    } catch (const std::exception& e) {
        // The reason is recorded, then the exception goes on to the caller.
        Failed(e.what());
        throw;
    }
}

} // namespace tav

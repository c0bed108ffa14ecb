// Patterns in the library: names, copies, renames, moves, deletes.
#include "core/library/library_rows.h"
#include "core/library/names.h"
#include "core/library/sql.h"
#include "core/library/tdm.h"

#include <sqlite3.h>
#include <algorithm>
#include <string_view>
#include <vector>

namespace tav {

// Reads the name of the row with that id through TrimName; when no row matches, step() returns
// false and the result is empty, so callers cannot tell an empty name from a missing pattern.
std::string PictureName(sqlite3* db, int pictureId) {
    SqlStatement q(db, "SELECT name FROM picture WHERE id = ?1");
    q.bindInt(1, pictureId);
    return q.step() ? TrimName(q.textAt(0)) : std::string();
}

namespace {

// LIKE pattern matching every name that starts with prefix (LIKE folds the
// ASCII letters as NOCASE does, and uses the name index).
std::string LikePrefix(std::string_view prefix) {
    std::string out;
    for (char c : prefix) {
        // Escapes the characters LIKE treats as special, matching UniqueName's ESCAPE clause, so a
        // prefix "a_b" lists only names starting with a literal "a_b", not "axb".
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    // The trailing % also matches nothing, so base itself is listed too.
    out += '%';
    return out;
}

} // namespace

std::string UniqueName(sqlite3* db, const std::string& base) {
    SqlStatement q(db, "SELECT name FROM picture WHERE name LIKE ?1 ESCAPE '\\'");
    q.bindText(1, LikePrefix(base));
    // LIKE folds the ASCII letters as NOCASE does, keeping the length: every
    // name listed is base (folded) followed by something. Only base itself
    // and base followed by a counter as to_string writes it can take a
    // candidate; no name is kept.
    bool baseTaken = false;
    size_t names = 0;
    std::vector<uint64_t> counters;
    while (q.step()) {
        ++names;
        const std::string_view name = q.textViewAt(0);
        // Every listed name begins with base in some ASCII case, so the bytes past base.size() are
        // the part that can hold a counter.
        const std::string_view suffix = name.substr(std::min(base.size(), name.size()));
        if (suffix.empty()) {
            baseTaken = true;
            continue;
        }
        // Only a counter written as to_string writes it counts: a leading zero rules out "x01",
        // and at most 18 digits keeps n below 10^18, far from overflowing uint64_t.
        if (suffix.size() > 18 || suffix[0] < '1' || suffix[0] > '9') continue;
        uint64_t n = 0;
        bool digits = true;
        for (char c : suffix) {
            digits = digits && c >= '0' && c <= '9';
            n = n * 10 + uint64_t(c - '0');
        }
        if (digits) counters.push_back(n);
    }
    // A free base wins even if counters are taken: with only "x1" stored, base "x" returns "x".
    if (!baseTaken) return base;
    // Of n names at most n counters are taken, so the lowest free one is at
    // most n + 1.
    std::vector<bool> taken(names + 2);
    for (uint64_t n : counters)
        if (n < taken.size()) taken[size_t(n)] = true;
    size_t i = 1;
    while (taken[i]) ++i;
    return base + std::to_string(i);
}

// Counts a row with that id whatever its Deleted flag.
bool PictureExists(sqlite3* db, int pictureId) {
    SqlStatement q(db, "SELECT 1 FROM picture WHERE id = ?1");
    q.bindInt(1, pictureId);
    return q.step();
}

// No library or a failed read gives an empty string, as a missing pattern does; ShownName cuts a
// name past kMaxNameBytes.
std::string TDM::GetPictureName(int pictureId) {
    if (!db_) return {};
    try {
        return ShownName(PictureName(db_, pictureId));
    } catch (const std::exception& e) {
        ReadFailed("GetPictureName", e);
        return {};
    }
}

std::string TDM::MakeUniqueName(const std::string& base) {
    if (!db_) return {};
    try {
        return UniqueName(db_, base);
    } catch (const std::exception& e) {
        ReadFailed("MakeUniqueName", e);
        return {};
    }
}

// Deleted rows are included, and of several names equal without case the lowest id wins; an id
// past 32 bits makes intAt throw, which ends in the catch with -1.
int TDM::FindPictureId(const std::string& name) {
    if (!db_) return -1;
    try {
        SqlStatement q(db_, "SELECT id FROM picture WHERE name = ?1 COLLATE NOCASE ORDER BY id LIMIT 1");
        q.bindText(1, name);
        return q.step() ? q.intAt(0) : -1;
    } catch (const std::exception& e) {
        ReadFailed("FindPictureId", e);
        return -1;
    }
}

bool TDM::CopyPicture(int classId, int pictureId) {
    return RunWrite([&] {
        SqlTransaction t(db_);
        // Checked inside the immediate transaction, before the copy's name is built from the
        // source's name.
        if (!PictureExists(db_, pictureId)) return Failed("图形已不存在");
        const std::string name = UniqueName(db_, PictureName(db_, pictureId) + kCopySuffix);
        CheckNameFits(name, "图形");
        SqlStatement copy(db_, "INSERT INTO picture (class_id, name, image) SELECT ?1, ?2, image FROM picture WHERE id = ?3");
        // A class that no longer exists sends the copy to the top level (-1) instead of failing.
        copy.bindInt(1, ClassExists(db_, classId) ? classId : -1).bindText(2, name).bindInt(3, pictureId).run();
        // No row inserted means the source was gone; returning before commit lets t's destructor
        // roll back.
        if (sqlite3_changes(db_) != 1) return Failed("图形已不存在");
        // Read right after the picture insert, before the group_def insert adds more rows.
        const int newId = NewRowId(db_);
        // The source's group_def rows are copied in rowid order, so the copies keep that order
        // under new rowids.
        SqlStatement groups(db_, "INSERT INTO group_def (picture_id, start_line, end_line, [group], flag, feed_no, "
                                 "pos_mode, sc_mode) SELECT ?1, start_line, end_line, [group], flag, feed_no, pos_mode, "
                                 "sc_mode FROM group_def WHERE picture_id = ?2 ORDER BY rowid");
        groups.bindInt(1, newId).bindInt(2, pictureId).run();
        t.commit();
        return true;
    });
}

bool TDM::DeletePicture(int pictureId) {
    return RunWrite([&] {
        SqlTransaction t(db_);
        DeletePictureRows(db_, "= ?1", pictureId);
        t.commit();
        return true;
    });
}

bool TDM::RenamePicture(int pictureId, const std::string& name) {
    return RunWrite([&] {
        // The name is checked trimmed but stored as given; an id with no row changes nothing and
        // still returns true.
        CheckNameFits(name, "图形");
        SqlStatement q(db_, "UPDATE picture SET name = ?1 WHERE id = ?2");
        q.bindText(1, name).bindInt(2, pictureId).run();
        return true;
    });
}

bool TDM::MovePicture(int pictureId, int classId) {
    if (!db_) return false;
    try {
        // A missing class returns false and rolls back; -1, the top level, counts as a class.
        // Errors go to Failed and are then rethrown, not turned into false.
        SqlTransaction t(db_);
        if (!ClassExists(db_, classId)) return false;
        SqlStatement q(db_, "UPDATE picture SET class_id = ?1 WHERE id = ?2");
        q.bindInt(1, classId).bindInt(2, pictureId).run();
        t.commit();
        return true;
    } catch (const std::exception& e) {
        Failed(e.what());
        throw;
    }
}

} // namespace tav

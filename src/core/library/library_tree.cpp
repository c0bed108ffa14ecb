// The look-ups that the library tree runs.
#include "core/library/names.h"
#include "core/library/sql.h"
#include "core/library/tdm.h"

#include <string>

namespace tav {

// --- Look-ups of the library tree ---------------------------------------------

namespace {

// The columns that ReadPictures reads, in its order.
constexpr std::string_view kPictureRow = "SELECT id, class_id, name, Deleted, width, height FROM picture ";

std::vector<LibPicture> ReadPictures(SqlStatement& q) {
    std::vector<LibPicture> out;
    while (q.step())
        out.push_back({q.intAt(0), q.intAt(1), TrimName(q.textAt(2)), q.int64At(3) != 0, q.intAt(4), q.intAt(5)});
    return out;
}

} // namespace

std::vector<LibClass> TDM::ListClasses(int parentId) {
    std::vector<LibClass> out;
    if (!db_) return out;
    try {
        SqlStatement q(db_, "SELECT id, parent_id, name FROM class WHERE parent_id = ?1 ORDER BY id");
        q.bindInt(1, parentId);
        while (q.step()) out.push_back({q.intAt(0), q.intAt(1), TrimName(q.textAt(2))});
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

} // namespace tav

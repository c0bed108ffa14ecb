// The group records of a pattern in table group_def.
#include "core/library/sql.h"
#include "core/library/tdm.h"

#include <algorithm>

namespace tav {

// --- Group records ----------------------------------------------------------

bool TDM::LoadGroupDef(std::vector<TGroupDef>& list, int pictureId) {
    // Cleared first, so the list holds only this picture's rows, and is empty when it has none.
    list.clear();
    // Ordering by rowid returns the rows in insertion order, which the stable sort below keeps
    // among rows with equal start lines.
    SqlStatement q(db_, "SELECT start_line, end_line, [group], flag, feed_no, pos_mode, sc_mode "
                        "FROM group_def WHERE picture_id = ?1 ORDER BY rowid");
    q.bindInt(1, pictureId);
    while (q.step()) {
        StoredGroupRow row;
        row.start_line = q.int64At(0);
        row.end_line = q.int64At(1);
        row.group = q.int64At(2);
        row.flag = q.int64At(3);
        row.feed_no = q.int64At(4);
        row.pos_mode = q.int64At(5);
        row.sc_mode = q.int64At(6);
        list.push_back(GroupDefFromStored(row));
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const TGroupDef& a, const TGroupDef& b) { return CompareStartLine(&a, &b) < 0; });
    // Returns true whether or not any rows were found.
    return true;
}

// Replaces every group row of the picture with the list, in list order, so a later load returns
// equal start lines in this order.
bool TDM::SaveGroupDef(std::vector<TGroupDef>& list, int pictureId) {
    return RunWrite([&] {
        // The delete and all inserts take effect together, at t.commit().
        SqlTransaction t(db_);
        SqlStatement del(db_, "DELETE FROM group_def WHERE picture_id = ?1");
        del.bindInt(1, pictureId).run();
        SqlStatement ins(db_, "INSERT INTO group_def (picture_id, start_line, end_line, [group], flag, "
                              "feed_no, pos_mode, sc_mode) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
        for (TGroupDef& g : list) {
            const StoredGroupRow row = GroupDefToStored(g);
            // Reset so the single prepared insert can be bound again for each row.
            ins.reset();
            ins.bindInt(1, pictureId)
                .bindInt(2, row.start_line)
                .bindInt(3, row.end_line)
                .bindInt(4, row.group)
                .bindInt(5, row.flag)
                .bindInt(6, row.feed_no)
                .bindInt(7, row.pos_mode)
                .bindInt(8, row.sc_mode)
                .run();
        }
        t.commit();
        return true;
    });
}

} // namespace tav

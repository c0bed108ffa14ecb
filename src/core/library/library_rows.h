#pragma once
// Row operations that the pattern and the class operations share. They run
// inside the caller's transaction and throw DatabaseError.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tav {

// The pattern's name, trimmed; empty when there is no such pattern.
std::string PictureName(sqlite3* db, int pictureId);
// base, or base followed by the lowest counter 1, 2, ... that gives a name
// no pattern has (without case).
std::string UniqueName(sqlite3* db, const std::string& base);
bool PictureExists(sqlite3* db, int pictureId);

// The id of the row just inserted; LimitError (and the caller's transaction
// rolls back) when it does not fit in 32 bits, the size of every id the
// program hands around.
int NewRowId(sqlite3* db);

// The damaged rows that the library tree and the thumbnail list show
// otherwise than stored: those they leave out, and those whose name they
// cut. Of each kind, the reasons of the first kNamed (row, column and
// value, the value cut to a few dozen characters), and how many there
// are in all.
struct TreeRowCheck {
    static constexpr size_t kNamed = 5;
    struct Rows {
        std::vector<std::string> named;
        size_t count = 0;
        void add(std::string why) {
            if (named.size() < kNamed) named.push_back(std::move(why));
            ++count;
        }
    };
    Rows leftOut;
    Rows longNames;   // names past kMaxNameBytes
};

// Checks the values that the library tree or the thumbnail list reads as
// 32-bit numbers, as those reads convert them. A pattern or class id
// outside 1 .. 2147483647 throws DatabaseError naming the first such row,
// its column and its value: such a library (damaged or crafted) is not
// opened, since reads by name would hand a cut id around. A class
// reference (picture.class_id, class.parent_id) or a pattern's width or
// height outside 32 bits only leaves its row out of the lists (the reads
// skip it); those rows are returned, and so are the patterns and classes
// whose name is longer than kMaxNameBytes (the lists show its start).
TreeRowCheck CheckTreeRowsFit(sqlite3* db);

// Whether classId names a class; -1 (the top level, no class) counts as one.
bool ClassExists(sqlite3* db, int64_t classId);

// Deletes the patterns whose id matches idCondition (an SQL condition on a
// picture id taking ?1, e.g. "= ?1") together with their group_def,
// color_def and feeder_def rows.
void DeletePictureRows(sqlite3* db, std::string_view idCondition, int64_t param);

// A connection of its own to the library file, set up as the open
// library's (busy timeout, synchronous writes): for work on another thread
// than the one using DM's. Throws DatabaseError; close it with
// sqlite3_close_v2.
sqlite3* OpenConnection(const std::string& file);

} // namespace tav

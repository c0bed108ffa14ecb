#pragma once
// TDM: the data module, owner of the one connection to the open pattern
// library, and every operation on it. The program has exactly one, the
// global DM; windows never write SQL, they call these operations.
//
// The library file (.mvd) is an SQLite 3 database with six tables:
//   picture(id, class_id, name, width, height, Deleted, image, bkImage)
//   class(id, parent_id, name)
//   group_def(picture_id, start_line, end_line, [group], flag,
//             sc_mode, pos_mode, feed_no)
//   color_def(picture_id), feeder_def(picture_id, feeder_no, group_no),
//   feeder_assign(feeder_no, list_a .. list_h)
// Ids are INTEGER PRIMARY KEY AUTOINCREMENT, so a deleted pattern's id is
// never handed out again and nothing left behind (an open editor, an orphan
// row) can attach to a new pattern. Names compare without regard to case
// (ASCII letters, the NOCASE collation). A new library is a copy of the
// template "template/morvell.mvt" beside the program, built from
// template/schema.sql plus TDM::UpgradeSchema.
//
// Journal: rollback journal (journal_mode DELETE), synchronous FULL, a busy
// timeout and normal (shared) locking. The library is then always one
// self-contained file once it is closed, so copying it ("图库另存为..")
// copies everything; another process may read it while it is open (a read
// and a save each wait at most the busy timeout for the other); a write
// interrupted by a crash or a kill is rolled back from the journal the next
// time the file is opened, so everything committed before it is kept. Every
// write of more than one statement is one transaction.
//
// Values always travel as bound parameters: a name such as  x' --  is stored
// and compared exactly as typed. A name is at most kMaxNameBytes long
// (names.h): every write of a longer one is refused with the reason, and
// the look-ups and GetPictureName hand out names as ShownName gives them,
// so a longer one stored by another program or by damage reaches no window
// whole.
//
// Failure results follow one rule: operations return false, -1, an empty
// string or an empty list and show nothing (the reason goes to the log), except OpenProject (which shows
// "无法打开文件!"), and the loaders (faces, group records, feeder records)
// and the two moves, which throw a CoreError (DatabaseError,
// DecompressError, ImageFormatError, FileError) whose message the caller
// shows. A write that fails keeps its reason (SQLite's or the system's, such
// as a read-only file, a full disk or a library held by another program):
// LastError() gives it and the log has it, so the caller can tell the user
// why (ShowWriteFailure).
//
// The library tree's look-ups (for the shell): ListClasses(-1) gives the
// top-level classes, ListClasses(id) the sub-classes of a class,
// ListPictures(-1) the patterns of no class, ListPictures(id) those of a
// class (both without the recycle bin), ListRecycleBin() the recycle bin,
// FindPicture(id) the one pattern a new node is made for. The thumbnail
// list takes ListAllPictures() (every pattern outside the recycle bin, with
// its size) and then reads each front face with ReadFaceBlobOn through a
// connection of its own, on the threads that decode them, one face at a
// time, so no read stays open for long (an open read would hold off every
// save). Each list comes in id order (the order the rows were made),
// names as ShownName gives them.

#include "core/codec/bitmap.h"
#include "core/pattern/group_def.h"

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace tav {

struct TreeRowCheck;

// One class (folder) of patterns.
struct LibClass {
    int id = -1;
    int parentId = -1;   // -1: a top-level class
    std::string name;    // ShownName
    bool operator==(const LibClass&) const = default;
};

// One pattern as the library tree lists it.
struct LibPicture {
    int id = -1;
    int classId = -1;    // -1: no class
    std::string name;    // ShownName
    bool deleted = false; // in the recycle bin ("回收站")
    int width = 0;       // of the face stored last; 0 when never stored
    int height = 0;
    bool operator==(const LibPicture&) const = default;
};

// The feeder-assignment record: the group of each feeder 0..239 and, per
// feeder, up to 16 entries of the eight lists list_a .. list_h (low 8 bits
// each). 30,960 bytes.
struct TFeederAssign {
    static constexpr int kFeeders = 240;
    static constexpr int kEntries = 16;
    std::array<uint8_t, kFeeders> groups{};
    std::array<std::array<std::array<uint8_t, 8>, kEntries>, kFeeders> lists{};
};

// A face or a new pattern that the library did not store.
inline constexpr const char* kMsgSaveFailed = "保存图形出错!请检查.";

// The default name of a new pattern and the mark of a copy.
inline constexpr const char* kNewPictureName = "新图形";
inline constexpr const char* kCopySuffix = " 副本";

class TDM {
public:
    TDM() = default;
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // --- The connection ---------------------------------------------------

    // Opens the library file and upgrades its schema. A file that does not
    // exist: false at once, the open library stays open, nothing shown.
    // Otherwise the open library is closed first; a file that is no library
    // (not SQLite, or without the tables picture, class and group_def), a
    // library holding ids past 32 bits (see CheckTreeRowsFit), or any
    // error while opening shows "无法打开文件!" with the reason on a second
    // line ("提示", 48) and returns false with no library open. Rows that
    // the lists leave out, and names too long to be shown whole
    // (CheckTreeRowsFit), are named in one message after the library
    // opened.
    bool OpenProject(const std::string& file);
    // Closes the library (nothing reported).
    void CloseProject();
    bool IsProjectOpen() const { return db_ != nullptr; }
    // The path of the open library; empty when none is open.
    const std::string& ProjectFile() const { return file_; }

    // Adds, in this order and only when missing, group_def.sc_mode,
    // group_def.pos_mode, group_def.feed_no and picture.bkImage, then the
    // look-up indexes. A statement that fails is skipped. Run by
    // OpenProject; opening again adds nothing.
    void UpgradeSchema();

    // The connection, for ExecSqlOn; nullptr when no library is open.
    sqlite3* Connection() const { return db_; }

    struct CloseConnection {
        void operator()(sqlite3* db) const;
    };
    using OwnConnection = std::unique_ptr<sqlite3, CloseConnection>;
    // A connection of its own to the open library, for work on another
    // thread (one thread at a time): set up as DM's, and refusing writes
    // exactly when DM's does. Throws DatabaseError when no library is open
    // or the file cannot be opened. The same as SecondConnection().Open().
    OwnConnection OpenSecondConnection();

    // What a second connection is opened to, taken from DM on its thread;
    // Open() may then run on the thread that uses the connection: opening
    // reads the library's schema, which waits while another program holds
    // the library, and that waits there rather than on DM's thread.
    struct SecondConnectionTarget {
        std::string file;
        bool queryOnly = false;
        // Throws DatabaseError when the file cannot be opened.
        OwnConnection Open() const;
    };
    // Throws DatabaseError when no library is open.
    SecondConnectionTarget SecondConnection() const;

    // --- Group records ----------------------------------------------------

    // Replaces list by the pattern's records, corrected as
    // GroupDefFromStored says and sorted by start_line. Returns true; throws
    // DatabaseError when no library is open or the database fails.
    bool LoadGroupDef(std::vector<TGroupDef>& list, int pictureId);
    // Replaces the pattern's records by list, one row per record in list
    // order (each corrected as GroupDefToStored says, in list too), in one
    // transaction. False on any failure, the stored records then unchanged.
    bool SaveGroupDef(std::vector<TGroupDef>& list, int pictureId);

    // --- Feeder and colour settings ----------------------------------------

    // Clears list; when the pattern has feeder_def rows, appends one record
    // holding them: the group of each feeder and the feeder_assign rows of
    // that feeder in row order. Feeder numbers outside 0..239 and rows past
    // the 16th of a feeder are left out. Returns true; throws DatabaseError.
    bool LoadFeederDef(std::vector<TFeederAssign>& list, int pictureId);
    // The feeder assignment window's save: stores nothing, returns true.
    bool SaveFeederDef(const std::vector<TFeederAssign>& list, int pictureId);

    // --- Patterns ----------------------------------------------------------

    // Stores bitmap as the front (back false) or back face of pattern
    // pictureId. A pattern that does not exist (-1, or deleted meanwhile) is
    // inserted into classId (the top level when that class is gone) under
    // MakeUniqueName(name) with Deleted 0; a new
    // front face is stored as its back face too. An empty name keeps the
    // pattern's own name as stored, or gives one without a name
    // MakeUniqueName("新图形"). width and height become the
    // bitmap's. Returns the pattern's id, -1 on failure (no library, no
    // bitmap, any error; the library is then unchanged).
    int SavePicture(int classId, int pictureId, bool back, const std::string& name, const Bitmap* bitmap);
    // Loads a face into bitmap (which takes the stored file's size, format
    // and colour table). False for no library, no such pattern or no such
    // face. A damaged face throws DecompressError or ImageFormatError; the
    // blob's length field and BMP header are checked before anything of
    // their size is allocated.
    bool LoadFace(int pictureId, bool back, Bitmap& bitmap);
    // The face as a new bitmap, or nothing; throws like LoadFace.
    std::optional<Bitmap> GetFaceBitmap(int pictureId, bool back);
    // The face's block as stored, undecoded (DecodeFaceBlob reads it, on
    // any thread); nothing for no library, no such pattern or no such face.
    // Throws DatabaseError.
    std::optional<std::vector<uint8_t>> ReadFaceBlob(int pictureId, bool back);
    // Writes the face as a BMP file (8 bits on the fixed palette when every
    // pixel is a palette colour, else 24 bits), through a temporary file
    // renamed over the target. False when there is no such face; throws
    // like LoadFace and FileError when the file cannot be written.
    bool ExportFaceToFile(int pictureId, bool back, const std::string& file);

    // The pattern's name as ShownName gives it; empty when there is none or
    // on error.
    std::string GetPictureName(int pictureId);
    // base, or base followed by 1, 2, ... : the first that no pattern
    // (recycle bin included) has, compared without case. Empty on error.
    std::string MakeUniqueName(const std::string& base);
    // The lowest id of a pattern with that name (without case), -1 if none.
    int FindPictureId(const std::string& name);
    // Copies the pattern into classId (the top level when that class is
    // gone) under MakeUniqueName(name + " 副本"):
    // its front face and group records; no back face, no width and height.
    // One transaction; false (nothing written) when the source is gone or
    // anything fails.
    bool CopyPicture(int classId, int pictureId);
    // Deletes the pattern with its group_def, color_def and feeder_def rows,
    // in one transaction. False on failure (nothing deleted).
    bool DeletePicture(int pictureId);
    bool RenamePicture(int pictureId, const std::string& name);
    // Moves the pattern into classId (-1: no class). False when no library
    // is open; throws DatabaseError on a database error.
    bool MovePicture(int pictureId, int classId);

    // --- Classes -----------------------------------------------------------

    // Adds a class under parentId (-1: top level). False for an empty name,
    // a parent that does not exist, or any error.
    bool AddClass(int parentId, const std::string& name);
    bool RenameClass(int classId, const std::string& name);
    // Deletes the class: its direct sub-classes become top-level classes
    // (keeping their own sub-classes and patterns), its patterns (recycle
    // bin included) are deleted with their group_def, color_def and
    // feeder_def rows. One transaction; false on failure (nothing changed).
    bool DeleteClass(int classId);
    // The patterns DeleteClass(classId) deletes: the class's own, those
    // outside the recycle bin first, each part in id order (not those of
    // its sub-classes). Empty on error (logged).
    std::vector<int> PatternsDeletedWithClass(int classId);
    // Moves the class under parentId (-1: top level). Refused (false) when
    // parentId is the class itself or one of its sub-classes, so the class
    // tree never holds a cycle, and when no library is open; throws
    // DatabaseError on a database error.
    bool MoveClass(int classId, int parentId);

    // The reason the last failed write gave (also written to the log); empty
    // before any failure.
    const std::string& LastError() const { return lastError_; }

    // --- Look-ups of the library tree (see the header comment) ---------------

    std::vector<LibClass> ListClasses(int parentId);
    std::vector<LibPicture> ListPictures(int classId);
    std::vector<LibPicture> ListRecycleBin();
    std::vector<LibPicture> ListAllPictures();
    std::optional<LibPicture> FindPicture(int pictureId);

private:
    // Keeps and logs the reason of a failed write; returns false.
    bool Failed(const std::string& reason);
    // Runs write, which returns whether it did its work, on the open
    // library: false with the reason kept (Failed) when no library is open
    // or write throws.
    template <typename F>
    bool RunWrite(F&& write) {
        if (!db_) return Failed("没有打开的图库");
        try {
            return write();
        } catch (const std::exception& e) {
            return Failed(e.what());
        }
    }
    // Logs why a look-up (what) failed, so its empty result keeps a cause.
    void ReadFailed(const char* what, const std::exception& e) const;
    // Logs each row that the lists leave out or whose name they cut, and
    // shows one message naming them ("提示", 48).
    static void TellDamagedRows(const std::string& file, const TreeRowCheck& check);

    sqlite3* db_ = nullptr;
    std::string file_;
    std::string lastError_;
};

// The program's data module.
extern TDM DM;

// A white picture of width x height in 8 bits on the fixed palette, as a
// new pattern starts. Throws ImageFormatError for sizes beyond the bitmap
// limits.
Bitmap BlankFace(int width, int height);

// Stores bitmap through db, a connection of TDM::OpenSecondConnection, as
// DM.SavePicture(classId, pictureId, back, name, &bitmap) does through
// DM's (a face of an existing pattern, or a new pattern): it may run on any
// thread while DM goes on being used on another (whose reads then wait at
// most for the commit). Returns the pattern's id; throws (a CoreError with
// the reason, or std::bad_alloc) when nothing could be stored, the library
// then unchanged.
int StorePicture(sqlite3* db, int classId, int pictureId, bool back, const std::string& name, const Bitmap& bitmap);

// TDM::ReadFaceBlob through db, a connection of TDM::OpenSecondConnection
// (nothing for no such pattern or face); throws DatabaseError.
std::optional<std::vector<uint8_t>> ReadFaceBlobOn(sqlite3* db, int pictureId, bool back);

// The face an editor opens, read through db, a connection of
// TDM::OpenSecondConnection (so on any thread): the stored face, or for a
// back face never stored a white picture of the front face's size and
// format; nothing when neither exists.
// Throws like TDM::LoadFace.
std::optional<Bitmap> LoadFaceToEdit(sqlite3* db, int pictureId, bool back);

// Shows message, with DM.LastError() on a line of its own, captioned "提示".
void ShowWriteFailure(const std::string& message, int flags);

// Executes exactly one SQL statement on the connection, discarding any
// rows. False when the text is blank (nothing is sent), holds more than one
// statement (nothing runs), or the statement fails; nothing is reported.
bool ExecSqlOn(sqlite3* connection, const std::string& sql);

} // namespace tav

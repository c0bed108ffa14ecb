/*
 * Opens, checks, upgrades and closes the one library connection, and reads feeder records from it.
 * OpenProject sets the order of work: the file is opened and proved to be a library before
 * anything is written; only then does the connection become DM's and UpgradeSchema add missing
 * columns and indexes through ExecSqlOn, which only logs its failures. Second connections copy the
 * file path and query_only state from DM's connection, so they can be opened on another thread. A
 * write failure keeps its reason in lastError_ for ShowWriteFailure.
 */
#include "core/library/tdm.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/library/library_rows.h"
#include "core/library/names.h"
#include "core/library/sql.h"

#include <algorithm>
#include <filesystem>
#include <sqlite3.h>

namespace tav {

// The single data module; its destructor closes any library still open when the program ends.
TDM DM;

namespace {

// How long a statement waits for another process's write to finish.
constexpr int kBusyTimeoutMs = 5000;

// The column names of a table, for the upgrade's look-ups without case.
std::vector<std::string> ColumnNames(sqlite3* db, const char* table) {
    SqlStatement q(db, "SELECT name FROM pragma_table_info(?1)");
    q.bindText(1, table);
    std::vector<std::string> names;
    while (q.step()) names.push_back(q.textAt(0));
    return names;
}

bool Listed(const std::vector<std::string>& names, std::string_view name) {
    // Both sides are folded, so a column stored as "SC_MODE" counts as sc_mode and is not added a
    // second time.
    const std::string key = FoldNameCase(name);
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return FoldNameCase(n) == key; });
}

} // namespace

// Opens an existing file only, since SQLITE_OPEN_CREATE is absent, so a missing path fails instead
// of making an empty database. NOMUTEX means each connection is used by one thread at a time.
sqlite3* OpenConnection(const std::string& file) {
    sqlite3* db = nullptr;
    try {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
            ThrowDatabaseError(db, "打开图库");
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db, 1);
        SqlRun(db, "PRAGMA synchronous = FULL");
        return db;
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
}

void TDM::CloseConnection::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

// Reads query_only from DM's own connection, so the second connection refuses writes exactly when
// DM's does.
TDM::SecondConnectionTarget TDM::SecondConnection() const {
    if (!db_) throw DatabaseError("没有打开的图库");
    SqlStatement q(db_, "PRAGMA query_only");
    return {file_, q.step() && q.intAt(0) != 0};
}

TDM::OwnConnection TDM::SecondConnectionTarget::Open() const {
    // If setting query_only throws, own's deleter closes the new connection.
    OwnConnection own(OpenConnection(file));
    if (queryOnly) SqlRun(own.get(), "PRAGMA query_only = 1");
    return own;
}

TDM::OwnConnection TDM::OpenSecondConnection() { return SecondConnection().Open(); }

TDM::~TDM() { CloseProject(); }

// Keeps the reason so that LastError() can give it after the call has returned false.
bool TDM::Failed(const std::string& reason) {
    lastError_ = reason;
    LogLine("图库写入失败 (" + file_ + "): " + reason);
    return false;
}

void TDM::ReadFailed(const char* what, const std::exception& e) const {
    LogLine(std::string("图库读取失败 (") + file_ + "): " + what + ": " + e.what());
}

void ShowWriteFailure(const std::string& message, int flags) {
    ShowMsg(WithReason(message, DM.LastError()), kCaptionInfo, flags);
}

bool TDM::OpenProject(const std::string& file) {
    std::error_code ec;
    // The error_code overloads keep a bad path from throwing. A missing file returns before
    // CloseProject, so the library already open stays open.
    if (!std::filesystem::exists(file, ec)) return false;
    CloseProject();
    sqlite3* db = nullptr;
    try {
        if (std::filesystem::is_directory(file, ec)) throw DatabaseError("不是图库文件");
        db = OpenConnection(file);
        // Reading the schema fails for a file that is not SQLite; an empty
        // file reads as a database without tables. Nothing is written before
        // the file has proved to be a library.
        if (!HasTable(db, "picture") || !HasTable(db, "class") || !HasTable(db, "group_def"))
            throw DatabaseError("不是图库文件");
        // Checked before the journal_mode write, so an unsuitable file is left unwritten.
        const TreeRowCheck check = CheckTreeRowsFit(db);
        SqlRun(db, "PRAGMA journal_mode = DELETE");
        // db_ is set before UpgradeSchema, which returns at once while db_ is null.
        db_ = db;
        file_ = file;
        UpgradeSchema();
        // The message comes only after a successful open, so a damaged but readable library still
        // opens.
        if (check.leftOut.count + check.longNames.count != 0) TellDamagedRows(file, check);
        return true;
    } catch (const std::exception& e) {
        // Before db_ was set, db belongs to nobody and is closed here; after that, CloseProject
        // closes it. Either way it is closed once.
        if (db_ == nullptr) sqlite3_close_v2(db);
        CloseProject();
        LogLine("无法打开图库 (" + file + "): " + e.what());
        ShowMsg(WithReason("无法打开文件!", e.what()), kCaptionInfo, MB_EXCLAMATION);
        return false;
    }
}

namespace {

// Adds the rows of one kind to the message and the log: a heading, the
// rows named, and how many more there are.
void TellRows(const std::string& file, const TreeRowCheck::Rows& rows, const std::string& heading,
              const std::string& logged, std::string& text) {
    // Example: count 5 with 3 named rows logs and lists those 3 and ends with "另有 2 行".
    if (rows.count == 0) return;
    // A second kind of row starts on a new line after the first kind's text.
    if (!text.empty()) text += "\n";
    text += heading;
    for (const std::string& why : rows.named) {
        LogLine("图库 (" + file + ") " + logged + why);
        text += "\n" + why;
    }
    if (rows.count > rows.named.size()) text += "\n另有 " + std::to_string(rows.count - rows.named.size()) + " 行";
}

} // namespace

void TDM::TellDamagedRows(const std::string& file, const TreeRowCheck& check) {
    std::string text;
    TellRows(file, check.leftOut, "图库中有 " + std::to_string(check.leftOut.count) + " 行已损坏, 未列出:",
             "的一行已损坏, 未列出: ", text);
    TellRows(file, check.longNames,
             "图库中有 " + std::to_string(check.longNames.count) + " 行的名称已损坏 (超过 " +
                 std::to_string(kMaxNameBytes) + " 字节), 只显示其开头:",
             "的一行名称已损坏, 只显示其开头: ", text);
    ShowMsg(text, kCaptionInfo, MB_EXCLAMATION);
}

// db_ is cleared, so calling this again, as the destructor does, closes nothing twice.
void TDM::CloseProject() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    file_.clear();
}

void TDM::UpgradeSchema() {
    if (!db_) return;
    std::vector<std::string> names = ColumnNames(db_, "group_def");
    // Each ALTER goes through ExecSqlOn, so one failing statement is logged and the rest still
    // run.
    if (!Listed(names, "sc_mode")) ExecSqlOn(db_, "ALTER TABLE group_def ADD sc_mode Integer");
    if (!Listed(names, "pos_mode")) ExecSqlOn(db_, "ALTER TABLE group_def ADD pos_mode Integer");
    if (!Listed(names, "feed_no")) ExecSqlOn(db_, "ALTER TABLE group_def ADD feed_no Integer");
    // The list is read again for the second table.
    names = ColumnNames(db_, "picture");
    if (!Listed(names, "bkImage")) ExecSqlOn(db_, "ALTER TABLE picture ADD bkImage BLOB");
    // The look-ups of the library tree, of unique names and of a pattern's
    // records stay fast in libraries of many thousand patterns.
    ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS picture_name ON picture(name COLLATE NOCASE)");
    ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS picture_tree ON picture(Deleted, class_id)");
    // Every live pattern's row in id order (the thumbnail list) is read from
    // this index alone: the table's rows lie one to a page beside their
    // faces, so a scan of the table reads the whole file.
    ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS picture_list ON picture(Deleted, id, class_id, name, width, height)");
    ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS class_parent ON class(parent_id)");
    ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS group_def_picture ON group_def(picture_id)");
    // These tables are optional, so their indexes are made only when the table exists.
    if (HasTable(db_, "color_def")) ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS color_def_picture ON color_def(picture_id)");
    if (HasTable(db_, "feeder_def")) ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS feeder_def_picture ON feeder_def(picture_id)");
    if (HasTable(db_, "feeder_assign"))
        ExecSqlOn(db_, "CREATE INDEX IF NOT EXISTS feeder_assign_feeder ON feeder_assign(feeder_no)");
}

bool ExecSqlOn(sqlite3* connection, const std::string& sql) {
    // Characters up to the space count as blank; an empty string is blank as well, because all_of
    // holds on an empty range.
    const bool blank = std::all_of(sql.begin(), sql.end(), [](unsigned char c) { return c <= ' '; });
    if (blank || !connection) return false;
    try {
        SqlStatement(connection, sql).run();
        return true;
    } catch (const std::exception& e) {
        LogLine("SQL 语句失败: " + std::string(e.what()));
        return false;
    }
}

// --- Feeder and colour settings ------------------------------------------------

bool TDM::LoadFeederDef(std::vector<TFeederAssign>& list, int pictureId) {
    // One prepared assign statement is reset and rebound for each feeder instead of being prepared
    // again.
    list.clear();
    SqlStatement feeders(db_, "SELECT feeder_no, group_no FROM feeder_def WHERE picture_id = ?1 ORDER BY rowid");
    SqlStatement assign(db_, "SELECT list_a, list_b, list_c, list_d, list_e, list_f, list_g, list_h "
                             "FROM feeder_assign WHERE feeder_no = ?1 ORDER BY rowid");
    feeders.bindInt(1, pictureId);
    while (feeders.step()) {
        // The record is made on the first feeder row, so a pattern without feeder_def rows leaves
        // the list empty.
        if (list.empty()) list.emplace_back();
        TFeederAssign& rec = list.front();
        const int64_t n = feeders.int64At(0);
        // Out-of-range numbers are skipped before any index is used, which keeps the fixed arrays
        // in bounds.
        if (n < 0 || n >= TFeederAssign::kFeeders) continue;
        rec.groups[size_t(n)] = uint8_t(feeders.int64At(1));
        assign.reset();
        assign.bindInt(1, n);
        // Stops after kEntries rows or at the end of the rows. The uint8_t casts keep the low 8
        // bits; a repeated feeder number overwrites that feeder's earlier values.
        for (int k = 0; k < TFeederAssign::kEntries && assign.step(); ++k)
            for (int c = 0; c < 8; ++c) rec.lists[size_t(n)][size_t(k)][size_t(c)] = uint8_t(assign.int64At(c));
    }
    return true;
}

bool TDM::SaveFeederDef(const std::vector<TFeederAssign>&, int) { return true; }

} // namespace tav

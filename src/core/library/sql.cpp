/*
 * Turns SQLite failures into DatabaseError, with a plain reason taken from the primary result code
 * and SQLite's own message. SqlStatement owns one prepared statement for its lifetime; callers
 * bind, step until false or call run, and read columns only while a row is current. SqlTransaction
 * begins in its constructor and rolls back in its destructor unless commit succeeds, so an
 * exception between the two undoes every write.
 */
#include "core/library/sql.h"

#include "core/base/errors.h"

#include <cstdint>
#include <sqlite3.h>
#include <string>

namespace tav {

namespace {

// What the designer can do something about, for the errors a library file
// meets on a desktop: a read-only file or folder, a full disk, another
// program holding the library.
const char* ReasonOf(int code) {
    // Extended codes keep the primary code in the low byte, so SQLITE_IOERR_WRITE gets the same
    // reason as SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM: return "图库文件或其文件夹是只读的";
    case SQLITE_FULL: return "磁盘已满";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "图库正被其他程序使用";
    case SQLITE_IOERR: return "读写图库文件出错";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "图库文件已损坏";
    case SQLITE_CANTOPEN: return "无法打开图库文件";
    default: return nullptr;
    }
}

} // namespace

void ThrowDatabaseError(sqlite3* db, std::string_view what) {
    std::string msg = "图库数据库错误: ";
    msg += what;
    // With no connection there is no message to ask for, so only the label is kept.
    if (db) {
        if (const char* reason = ReasonOf(sqlite3_extended_errcode(db))) {
            msg += ": ";
            msg += reason;
        }
        msg += " (";
        msg += sqlite3_errmsg(db);
        msg += ")";
    }
    throw DatabaseError(msg);
}

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (!db) throw DatabaseError("图库数据库错误: 没有打开的图库");
    const char* tail = nullptr;
    // A text of only blanks or comments compiles to a null stmt_ and is refused like a syntax
    // error.
    if (sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &stmt_, &tail) != SQLITE_OK || !stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        ThrowDatabaseError(db, "语句无效");
    }
    // Anything after the statement other than blanks, comments or semicolons
    // would be a second statement: refuse it rather than ignore it.
    sqlite3_stmt* rest = nullptr;
    const char* end = sql.data() + sql.size();
    if (tail && tail < end) {
        const char* rest_tail = nullptr;
        // For "SELECT 1; SELECT 2" the tail compiles to a statement and the whole text is refused;
        // "SELECT 1;" leaves a tail that compiles to none.
        const int rc = sqlite3_prepare_v2(db, tail, int(end - tail), &rest, &rest_tail);
        const bool extra = rc != SQLITE_OK || rest != nullptr;
        sqlite3_finalize(rest);
        if (extra) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DatabaseError("图库数据库错误: 只能执行一条语句");
        }
    }
}

SqlStatement::~SqlStatement() { sqlite3_finalize(stmt_); }

SqlStatement& SqlStatement::bindInt(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) ThrowDatabaseError(db_, "绑定参数");
    return *this;
}

SqlStatement& SqlStatement::bindText(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as LikePrefix's result may
    // be gone before step().
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        ThrowDatabaseError(db_, "绑定参数");
    return *this;
}

SqlStatement& SqlStatement::bindBlob(int index, std::span<const uint8_t> value) {
    // A zero-length blob stays a blob, not NULL.
    static const uint8_t empty = 0;
    const void* p = value.empty() ? &empty : value.data();
    // SQLITE_STATIC does not copy, which is why the header asks the bytes to outlive the run.
    if (sqlite3_bind_blob64(stmt_, index, p, value.size(), SQLITE_STATIC) != SQLITE_OK)
        ThrowDatabaseError(db_, "绑定参数");
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) ThrowDatabaseError(db_, "绑定参数");
    return *this;
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any other code, including SQLITE_BUSY once the busy wait runs out, throws.
    ThrowDatabaseError(db_, "执行语句");
}

void SqlStatement::run() {
    while (step()) {
    }
}

void SqlStatement::reset() { sqlite3_reset(stmt_); }

bool SqlStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int64_t SqlStatement::int64At(int column) const { return sqlite3_column_int64(stmt_, column); }

int SqlStatement::intAt(int column) const {
    const int64_t v = int64At(column);
    // An out-of-range value is refused instead of cut: 4294967297 would otherwise read as 1 and
    // name another row.
    if (v < INT32_MIN || v > INT32_MAX) throw DatabaseError("图库数据库错误: 数值超出 32 位 (" + std::to_string(v) + ")");
    return int(v);
}

std::string SqlStatement::textAt(int column) const { return std::string(textViewAt(column)); }

std::string_view SqlStatement::textViewAt(int column) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    // Taken after sqlite3_column_text, so the count is of the UTF-8 text just returned; a NULL
    // column gives an empty view.
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::string_view(reinterpret_cast<const char*>(p), size_t(n)) : std::string_view();
}

std::span<const uint8_t> SqlStatement::blobAt(int column) const {
    const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int n = sqlite3_column_bytes(stmt_, column);
    return p ? std::span<const uint8_t>(p, size_t(n)) : std::span<const uint8_t>();
}

SqlTransaction::SqlTransaction(sqlite3* db) : db_(db) {
    SqlRun(db, "BEGIN IMMEDIATE");
    open_ = true;
}

SqlTransaction::~SqlTransaction() {
    // The result is ignored because a destructor must not throw, and this one may run while
    // another error unwinds.
    if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqlTransaction::commit() {
    // When COMMIT throws, open_ stays true and the destructor still rolls back.
    SqlRun(db_, "COMMIT");
    open_ = false;
}

void SqlRun(sqlite3* db, std::string_view sql) { SqlStatement(db, sql).run(); }

bool HasTable(sqlite3* db, std::string_view table) {
    SqlStatement q(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
    q.bindText(1, table);
    return q.step();
}

} // namespace tav

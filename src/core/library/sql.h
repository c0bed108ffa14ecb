#pragma once
// Thin RAII layer over the SQLite C API for the library database: prepared
// statements with bound parameters, and write transactions. Every value
// that comes from the user or a file goes in through bind*, never into the
// SQL text. Failures throw DatabaseError with SQLite's message.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tav {

// Throws DatabaseError naming what failed and SQLite's message for db.
[[noreturn]] void ThrowDatabaseError(sqlite3* db, std::string_view what);

class SqlStatement {
public:
    // Prepares exactly one statement; throws DatabaseError when the text
    // does not compile or holds more than one statement.
    SqlStatement(sqlite3* db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Parameters count from 1, as in the SQL text (?1, ?2...).
    SqlStatement& bindInt(int index, int64_t value);
    SqlStatement& bindText(int index, std::string_view value);
    // The bytes must stay valid until the statement has run.
    SqlStatement& bindBlob(int index, std::span<const uint8_t> value);
    SqlStatement& bindNull(int index);

    // Runs to the next row: true when a row is there, false when done.
    bool step();
    // Runs to the end, discarding rows.
    void run();
    // Makes the statement ready to run again (bindings are kept).
    void reset();

    bool isNull(int column) const;
    int64_t int64At(int column) const;   // NULL reads as 0
    // A value that must fit in 32 bits (ids, sizes): DatabaseError when it
    // does not, never its low bits. NULL reads as 0.
    int intAt(int column) const;
    std::string textAt(int column) const;
    // The same without a copy, valid until the next step or reset.
    std::string_view textViewAt(int column) const;
    // Valid until the next step, reset or destruction.
    std::span<const uint8_t> blobAt(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A write transaction (BEGIN IMMEDIATE, so a read-then-write cannot be
// overtaken by another process). Rolled back unless commit() is called.
class SqlTransaction {
public:
    explicit SqlTransaction(sqlite3* db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;
    void commit();

private:
    sqlite3* db_;
    bool open_ = false;
};

// Runs a statement that takes no parameters, discarding any rows.
void SqlRun(sqlite3* db, std::string_view sql);
// Whether the database has a table of that name (without case).
bool HasTable(sqlite3* db, std::string_view table);

} // namespace tav

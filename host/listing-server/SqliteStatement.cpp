/*
 * Wraps one statement from prepare to finalize: the constructor compiles the SQL, Bind fills
 * parameters and returns the statement for chaining, Step moves to a row and the column readers
 * read from that row. SQLite error codes from preparing, binding and stepping become exceptions
 * through Fail.
 */
#include "host/listing-server/SqliteStatement.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Quorvane::Host::Listing {

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : mDatabase(database)
{
    if (sqlite3_prepare_v2(mDatabase, sql.data(), static_cast<int>(sql.size()), &mStatement, nullptr) !=
        SQLITE_OK)
    {
        // Throwing here skips the destructor, but nothing leaks, since SQLite leaves the statement
        // pointer null when preparing fails.
        Fail("prepare");
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(mStatement); }

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go away
    // before Step.
    if (sqlite3_bind_text(mStatement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
    {
        Fail("bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value)
{
    if (sqlite3_bind_double(mStatement, index, value) != SQLITE_OK)
    {
        Fail("bind");
    }
    return *this;
}

bool SqliteStatement::Step()
{
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_ROW)
    {
        return true;
    }
    if (result == SQLITE_DONE)
    {
        return false;
    }
    Fail("step");
}

void SqliteStatement::Run()
{
    // Any rows that do come back are stepped over and dropped.
    while (Step())
    {
    }
}

std::string SqliteStatement::ColumnText(int index) const
{
    const unsigned char* text = sqlite3_column_text(mStatement, index);
    // The size is asked for after the text, because fetching the text may convert the value and
    // change its byte count.
    const int size = sqlite3_column_bytes(mStatement, index);
    // A NULL column reads as an empty string, so callers cannot tell the two apart here.
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size))
                           : std::string();
}

double SqliteStatement::ColumnDouble(int index) const { return sqlite3_column_double(mStatement, index); }

long long SqliteStatement::ColumnInteger(int index) const { return sqlite3_column_int64(mStatement, index); }

void SqliteStatement::Fail(const char* what) const
{
    throw std::runtime_error(std::string("SQLite ") + what + " failed: " + sqlite3_errmsg(mDatabase));
}

}  // namespace Quorvane::Host::Listing

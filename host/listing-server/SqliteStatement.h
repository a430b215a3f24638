#pragma once
// One prepared SQLite statement, finalised with its owner. Values only ever reach the SQL through
// Bind, never by building the statement text from them.

#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Quorvane::Host::Listing {

class SqliteStatement
{
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters are numbered from 1, as in the SQL ("?1", "?2").
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, double value);

    // True while a row is available; false once the statement is done. Throws on failure.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();

    std::string ColumnText(int index) const;
    double ColumnDouble(int index) const;
    long long ColumnInteger(int index) const;

private:
    [[noreturn]] void Fail(const char* what) const;

    sqlite3* mDatabase = nullptr;
    sqlite3_stmt* mStatement = nullptr;
};

}  // namespace Quorvane::Host::Listing

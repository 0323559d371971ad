// The board's tables, built by numbered migrations that SQLite and PostgreSQL both run: a
// migration is applied once, in order, in one transaction with its number's row in
// schema_migrations, so that a database says which of them it has. A change to the schema
// is a new row at the end, never an edit of one that may have run somewhere.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pekorin {

enum class SqlDialect { Sqlite, Postgres };

struct Migration {
    int number = 0;
    std::string_view what;
    // {ID} is the auto-numbered primary key and {BLOB} the byte-string type of the dialect;
    // everything else is SQL both understand alike.
    std::string_view sql;
};

std::span<const Migration> Migrations();

// A migration's SQL for the dialect.
std::string MigrationSql(const Migration& migration, SqlDialect dialect);

}  // namespace pekorin

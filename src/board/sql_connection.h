// One connection to the board's database, the little the store asks of SQLite and of libpq
// alike: run a script, run one statement with parameters, read rows back as text.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "board/board_schema.h"

namespace pekorin {

// A parameter: NULL, an integer, text, or bytes (a replay).
struct SqlBytes {
    std::string bytes;
};
using SqlValue = std::variant<std::monostate, int64_t, std::string, SqlBytes>;

// A row's columns as text (bytes as they are); nullopt for NULL.
using SqlRow = std::vector<std::optional<std::string>>;

class SqlConnection {
  public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect Dialect() const = 0;
    // Several statements without parameters.
    virtual void Script(const std::string& sql) = 0;
    // One statement; parameters are written $1, $2 … in the SQL.
    virtual std::vector<SqlRow> Query(const std::string& sql,
                                      const std::vector<SqlValue>& params = {}) = 0;
    // A transaction that writes: SQLite takes its write lock at once, so that two writers
    // never both read and then find they cannot write.
    virtual void BeginWrite() = 0;
    virtual void BeginRead() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // False once the server is gone; the store then opens another connection.
    virtual bool Healthy() = 0;
};

// Throw StoreError when they cannot.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace pekorin

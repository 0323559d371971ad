#include <sqlite3.h>

#include <unordered_map>

#include "board/board_store.h"
#include "board/sql_connection.h"

namespace pekorin {

namespace {

class SqliteConnection : public SqlConnection {
  public:
    explicit SqliteConnection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw StoreError("cannot open the database " + path + ": " + why);
        }
        // Writers wait for each other instead of failing at once.
        sqlite3_busy_timeout(db_, 10000);
        // WAL: readers never wait for the writer. synchronous=FULL: each commit is on the
        // disk before it returns, so an entry answered as kept survives a power cut too, not
        // only the process's death (NORMAL would lose the last commits then). A commit costs
        // one fsync of the log, far below what checking the replay costs.
        Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteConnection() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close_v2(db_);
    }

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }

    void Script(const std::string& sql) override {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : sqlite3_errmsg(db_);
            sqlite3_free(error);
            throw StoreError("SQLite: " + why);
        }
    }

    std::vector<SqlRow> Query(const std::string& sql,
                              const std::vector<SqlValue>& params) override {
        // $N, which PostgreSQL numbers parameters by, is ?N here.
        std::string text = sql;
        for (size_t k = 0; k + 1 < text.size(); ++k)
            if (text[k] == '$' && text[k + 1] >= '0' && text[k + 1] <= '9') text[k] = '?';
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &statement,
                               nullptr) != SQLITE_OK)
            throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(statement,
                                                                               &sqlite3_finalize);
        for (size_t k = 0; k < params.size(); ++k) {
            const int at = static_cast<int>(k + 1);
            const SqlValue& p = params[k];
            int bound = SQLITE_OK;
            if (std::holds_alternative<int64_t>(p))
                bound = sqlite3_bind_int64(statement, at, std::get<int64_t>(p));
            else if (const auto* s = std::get_if<std::string>(&p))
                bound = sqlite3_bind_text64(statement, at, s->data(), s->size(), SQLITE_STATIC,
                                            SQLITE_UTF8);
            else if (const auto* b = std::get_if<SqlBytes>(&p))
                bound = sqlite3_bind_blob64(statement, at, b->bytes.data(), b->bytes.size(),
                                            SQLITE_STATIC);
            else
                bound = sqlite3_bind_null(statement, at);
            if (bound != SQLITE_OK) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) throw StoreError(std::string("SQLite: ") + sqlite3_errmsg(db_));
            SqlRow& row = rows.emplace_back();
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                    continue;
                }
                const void* data = sqlite3_column_blob(statement, c);
                const int size = sqlite3_column_bytes(statement, c);
                row.emplace_back(
                    std::string(static_cast<const char*>(data), static_cast<size_t>(size)));
            }
        }
        return rows;
    }

    void BeginWrite() override { Query("BEGIN IMMEDIATE", {}); }
    void BeginRead() override { Query("BEGIN", {}); }
    void Commit() override { Query("COMMIT", {}); }
    void Rollback() override {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    bool Healthy() override { return true; }

  private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) {
    // SQLite counts every allocation under one lock for all connections by default: with a
    // connection per serving thread, that lock is what the threads would wait on.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    if (!configured) throw StoreError("SQLite could not be initialised");
    return std::make_unique<SqliteConnection>(path);
}

}  // namespace pekorin

/*
 * Runs the board's SQL on a PostgreSQL server through libpq. OpenPostgres returns a connection
 * that is ready or throws StoreError; after that, statements go through Script or Query, and both
 * hand their result to Check, which turns a server error into a StoreError. Begin and Commit are
 * plain scripts, so they throw too, while Rollback stays silent. Results come back as text, with
 * bytea decoded from hex on the way.
 */
#include <libpq-fe.h>

#include "board/board_store.h"
#include "board/sql_connection.h"

namespace pekorin {

namespace {

// The OID of bytea, whose text form is \x and hex digits.
constexpr Oid kByteaOid = 17;

// Decodes two digits to a byte: \x4a6f gives 4 * 16 + 10 = 74 and 6 * 16 + 15 = 111, the bytes of
// "Jo". Text without the \x prefix is returned unchanged.
std::string FromHex(const char* text, size_t size) {
    const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    std::string bytes;
    if (size < 2 || text[0] != '\\' || text[1] != 'x') return std::string(text, size);
    bytes.reserve((size - 2) / 2);
    for (size_t k = 2; k + 1 < size; k += 2)
        bytes += static_cast<char>(digit(text[k]) * 16 + digit(text[k + 1]));
    return bytes;
}

class PostgresConnection : public SqlConnection {
  public:
    explicit PostgresConnection(const std::string& url) {
        // A server that does not answer is given up on after a few seconds, unless the URL
        // says otherwise (its settings come after ours and win).
        const char* keywords[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"5", url.c_str(), nullptr};
        // The final 1 lets libpq expand dbname, so a whole connection URL may stand there.
        conn_ = PQconnectdbParams(keywords, values, 1);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // The message belongs to the connection and has to be copied before PQfinish frees it.
            // A destructor does not run when its constructor throws, so the connection is closed
            // here.
            const std::string why = conn_ ? PQerrorMessage(conn_) : "out of memory";
            PQfinish(conn_);
            throw StoreError("cannot connect to PostgreSQL: " + why);
        }
        // Our notices (a table that already exists) are not the operator's business.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    SqlDialect Dialect() const override { return SqlDialect::Postgres; }

    void Script(const std::string& sql) override {
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn_, sql.c_str()),
                                                                   &PQclear);
        Check(result.get());
    }

    std::vector<SqlRow> Query(const std::string& sql,
                              const std::vector<SqlValue>& params) override {
        // libpq takes parallel arrays. text is sized up front and never grows, so pointers into
        // its strings stay valid until the call; text and bytes parameters point straight into
        // params. A NULL parameter matches no branch and keeps a null pointer and type 0, which
        // leaves the type to the server.
        std::vector<std::string> text(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        std::vector<int> lengths(params.size(), 0), formats(params.size(), 0);
        std::vector<Oid> types(params.size(), 0);
        for (size_t k = 0; k < params.size(); ++k) {
            const SqlValue& p = params[k];
            if (const auto* n = std::get_if<int64_t>(&p)) {
                text[k] = std::to_string(*n);
                types[k] = 20;  // int8
                values[k] = text[k].c_str();
            } else if (const auto* s = std::get_if<std::string>(&p)) {
                values[k] = s->c_str();
                types[k] = 25;  // text
            } else if (const auto* b = std::get_if<SqlBytes>(&p)) {
                values[k] = b->bytes.data();
                lengths[k] = static_cast<int>(b->bytes.size());
                formats[k] = 1;  // binary: the replay's bytes as they are
                types[k] = kByteaOid;
            }
        }
        const std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), types.data(),
                         values.data(), lengths.data(), formats.data(), 0),
            &PQclear);
        Check(result.get());
        std::vector<SqlRow> rows;
        const int count = PQntuples(result.get()), columns = PQnfields(result.get());
        rows.reserve(static_cast<size_t>(count));
        for (int r = 0; r < count; ++r) {
            SqlRow& row = rows.emplace_back();
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result.get(), r, c)) {
                    row.emplace_back();
                    continue;
                }
                const char* value = PQgetvalue(result.get(), r, c);
                const size_t size = static_cast<size_t>(PQgetlength(result.get(), r, c));
                row.emplace_back(PQftype(result.get(), c) == kByteaOid ? FromHex(value, size)
                                                                       : std::string(value, size));
            }
        }
        return rows;
    }

    void BeginWrite() override { Script("BEGIN"); }
    void BeginRead() override { Script("BEGIN"); }
    void Commit() override { Script("COMMIT"); }
    void Rollback() override {
        // A transaction the server has marked as failed is not idle either, so it is rolled back
        // too. The result is dropped unchecked: a failing ROLLBACK raises no error of its own.
        if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            PQclear(PQexec(conn_, "ROLLBACK"));
    }
    // Reads the state libpq last saw and sends nothing, so a lost server shows only after a call
    // has failed.
    bool Healthy() override { return PQstatus(conn_) == CONNECTION_OK; }

  private:
    void Check(PGresult* result) {
        // libpq may return no result at all, for instance when out of memory; the reason is then
        // on the connection.
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        throw StoreError(std::string("PostgreSQL: ") +
                         (result ? PQresultErrorMessage(result) : PQerrorMessage(conn_)));
    }

    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace pekorin

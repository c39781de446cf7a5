#include "support/server/spectrum_store.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

using platform::json::Json;

// One prepared statement, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SpectrumStore: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& bind(int index, const QString& text) {
        const QByteArray bytes = text.toUtf8();
        sqlite3_bind_text(statement_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, const Json& json) { return bind(index, QString::fromStdString(platform::json::encode(json))); }

    // True while a row is there.
    bool step() {
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) return true;
        if (code == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SpectrumStore: ") + sqlite3_errmsg(db_));
    }
    [[nodiscard]] std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    [[nodiscard]] bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    [[nodiscard]] QString text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column)) : QString();
    }
    [[nodiscard]] Json json(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return platform::json::parse(std::string_view(bytes ? bytes : "null",
                                                      bytes ? static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)) : 4));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

SpectrumStore::SpectrumRow spectrumRow(const Statement& row) {
    return {.id = row.integer(0), .editId = row.integer(1), .owner = row.text(2), .version = row.integer(3),
            .doc = row.json(4)};
}

}  // namespace

SpectrumStore::SpectrumStore(const QString& path) {
    const QByteArray name = path.isEmpty() ? QByteArrayLiteral(":memory:") : path.toUtf8();
    if (sqlite3_open(name.constData(), &db_) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("SpectrumStore: cannot open " + name.toStdString() + ": " + message);
    }
    // Full sync: a transaction that reported success survives a kill.
    execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    execute("CREATE TABLE IF NOT EXISTS spectra(id INTEGER PRIMARY KEY, edit_id INTEGER NOT NULL, owner TEXT NOT NULL,"
            " version INTEGER NOT NULL, doc TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS locks(spectrum_id INTEGER PRIMARY KEY, session TEXT NOT NULL,"
            " touched_ms INTEGER NOT NULL, displaced TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS contents(id TEXT PRIMARY KEY, spectrum_id INTEGER NOT NULL, json TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS products(id INTEGER PRIMARY KEY, owner TEXT NOT NULL, doc TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS balances(owner TEXT PRIMARY KEY, balance INTEGER NOT NULL,"
            " free_used INTEGER NOT NULL);");
}

SpectrumStore::~SpectrumStore() { sqlite3_close(db_); }

void SpectrumStore::execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SpectrumStore: " + message);
    }
}

void SpectrumStore::transaction(const std::function<void()>& work) {
    if (depth_ > 0) {
        work();
        return;
    }
    execute("BEGIN IMMEDIATE");
    ++depth_;
    try {
        work();
    } catch (...) {
        --depth_;
        execute("ROLLBACK");
        throw;
    }
    --depth_;
    execute("COMMIT");
}

void SpectrumStore::clear() {
    transaction([&] {
        execute("DELETE FROM spectra; DELETE FROM locks; DELETE FROM contents; DELETE FROM products;"
                " DELETE FROM balances;");
    });
}

bool SpectrumStore::isEmpty() const {
    Statement count(db_, "SELECT COUNT(*) FROM spectra");
    return !count.step() || count.integer(0) == 0;
}

std::optional<SpectrumStore::SpectrumRow> SpectrumStore::spectrum(std::int64_t id) const {
    Statement row(db_, "SELECT id, edit_id, owner, version, doc FROM spectra WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return spectrumRow(row);
}

std::optional<SpectrumStore::SpectrumRow> SpectrumStore::spectrumByEditId(std::int64_t editId) const {
    Statement row(db_, "SELECT id, edit_id, owner, version, doc FROM spectra WHERE edit_id = ?");
    row.bind(1, editId);
    if (!row.step()) return std::nullopt;
    return spectrumRow(row);
}

namespace {

constexpr char kHeaderColumns[] =
    "SELECT id, edit_id, owner, version, json_extract(doc, '$.spectrum.spectrumName'),"
    " json_array_length(doc, '$.spectrum.nodes') FROM spectra";

SpectrumStore::Header headerRow(const Statement& row) {
    return {.id = row.integer(0), .editId = row.integer(1), .owner = row.text(2), .version = row.integer(3),
            .name = row.text(4), .nodeCount = row.integer(5)};
}

}  // namespace

std::optional<SpectrumStore::Header> SpectrumStore::header(std::int64_t id) const {
    Statement row(db_, (std::string(kHeaderColumns) + " WHERE id = ?").c_str());
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return headerRow(row);
}

std::vector<SpectrumStore::Header> SpectrumStore::headers() const {
    Statement rows(db_, (std::string(kHeaderColumns) + " ORDER BY id").c_str());
    std::vector<Header> all;
    while (rows.step()) all.push_back(headerRow(rows));
    return all;
}

std::vector<SpectrumStore::IndexFields> SpectrumStore::indexFields(const QString& owner) const {
    Statement rows(db_,
                   "SELECT id, edit_id, owner, version, json_extract(doc, '$.spectrum.spectrumName'), 0,"
                   " json_extract(doc, '$.spectrum.description'), json_extract(doc, '$.spectrum.themeImage'),"
                   " json_extract(doc, '$.displayOrder'), json_extract(doc, '$.demoSeedFixtureKey')"
                   " FROM spectra WHERE owner = ? ORDER BY id");
    rows.bind(1, owner);
    const auto optionalText = [&](int column) {
        return rows.isNull(column) ? std::nullopt : std::optional<QString>(rows.text(column));
    };
    std::vector<IndexFields> all;
    while (rows.step()) {
        all.push_back({.header = headerRow(rows),
                       .description = optionalText(6),
                       .themeImage = optionalText(7),
                       .displayOrder = rows.isNull(8) ? std::nullopt : std::optional<std::int64_t>(rows.integer(8)),
                       .demoSeedFixtureKey = optionalText(9)});
    }
    return all;
}

std::vector<SpectrumStore::SpectrumRow> SpectrumStore::spectra() const {
    Statement rows(db_, "SELECT id, edit_id, owner, version, doc FROM spectra ORDER BY id");
    std::vector<SpectrumRow> all;
    while (rows.step()) all.push_back(spectrumRow(rows));
    return all;
}

void SpectrumStore::putSpectrum(const SpectrumRow& row) {
    Statement put(db_, "INSERT OR REPLACE INTO spectra(id, edit_id, owner, version, doc) VALUES(?, ?, ?, ?, ?)");
    put.bind(1, row.id).bind(2, row.editId).bind(3, row.owner).bind(4, row.version).bind(5, row.doc);
    put.step();
}

void SpectrumStore::deleteSpectrum(std::int64_t id) {
    Statement drop(db_, "DELETE FROM spectra WHERE id = ?");
    drop.bind(1, id);
    drop.step();
}

std::int64_t SpectrumStore::nextSpectrumId() const {
    Statement top(db_, "SELECT COALESCE(MAX(id), 1000) + 1, COALESCE(MAX(edit_id), 5000) + 1 FROM spectra");
    top.step();
    return top.integer(0);
}

std::optional<SpectrumStore::LockRow> SpectrumStore::lock(std::int64_t spectrumId) const {
    Statement row(db_, "SELECT session, touched_ms, displaced FROM locks WHERE spectrum_id = ?");
    row.bind(1, spectrumId);
    if (!row.step()) return std::nullopt;
    LockRow lock{.session = row.text(0), .touchedMs = row.integer(1), .displaced = {}};
    for (const auto& id : row.json(2)) lock.displaced.push_back(QString::fromStdString(id.get<std::string>()));
    return lock;
}

void SpectrumStore::putLock(std::int64_t spectrumId, const LockRow& row) {
    Json displaced = Json::array();
    for (const auto& id : row.displaced) displaced.push_back(id.toStdString());
    Statement put(db_, "INSERT OR REPLACE INTO locks(spectrum_id, session, touched_ms, displaced) VALUES(?, ?, ?, ?)");
    put.bind(1, spectrumId).bind(2, row.session).bind(3, row.touchedMs).bind(4, displaced);
    put.step();
}

void SpectrumStore::clearLock(std::int64_t spectrumId) {
    Statement drop(db_, "DELETE FROM locks WHERE spectrum_id = ?");
    drop.bind(1, spectrumId);
    drop.step();
}

std::optional<Json> SpectrumStore::content(const QString& id) const {
    Statement row(db_, "SELECT json FROM contents WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return row.json(0);
}

void SpectrumStore::putContent(const QString& id, std::int64_t spectrumId, const Json& json) {
    Statement put(db_, "INSERT OR REPLACE INTO contents(id, spectrum_id, json) VALUES(?, ?, ?)");
    put.bind(1, id).bind(2, spectrumId).bind(3, json);
    put.step();
}

void SpectrumStore::deleteContent(const QString& id) {
    Statement drop(db_, "DELETE FROM contents WHERE id = ?");
    drop.bind(1, id);
    drop.step();
}

std::optional<Json> SpectrumStore::product(std::int64_t id) const {
    Statement row(db_, "SELECT doc FROM products WHERE id = ?");
    row.bind(1, id);
    if (!row.step()) return std::nullopt;
    return row.json(0);
}

std::vector<Json> SpectrumStore::productsOf(const QString& owner) const {
    Statement rows(db_, "SELECT doc FROM products WHERE owner = ? ORDER BY id");
    rows.bind(1, owner);
    std::vector<Json> products;
    while (rows.step()) products.push_back(rows.json(0));
    return products;
}

void SpectrumStore::putProduct(std::int64_t id, const QString& owner, const Json& json) {
    Statement put(db_, "INSERT OR REPLACE INTO products(id, owner, doc) VALUES(?, ?, ?)");
    put.bind(1, id).bind(2, owner).bind(3, json);
    put.step();
}

SpectrumStore::Balance SpectrumStore::balance(const QString& owner) const {
    Statement row(db_, "SELECT balance, free_used FROM balances WHERE owner = ?");
    row.bind(1, owner);
    if (!row.step()) return {};
    return {.balance = row.integer(0), .freeUsed = row.integer(1)};
}

void SpectrumStore::putBalance(const QString& owner, Balance balance) {
    Statement put(db_, "INSERT OR REPLACE INTO balances(owner, balance, free_used) VALUES(?, ?, ?)");
    put.bind(1, owner).bind(2, balance.balance).bind(3, balance.freeUsed);
    put.step();
}

}  // namespace testing_support

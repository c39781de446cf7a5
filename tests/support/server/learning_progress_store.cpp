/*
 * Keeps one JSON text per access id in an SQLite table, reached through a single connection that
 * lives as long as the object. Load and save each prepare, run and finalize their own statement,
 * so no statement is held between calls. SQLite failures that are checked become exceptions
 * through one shared helper.
 */
#include "support/server/learning_progress_store.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace testing_support {

namespace {

[[noreturn]] void fail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string("LearningProgressStore: ") + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

}  // namespace

LearningProgressStore::LearningProgressStore(const QString& path) {
    const QByteArray name = path.isEmpty() ? QByteArrayLiteral(":memory:") : path.toUtf8();
    if (sqlite3_open(name.constData(), &db_) != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, so it is closed here; fail then
        // gets null and reports "no database".
        sqlite3_close(db_);
        db_ = nullptr;
        fail(nullptr, "cannot open the file");
    }
    // Full sync: a progress that was answered survives a kill.
    if (sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                     "CREATE TABLE IF NOT EXISTS progress(access_id INTEGER PRIMARY KEY, doc TEXT NOT NULL);",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(db_, "cannot create its table");
}

// sqlite3_close refuses while statements are open, hence each method finalizes its own.
LearningProgressStore::~LearningProgressStore() { sqlite3_close(db_); }

std::optional<platform::json::Json> LearningProgressStore::load(std::int64_t accessId) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT doc FROM progress WHERE access_id = ?", -1, &statement, nullptr) != SQLITE_OK)
        fail(db_, "cannot read");
    // Parameters count from 1, result columns from 0.
    sqlite3_bind_int64(statement, 1, accessId);
    std::optional<platform::json::Json> doc;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        if (bytes)
            doc = platform::json::parse(
                std::string_view(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0))));
    }
    // With no row for the id, doc stays empty, which differs from a stored but empty document.
    sqlite3_finalize(statement);
    return doc;
}

void LearningProgressStore::save(std::int64_t accessId, const platform::json::Json& progress) {
    sqlite3_stmt* statement = nullptr;
    // access_id is the primary key, so a second save for the same id replaces the row.
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO progress(access_id, doc) VALUES(?, ?)", -1, &statement,
                           nullptr) != SQLITE_OK)
        fail(db_, "cannot write");
    const std::string text = platform::json::encode(progress);
    sqlite3_bind_int64(statement, 1, accessId);
    sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    const int code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) fail(db_, "cannot write");
}

}  // namespace testing_support

/*
 * Keeps spectra, locks, contents, products and bookmarks as rows behind one SQLite connection,
 * whole documents as JSON text with a few of their fields copied into columns. Methods prepare a
 * local Statement, bind, step and turn the columns into a row struct or JSON. putSpectrum writes
 * the copied columns and the answer text in the same insert as the document, so header,
 * indexFields and answer need not decode it. Answers and product listings are also kept in memory:
 * putting or deleting a row drops its entry first, and nothing is added to them while depth_ shows
 * an open transaction.
 */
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
    // Compiles only the first statement of the text, so scripts of several go through execute
    // instead. When preparing fails SQLite leaves the handle null, so the throw has nothing to
    // finalise.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SpectrumStore: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the column readers below count from 0. Returning the
    // statement lets the binds be chained; a parameter that is never bound stays NULL.
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    Statement& bind(int index, const QString& text) {
        const QByteArray bytes = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text at once, which is needed because the UTF-8
        // bytes die when this call returns.
        sqlite3_bind_text(statement_, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        // Copied here too, since callers may pass a temporary, as the Json overload below does
        // with its encoded text.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, const Json& json) { return bind(index, platform::json::encode(json)); }

    // True while a row is there.
    bool step() {
        // A write has no rows, so its one step runs it to the end and returns false; an error in
        // either kind throws.
        const int code = sqlite3_step(statement_);
        if (code == SQLITE_ROW) return true;
        if (code == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("SpectrumStore: ") + sqlite3_errmsg(db_));
    }
    [[nodiscard]] std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    [[nodiscard]] bool isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
    [[nodiscard]] QString text(int column) const {
        // The text is fetched before its length: the fetch may convert the value, and
        // sqlite3_column_bytes then gives the size of the converted form. A NULL column becomes a
        // null QString.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column)) : QString();
    }
    // The same read as text(), but it leaves the UTF-8 undecoded, which spares a large answer a
    // conversion to UTF-16 and back.
    [[nodiscard]] QByteArray bytes(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return data ? QByteArray(data, sqlite3_column_bytes(statement_, column)) : QByteArray();
    }
    [[nodiscard]] Json json(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        // A NULL column is parsed as the four characters of the literal null, so the caller gets a
        // JSON null rather than a parse of nothing.
        return platform::json::parse(std::string_view(bytes ? bytes : "null",
                                                      bytes ? static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)) : 4));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// Reads by position: the query has to select id, edit_id, owner, version and doc in that order.
SpectrumStore::SpectrumRow spectrumRow(const Statement& row) {
    return {.id = row.integer(0), .editId = row.integer(1), .owner = row.text(2), .version = row.integer(3),
            .doc = row.json(4)};
}

}  // namespace

SpectrumStore::SpectrumStore(const QString& path, AnswerEncoder encoder) : encoder_(std::move(encoder)) {
    const QByteArray name = path.isEmpty() ? QByteArrayLiteral(":memory:") : path.toUtf8();
    // A failed open usually still hands back a handle. It holds the error text, so the message is
    // copied before the handle is closed; the handle is null only when SQLite could not allocate
    // it.
    if (sqlite3_open(name.constData(), &db_) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("SpectrumStore: cannot open " + name.toStdString() + ": " + message);
    }
    // Full sync: a transaction that reported success survives a kill.
    execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    // The spectra table is created with its base columns alone, so a new file gets the remaining
    // ones from addMissingColumns just as an older file does.
    execute("CREATE TABLE IF NOT EXISTS spectra(id INTEGER PRIMARY KEY, edit_id INTEGER NOT NULL, owner TEXT NOT NULL,"
            " version INTEGER NOT NULL, doc TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS locks(spectrum_id INTEGER PRIMARY KEY, session TEXT NOT NULL,"
            " touched_ms INTEGER NOT NULL, displaced TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS contents(id TEXT PRIMARY KEY, spectrum_id INTEGER NOT NULL, json TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS products(id INTEGER PRIMARY KEY, owner TEXT NOT NULL, doc TEXT NOT NULL);"
            "CREATE TABLE IF NOT EXISTS bookmarks(spectrum_id INTEGER PRIMARY KEY, id TEXT NOT NULL,"
            " node_id TEXT NOT NULL, updated_ms INTEGER NOT NULL);");
    // Has to run between the tables and the indexes: it alters spectra, and the last two indexes
    // name columns that it adds.
    addMissingColumns();
    // The calls look spectra up by their edit id and their owner, and
    // contents by their spectrum.
    execute("CREATE INDEX IF NOT EXISTS spectra_edit_id ON spectra(edit_id);"
            "CREATE INDEX IF NOT EXISTS spectra_owner ON spectra(owner);"
            "CREATE INDEX IF NOT EXISTS contents_spectrum ON contents(spectrum_id);");
    // The header and index columns stand after the document in each row, so
    // reading them from the table walks the document's overflow pages (tens
    // of megabytes for a large draft); these indexes hold them whole.
    execute("CREATE INDEX IF NOT EXISTS spectra_headers ON spectra(id, edit_id, owner, version, name, node_count);"
            "CREATE INDEX IF NOT EXISTS spectra_listing ON spectra(owner, id, edit_id, version, name, node_count,"
            " description, theme_image, display_order, demo_key);");
}

void SpectrumStore::addMissingColumns() {
    bool hasAnswer = false;
    bool hasIndexColumns = false;
    {
        // Column 1 of table_info holds the column's name. The enclosing block finalises this
        // statement before the table is altered.
        Statement columns(db_, "PRAGMA table_info(spectra)");
        while (columns.step()) {
            if (columns.text(1) == QLatin1String("answer")) hasAnswer = true;
            if (columns.text(1) == QLatin1String("display_order")) hasIndexColumns = true;
        }
    }
    // The header columns are filled once from the documents; the answers
    // are written on the first read of each.
    if (!hasAnswer)
        execute("BEGIN IMMEDIATE;"
                "ALTER TABLE spectra ADD COLUMN name TEXT;"
                "ALTER TABLE spectra ADD COLUMN node_count INTEGER NOT NULL DEFAULT 0;"
                "ALTER TABLE spectra ADD COLUMN answer TEXT;"
                "UPDATE spectra SET name = json_extract(doc, '$.spectrum.spectrumName'),"
                " node_count = COALESCE(json_array_length(doc, '$.spectrum.nodes'), 0);"
                "COMMIT;");
    // The library index's fields, so that listing a library reads no
    // document (a large draft's is tens of megabytes).
    if (!hasIndexColumns)
        execute("BEGIN IMMEDIATE;"
                "ALTER TABLE spectra ADD COLUMN description TEXT;"
                "ALTER TABLE spectra ADD COLUMN theme_image TEXT;"
                "ALTER TABLE spectra ADD COLUMN display_order INTEGER;"
                "ALTER TABLE spectra ADD COLUMN demo_key TEXT;"
                "UPDATE spectra SET description = json_extract(doc, '$.spectrum.description'),"
                " theme_image = json_extract(doc, '$.spectrum.themeImage'),"
                " display_order = json_extract(doc, '$.displayOrder'),"
                " demo_key = json_extract(doc, '$.demoSeedFixtureKey');"
                "COMMIT;");
}

// The statements are local to the methods and finalised by now; sqlite3_close would refuse to
// close a connection that still had one open.
SpectrumStore::~SpectrumStore() { sqlite3_close(db_); }

// Runs the statements of the script in order and stops at the first that fails. The error text
// belongs to SQLite, so it is copied into the message before it is freed.
void SpectrumStore::execute(const char* sql) const {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SpectrumStore: " + message);
    }
}

// Only the outermost call begins and ends the transaction; a nested call just runs its work inside
// it. A throw from nested work therefore undoes everything since the outer BEGIN, unless the outer
// work catches it. depth_ is only ever 0 or 1, as nested calls do not raise it.
void SpectrumStore::transaction(const std::function<void()>& work) {
    if (depth_ > 0) {
        work();
        return;
    }
    // IMMEDIATE takes the write lock up front, so a conflict with another writer shows here,
    // before any work has run, and not at the first write.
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
    // The kept entries go first. If the deletes are rolled back nothing is lost, because the next
    // reads fill them again from the rows.
    keptAnswers_.clear();
    keptAnswerBytes_ = 0;
    keptListings_.clear();
    transaction([&] {
        execute("DELETE FROM spectra; DELETE FROM locks; DELETE FROM contents; DELETE FROM products;"
                " DELETE FROM bookmarks;");
    });
}

// Looks at spectra alone: locks, contents, products or bookmarks may still hold rows when this is
// true.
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

// The index on edit_id is not a unique one, so should two rows share an edit id, just one of them
// is returned.
std::optional<SpectrumStore::SpectrumRow> SpectrumStore::spectrumByEditId(std::int64_t editId) const {
    Statement row(db_, "SELECT id, edit_id, owner, version, doc FROM spectra WHERE edit_id = ?");
    row.bind(1, editId);
    if (!row.step()) return std::nullopt;
    return spectrumRow(row);
}

namespace {

// The callers append their own clause to this. The order of the columns is what headerRow reads by
// position.
constexpr char kHeaderColumns[] = "SELECT id, edit_id, owner, version, name, node_count FROM spectra";

SpectrumStore::Header headerRow(const Statement& row) {
    return {.id = row.integer(0), .editId = row.integer(1), .owner = row.text(2), .version = row.integer(3),
            .name = row.text(4), .nodeCount = row.integer(5)};
}

}  // namespace

std::optional<SpectrumStore::Header> SpectrumStore::header(std::int64_t id) const {
    // Left to itself SQLite looks the row up by its id in the table.
    Statement row(db_, (std::string(kHeaderColumns) + " INDEXED BY spectra_headers WHERE id = ?").c_str());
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

// The first six columns repeat the order of kHeaderColumns so that headerRow can read them; the
// others follow from 6. All ten are in spectra_listing, which begins with owner and id and so also
// gives the filter and the order.
std::vector<SpectrumStore::IndexFields> SpectrumStore::indexFields(const QString& owner) const {
    Statement rows(db_,
                   "SELECT id, edit_id, owner, version, name, node_count, description, theme_image, display_order,"
                   " demo_key FROM spectra WHERE owner = ? ORDER BY id");
    rows.bind(1, owner);
    // Keeps a field the document lacks (NULL, returned as nullopt) apart from one that is there
    // but empty.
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

// Replaces the whole row, so the copied columns and the answer cannot lag behind the document. A
// document of {"spectrum": {"spectrumName": "A", "nodes": [x, y, z]}} gives name A and node_count
// 3, with description, theme_image, display_order and demo_key NULL.
void SpectrumStore::putSpectrum(const SpectrumRow& row) {
    forgetAnswer(row.id);
    const Json* spectrum = row.doc.contains("spectrum") && row.doc["spectrum"].is_object() ? &row.doc["spectrum"] : nullptr;
    // Without a spectrum object the iterator is only a placeholder; hasNodes tests the pointer
    // first, so it is never compared or followed.
    const auto nodes = spectrum ? spectrum->find("nodes") : Json::const_iterator{};
    const bool hasNodes = spectrum && nodes != spectrum->end() && nodes->is_array();
    // A text member, or none (null in its column).
    const auto textOf = [](const Json* object, const char* key) -> std::optional<std::string> {
        if (!object) return std::nullopt;
        const auto found = object->find(key);
        if (found == object->end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    };
    Statement put(db_,
                  "INSERT OR REPLACE INTO spectra(id, edit_id, owner, version, doc, name, node_count, answer,"
                  " description, theme_image, display_order, demo_key) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    put.bind(1, row.id).bind(2, row.editId).bind(3, row.owner).bind(4, row.version).bind(5, row.doc);
    // A missing or non-text field skips its bind and is stored as NULL. The same holds for the
    // optional fields below.
    if (const auto name = textOf(spectrum, "spectrumName")) put.bind(6, *name);
    put.bind(7, static_cast<std::int64_t>(hasNodes ? nodes->size() : 0));
    // The encoder runs at write time, so a throw from it stops the put before the row is written.
    put.bind(8, encoder_ ? encoder_(row.doc) : platform::json::encode(row.doc));
    if (const auto description = textOf(spectrum, "description")) put.bind(9, *description);
    if (const auto cover = textOf(spectrum, "themeImage")) put.bind(10, *cover);
    // Only an integer is taken: 3 is stored, while 1.5 or "3" leaves the column NULL.
    if (const auto order = row.doc.find("displayOrder"); order != row.doc.end() && order->is_number_integer())
        put.bind(11, order->get<std::int64_t>());
    if (const auto key = textOf(&row.doc, "demoSeedFixtureKey")) put.bind(12, *key);
    put.step();
}

// Looks in memory first, then in the answer column, and last builds the text from the document.
// Although const, it may write to the database and to the kept answers.
std::optional<SpectrumStore::Answer> SpectrumStore::answer(std::int64_t id) const {
    if (const auto kept = keptAnswers_.find(id); kept != keptAnswers_.end()) return kept->second;
    {
        Statement row(db_, "SELECT owner, answer FROM spectra WHERE id = ?");
        row.bind(1, id);
        if (!row.step()) return std::nullopt;
        if (!row.isNull(1)) {
            Answer read{.owner = row.text(0), .text = row.bytes(1)};
            constexpr qsizetype kKeptAtMost = 256 * 1024 * 1024;
            // Answers are kept up to 256 MiB in total, and a larger single one is returned without
            // being kept. When a new one would pass the limit, all the others are dropped: with
            // 200 MiB kept, a read of 100 MiB empties the map and leaves 100 MiB counted.
            if (depth_ == 0 && read.text.size() <= kKeptAtMost) {
                if (keptAnswerBytes_ + read.text.size() > kKeptAtMost) {
                    keptAnswers_.clear();
                    keptAnswerBytes_ = 0;
                }
                keptAnswerBytes_ += read.text.size();
                // The lookup at the top found no entry for this id, so the emplace does insert and
                // the byte count stays true.
                keptAnswers_.emplace(id, read);
            }
            return read;
        }
    }
    // A row from before the answer column: written now, once.
    auto whole = spectrum(id);
    if (!whole) return std::nullopt;
    const std::string text = encoder_ ? encoder_(whole->doc) : platform::json::encode(whole->doc);
    Statement put(db_, "UPDATE spectra SET answer = ? WHERE id = ?");
    put.bind(1, text).bind(2, id);
    put.step();
    return Answer{.owner = whole->owner, .text = QByteArray::fromStdString(text)};
}

// The size is taken off the count before the entry is erased, as keptAnswerBytes_ has to equal the
// sum of the kept texts. An id that is not kept changes nothing.
void SpectrumStore::forgetAnswer(std::int64_t id) {
    const auto kept = keptAnswers_.find(id);
    if (kept == keptAnswers_.end()) return;
    keptAnswerBytes_ -= kept->second.text.size();
    keptAnswers_.erase(kept);
}

// Removes the spectrum and its bookmark only; its lock and contents have calls of their own.
// Outside a transaction the two deletes commit separately.
void SpectrumStore::deleteSpectrum(std::int64_t id) {
    forgetAnswer(id);
    Statement drop(db_, "DELETE FROM spectra WHERE id = ?");
    drop.bind(1, id);
    drop.step();
    // A later spectrum may take the same id: it starts without a bookmark.
    Statement dropBookmark(db_, "DELETE FROM bookmarks WHERE spectrum_id = ?");
    dropBookmark.bind(1, id);
    dropBookmark.step();
}

// One above the highest id in use, and 1001 for an empty table. It reserves nothing: until a row
// is put, a second call returns the same number, and deleting the highest spectrum frees its id
// for the next.
std::int64_t SpectrumStore::nextSpectrumId() const {
    Statement top(db_, "SELECT COALESCE(MAX(id), 1000) + 1, COALESCE(MAX(edit_id), 5000) + 1 FROM spectra");
    // An aggregate without GROUP BY yields one row even from an empty table, so there is a row to
    // read.
    top.step();
    return top.integer(0);
}

std::optional<SpectrumStore::BookmarkRow> SpectrumStore::bookmark(std::int64_t spectrumId) const {
    Statement row(db_, "SELECT id, node_id, updated_ms FROM bookmarks WHERE spectrum_id = ?");
    row.bind(1, spectrumId);
    if (!row.step()) return std::nullopt;
    return BookmarkRow{.id = row.text(0), .nodeId = row.text(1), .updatedMs = row.integer(2)};
}

// spectrum_id is the primary key, so a spectrum has at most one bookmark and a second put replaces
// the first, its id included.
void SpectrumStore::putBookmark(std::int64_t spectrumId, const BookmarkRow& row) {
    Statement put(db_, "INSERT OR REPLACE INTO bookmarks(spectrum_id, id, node_id, updated_ms) VALUES(?, ?, ?, ?)");
    put.bind(1, spectrumId).bind(2, row.id).bind(3, row.nodeId).bind(4, row.updatedMs);
    put.step();
}

std::optional<SpectrumStore::LockRow> SpectrumStore::lock(std::int64_t spectrumId) const {
    Statement row(db_, "SELECT session, touched_ms, displaced FROM locks WHERE spectrum_id = ?");
    row.bind(1, spectrumId);
    if (!row.step()) return std::nullopt;
    // The displaced sessions are stored as a JSON array of strings, written by putLock and
    // unpacked here in the same order.
    LockRow lock{.session = row.text(0), .touchedMs = row.integer(1), .displaced = {}};
    for (const auto& id : row.json(2)) lock.displaced.push_back(QString::fromStdString(id.get<std::string>()));
    return lock;
}

// Overwrites the whole lock row, the displaced list too: a caller who wants to keep earlier
// entries has to pass them again.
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

// Keyed by the content's id alone; spectrum_id is just recorded beside it, so putting an existing
// id under another spectrum moves it there.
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

// Decodes each product in full; productListingsOf is the lighter way when only the listed fields
// are needed.
std::vector<Json> SpectrumStore::productsOf(const QString& owner) const {
    Statement rows(db_, "SELECT doc FROM products WHERE owner = ? ORDER BY id");
    rows.bind(1, owner);
    std::vector<Json> products;
    while (rows.step()) products.push_back(rows.json(0));
    return products;
}

std::vector<std::pair<QString, Json>> SpectrumStore::allProducts() const {
    Statement rows(db_, "SELECT owner, doc FROM products ORDER BY id");
    std::vector<std::pair<QString, Json>> products;
    while (rows.step()) products.emplace_back(rows.text(0), rows.json(1));
    return products;
}

// The query fetches ids alone, so a product whose listing is kept costs no read of its document.
// The others are decoded once and cut down to the fields below.
std::vector<Json> SpectrumStore::productListingsOf(const QString& owner) const {
    Statement rows(db_, "SELECT id FROM products WHERE owner = ? ORDER BY id");
    rows.bind(1, owner);
    std::vector<Json> listings;
    while (rows.step()) {
        const auto id = rows.integer(0);
        if (const auto kept = keptListings_.find(id); kept != keptListings_.end()) {
            listings.push_back(kept->second);
            continue;
        }
        const auto whole = product(id);
        if (!whole) continue;
        Json listing = Json::object();
        // Fields the product lacks are left out of the listing, not set to null. The keys have to
        // match the spelling in the stored document.
        for (const char* key : {"id", "spectrumId", "publishedMother", "name", "discribtion", "publishedDisplayOrder",
                                "moderationStatus"})
            if (const auto found = whole->find(key); found != whole->end()) listing[key] = *found;
        if (const auto spectrum = whole->find("spectrum"); spectrum != whole->end() && spectrum->is_object()) {
            Json cover = Json::object();
            for (const char* key : {"themeImage", "spectrumVersion"})
                if (const auto found = spectrum->find(key); found != spectrum->end()) cover[key] = *found;
            listing["spectrum"] = std::move(cover);
        }
        // Kept only outside a transaction, where the row read is a committed one; the copy is made
        // before the listing is moved into the result.
        if (depth_ == 0) keptListings_.emplace(id, listing);
        listings.push_back(std::move(listing));
    }
    return listings;
}

void SpectrumStore::putProduct(std::int64_t id, const QString& owner, const Json& json) {
    // Without this the listing made from the previous document would go on being served.
    keptListings_.erase(id);
    Statement put(db_, "INSERT OR REPLACE INTO products(id, owner, doc) VALUES(?, ?, ?)");
    put.bind(1, id).bind(2, owner).bind(3, json);
    put.step();
}

void SpectrumStore::deleteProduct(std::int64_t id) {
    keptListings_.erase(id);
    Statement drop(db_, "DELETE FROM products WHERE id = ?");
    drop.bind(1, id);
    drop.step();
}

}  // namespace testing_support

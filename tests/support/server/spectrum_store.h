#pragma once

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace testing_support {

// The stand-in server's durable store of spectra in edit: one SQLite file
// (in memory without a path). Every call of the model runs inside one
// transaction (`transaction`), so a kill leaves each call whole or absent.
class SpectrumStore {
public:
    struct SpectrumRow {
        std::int64_t id = 0;
        std::int64_t editId = 0;
        QString owner;
        std::int64_t version = 0;
        // The EditSpectrum's wire JSON, its spectrum at `version`.
        platform::json::Json doc;
    };
    struct LockRow {
        QString session;
        std::int64_t touchedMs = 0;
        // Sessions the lock was taken from without their answer.
        std::vector<QString> displaced;
    };

    // The answer text of a document ("findEditSpectrumNodes" sends it as it
    // is): written beside the document on every put, so that opening a
    // 5,000-node spectrum reads one column instead of decoding and encoding
    // it again.
    using AnswerEncoder = std::function<std::string(const platform::json::Json& doc)>;

    // Empty path: in memory. Throws std::runtime_error when it cannot open.
    // Without an encoder the answer is the document's own text.
    explicit SpectrumStore(const QString& path = {}, AnswerEncoder encoder = {});
    ~SpectrumStore();
    SpectrumStore(const SpectrumStore&) = delete;
    SpectrumStore& operator=(const SpectrumStore&) = delete;

    // Runs `work` in one transaction; a throw rolls it back and rethrows.
    void transaction(const std::function<void()>& work);
    // Drops every row.
    void clear();
    [[nodiscard]] bool isEmpty() const;

    [[nodiscard]] std::optional<SpectrumRow> spectrum(std::int64_t id) const;
    // The row without its document (which can be tens of megabytes): for
    // the calls that need only the owner and the version.
    struct Header {
        std::int64_t id = 0;
        std::int64_t editId = 0;
        QString owner;
        std::int64_t version = 0;
        QString name;
        std::int64_t nodeCount = 0;
    };
    [[nodiscard]] std::optional<Header> header(std::int64_t id) const;
    [[nodiscard]] std::vector<Header> headers() const;
    [[nodiscard]] std::optional<SpectrumRow> spectrumByEditId(std::int64_t editId) const;
    // The owner and the stored answer text of a spectrum, without decoding it.
    struct Answer {
        QString owner;
        QByteArray text;
    };
    [[nodiscard]] std::optional<Answer> answer(std::int64_t id) const;
    // What the author's library index shows of a spectrum, read inside
    // SQLite so that no whole document is decoded.
    struct IndexFields {
        Header header;
        std::optional<QString> description;
        std::optional<QString> themeImage;
        std::optional<std::int64_t> displayOrder;
        std::optional<QString> demoSeedFixtureKey;
    };
    [[nodiscard]] std::vector<IndexFields> indexFields(const QString& owner) const;
    [[nodiscard]] std::vector<SpectrumRow> spectra() const;
    void putSpectrum(const SpectrumRow& row);
    void deleteSpectrum(std::int64_t id);
    [[nodiscard]] std::int64_t nextSpectrumId() const;

    // A spectrum's lecture bookmark; it goes with its spectrum.
    struct BookmarkRow {
        QString id;
        QString nodeId;
        std::int64_t updatedMs = 0;
    };
    [[nodiscard]] std::optional<BookmarkRow> bookmark(std::int64_t spectrumId) const;
    void putBookmark(std::int64_t spectrumId, const BookmarkRow& row);

    [[nodiscard]] std::optional<LockRow> lock(std::int64_t spectrumId) const;
    void putLock(std::int64_t spectrumId, const LockRow& row);
    void clearLock(std::int64_t spectrumId);

    // Problem contents by id; replaced versions stay readable.
    [[nodiscard]] std::optional<platform::json::Json> content(const QString& id) const;
    void putContent(const QString& id, std::int64_t spectrumId, const platform::json::Json& json);
    void deleteContent(const QString& id);

    [[nodiscard]] std::optional<platform::json::Json> product(std::int64_t id) const;
    void putProduct(std::int64_t id, const QString& owner, const platform::json::Json& json);
    // The owner's published products, by id.
    [[nodiscard]] std::vector<platform::json::Json> productsOf(const QString& owner) const;
    // The same products with only what a library lists of them (their ids,
    // names, description, order, moderation and their spectrum's cover and
    // version), each read once per change: a product holds its whole spectrum.
    [[nodiscard]] std::vector<platform::json::Json> productListingsOf(const QString& owner) const;
    void deleteProduct(std::int64_t id);
    // Every product with its owner, by id.
    [[nodiscard]] std::vector<std::pair<QString, platform::json::Json>> allProducts() const;

private:
    void execute(const char* sql) const;
    // Brings a store written before the header and answer columns up to date.
    void addMissingColumns();
    // Forgets the kept answer of a spectrum whose row changes.
    void forgetAnswer(std::int64_t id);
    AnswerEncoder encoder_;
    sqlite3* db_ = nullptr;
    int depth_ = 0;
    // The answers read since their rows last changed: a large one takes
    // SQLite about as long to read as the client takes to decode it. Only
    // answers read outside a transaction are kept, so that a rolled-back
    // write is never served.
    mutable std::unordered_map<std::int64_t, Answer> keptAnswers_;
    mutable qsizetype keptAnswerBytes_ = 0;
    // Kept by the same rule.
    mutable std::unordered_map<std::int64_t, platform::json::Json> keptListings_;
};

}  // namespace testing_support

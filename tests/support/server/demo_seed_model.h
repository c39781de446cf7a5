#pragma once

#include "support/server/json_file_store.h"
#include "support/server/scripted_response.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class SpectrumModel;
class TestServer;
struct RecordedRequest;

// The stand-in's demo fixtures and their seeding, behind the operator guard.
//
// Three fixtures, each a spectrum in edit of 30 to 60 nodes (formulas,
// tables and solution flows, from the records' spectrum builder): the
// default "linear-relation-demo" (both modes, draft recommended), one that
// only drafts, and one that lists no modes (any is taken).
// `seedNamedDemoSpectrum` writes one into the caller's own account through
// the SpectrumModel; a published seed adds a free product that the demo
// bypass passes at once. The review calls act on an allow-listed account:
// a preview says what a seed would do (the account's demos of the fixture
// are its matches), the apply checks the phrase and the reason, registers
// a missing allow-listed account when asked, skips or creates by the dedupe
// policy, and the overwrites put the fixture's content back into an
// existing demo in place, its ids kept. Every write is logged with operator
// and target; the log and the accounts it registered are kept in the file.
class DemoSeedModel {
public:
    struct Options {
        QString filePath;
        // What `confirmProduction` must be.
        QString confirmPhrase;
        // The review accounts' phones that the review calls may act on.
        std::vector<QString> reviewPhones;
        // Whether an auth user is an operator, on whose behalf nobody seeds.
        std::function<bool(const QString& authUserId)> isOperatorAccount;
        // Registers the missing account of an allow-listed phone (again at
        // start for those registered before) and gives its auth user id.
        std::function<QString(const QString& phone)> createAccount;
    };

    struct Fixture {
        QString key;
        QString title;
        QString description;
        // Wire names; empty: the fixture lists none, and any mode is taken.
        std::vector<QString> supported;
        std::vector<QString> recommended;
        int nodes = 40;
        std::uint32_t seed = 0;
    };

    DemoSeedModel(AccountModel& accounts, SpectrumModel& spectra, Options options);

    void install(TestServer& server);

    [[nodiscard]] static const std::vector<Fixture>& fixtures();
    [[nodiscard]] static QString defaultFixtureKey() { return QStringLiteral("linear-relation-demo"); }
    // The fixture's spectrum in edit under these ids and owner, with fresh
    // node and content ids.
    [[nodiscard]] static Json fixtureDocument(const Fixture& fixture, std::int64_t spectrumId, std::int64_t editId,
                                              const QString& ownerAuthUserId);
    [[nodiscard]] const std::vector<Json>& auditLog() const { return audit_; }

private:
    struct Target;
    struct Demo {
        std::int64_t spectrumId = 0;
        std::int64_t editId = 0;
        std::optional<std::int64_t> productId;
    };

    Response seedNamed(const RecordedRequest& request, const QString& key, const QString& mode);
    Response preview(const RecordedRequest& request, const QString& phone, const QString& key, const QString& mode);
    Response apply(const RecordedRequest& request, const QString& phone, const QString& key, const QString& mode,
                   const QString& reason, const QString& confirmProduction, bool ensureAccount, bool dryRun,
                   const QString& dedupePolicy);
    Response overwrite(const RecordedRequest& request, bool published, const QString& phone, std::int64_t spectrumId,
                       const QString& key, const QString& reason, const QString& confirmProduction);

    [[nodiscard]] Target resolve(const QString& phone, const QString& key, const QString& mode) const;
    [[nodiscard]] Json previewJson(const QString& operatorId, const Target& target) const;
    // The owner's demos of the fixture, drafts or published ones.
    [[nodiscard]] std::vector<Demo> demosOf(const QString& owner, const QString& key, bool published) const;
    Demo create(const Fixture& fixture, const QString& owner, bool published);
    void log(const QString& operatorId, const QString& phone, const QString& action, const QString& reason,
             const QString& key);
    void load();
    void save() const;

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    Options options_;
    JsonFileStore store_;
    // Phones this model registered, with their auth user ids.
    std::map<QString, QString> registered_;
    std::vector<Json> audit_;
};

}  // namespace testing_support

#pragma once

#include "support/server/json_file_store.h"
#include "support/server/moderation_scan.h"
#include "support/server/scripted_response.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace testing_support {

class AccountModel;
class LearningModel;
class ObjectStoreModel;
class SpectrumModel;
class TestServer;

// The stand-in server's publishing, over the SpectrumModel's store, where
// the products live: `spectrumProduct.publishProduct` (refusing another
// author's spectrum, a published mother, a structure with dangling ids or
// cycles, and a text holding a word of the moderation list, whose findings
// become the draft's violation markers), moderation over time (a product
// starts pending with three tasks that finish one per interval, ending
// passed, or suspiciousPass when a text holds a suspicious word),
// `spectrumProduct.publishErrata` (a passed product's content corrected at
// its current version, with the structure unchanged, moderated like a
// publish, raising the version; its title, description and cover go to the
// product's mother draft too), `moderationQuery.getProductModerationStatus`,
// `spectrum.reorderPublishedSpectrumProducts`,
// `spectrumProduct.unpublishRejectedProduct`,
// `spectrum.exportMySpectrumJson`, `spectrum.restoreStandardDemoDraft` (a
// demo draft back to its fixture's content) and `spectrum.restoreStandardDemoPublished`
// (a demo's product and mother draft back to the fixture's content, passed,
// and the author's own learning copies of it restarted on that content). The control page `/dev/publishing`
// passes, rejects or marks a product suspicious by hand. Moderation progress
// is kept in a JSON file of the data folder; the products in the store.
class PublishingModel {
public:
    struct Options {
        // The moderation progress; empty: in memory.
        QString filePath;
        std::chrono::milliseconds taskInterval{2000};
        int taskCount = 3;
        QStringList rejectedWords{QStringLiteral("违规"), QStringLiteral("违禁")};
        QStringList suspiciousWords{QStringLiteral("疑似")};
        // Milliseconds since the epoch; the wall clock unless set.
        std::function<std::int64_t()> now;
        // Settles due tasks on a timer of the interval (off: only on calls
        // and `settle`).
        bool tickOnTimer = true;
        // The object store an errata's uploaded cover must be in; none:
        // any upload address of the spectrum is taken.
        const ObjectStoreModel* objects = nullptr;
        // The accesses a restored demo's author learns from start over on
        // its standard content; none: no learning copies to restart.
        LearningModel* learning = nullptr;
    };

    PublishingModel(AccountModel& accounts, SpectrumModel& spectra, Options options);
    ~PublishingModel();

    void install(TestServer& server);

    // --- The control page's actions (false for an unknown product) ---
    bool approve(std::int64_t productId);
    // Rejected with a finding on the spectrum's title besides those of the
    // moderation words.
    bool reject(std::int64_t productId);
    bool markSuspicious(std::int64_t productId);
    // Seeding: the product rejected with these findings (PublishModerationViolation
    // objects), unless its moderation was decided before, so that a restart
    // keeps what the author did since.
    bool seedRejection(std::int64_t productId, platform::json::Json findings);
    // Finishes the tasks that are due and stores the outcomes.
    void settle();

    [[nodiscard]] static const char* publishedOrderConflictMessage() { return "已发布列表已更新，请重新调整顺序"; }

private:
    struct Moderation {
        std::int64_t startedMs = 0;
        // What moderation ends with, and the findings it shows then.
        QString outcome;
        Json violations = Json::array();
        // Decided by hand or once every task finished.
        bool settled = false;
    };

    [[nodiscard]] std::int64_t nowMs() const;
    [[nodiscard]] int completedTasks(const Moderation& moderation) const;
    void startModeration(std::int64_t productId, const Json& spectrum);
    bool decide(std::int64_t productId, const QString& status, Json violations);
    void storeStatus(std::int64_t productId, const QString& status);
    void load();
    void save() const;
    void armTimer();
    [[nodiscard]] ModerationScan scan() const;

    Response publish(const QString& caller, std::int64_t spectrumId);
    Response errata(const QString& caller, const platform::json::Json& request);
    Response status(const QString& caller, std::int64_t productId);
    Response reorder(const QString& caller, const std::vector<std::int64_t>& ordered);
    Response unpublish(const QString& caller, std::int64_t productId);
    Response exportJson(const QString& caller, std::int64_t spectrumId);
    Response restoreDemo(const QString& caller, std::int64_t spectrumId);
    Response restoreDemoDraft(const QString& caller, std::int64_t spectrumId);
    Response controlPage() const;
    Response control(const QByteArray& form);

    AccountModel& accounts_;
    SpectrumModel& spectra_;
    Options options_;
    JsonFileStore file_;
    std::map<std::int64_t, Moderation> moderation_;
    QTimer timer_;
};

}  // namespace testing_support

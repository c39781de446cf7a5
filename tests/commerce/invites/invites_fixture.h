#pragma once

#include "support/server/invite_model.h"

#include "../balance/balance_fixture.h"

#include <QDateTime>
#include <QTemporaryDir>

namespace invites_testing {

inline constexpr std::int64_t kHour = 60LL * 60 * 1000;
inline constexpr std::int64_t kDay = 24 * kHour;
// Another author, whose code the signed-in one binds.
inline const QString kOtherAuthor = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3306");

// The balance fixture's window with the stand-in's invite model, kept in a
// file of a temporary folder so that a test can restart it, and a clock of
// the test's own for the model.
class InvitesTest : public balance_testing::BalanceTest {
protected:
    void SetUp() override {
        BalanceTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        nowMs = QDateTime::currentMSecsSinceEpoch();
        startInvites();
    }
    void TearDown() override {
        host->setChild(new QWidget);
        QTest::qWait(100);
        BalanceTest::TearDown();
        invites.reset();
    }

    // A new model over the same file, as the stand-in after a restart.
    void startInvites() {
        invites.reset();
        invites = std::make_unique<testing_support::InviteModel>(
            model, *ledger,
            testing_support::InviteModel::Options{.filePath = folder.filePath(QStringLiteral("invites.json")),
                                                  .now = [this] { return nowMs; }});
        invites->install(server);
    }

    QTemporaryDir folder;
    std::int64_t nowMs = 0;
    std::unique_ptr<testing_support::InviteModel> invites;
};

}  // namespace invites_testing

#pragma once

#include "support/server/account_model.h"
#include "support/server/json_file_store.h"
#include "support/server/test_server.h"

#include <QString>

#include <map>
#include <set>

namespace testing_support {

// The stand-in's first-visit guides: per signed-in auth user, the guide
// keys marked completed, kept in one JSON file of the data folder when a
// path is given. A query answers every asked key, false when not marked.
class UserGuideModel {
public:
    explicit UserGuideModel(AccountModel& accounts, QString filePath = {});

    void install(TestServer& server);

    [[nodiscard]] bool isCompleted(const QString& authUserId, const QString& guideKey) const;
    // Forgets every user's completed guides ("重置首次引导").
    void resetAll();
    // The next query fails with status 500 ("下一次引导查询失败").
    void failNextQuery() { failNextQuery_ = true; }
    [[nodiscard]] int queryCount() const { return queries_; }
    [[nodiscard]] int markCount() const { return marks_; }

private:
    [[nodiscard]] std::optional<QString> callerOf(const RecordedRequest& request);
    void save() const;

    AccountModel& accounts_;
    JsonFileStore store_;
    std::map<QString, std::set<QString>> completed_;
    bool failNextQuery_ = false;
    int queries_ = 0;
    int marks_ = 0;
};

}  // namespace testing_support

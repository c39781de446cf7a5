#pragma once

#include "support/server/account_model.h"
#include "support/server/test_server.h"

#include <QString>

#include <map>
#include <vector>

namespace testing_support {

// The stand-in's to-do types, per author, in creation order, with ids from
// 1. The server's choices: a created name is trimmed and a blank one
// refused; deleting another author's type or a missing one answers false.
// Kept in memory.
class TodoTypeModel {
public:
    struct Type {
        qint64 id;
        QString authorId;
        QString name;
        QString icon;
        QString color;
        QString createdAt;
    };

    explicit TodoTypeModel(AccountModel& accounts) : accounts_(accounts) {}

    void install(TestServer& server);
    // Adds a type for an author, as the seed does.
    const Type& add(const QString& authorId, const QString& name, const QString& icon, const QString& color);
    [[nodiscard]] std::vector<Type> typesOf(const QString& authorId) const;
    // Makes getTodoTypes and createTodoType fail, for tests of the failure paths.
    bool failListing = false;
    bool failCreating = false;

private:
    [[nodiscard]] std::optional<QString> authorOf(const RecordedRequest& request);
    [[nodiscard]] static Json recordJson(const Type& type);

    AccountModel& accounts_;
    std::vector<Type> types_;
    qint64 nextId_ = 1;
};

}  // namespace testing_support

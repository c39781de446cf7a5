#pragma once

#include "protocol/models/people.h"
#include "protocol/uuid.h"
#include "platform/state/notifier.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace app::dialogs {
class PageContext;
}

namespace community::social {

// The add-contact sheet: the last search's outcome, the message being
// written and the two calls' busy marks.
struct AddContactState {
    bool searched = false;
    protocol::models::Ptr<protocol::models::User> user;
    QString message;
    bool searching = false;
    bool sending = false;

    friend bool operator==(const AddContactState&, const AddContactState&) = default;
};

// Holds the search text and the message as the sheet's fields edit them;
// dropped with the sheet, so the next one starts empty. Only the newest
// search's answer applies: an older one finishing later would put a user on
// screen that the text no longer names, and a request could go to them.
class AddContactNotifier final : public platform::state::Notifier<AddContactState> {
public:
    AddContactState build() override { return {}; }

    void setSearchText(QString text) { searchText_ = std::move(text); }
    [[nodiscard]] const QString& searchText() const { return searchText_; }
    void setMessage(QString message);

    // Searches the text as typed (not trimmed). A failure is reported as a
    // toast ("AddContactNotifier.search") and the area asks for a search
    // again; `context` is the widget the toast belongs to.
    QCoro::Task<> search(QPointer<QWidget> context = nullptr);
    // Sends one request at a time; the server's refusal is a "发送失败"
    // toast with its message, any other failure reaches the caller.
    QCoro::Task<> sendFriendRequest(protocol::Uuid sendToUserId, QString message,
                                    std::shared_ptr<app::dialogs::PageContext> page);

private:
    void update(const std::function<void(AddContactState&)>& change);

    QString searchText_;
    std::uint64_t searchCounter_ = 0;
};

extern const platform::state::NotifierProvider<AddContactNotifier> addContactProvider;

}  // namespace community::social

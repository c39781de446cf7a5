/*
 * Lets the user search for another user and send that user a friend request with a message. The
 * page and its dialog hold no search result or message of their own: both write to the notifier of
 * social::addContactProvider and draw themselves from its state in update(). On the page, typed
 * text goes to the notifier, a click starts the search, and the state decides which single widget
 * stands in result_. The add button on a found user's card opens the dialog, which edits the
 * message in that same state and sends to the user found there, so the search has to come first.
 */
#include "community/add_contact_page.h"

#include "account/user_display_name.h"
#include "app/dialogs/page_context.h"
#include "app/shared_views/small_shared_views.h"
#include "community/social/add_contact.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/dialog.h"
#include "platform/ui/divider.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/text_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace community {

AddContactPage::AddContactPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("add-contact-page"));
    // A sheet of its own surface, as tall as the search and its answer need.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setMinimumHeight(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    auto* label = new platform::ui::Label(QStringLiteral("搜索用户"), platform::ui::TextRole::label);
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    search_ = new platform::ui::TextField;
    search_->setObjectName(QStringLiteral("add-contact-search"));
    search_->setPlaceholderText(QStringLiteral("昵称、账号、真实姓名、邮箱"));
    row->addWidget(search_, 1);
    auto* find = platform::ui::Button::iconButton(platform::ui::icons::search);
    find->setObjectName(QStringLiteral("add-contact-search-button"));
    row->addWidget(find);
    column->addLayout(row);
    column->addWidget(new platform::ui::Divider);
    result_ = new QVBoxLayout;
    column->addLayout(result_);
    // The stretch takes the spare height, so the answer stays right under the divider.
    column->addStretch(1);

    // Each edit is stored in the notifier because search() below is given no text. The state must
    // already hold what the field shows when the button is clicked.
    connect(search_, &platform::ui::TextField::textChanged, this, [this](const QString& text) {
        container_.read(social::addContactProvider.notifier())->setSearchText(text);
    });
    connect(find, &QAbstractButton::clicked, this, [this] {
        platform::async::startDetached(container_.read(social::addContactProvider.notifier())->search(this),
                                       QStringLiteral("AddContactNotifier.search"));
    });
    // Made after the layout, since update() puts its widget into result_, which must exist by the
    // time the callback can run.
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

AddContactPage::~AddContactPage() = default;

// Rebuilds the answer area from the state: the old widget is dropped and exactly one new one takes
// its place, so shown_ is set on every path.
void AddContactPage::update() {
    const auto state = watcher_->watch(social::addContactProvider);
    // The old widget may hold the button whose click led here, so its deletion is left to the
    // event loop. Hiding it at once keeps it from standing beside its successor until then.
    if (shown_) {
        shown_->hide();
        shown_->deleteLater();
    }
    const auto muted = [](const QString& text) {
        auto* label = new platform::ui::Label(text, platform::ui::TextRole::bodyMedium);
        label->setColorRole(platform::ui::ColorRole::mutedForeground);
        label->setWordWrap(true);
        return label;
    };
    // The order of the cases matters. A running search hides any earlier answer, and searched is
    // tested before user because a null user alone can't tell "nothing asked yet" from "nobody
    // found". For example, searching false, searched true and no user gives the not-found text.
    if (state.searching) {
        shown_ = new platform::ui::ProgressSpinner;
    } else if (!state.searched) {
        shown_ = muted(QStringLiteral("请搜索"));
    } else if (!state.user) {
        shown_ = muted(QStringLiteral("您搜索的用户不存在或该用户隐藏了自己的该信息。试试换个方式搜索。"));
    } else {
        const auto& user = state.user;
        auto* card = new platform::ui::Card;
        card->setObjectName(QStringLiteral("add-contact-result"));
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // A user may come without a profile: the avatar then gets no image URL, and the name below
        // is shown without its nickname prefix.
        row->addWidget(new app::shared_views::UserAvatar(user->userProfile() ? user->userProfile()->imageUrl() : std::nullopt, 40));
        const QString name = account::userDisplayName(user);
        row->addWidget(new platform::ui::Label(user->userProfile() ? QStringLiteral("昵称：") + name : name,
                                               platform::ui::TextRole::bodyLarge),
                       1);
        QWidget* action = nullptr;
        // While a request is being sent the spinner stands in for the button, so this card can't
        // open a second dialog.
        if (state.sending) {
            action = new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::small);
        } else {
            auto* add = new platform::ui::Button(QStringLiteral("添加好友"));
            add->setObjectName(QStringLiteral("add-contact-add-button"));
            connect(add, &QAbstractButton::clicked, this, [this] { openSendDialog(); });
            action = add;
        }
        row->addWidget(action);
        card->setContent(content);
        shown_ = card;
    }
    result_->addWidget(shown_);
    // Shown only after addWidget() has given it a parent; a parentless widget would open as a
    // window of its own.
    shown_->show();
}

void AddContactPage::openSendDialog() {
    // Clears the message left by an earlier dialog. The new field starts empty and emits no
    // textChanged for that, so the old text would otherwise stay in the state, unseen, and could
    // be sent.
    container_.read(social::addContactProvider.notifier())->setMessage(QString());
    auto& container = container_;
    // The lambda captures nothing and takes its values as parameters, because a coroutine's
    // parameters are kept in its frame while captures would die with the temporary lambda. The
    // QPointer turns null if the page is deleted; the container is held by reference and must
    // outlive the dialog.
    platform::async::startDetached(
        [](QPointer<AddContactPage> self, platform::state::Container& in) -> QCoro::Task<> {
            if (!self) co_return;
            (void)co_await platform::ui::showDialog(self, [&in] {
                auto* dialog = new platform::ui::Dialog(QStringLiteral("添加好友"));
                dialog->setObjectName(QStringLiteral("add-contact-dialog"));
                dialog->setBody(new AddContactDialog(in));
                return dialog;
            });
        }(this, container),
        QStringLiteral("AddContactPage.dialog"));
}

AddContactDialog::AddContactDialog(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container), page_(std::make_shared<app::dialogs::WidgetPageContext>(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    message_ = new platform::ui::TextField;
    message_->setObjectName(QStringLiteral("add-contact-message"));
    message_->setPlaceholderText(QStringLiteral("验证消息"));
    column->addWidget(message_);
    auto* send = new platform::ui::Button(QStringLiteral("发送好友请求"));
    send->setObjectName(QStringLiteral("add-contact-send"));
    send_ = send;
    column->addWidget(send, 0, Qt::AlignRight);
    connect(message_, &platform::ui::TextField::textChanged, this, [this](const QString& text) {
        container_.read(social::addContactProvider.notifier())->setMessage(text);
    });
    // The state is read at the click, so the request uses the user and message of that moment.
    // Without a user, or with one that has no id, nothing is sent; this check also guards the
    // dereference of the id. The message is trimmed only here, so "  hi " stays as typed in the
    // state and goes out as "hi".
    connect(send, &QAbstractButton::clicked, this, [this] {
        const auto state = container_.read(social::addContactProvider);
        if (!state.user || !state.user->id()) return;
        platform::async::startDetached(container_.read(social::addContactProvider.notifier())
                                           ->sendFriendRequest(*state.user->id(), state.message.trimmed(), page_),
                                       QStringLiteral("AddContactNotifier.sendFriendRequest"));
    });
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

AddContactDialog::~AddContactDialog() = default;

void AddContactDialog::update() {
    const auto state = watcher_->watch(social::addContactProvider);
    // The unchecked cast holds because the constructor stores a platform::ui::Button in send_.
    // Anything else put there must keep that type.
    auto* send = static_cast<platform::ui::Button*>(send_);
    send->setText(state.sending ? QStringLiteral("发送中…") : QStringLiteral("发送好友请求"));
    // Disabled during sending, so that a second click can't repeat the request, and for a message
    // of blanks alone: "   " trims to empty.
    send->setEnabled(!state.sending && !state.message.trimmed().isEmpty());
}

}  // namespace community

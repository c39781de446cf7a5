/*
 * Builds the page where a new user picks a role, and keeps its controls in step with the input.
 * The chosen role lives in a provider: a card press writes it there, and the watcher copies it
 * into choice_ and calls refresh(). Invite code, birth date and guardian consent live in form_,
 * filled by the fields' signals. refresh() pushes all this state back into the cards, the date
 * field and the confirm button, and confirm() passes it to the shared submission, whose busy
 * changes lead to refresh() again.
 */
#include "account/pages/pick_user_type_page.h"

#include "app/dialogs/page_context.h"
#include "account/pages/birth_date_field.h"
#include "account/pages/user_type_card.h"
#include "account/pages/user_type_providers.h"
#include "account/pages/user_type_rules.h"
#include "app/shared_views/help_topic_card.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace account::pages {

namespace {

using platform::ui::ColorRole;
using platform::ui::Label;
using platform::ui::TextRole;

// Upper limit in pixels for the invite, birth date and confirm column; narrower pages shrink it.
constexpr int kFieldsMaxWidth = 480;

// topicKey serves both as the card's key and as its topic, so it is copied where title and body
// are moved.
app::shared_views::HelpTopicCard* helpCard(QString title, QString body, QString topicKey, qreal size) {
    return new app::shared_views::HelpTopicCard({.key = topicKey,
                                                 .title = std::move(title),
                                                 .body = std::move(body),
                                                 .topicKey = topicKey,
                                                 .iconSize = size,
                                                 .label = QStringLiteral("查看说明")});
}

// Puts two widgets side by side at the left; the trailing stretch takes the spare width, so a help
// card stays next to its label.
QWidget* row(QWidget* left, QWidget* right) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(left);
    layout->addWidget(right);
    layout->addStretch();
    return box;
}

}  // namespace

PickUserTypePage::PickUserTypePage(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    // The content follows the viewport's width, which the layout needs because the horizontal
    // scroll bar is off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(16);

    auto* title = new Label(QStringLiteral("请选择您的身份"), TextRole::titleLarge);
    title->setPixelSize(20);
    title->setWeight(700);
    column->addWidget(row(title, helpCard(QStringLiteral("作者与读者的区别"),
                                          QStringLiteral("作者：可创建和编辑题谱、管理节点内容、发布题谱供他人学习。\n\n"
                                                         "读者：可浏览和学习已发布的题谱。\n\n"
                                                         "两种身份均可通过邀请码建立邀请关系。\n\n"
                                                         "若先选读者，之后可在账户页开通教师身份；教师身份开通后不能自行取消。"),
                                          QStringLiteral("home.user_type"), 18)));

    author_ = new UserTypeCard(QStringLiteral(":/assets/icons/author.svg"), QStringLiteral("作者"),
                               QStringLiteral("创建与发布题谱"));
    reader_ = new UserTypeCard(QStringLiteral(":/assets/icons/viewer.svg"), QStringLiteral("读者"),
                               QStringLiteral("浏览与学习题谱"));
    auto* cards = new QHBoxLayout;
    cards->setSpacing(24);
    cards->addStretch();
    cards->addWidget(author_);
    cards->addWidget(reader_);
    cards->addStretch();
    column->addLayout(cards);
    // A press does not touch choice_ or the cards directly. They change when the watcher reports
    // the provider's new value, so a selection made elsewhere shows in the same way.
    const auto select = [this](bool isAuthor) {
        container_.read(registerAuthorSelectionProvider.notifier())->select(isAuthor);
    };
    connect(author_, &UserTypeCard::pressed, this, [select] { select(true); });
    connect(reader_, &UserTypeCard::pressed, this, [select] { select(false); });

    // The fields keep a readable width and sit centred under the cards.
    auto* fields = new QWidget;
    fields->setMaximumWidth(kFieldsMaxWidth);
    fields->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* fieldColumn = new QVBoxLayout(fields);
    fieldColumn->setContentsMargins(0, 0, 0, 0);
    fieldColumn->setSpacing(16);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    // The stretches share the width 1:100:1 until the maximum is reached. In a 408 pixel row the
    // fields get 400 and each side 4; in a 680 pixel row they stop at 480 and each side gets 100.
    centred->addWidget(fields, 100);
    centred->addStretch(1);
    column->addLayout(centred);

    fieldColumn->addWidget(row(new Label(QStringLiteral("邀请码（选填）"), TextRole::label),
                          helpCard(QStringLiteral("如何获得邀请码"),
                                   QStringLiteral("可以到抖音、B 站、小红书等视频平台搜索「途衡」，找博主分享的邀请码。\n\n"
                                                  "暂时没有邀请码也可以先跳过，直接完成注册。"),
                                   QStringLiteral("home.invite_code"), 16)));
    invite_ = new platform::ui::TextField;
    invite_->setPlaceholderText(QStringLiteral("如有邀请码请输入"));
    fieldColumn->addWidget(invite_);
    auto* hint = new Label(QStringLiteral("没有邀请码可以直接跳过。"), TextRole::small, ColorRole::mutedForeground);
    hint->setPixelSize(12);
    fieldColumn->addWidget(hint);
    // No refresh() here: the invite code is optional and plays no part in whether the button is
    // enabled.
    connect(invite_, &platform::ui::TextField::textChanged, this, [this](const QString& text) {
        form_.inviteCode = text;
    });

    // May be null, so later uses of birthDate_ have to test it. Without the field form_.birthDate
    // keeps its initial value.
    birthDate_ = createBirthDateField();
    if (birthDate_) {
        fieldColumn->addWidget(birthDate_);
        connect(birthDate_, &BirthDateField::birthDateChanged, this, [this](const QDateTime& date) {
            form_.birthDate = date;
            // Consent belongs to the date it was given for, so a changed date withdraws it and the
            // guardian has to agree again. It must be cleared before refresh(), which writes it
            // back to the field and tests it for the button.
            form_.guardianConsented = false;
            refresh();
        });
        connect(birthDate_, &BirthDateField::guardianConsentChanged, this, [this](bool consented) {
            form_.guardianConsented = consented;
            refresh();
        });
    } else {
        // The field comes with the community part; without it nobody can
        // declare a date, so the page says why it cannot register.
        fieldColumn->addWidget(new Label(QStringLiteral("出生日期选择暂不可用"), TextRole::small, ColorRole::destructive));
    }

    confirm_ = new platform::ui::Button(QStringLiteral("确定"));
    confirm_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fieldColumn->addWidget(confirm_);
    // Enter in the invite field confirms, when the page may.
    (new platform::ui::Form(fields))->addPrimary(confirm_);
    column->addStretch();
    connect(confirm_, &platform::ui::Button::clicked, this, &PickUserTypePage::confirm);
    // The submission is shared and may report a change after the page has gone; the guarded
    // pointer then makes this do nothing.
    submission_->onBusyChanged = [page = QPointer<PickUserTypePage>(this)] {
        if (page) page->refresh();
    };

    // The callback uses watcher_ itself, which is set only after the constructor call returns.
    // That is why the first run is started separately below.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] {
        choice_ = watcher_->watch(registerAuthorSelectionProvider);
        refresh();
    });
    // Has to stay last: the run ends in refresh(), which uses the cards and the confirm button,
    // and those pointers have no value until they are created above.
    watcher_->refresh();
}

// Brings the controls in line with choice_, form_ and the busy flag. Whatever changes one of these
// has to call it, or the button keeps its old state.
void PickUserTypePage::refresh() {
    // The optional is compared, not dereferenced: while nothing is chosen it equals neither true
    // nor false, so both cards stay unmarked. With false only the reader card is marked.
    author_->setChosen(choice_ == true);
    reader_->setChosen(choice_ == false);
    if (birthDate_) birthDate_->setValues(form_.birthDate, form_.guardianConsented);
    // The clock is read at each refresh, so one given to setNow() takes effect from the next
    // refresh on.
    confirm_->setEnabled(!submission_->busy() &&
                         canConfirmUserType(form_.birthDate, form_.guardianConsented, choice_, now_()));
}

void PickUserTypePage::confirm() {
    // Both tests are needed here too: choice_ is dereferenced below, and a second call during a
    // running submission must not start another.
    if (!choice_ || submission_->busy()) return;
    // The work runs detached and gets a page context for this widget, through which it can tell
    // whether the page still lives. The time is read anew instead of reusing the one refresh()
    // tested.
    platform::async::startDetached(submission_->submit(container_, std::make_shared<app::dialogs::WidgetPageContext>(this), *choice_,
                                                       form_, now_()),
                                   QStringLiteral("submitUserType"));
}

}  // namespace account::pages

/*
 * Turns presses on the learning page's small controls into detached runs of the notifier's
 * operations. Each click handler hands a short lambda to runOnLearningPage, which finds the
 * container and the notifier from the view, builds a context over the enclosing page body and
 * starts the task without waiting for it. The widgets read the page state only while they are
 * being built, so what a button enables or passes on stays fixed until the control is built again.
 */
#include "learning/page/learning_controls.h"

#include "app/dialogs/provider_scope.h"
#include "learning/page/learning_page_body.h"
#include "learning/page/learning_page_notifier.h"
#include "learning/page/restriction_notice.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"

#include <QHBoxLayout>

namespace learning::page {

namespace ui = platform::ui;

namespace {

// The view a control sits in (a picker card, a stem's chip, a next-step
// button) is built anew for the loading state its own operation publishes;
// the page body stays while the page shows, so the operation's toasts and
// dialogs are shown over it.
QWidget* lastingViewOf(QWidget* view) {
    // The walk begins at the view itself, so a page body passed in is returned as it is; a view
    // outside any page body falls back to itself.
    for (auto* widget = view; widget != nullptr; widget = widget->parentWidget())
        if (qobject_cast<LearningPageBody*>(widget) != nullptr) return widget;
    return view;
}

}  // namespace

void runOnLearningPage(QWidget* view, LearningOperation operation, const char* label) {
    auto* container = app::dialogs::ProviderScope::containerOf(view);
    if (container == nullptr) return;
    auto notifier = container->read(learningPageProvider.notifier());
    // The context is made before the task starts, while `view` certainly exists: the operation may
    // publish a state that replaces the view.
    auto context = learningContextFor(lastingViewOf(view));
    // The task keeps the notifier alive until it ends.
    auto run = [](std::shared_ptr<LearningPageNotifier> held, LearningOperation op,
                  LearningContextPtr ctx) -> QCoro::Task<> { co_await op(*held, std::move(ctx)); };
    // The lambda captures nothing. Notifier, operation and context travel as parameters, which the
    // coroutine frame owns, whereas captures would die with `run` as soon as this function
    // returns.
    platform::async::startDetached(run(std::move(notifier), std::move(operation), std::move(context)),
                                   QString::fromLatin1(label));
}

namespace {

QHBoxLayout* bareRow(QWidget* owner) {
    // Passing `owner` installs the layout on that widget at once, so the widget must not have a
    // layout yet.
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    return row;
}

}  // namespace

UnderstandButtonRow::UnderstandButtonRow(const LearningPageState& state, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("understand-button-row"));
    auto* row = bareRow(this);
    const struct {
        const char* label;
        ui::ButtonVariant variant;
        models::UnderstandType type;
    } buttons[] = {{"掌握了", ui::ButtonVariant::primary, models::UnderstandType::easy},
                   {"不太熟练", ui::ButtonVariant::secondary, models::UnderstandType::good},
                   {"没掌握", ui::ButtonVariant::destructive, models::UnderstandType::wrong}};
    for (const auto& entry : buttons) {
        auto* button = new ui::Button(QString::fromUtf8(entry.label), entry.variant);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setEnabled(!state.isLoading);
        // Copied out of the entry because the table is local to the constructor, while the click
        // comes long after it has returned.
        const auto type = entry.type;
        connect(button, &QAbstractButton::clicked, this, [this, type] {
            runOnLearningPage(
                this, [type](LearningPageNotifier& n, LearningContextPtr c) { return n.handleUnderstand(c, type); },
                "handleUnderstand");
        });
        row->addWidget(button, 1);
    }
}

SingleNextButton::SingleNextButton(const LearningPageState& state, bool continueOnly, QWidget* parent)
    : Themed<QWidget>(parent),
      button_(new ui::Button(continueOnly ? QStringLiteral("继续") : QStringLiteral("做对了，继续"))) {
    setObjectName(QStringLiteral("single-next-button"));
    auto* row = bareRow(this);
    row->addStretch(1);
    row->addWidget(button_);
    row->addStretch(1);
    // With nothing loading and no draft, continueOnly gives a disabled button, while the other
    // form is enabled, since it needs no draft.
    button_->setEnabled(!state.isLoading && (!continueOnly || state.pendingDraftUnderstandType.has_value()));
    // Taken by value because `state` is only a reference for the time of construction.
    // singleNextButtonPressed branches on these two values, so the press follows what the reader
    // saw and not a state published since.
    const bool hasNext = state.hasNextProblem();
    const auto draft = state.pendingDraftUnderstandType;
    connect(button_, &QAbstractButton::clicked, this, [this, continueOnly, hasNext, draft] {
        runOnLearningPage(
            this,
            [=](LearningPageNotifier& n, LearningContextPtr c) {
                return n.singleNextButtonPressed(c, continueOnly, hasNext, draft);
            },
            "singleNextButtonPressed");
    });
}

ReviewWrongGrantPanel::ReviewWrongGrantPanel(const LearningPageState& state, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("review-wrong-grant-panel"));
    auto* row = bareRow(this);
    auto* button = new ui::Button(QStringLiteral("继续复习"));
    button->setEnabled(!state.isLoading);
    connect(button, &QAbstractButton::clicked, this, [this] {
        runOnLearningPage(
            this, [](LearningPageNotifier& n, LearningContextPtr c) { return n.continueAfterReviewWrongGrant(c); },
            "continueAfterReviewWrongGrant");
    });
    row->addStretch(1);
    row->addWidget(button);
    row->addStretch(1);
}

bool showsDegradeNotice(const LearningPageState& state) {
    using Level = models::DegradeLevel;
    return state.mode != models::LearningMode::review &&
           (state.degradeLevel == Level::priceUp || state.degradeLevel == Level::limited ||
            state.degradeLevel == Level::depthLimit);
}

DegradeNotice::DegradeNotice(const LearningPageState& state, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("degrade-notice"));
    // The error type is constant here, so among the arguments only the degrade level and the mode
    // vary from one banner to another.
    const auto notice = restrictionNoticeFor(state.degradeLevel, models::ErrorType::RiskControlBlockedError, state.mode,
                                             RestrictionScene::banner);
    auto* row = bareRow(this);
    // Replaces the zero margins that bareRow has just set.
    row->setContentsMargins(16, 8, 16, 0);
    auto* alert = new ui::Alert(QString(), notice.message, ui::AlertVariant::destructive);
    row->addWidget(alert, 1);
    // The label comes from the notice but the press is fixed to startReview, so a notice for the
    // banner scene needs a primary label that fits starting a review.
    auto* button = new ui::Button(notice.primaryLabel, ui::ButtonVariant::outline);
    button->setObjectName(QStringLiteral("degrade-notice-review"));
    button->setEnabled(!state.isLoading);
    connect(button, &QAbstractButton::clicked, this, [this] {
        runOnLearningPage(
            this, [](LearningPageNotifier& n, LearningContextPtr c) { return n.startReview(c); }, "startReview");
    });
    row->addWidget(button, 0, Qt::AlignVCenter);
}

}  // namespace learning::page

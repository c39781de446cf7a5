/*
 * Builds the learning page's dialogs and its section page, and shows them over the view. The
 * builder functions only create widgets; the WidgetLearningPrompts methods pass them to
 * showAppDialog or showModal and turn the closing value into a bool or a label. Each method first
 * checks that the view still exists and otherwise answers with no, nothing or no action.
 * installLearning registers the class through a factory, so the engine works with the prompts
 * interface alone.
 */
#include "learning/page/widget_learning_prompts.h"

#include "app/dialogs/page_context.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/learner_panels.h"
#include "platform/async/unawaited.h"
#include "platform/ui/dialog.h"
#include "protocol/models/learning.h"

#include <QPainter>
#include <QVBoxLayout>

namespace learning::page {

namespace {

using platform::ui::ButtonVariant;
using platform::ui::Dialog;

// The value that the yes button closes with; the ask methods compare the dialog's result to it.
const QString kYes = QStringLiteral("yes");

// The full-window page of a section, on the theme's background: as large
// as the route it lies in, which covers the overlay host.
class SectionPage final : public platform::ui::Themed<QWidget> {
public:
    // Takes the parent's full size as its wish, so the page fills its route; without a parent it
    // falls back to the normal hint.
    [[nodiscard]] QSize sizeHint() const override {
        return parentWidget() ? parentWidget()->size() : platform::ui::Themed<QWidget>::sizeHint();
    }
    // QWidget would otherwise ask the layout, and text that wraps could then make the height
    // follow the width instead of the parent's size.
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme().colors.background);
    }
};

// A yes-or-no dialog: the outlined no, then the primary yes.
QWidget* question(const QString& title, const QString& body, const QString& no, const QString& yes) {
    // The no button is given no value, so only a press on yes yields kYes.
    auto* dialog = new Dialog(title, body);
    dialog->addCloseAction(no, ButtonVariant::outline);
    dialog->addCloseAction(yes, ButtonVariant::primary, kYes);
    return dialog;
}

}  // namespace

// Each label doubles as the closing value, so the caller learns which button was pressed by
// comparing the text. Two buttons with the same label could not be told apart.
QWidget* restrictionDialog(const RestrictionNotice& notice) {
    auto* dialog = new Dialog(notice.title, notice.message);
    if (notice.secondaryLabel)
        dialog->addCloseAction(*notice.secondaryLabel, ButtonVariant::outline, *notice.secondaryLabel);
    dialog->addCloseAction(notice.primaryLabel, ButtonVariant::primary, notice.primaryLabel);
    return dialog;
}

QWidget* startChallengeDialog() {
    return question(QStringLiteral("学习完成"),
                    QStringLiteral("恭喜！您已学习完所有内容。") + QStringLiteral("\n\n") +
                        QStringLiteral("建议使用挑战模式进行巩固练习，快速发现知识盲区。"),
                    QStringLiteral("返回"), QStringLiteral("开始挑战"));
}

// The flag changes only the sentence shown; there is a single button and no answer to read.
QWidget* learningCompletedDialog(bool review) {
    auto* dialog = new Dialog(QStringLiteral("学习完成"), review ? QStringLiteral("恭喜！您已完成所有复习内容。")
                                                                : QStringLiteral("恭喜！您已学习完所有内容。"));
    dialog->addCloseAction(QStringLiteral("确定"), ButtonVariant::primary);
    return dialog;
}

QWidget* challengeCompletedDialog() {
    return question(QStringLiteral("挑战完成"),
                    QStringLiteral("您已在挑战模式（广度优先）下完成了所有难题，是否重置挑战模式学习进度开始新一轮的查漏补缺？"),
                    QStringLiteral("取消"), QStringLiteral("重置"));
}

// The layout belongs to the page and adding the card makes the page its parent, so deleting the
// page frees them all.
QWidget* sectionPage(const protocol::models::Ptr<protocol::models::ViewerNodeView>& section,
                     std::int64_t learningSpectrumId) {
    auto* page = new SectionPage;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    // The card is the page: its header holds the back button and the title.
    column->addWidget(new app::shared_views::SectionLectureCard(section->title(), section->contentDelta(),
                                                                learningSpectrumId));
    return page;
}

QCoro::Task<std::optional<QString>> WidgetLearningPrompts::showRestrictionDialog(RestrictionNotice notice) {
    // view_ is a QPointer and turns null when the widget is destroyed, so a late call ends here
    // with no label.
    if (!view_) co_return std::nullopt;
    // The notice is captured by value, so the builder does not depend on this frame's copy.
    const QVariant pressed = co_await app::dialogs::showAppDialog([notice] { return restrictionDialog(notice); }, view_);
    // An invalid value means that no button supplied a label; the caller sees the same empty
    // result as for a view that has gone.
    if (!pressed.isValid()) co_return std::nullopt;
    co_return pressed.toString();
}

QCoro::Task<bool> WidgetLearningPrompts::askStartChallenge() {
    if (!view_) co_return false;
    // Anything other than the yes value, including a dialog closed without one, counts as no.
    co_return (co_await app::dialogs::showAppDialog([] { return startChallengeDialog(); }, view_)) == kYes;
}

// The barrier is not dismissible, so a click beside the dialog does not close it; the awaiting
// caller continues once it is closed.
QCoro::Task<> WidgetLearningPrompts::showLearningCompleted(bool review) {
    if (!view_) co_return;
    co_await app::dialogs::showAppDialog([review] { return learningCompletedDialog(review); }, view_,
                                         /*barrierDismissible=*/false);
}

QCoro::Task<bool> WidgetLearningPrompts::askResetChallenge() {
    if (!view_) co_return false;
    co_return (co_await app::dialogs::showAppDialog([] { return challengeCompletedDialog(); }, view_)) == kYes;
}

void WidgetLearningPrompts::toast(const QString& title, const QString& description) {
    if (view_) app::dialogs::WidgetPageContext(view_).toast(title, description);
}

// Opens the section as a modal and returns without waiting. The builder captures the section
// pointer and the id by value because it may run after this function has returned.
void WidgetLearningPrompts::openSectionPage(protocol::models::Ptr<protocol::models::ViewerNodeView> section,
                                            std::int64_t learningSpectrumId) {
    if (!view_) return;
    platform::ui::ModalOptions options;
    // No margin lets the page cover the whole route instead of floating like a dialog.
    options.margin = 0;
    options.barrierDismissible = false;
    // Not awaited: the drill-down that opened it ends at once.
    platform::async::startDetached(
        platform::ui::showModal(
            view_, [section, learningSpectrumId] { return sectionPage(section, learningSpectrumId); }, options),
        QStringLiteral("SharedLearningMethods.drillDown section page"));
}

// The factory makes a new prompts object for the view it is given; the object tracks that view but
// does not own it.
void installLearning() {
    setLearningPromptsFactory([](QWidget* view) { return std::make_shared<WidgetLearningPrompts>(view); });
}

}  // namespace learning::page

/*
 * Builds the chooser once from the state and name it is given: a header with the back arrow and
 * the report menu, and below it a scrolling, centred column with one card for each mode. A tap
 * goes through runOnLearningPage to the notifier, and LearningPageBody then decides from the
 * published state which view shows next. The widget keeps no copy of the state, so a change
 * reaches it only by building a new one.
 */
#include "learning/page/learning_mode_picker.h"

#include "app/shared_views/learner_panels.h"
#include "app/shared_views/small_shared_views.h"
#include "community/feedback/report_more_actions_button.h"
#include "protocol/models/reports_crashes.h"
#include "learning/page/learning_back_button.h"
#include "learning/page/learning_controls.h"
#include "learning/page/learning_page_notifier.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/scroll_area.h"

#include <QVBoxLayout>

namespace learning::page {

namespace ui = platform::ui;
namespace shared = app::shared_views;

namespace {

// What a report from this page is about: the spectrum being learned.
app::router::UgcReportTarget reportTargetOf(const LearningPageState& state, const std::optional<QString>& spectrumName) {
    // A missing name and one made only of spaces both end up empty here, and so get the
    // placeholder title below.
    const QString title = spectrumName ? spectrumName->trimmed() : QString();
    return {.type = protocol::models::UgcReportTargetType::learningSpectrum,
            .intId = state.learningSpectrumId,
            .path = QStringLiteral("learningPage"),
            .title = title.isEmpty() ? QStringLiteral("未命名题谱") : title};
}

}  // namespace

LearningModePicker::LearningModePicker(const LearningPageState& state, const std::optional<QString>& spectrumName,
                                       QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("learning-mode-picker"));
    auto* scaffold = new ui::PageScaffold;
    auto* header = new ui::PageHeader;
    header->addLeading(makeLearningBackButton());
    header->addTrailing(new community::feedback::ReportMoreActionsButton(reportTargetOf(state, spectrumName)));
    scaffold->setHeader(header);

    auto* body = new QWidget;
    body->setMaximumWidth(480);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(12);
    auto* heading = new ui::Label(QStringLiteral("请选择学习方式"), ui::TextRole::titleMedium);
    heading->setWeight(600);
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    column->addSpacing(4);

    const struct {
        const char* icon;
        const char* title;
        const char* description;
        bool recommended;
        LearningOperation start;
        const char* label;
    } options[] = {
        {"history", "复习模式", "复习已学过的内容，巩固记忆", true,
         [](LearningPageNotifier& n, LearningContextPtr c) { return n.startReview(c); }, "startReview"},
        {"school", "普通学习", "从简单题开始，逐步过渡到难题", false,
         [](LearningPageNotifier& n, LearningContextPtr c) { return n.startLearning(c); }, "startLearning"},
        {"bolt", "挑战模式", "广度优先查漏补缺，快速发现盲区", false,
         [](LearningPageNotifier& n, LearningContextPtr c) { return n.startChallengeMode(c); }, "startChallengeMode"},
    };
    for (const auto& option : options) {
        // Copied because the table is gone when the constructor returns, while the tap comes
        // later. The label may stay a bare pointer, since it points to a string literal.
        const auto start = option.start;
        const char* label = option.label;
        // The icon names are plain ASCII, but the title and description are UTF-8 bytes; reading
        // those as Latin-1 would garble the Chinese text.
        auto* card = new shared::LearningModeOption(
            {.icon = QString::fromLatin1(option.icon),
             .title = QString::fromUtf8(option.title),
             .description = QString::fromUtf8(option.description),
             .onTap = [this, start, label] { runOnLearningPage(this, start, label); },
             .highlighted = option.recommended,
             .badge = option.recommended ? std::optional<QString>(QStringLiteral("推荐")) : std::nullopt});
        column->addWidget(card);
    }
    // Takes up the spare height, so that the cards stay together at the top.
    column->addStretch(1);

    auto* centre = new QWidget;
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // At a stretch of 100 against 1 on either side, the body gets nearly the full width until it
    // reaches its maximum of 480. Past that the side stretches share the rest: at 1020 wide, each
    // takes 270 and the column sits in the middle.
    row->addWidget(body, 100);
    row->addStretch(1);
    auto* scroll = new ui::ScrollArea;
    // Lets the content follow the viewport's width; at its own size hint the row would have no
    // spare room to centre the column in.
    scroll->setWidgetResizable(true);
    scroll->setWidget(centre);
    scaffold->setContent(scroll);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold);
}

}  // namespace learning::page

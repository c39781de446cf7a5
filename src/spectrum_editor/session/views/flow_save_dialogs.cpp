/*
 * Builds and shows the two dialogs that can interrupt saving a flow: one lists warnings and lets
 * the user go on, the other lists violations and offers only the way back. Both turn their texts
 * into a column of labels inside a height-limited scroll area. The show functions measure the
 * window first, hand a builder to the dialog host and wait for the answer; the build functions
 * need no context widget.
 */
#include "spectrum_editor/session/views/flow_save_dialogs.h"

#include "app/dialogs/pop_captured_route.h"
#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/label.h"

#include <QVBoxLayout>

namespace editor {

namespace {

constexpr int kBodyTextSize = 13;

// Plain text keeps markup characters in warnings and labels visible as typed instead of being
// interpreted. The label has no parent until scrollingBody adds it to a layout.
platform::ui::Label* bodyLine(const QString& text, int weight = QFont::Normal, int indent = 0) {
    auto* line = new platform::ui::Label(text, platform::ui::TextRole::bodyMedium);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setPixelSize(kBodyTextSize);
    line->setWeight(weight);
    line->setContentsMargins(indent, 0, 0, 0);
    return line;
}

// The lines in a scroll area no taller than 60 % of the window.
QWidget* scrollingBody(const std::vector<QWidget*>& lines, int windowHeight) {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    // Room for the scroll bar beside the text.
    column->setContentsMargins(0, 0, 10, 0);
    column->setSpacing(4);
    for (auto* line : lines) column->addWidget(line);
    // Takes up spare height, so that a few lines stay together at the top.
    column->addStretch(1);
    // Multiplying before dividing keeps the integer result: a height of 800 gives 480, whereas 60
    // / 100 alone would be 0.
    return platform::ui::boundedScrollBody(content, windowHeight * 60 / 100);
}

// Without a context the height is taken as 800, which limits the body to 480.
int windowHeightOf(QWidget* context) {
    const auto* window = context ? context->window() : nullptr;
    return window ? window->height() : 800;
}

}  // namespace

QWidget* buildFlowWarningsConfirmDialog(const QStringList& warnings, int windowHeight) {
    auto* dialog = new platform::ui::Dialog(QStringLiteral("存在未修复提示"));
    std::vector<QWidget*> lines{bodyLine(QStringLiteral("当前途衡存在以下问题，确定继续保存吗？"))};
    for (const auto& warning : warnings) lines.push_back(bodyLine(QStringLiteral("• ") + warning));
    dialog->setBody(scrollingBody(lines, windowHeight));
    // The last argument is the value the dialog closes with, which showFlowWarningsConfirm reads
    // back as its answer.
    dialog->addAction(platform::ui::closingButton(QStringLiteral("返回修改"), platform::ui::ButtonVariant::secondary, false));
    dialog->addAction(platform::ui::closingButton(QStringLiteral("继续保存"), platform::ui::ButtonVariant::outline, true));
    return dialog;
}

QWidget* buildFlowViolationsDialog(const std::vector<FlowFixRecord>& records, int windowHeight) {
    auto* dialog = new platform::ui::Dialog(QStringLiteral("无法保存"));
    std::vector<QWidget*> lines{bodyLine(QStringLiteral("检测到以下命题引用违规，必须修复后才能保存："))};
    for (const auto& record : records) {
        lines.push_back(bodyLine(record.label, 600));
        for (const auto& message : record.messages) lines.push_back(bodyLine(QStringLiteral("• ") + message, QFont::Normal, 12));
        // An empty widget serves as the space after each record, because scrollingBody takes
        // widgets only.
        auto* gap = new QWidget();
        gap->setFixedHeight(6);
        lines.push_back(gap);
    }
    dialog->setBody(scrollingBody(lines, windowHeight));
    auto* back = new platform::ui::Button(QStringLiteral("返回修改"), platform::ui::ButtonVariant::primary);
    // The button is also the context object of the connection, so the handler goes away with it.
    QObject::connect(back, &platform::ui::Button::clicked, back, app::dialogs::popCapturedRoute(back));
    dialog->addAction(back);
    return dialog;
}

// The warnings are taken by value: the coroutine outlives the call, and a reference could dangle
// once it suspends.
QCoro::Task<std::optional<bool>> showFlowWarningsConfirm(QWidget* context, QStringList warnings) {
    const int height = windowHeightOf(context);
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [warnings, height] { return buildFlowWarningsConfirmDialog(warnings, height); }, context);
    // An invalid answer must be caught before toBool(), which would turn it into false and make a
    // dismissal look like "返回修改".
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.toBool();
}

QCoro::Task<> showFlowViolationsDialog(QWidget* context, std::vector<FlowFixRecord> records) {
    // Read before the wait, so the limit follows the window's size at the time of the call. The
    // answer is dropped, as the dialog offers no choice.
    const int height = windowHeightOf(context);
    (void)co_await app::dialogs::showAppDialog(
        [records = std::move(records), height] { return buildFlowViolationsDialog(records, height); }, context);
}

}  // namespace editor

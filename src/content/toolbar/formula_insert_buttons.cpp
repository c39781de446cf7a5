/*
 * Provides a labelled and an icon-only button that open the same formula dialog. Both clicks go
 * through openFormulaDialog, which starts the asynchronous action detached, so the click handler
 * doesn't wait for its result. Each button shares ownership of its controller, which therefore
 * lives at least as long as the button.
 */
#include "content/toolbar/formula_insert_buttons.h"

#include "content/formulas/formula_actions.h"
#include "platform/async/unawaited.h"

namespace content::toolbar {

namespace {

const QString kFormulaIcon = QStringLiteral("functions");
const QString kFormulaLabel = QStringLiteral("插入公式");

void openFormulaDialog(QWidget* context, const std::shared_ptr<platform::richtext::RichTextController>& controller) {
    platform::async::startDetached(content::formulas::pressFormulaInsertButton(context, controller),
                                   QStringLiteral("formula button"));
}

}  // namespace

FormulaInsertButton::FormulaInsertButton(std::shared_ptr<platform::richtext::RichTextController> controller,
                                         QWidget* parent)
    : platform::ui::Button(kFormulaLabel, platform::ui::ButtonVariant::ghost, parent), controller_(std::move(controller)) {
    setLeadingIcon(kFormulaIcon);
    setIconPixelSize(18);
    // A click must not take keyboard focus away from the text being edited, since the action works
    // on its caret or selection.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { openFormulaDialog(this, controller_); });
}

CompactFormulaButton::CompactFormulaButton(std::shared_ptr<platform::richtext::RichTextController> controller,
                                           std::function<void()> beforeAction, QWidget* parent)
    : ToolbarIconButton(kFormulaIcon, kFormulaLabel, parent),
      controller_(std::move(controller)),
      beforeAction_(std::move(beforeAction)) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The hook runs to completion before the dialog action starts, so it can prepare state the
        // action relies on. An empty hook is skipped.
        if (beforeAction_) beforeAction_();
        openFormulaDialog(this, controller_);
    });
}

}  // namespace content::toolbar

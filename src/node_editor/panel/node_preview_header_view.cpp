/*
 * Stacks a title bar with an edit button above a node's preview. The preview widget comes from a
 * factory that other code installs through a shared accessor, so this view doesn't depend on the
 * code that draws it.
 */
#include "node_editor/panel/node_preview_header_view.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"
#include "spectrum_editor/session/node_actions/node_editor_route.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace node_editor {

namespace ui = platform::ui;

namespace {

// The theme's background with a one-pixel border below.
class PreviewBar : public ui::Themed<QWidget> {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), theme().colors.background);
        // Drawn after the background, which would otherwise cover it; at height 40 it fills row
        // 39.
        painter.fillRect(QRect(0, height() - 1, width(), 1), theme().colors.border);
    }
};

}  // namespace

// Returns the one shared slot by mutable reference, so assigning to the result installs the
// factory. It is empty until then.
NodePreviewPaneFactory& nodePreviewPaneFactory() {
    static NodePreviewPaneFactory factory;
    return factory;
}

NodePreviewHeaderView::NodePreviewHeaderView(platform::state::Container& container, const editor::PreviewContentArgs& args,
                                             std::function<void()> onLeave, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("node-preview-header-view"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PreviewBar;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 8, 8);
    row->addWidget(new ui::Label(QStringLiteral("预览节点"), ui::TextRole::titleMedium));
    row->addStretch();
    auto* leave = ui::Button::iconButton(QStringLiteral("edit"), ui::ButtonVariant::ghost);
    leave->setObjectName(QStringLiteral("node-preview-leave"));
    leave->setToolTip(QStringLiteral("编辑"));
    // The handler owns the callback, and an empty one makes the press do nothing. With `this` as
    // context, the connection ends with the view.
    connect(leave, &QAbstractButton::clicked, this, [onLeave = std::move(onLeave)] {
        if (onLeave) onLeave();
    });
    row->addWidget(leave);
    column->addWidget(bar);
    // The factory is read once, here: installing another later doesn't change views already built.
    // Without one, an empty widget takes the preview's place.
    const auto& factory = nodePreviewPaneFactory();
    preview_ = factory ? factory(container, args) : new QWidget;
    column->addWidget(preview_, 1);
}

}  // namespace node_editor

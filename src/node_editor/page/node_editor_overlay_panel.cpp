/*
 * Turns the inputs the toolbar host sends into a card with a formatting row and a toggle button
 * under it. update stores the inputs, decides whether to show at all, rebuilds the row when the
 * editor or scope has changed, and places the widgets. After the frame it reports the body's
 * height back to the host. place reads only stored inputs and current sizes, so a host resize can
 * run it again between updates. The toggle and the row both go through beforeAction, which gives
 * the focus back to the field first.
 */
#include "node_editor/page/node_editor_overlay_panel.h"

#include "content/toolbar/node_rich_toolbar.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "platform/async/frame_scheduler.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/card.h"
#include "platform/ui/tooltip.h"

#include <QEvent>

#include <cmath>

namespace node_editor {

namespace {

using app::dialogs::AppFocusScope;
using content::toolbar::NodeRichToolbarVariant;

const QString kCollapse = QStringLiteral("收起编辑工具栏");
const QString kExpand = QStringLiteral("展开编辑工具栏");
// Visibility up to this value counts as hidden, so a tiny remainder such as 0.0005 does not keep
// the panel up.
constexpr double kShown = 0.001;

NodeRichToolbarVariant variantOf(AppFocusScope scope) {
    switch (scope) {
    case AppFocusScope::answerEditor: return NodeRichToolbarVariant::answer;
    case AppFocusScope::sectionEditor: return NodeRichToolbarVariant::section;
    // Scopes without a toolbar of their own, none included, get the content variant too;
    // takesEditor then decides whether the editor goes with it.
    default: return NodeRichToolbarVariant::content;
    }
}

// The formatting row acts on the field's editor only for the stem and
// section toolbars, and only while the scope is theirs.
bool takesEditor(NodeRichToolbarVariant variant, AppFocusScope scope) {
    return variant != NodeRichToolbarVariant::answer &&
           (scope == AppFocusScope::contentEditor || scope == AppFocusScope::sectionEditor || scope == AppFocusScope::none);
}

}  // namespace

NodeEditorOverlayPanel::NodeEditorOverlayPanel(content::editor::EditorOverlayToolbar& host)
    : host_(host), card_(new platform::ui::Card(this)),
      toggle_(new content::toolbar::ToolbarIconButton(QStringLiteral("expand_less"), kCollapse, this)) {
    setObjectName(QStringLiteral("editor-overlay-toolbar-panel"));
    card_->setRadius(kCardRadius);
    card_->setShadow(true);
    card_->setPadding(QMargins(0, 0, 0, 0));
    toggle_->setObjectName(QStringLiteral("editor-overlay-toolbar-toggle"));
    // A click must not take the keyboard from the field being edited.
    toggle_->setFocusPolicy(Qt::NoFocus);
    connect(toggle_, &QAbstractButton::clicked, this, [this] {
        beforeAction();
        host_.toggleOverlayToolbar();
    });
    host_.installEventFilter(this);
    hide();
}

void NodeEditorOverlayPanel::beforeAction() {
    host_.focusOverlayTarget();
    // The registered editor may carry no focus callback, so it is tested before the call.
    if (inputs_.target.editor && inputs_.target.editor->requestFocus) inputs_.target.editor->requestFocus();
}

void NodeEditorOverlayPanel::update(const content::editor::EditorOverlayToolbarPanelInputs& inputs) {
    inputs_ = inputs;
    const auto& target = inputs.target;
    auto* editor = target.editor ? target.editor->editor.data() : nullptr;
    // The editor pointer is guarded and reads null once the widget is destroyed, which hides the
    // panel. Hiding returns before any rebuild, so the old row stays and is used again if the same
    // editor and scope come back.
    shown_ = target.registration && target.scope && editor && inputs.isActive && inputs.placement.visibility > kShown;
    if (!shown_) {
        hide();
        return;
    }
    // toolbarEditor_ turns null with its editor, so a new editor at the same address still gets a
    // new row.
    if (editor != toolbarEditor_ || target.scope != toolbarScope_) rebuildToolbar(editor, *target.scope);
    // Icon and texts flip halfway through the slide: at 0.4 the button already offers to expand.
    const bool expanded = inputs.curveValue >= 0.5;
    toggle_->setLeadingIcon(expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    toggle_->tooltip()->setText(expanded ? kCollapse : kExpand);
    toggle_->setAccessibleName(expanded ? kCollapse : kExpand);
    place();
    show();
    raise();
    // The host places the next build by the body's laid-out height.
    platform::async::addPostFrameCallback([self = QPointer<NodeEditorOverlayPanel>(this)] {
        if (self && self->shown_ && self->toolbar_) self->host_.reportOverlayToolbarHeight(self->bodyHeight());
    });
}

void NodeEditorOverlayPanel::rebuildToolbar(platform::richtext::RichTextEditor* editor, AppFocusScope scope) {
    // The row takes its editor and scope when it is built, so a change of either replaces it
    // whole.
    delete toolbar_;
    toolbarEditor_ = editor;
    toolbarScope_ = scope;
    content::toolbar::NodeRichToolbarInputs inputs;
    inputs.variant = variantOf(scope);
    inputs.focusScope = scope;
    if (takesEditor(inputs.variant, scope)) inputs.editor = editor;
    inputs.beforeAction = [self = QPointer<NodeEditorOverlayPanel>(this)] {
        if (self) self->beforeAction();
    };
    toolbar_ = new content::toolbar::NodeRichToolbar(std::move(inputs), card_);
    card_->setContent(toolbar_);
}

int NodeEditorOverlayPanel::bodyHeight() const {
    // A host narrower than both insets would give a negative width: 10 wide gives 10 - 16 = -6,
    // raised to 1.
    const int width = std::max(1, host_.width() - 2 * kSideInset);
    return card_->hasHeightForWidth() ? card_->heightForWidth(width) : card_->sizeHint().height();
}

void NodeEditorOverlayPanel::place() {
    const int width = host_.width();
    const int body = bodyHeight();
    // The curve may run past its ends; clamping keeps the shown part between nothing and the full
    // body.
    const double reveal = std::clamp(inputs_.curveValue, 0.0, 1.0);
    const int shownBody = int(std::lround(reveal * body));
    const QSize toggle = toggle_->sizeHint();
    // The panel covers only what it shows, so the page under it keeps its
    // presses everywhere else.
    setGeometry(0, int(std::lround(inputs_.placement.top)), width, shownBody + kToggleGap + toggle.height());
    // The card keeps its full height and is pushed up out of the panel. With a body of 100 and a
    // reveal of 0.25, 25 pixels show: the card starts at -75 and the toggle at 29.
    card_->setGeometry(kSideInset, shownBody - body, width - 2 * kSideInset, body);
    card_->setVisible(shownBody > 0);
    toggle_->setGeometry(width - kSideInset - toggle.width(), shownBody + kToggleGap, toggle.width(), toggle.height());
}

// A filter sees the resize before the host handles it, so the placement is queued to come after
// the host's own. shown_ is tested again because an update may hide the panel in between.
// Returning false lets the host have its event.
bool NodeEditorOverlayPanel::eventFilter(QObject* watched, QEvent* event) {
    // The host sets its panel's box on a resize; the panel keeps its own.
    if (watched == &host_ && event->type() == QEvent::Resize && shown_)
        QMetaObject::invokeMethod(this, [this] { if (shown_) place(); }, Qt::QueuedConnection);
    return false;
}

void registerNodeEditorOverlayPanel() {
    content::editor::registerEditorOverlayToolbarPanel(
        [](content::editor::EditorOverlayToolbar& host) { return new NodeEditorOverlayPanel(host); });
}

}  // namespace node_editor

/*
 * Shows and edits a flag and a memo for one node, both held in per-spectrum providers rather than
 * in these widgets. A click or an edit starts a detached write through the provider's notifier,
 * and the display changes when a watcher reads the provider again. The memo field therefore needs
 * a guard, so that text put in from the store is not reported as a new edit. The panel knows only
 * whether a memo exists; the row that joins panel and memo field decides whether the field shows.
 * Constructors build the child widgets first and the watcher last, because the watcher's callback
 * uses them.
 */
#include "node_editor/shell/local_node_marks.h"

#include "platform/async/unawaited.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/animation.h"
#include "platform/ui/button.h"
#include "platform/ui/themed.h"
#include "platform/ui/turning_chevron.h"
#include "spectrum_editor/session/preferences/workflow_marks.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace node_editor {

namespace {

namespace ui = platform::ui;

// The 6 × 6 dot of a node with a memo, in the primary colour.
class MemoDot : public ui::Themed<QWidget> {
public:
    // The size is fixed because the widget has no content from which a layout could work one out.
    MemoDot() { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is read at paint time, so a repaint is enough to pick up another theme.
        painter.setBrush(theme().colors.primary);
        painter.drawEllipse(rect());
    }
};

// Gives an empty string both when the provider has no value yet and when the node has no entry, so
// callers cannot tell the two apart. The list is searched in order and the first entry with the id
// wins.
QString memoOf(const platform::state::AsyncValue<editor::WorkflowRemarks>& remarks, const QString& nodeId) {
    const auto* entries = remarks.valueOrNull();
    if (!entries) return {};
    for (const auto& [id, text] : *entries)
        if (id == nodeId) return text;
    return {};
}

}  // namespace

LocalNodeFlagButton::LocalNodeFlagButton(platform::state::Container& container, std::int64_t spectrumId, QString nodeId,
                                         QWidget* parent)
    : QWidget(parent), spectrumId_(spectrumId), nodeId_(std::move(nodeId)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = ui::Button::iconButton(QStringLiteral("flag"), ui::ButtonVariant::ghost);
    button_->setObjectName(QStringLiteral("local-annotation-flag-button"));
    row->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        auto& c = watcher_->container();
        // A click can still arrive after the container is disposed; reading a provider from it is
        // then skipped.
        if (c.isDisposed()) return;
        // flagged_ is left alone here. It changes only in update(), from the watched list, so the
        // button shows the stored state and not a guess at the toggle's result.
        platform::async::startDetached(c.read(editor::workflowFlagsProvider(spectrumId_).notifier())->toggle(nodeId_),
                                       QStringLiteral("LocalNodeFlagButton.toggle"));
    });
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

void LocalNodeFlagButton::update() {
    const auto flags = watcher_->watch(editor::workflowFlagsProvider(spectrumId_));
    const auto* ids = flags.valueOrNull();
    // A list that has no value counts as not flagged, so the button starts muted until the flags
    // are there.
    flagged_ = ids && std::find(ids->begin(), ids->end(), nodeId_) != ids->end();
    button_->setDestructiveText(flagged_);
    button_->setIconMuted(!flagged_);
    button_->setAccessibleName(flagged_ ? QStringLiteral("取消本机标记") : QStringLiteral("标记此节点本机旗标"));
    button_->setToolTip(flagged_ ? QStringLiteral("取消本机标记") : QStringLiteral("标记此节点（本机）"));
}

LocalMemoField::LocalMemoField(std::function<void(const QString&)> onChanged, QWidget* parent)
    : TextField(parent), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("local-memo-field"));
    setPlaceholderText(QStringLiteral("本机备忘（可选）"));
    // Runs for typing and for setText() alike; settingMemo_ is what tells the two apart.
    connect(this, &TextField::textChanged, this, [this](const QString& text) {
        if (!settingMemo_ && onChanged_) onChanged_(text);
    });
}

void LocalMemoField::setMemo(const QString& memo) {
    // The author's own typing comes back through the store: leave it be.
    if (memo == text() || lineEdit()->hasFocus()) return;
    // setText() emits textChanged before it returns, so the flag has to be up around the call.
    // Without it, showing a stored memo would write that memo straight back to the store.
    settingMemo_ = true;
    setText(memo);
    settingMemo_ = false;
}

LocalNodeMemoHost::LocalNodeMemoHost(platform::state::Container& container, std::int64_t spectrumId, QString nodeId,
                                     QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    field_ = new LocalMemoField([this, spectrumId, nodeId](const QString& text) {
        auto& c = watcher_->container();
        if (c.isDisposed()) return;
        // A blank memo removes the node's entry.
        const std::optional<QString> memo = text.trimmed().isEmpty() ? std::nullopt : std::optional(text);
        // The text is stored as typed, and trimming only decides whether it is blank: " a " keeps
        // its spaces, while "   " is passed as nullopt.
        platform::async::startDetached(c.read(editor::workflowRemarksProvider(spectrumId).notifier())->setRemark(nodeId, memo),
                                       QStringLiteral("LocalNodeMemoHost.setRemark"));
    });
    column->addWidget(field_);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this, spectrumId, nodeId] {
        field_->setMemo(memoOf(watcher_->watch(editor::workflowRemarksProvider(spectrumId)), nodeId));
    });
    watcher_->refresh();
}

LocalNodeMarksPanel::LocalNodeMarksPanel(platform::state::Container& container, std::int64_t spectrumId, QString nodeId,
                                         bool compact, std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent), spectrumId_(spectrumId), nodeId_(nodeId) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    toggle_ = new ui::Button(compact ? QString() : QStringLiteral("本机标注"), ui::ButtonVariant::ghost);
    toggle_->setObjectName(QStringLiteral("local-annotation-toggle"));
    toggle_->setSize(ui::ButtonSize::small);
    toggle_->setIconMuted(true);
    if (compact) toggle_->setToolTip(QStringLiteral("本机标注"));
    auto* inside = new QHBoxLayout(toggle_);
    inside->setContentsMargins(compact ? 6 : 0, 0, 6, 0);
    inside->setSpacing(compact ? 4 : 6);
    // Hidden widgets take no room in a box layout. Here the stretch and the chevron's last place
    // keep the chevron at the right edge when the dot comes or goes; in compact form it stands
    // first for the same reason.
    if (!compact) inside->addStretch(1);
    chevron_ = new ui::TurningChevron(14);
    dot_ = new MemoDot;
    if (compact) {
        inside->addWidget(chevron_, 0, Qt::AlignVCenter);
        inside->addWidget(dot_, 0, Qt::AlignVCenter);
    } else {
        inside->addWidget(dot_, 0, Qt::AlignVCenter);
        inside->addWidget(chevron_, 0, Qt::AlignVCenter);
    }
    // The label at the left, the dot and chevron after it: room for them.
    toggle_->setContentAlignment(Qt::AlignLeft);
    // The added width covers what the inner layout places over the button: 6 dot + 6 spacing + 14
    // chevron + 6 right margin = 32, or in compact form 14 + 4 + 6 = 24 without the margins. Text
    // and size must be set before the hint is taken.
    toggle_->setMinimumWidth(toggle_->sizeHint().width() + (compact ? 24 : 32));
    connect(toggle_, &QAbstractButton::clicked, this, [onToggle = std::move(onToggle)] {
        if (onToggle) onToggle();
    });
    row->addWidget(toggle_);
    flag_ = new LocalNodeFlagButton(container, spectrumId, nodeId);
    row->addWidget(flag_);
    row->addStretch(1);
    // Must exist before setExpanded(), which uses turn_ without a check. The share runs from 0
    // (collapsed) to 1 (expanded).
    turn_ = std::make_unique<ui::Animation>([this](double share) { chevron_->setTurn(share); });
    setExpanded(false);
    watcher_ = new platform::state::ProviderWatcher(this, container, [this] { update(); });
    watcher_->refresh();
}

// Defined here because the header only forward-declares Animation, and unique_ptr needs the
// complete type to delete it.
LocalNodeMarksPanel::~LocalNodeMarksPanel() = default;

// Changes only the name and the chevron; showing the memo is left to whoever handles onToggle, who
// must call this to keep both in step.
void LocalNodeMarksPanel::setExpanded(bool expanded) {
    expanded_ = expanded;
    toggle_->setAccessibleName(expanded ? QStringLiteral("收起本机标注") : QStringLiteral("展开本机标注"));
    turn_->animateTo(expanded ? 1.0 : 0.0, std::chrono::milliseconds(280));
}

// Asks isHidden() and not isVisible(), which would be false whenever a parent is not shown, even
// with a memo present.
bool LocalNodeMarksPanel::hasMemoDot() const { return !dot_->isHidden(); }

void LocalNodeMarksPanel::update() {
    const QString memo = memoOf(watcher_->watch(editor::workflowRemarksProvider(spectrumId_)), nodeId_);
    // A memo of spaces alone shows no dot, matching the memo host, which treats such text as
    // blank.
    dot_->setVisible(!memo.trimmed().isEmpty());
}

NodeIdentityRow::NodeIdentityRow(platform::state::Container& container, std::int64_t spectrumId, QString nodeId,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("node-identity-row"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    memo_ = new LocalNodeMemoHost(container, spectrumId, nodeId);
    // Hidden from the start to agree with the panel, whose constructor ends up collapsed.
    memo_->hide();
    marks_ = new LocalNodeMarksPanel(container, spectrumId, nodeId, false, [this] {
        // The memo's own hidden state is the one that decides: if hidden, expanded becomes true,
        // the memo shows and the chevron turns to 1; the next press reverses both. It must be read
        // before setVisible() changes it.
        const bool expanded = memo_->isHidden();
        memo_->setVisible(expanded);
        marks_->setExpanded(expanded);
    });
    column->addWidget(marks_);
    column->addWidget(memo_);
}

}  // namespace node_editor

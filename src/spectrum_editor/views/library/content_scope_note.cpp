/*
 * Shows two lines on what is published and what stays on the device, above a memo field supplied
 * by a slot. When hidden, it builds no children and reports no size.
 */
#include "spectrum_editor/views/library/content_scope_note.h"

#include "app/shared_views/bare_column.h"
#include "platform/ui/label.h"

namespace spectrum_editor::views::library {

namespace ui = platform::ui;

// A null node counts as not shown, whatever the flag says, so the code below can use the node
// freely.
ContentScopeNote::ContentScopeNote(platform::state::Container& container, std::int64_t spectrumId,
                                   editor::NodePtr node, bool shown, QWidget* parent)
    : QWidget(parent), shown_(shown && node) {
    setObjectName(QStringLiteral("content-scope-note"));
    if (!shown_) {
        setFixedSize(0, 0);
        return;
    }
    auto* column = app::shared_views::bareColumn(this, 8);
    for (const auto& text : {QStringLiteral("题谱内容 · 发布后供读者查看；作者待办除外"),
                             QStringLiteral("仅存当前设备 · 不进入题谱内容 · 不会同步给读者")}) {
        auto* line = new ui::Label(text, ui::TextRole::small, ui::ColorRole::mutedForeground);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    if (const auto& field = editor::workspaceViewSlots().localMemoField) {
        memo_ = field(container, spectrumId, node);
        // The slot may return null even when registered; memo_ then stays null and the two lines
        // stand alone.
        if (memo_) {
            memo_->setObjectName(node->id().toString());
            column->addWidget(memo_);
        }
    }
}

// Reports zero while hidden, in line with the fixed size set in the constructor.
QSize ContentScopeNote::sizeHint() const { return shown_ ? QWidget::sizeHint() : QSize(0, 0); }

QSize ContentScopeNote::minimumSizeHint() const { return shown_ ? QWidget::minimumSizeHint() : QSize(0, 0); }

}  // namespace spectrum_editor::views::library

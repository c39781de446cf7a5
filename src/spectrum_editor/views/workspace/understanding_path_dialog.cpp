/*
 * Shows the order of an understanding path in a modal preview. The entry coroutine turns the index
 * into entries, and the dialog builder moves them into a list that owns them for its lifetime. The
 * list creates its rows lazily through a callback that reads those stored entries, so the entries
 * must stay in place and in order while the list exists. An empty path takes a separate route that
 * shows one centred message and creates no row builder.
 */
#include "spectrum_editor/views/workspace/understanding_path_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/badge.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/index/mind_map_index.h"
#include "spectrum_editor/views/library/batched_rows.h"
#include "spectrum_editor/views/staging/rich_title_line.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace workspace {
namespace {

namespace ui = platform::ui;

// The position in a filled circle of the primary colour.
class PositionCircle : public ui::Themed<QWidget> {
public:
    // The number is formatted once here, so painting only draws it. The equal fixed sides make the
    // ellipse drawn in rect() a circle.
    explicit PositionCircle(int position) : text_(QString::number(position)) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme().colors.primary);
        painter.drawEllipse(rect());
        QFont font = this->font();
        font.setPixelSize(12);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(theme().colors.primaryForeground);
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

// Rich text, so the paragraph and bold tags are layout, not content. It tells the reader that the
// path runs from the deepest topics back up to the broader problems, and why nodes without
// problems of their own are absent from it.
QString tooltipText() {
    return QStringLiteral(
        "<p>读者会沿理解路径先深入末端的细分知识点，再逐步回到上层的综合题目。</p>"
        "<p><b>精讲节点与导学节点不在此路径中。</b>精讲与导学在题谱中只起组织或引导作用，不包含具体题目。"
        "精讲内容在读者做题时通过下钻按需查看；导学节点在理解时作为前置引导，确认后才进入子题。</p>");
}

}  // namespace

UnderstandingPathRow::UnderstandingPathRow(const UnderstandingPathEntry& entry, int position, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("understanding-path-row"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    row->addWidget(new PositionCircle(position), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new RichTitleLine(entry.node->title(), {.pixelSize = 14, .weight = 500, .maxLines = 2}));
    // The helper decides whether a depth is worth showing. Without a text no label is created, so
    // the title alone is centred beside the circle.
    if (const auto depth = understandingPathDepthText(entry.depth)) {
        auto* line = new ui::Label(*depth);
        line->setPixelSize(11);
        QColor muted = ui::colorOf(theme(), ui::ColorRole::foreground);
        muted.setAlphaF(0.5);
        line->setColor(muted);
        line->setObjectName(QStringLiteral("understanding-path-depth"));
        texts->addWidget(line);
    }
    row->addLayout(texts, 1);
    // Like the depth line, the badge exists only when the helper returns a text. Tests or styles
    // that look it up by object name must expect it to be missing.
    if (const auto count = understandingPathProblemCountText(*entry.node)) {
        auto* badge = new ui::Badge(*count, ui::BadgeVariant::secondary);
        badge->setObjectName(QStringLiteral("understanding-path-count"));
        row->addWidget(badge, 0, Qt::AlignVCenter);
    }
}

UnderstandingPathList::UnderstandingPathList(std::vector<UnderstandingPathEntry> entries, QWidget* parent)
    : Themed<QWidget>(parent), entries_(std::move(entries)) {
    setObjectName(QStringLiteral("understanding-path-list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Returning here leaves rows_ null, which builtRowCount() reports as 0. The stretch of 1 lets
    // the message fill the height so that it sits in the middle.
    if (entries_.empty()) {
        auto* empty = new ui::Label(QStringLiteral("暂无理解路径"), ui::TextRole::bodyMedium, ui::ColorRole::mutedForeground);
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty, 1);
        return;
    }
    auto* header = new ui::Label(understandingPathHeader(int(entries_.size())));
    header->setObjectName(QStringLiteral("understanding-path-header"));
    header->setPixelSize(12);
    QColor faded = ui::colorOf(theme(), ui::ColorRole::foreground);
    faded.setAlphaF(0.6);
    header->setColor(faded);
    column->addWidget(header);
    column->addSpacing(8);
    // The callback runs again whenever a further batch is needed, so it reads entries_ through
    // this rather than the constructor's parameter, which has been moved from. The index is
    // 0-based and the shown position 1-based: i = 0 gives the circle "1", i = 10 gives "11", the
    // last row of the first batch.
    rows_ = new spectrum_editor::views::library::BatchedRows(int(entries_.size()), kBatch, [this](int i) {
        return new UnderstandingPathRow(entries_[std::size_t(i)], i + 1);
    });
    column->addWidget(rows_, 1);
}

int UnderstandingPathList::builtRowCount() const { return rows_ ? rows_->builtCount() : 0; }

QWidget* buildUnderstandingPathPreviewDialog(std::vector<UnderstandingPathEntry> entries) {
    auto* dialog = new ui::Dialog;
    dialog->setObjectName(QStringLiteral("understanding-path-dialog"));
    dialog->setMaxWidth(460);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* title = new QHBoxLayout;
    title->setSpacing(4);
    title->addWidget(new ui::Label(QStringLiteral("理解路径预览"), ui::TextRole::titleMedium));
    auto* info = new ui::IconView(QStringLiteral("info_outline"), 16);
    info->setObjectName(QStringLiteral("understanding-path-info"));
    new ui::Tooltip(info, tooltipText());
    title->addWidget(info);
    title->addStretch(1);
    column->addLayout(title);
    auto* list = new UnderstandingPathList(std::move(entries));
    // A fixed frame keeps the dialog's size steady while further batches are added inside the
    // list. Its 400 px stay under the dialog's maximum width of 460, leaving 60 for the dialog's
    // own edges.
    list->setFixedSize(400, 500);
    column->addWidget(list);
    dialog->setBody(body);
    dialog->addCloseAction(QStringLiteral("关闭"), ui::ButtonVariant::outline);
    return dialog;
}

QCoro::Task<> showUnderstandingPathPreview(QWidget* context, platform::state::Container&,
                                           std::shared_ptr<const editor::MindMapIndex> index) {
    // Without a widget to open over or an index to read, the call ends quietly and no dialog
    // appears. The index is taken by value, so the coroutine shares its ownership until the dialog
    // has closed.
    if (!context || !index) co_return;
    auto entries = buildUnderstandingPath(*index);
    (void)co_await app::dialogs::showAppDialog(
        [entries = std::move(entries)]() mutable { return buildUnderstandingPathPreviewDialog(std::move(entries)); },
        context);
}

}  // namespace workspace

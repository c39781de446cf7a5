/*
 * Builds two blocks for the publish dialog: a card of label and value rows, and a bordered notice
 * that lists nodes with warnings. Both are put together once in their constructors from finished
 * texts. The notice first takes the entries into its own member, then hands BatchedRows a count, a
 * batch size and a callback that turns an index into a row. Rows built later therefore read the
 * notice's vector, not the caller's.
 */
#include "spectrum_editor/views/library/publish_summary_views.h"

#include "platform/ui/card.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "spectrum_editor/views/library/batched_rows.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace spectrum_editor::views::library {
namespace {

namespace ui = platform::ui;

// The fixed name width of 96 lines up the values of rows stacked above each other; the value takes
// the remaining width. Values in different rows carry the same object name, so a lookup by that
// name alone cannot tell them apart.
QWidget* summaryRow(const QString& label, const QString& value) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto* name = new ui::Label(label);
    name->setWeight(600);
    name->setFixedWidth(96);
    line->addWidget(name);
    auto* text = new ui::Label(value);
    text->setObjectName(QStringLiteral("publish-summary-value"));
    line->addWidget(text, 1);
    return row;
}

// A box with the notice's rounded border; `fill` in the secondary colour.
class BorderedBox : public ui::Themed<QWidget> {
public:
    explicit BorderedBox(bool fill) : fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme().colors.border, 1));
        painter.setBrush(fill_ ? QBrush(theme().colors.secondary) : Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the path is moved in by half a pixel to keep the
        // whole stroke inside the widget. In a box of 100 by 40 it runs from 0.5 to 99.5 across
        // and from 0.5 to 39.5 down.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    bool fill_;
};

QWidget* entryRow(const IncompleteNodeEntry& entry) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("incomplete-node-row"));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    auto* title = new ui::Label(entry.title);
    // Plain text shows a title that contains markup, such as <b>, exactly as typed.
    title->setTextFormat(Qt::PlainText);
    title->setWeight(600);
    title->setMaxLines(1);
    column->addWidget(title);
    auto* messages = new ui::Label(entry.messages.join(QLatin1Char('\n')), ui::TextRole::bodySmall,
                                   ui::ColorRole::mutedForeground);
    // Plain text also keeps the joined line breaks, which rich text would fold into spaces.
    messages->setTextFormat(Qt::PlainText);
    messages->setPixelSize(12);
    messages->setWordWrap(true);
    column->addWidget(messages);
    return row;
}

}  // namespace

QString incompleteNodesHeader(int count) {
    return QStringLiteral("存在 ") + QString::number(count) + QStringLiteral(" 个结构不完整的节点");
}

// The value labels are not kept in members, so a changed count needs a new card.
PublishSummaryCard::PublishSummaryCard(const QString& nodeCount, const QString& problemCount, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("publish-summary"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new ui::Card;
    card->setPadding(QMargins(12, 12, 12, 12));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(summaryRow(QStringLiteral("节点数量"), nodeCount));
    column->addWidget(summaryRow(QStringLiteral("题目数量"), problemCount));
    card->setContent(content);
    outer->addWidget(card);
}

// The parameter is moved from in the initializer list; the body must read entries_ instead.
IncompleteNodesNotice::IncompleteNodesNotice(std::vector<IncompleteNodeEntry> entries, QWidget* parent)
    : Themed<QWidget>(parent), entries_(std::move(entries)) {
    setObjectName(QStringLiteral("incomplete-nodes-notice"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new BorderedBox(true);
    outer->addWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* icon = new ui::IconView(QStringLiteral("warning_amber"), 18);
    icon->setColor(ui::colorOf(theme(), ui::ColorRole::mutedForeground));
    header->addWidget(icon);
    auto* title = new ui::Label(incompleteNodesHeader(int(entries_.size())));
    title->setObjectName(QStringLiteral("incomplete-nodes-header"));
    title->setWeight(600);
    header->addWidget(title, 1);
    column->addLayout(header);
    column->addSpacing(4);
    auto* hint = new ui::Label(QStringLiteral("建议完善，不影响发布"), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    hint->setPixelSize(13);
    column->addWidget(hint);
    column->addSpacing(8);
    auto* box = new BorderedBox(false);
    box->setFixedHeight(120);
    auto* inside = new QVBoxLayout(box);
    // Child widgets paint over their parent, so this margin of 1 keeps the rows off the border
    // that the box draws.
    inside->setContentsMargins(1, 1, 1, 1);
    // The callback indexes entries_ without a bounds check, so the vector must keep its size and
    // order for as long as rows can be built. With 45 entries the valid indexes are 0 to 44.
    rows_ = new BatchedRows(int(entries_.size()), kBatch, [this](int i) { return entryRow(entries_[std::size_t(i)]); });
    inside->addWidget(rows_);
    column->addWidget(box);
}

int IncompleteNodesNotice::builtRowCount() const { return rows_->builtCount(); }

}  // namespace spectrum_editor::views::library

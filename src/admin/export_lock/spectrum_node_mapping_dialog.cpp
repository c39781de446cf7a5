#include "admin/export_lock/spectrum_node_mapping_dialog.h"

#include "admin/export_lock/spectrum_node_filter.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "protocol/models/admin_console.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace admin {

namespace models = protocol::models;

// The nodes the filter lets through, in the server's order.
class SpectrumNodeListModel : public QAbstractListModel {
public:
    static constexpr int kDetailRole = Qt::UserRole + 1;

    explicit SpectrumNodeListModel(std::vector<models::Ptr<models::AdminSpectrumNodeSummary>> nodes, QObject* parent)
        : QAbstractListModel(parent), nodes_(std::move(nodes)), filter_(nodes_) {
        setFilter(QString());
    }

    void setFilter(const QString& text) {
        beginResetModel();
        rows_ = filter_.matching(text);
        endResetModel();
    }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const auto& node = nodes_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(index.row())])];
        if (!node) return {};
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return node->title();
        if (role == kDetailRole) return SpectrumNodeFilter::detailLine(*node);
        if (role == Qt::UserRole) return node->nodeId().toString();
        return {};
    }

private:
    std::vector<models::Ptr<models::AdminSpectrumNodeSummary>> nodes_;
    SpectrumNodeFilter filter_;
    std::vector<int> rows_;
};

namespace {

// Two lines a row, a divider under each.
class NodeRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        const QRect area = option.rect.adjusted(12, 6, -12, -6);
        const QPalette& palette = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        QFont titleFont = option.font;
        titleFont.setWeight(QFont::Medium);
        painter->setFont(titleFont);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics titleMetrics(titleFont);
        painter->drawText(QRect(area.left(), area.top(), area.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, area.width()));
        QFont small = option.font;
        small.setPointSizeF(option.font.pointSizeF() * 0.9);
        painter->setFont(small);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(QRect(area.left(), area.top() + titleMetrics.height() + 2, area.width(), QFontMetrics(small).height()),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(SpectrumNodeListModel::kDetailRole).toString());
        painter->setPen(palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const QFontMetrics metrics(option.font);
        return {200, metrics.height() * 2 + 16};
    }
};

// Ctrl+C on the list copies the selected rows' node ids, one a line.
class CopyIdsFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* view = qobject_cast<QListView*>(watched);
        if (view && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            QStringList ids;
            for (const auto& index : view->selectionModel()->selectedRows()) ids << index.data(Qt::UserRole).toString();
            if (!ids.isEmpty()) QApplication::clipboard()->setText(ids.join(u'\n'));
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

SpectrumNodeMappingDialog::SpectrumNodeMappingDialog(std::int64_t spectrumId,
                                                     std::vector<models::Ptr<models::AdminSpectrumNodeSummary>> nodes,
                                                     QWidget* parent)
    : Dialog(QStringLiteral("题谱 %1 节点对照表").arg(spectrumId), QString(), parent) {
    setObjectName(QStringLiteral("admin-node-mapping-dialog"));
    setMaxWidth(720);
    setFixedSize(720, 520);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    search_ = new platform::ui::TextField;
    search_->setObjectName(QStringLiteral("admin-node-mapping-search"));
    search_->setPlaceholderText(QStringLiteral("搜索标题或节点ID（模糊匹配）"));
    search_->setLeadingIcon(QStringLiteral("search"));
    column->addWidget(search_);

    auto* area = new QWidget;
    auto* stack = new QStackedLayout(area);
    stack->setStackingMode(QStackedLayout::StackAll);
    model_ = new SpectrumNodeListModel(std::move(nodes), this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("admin-node-mapping-list"));
    list_->setModel(model_);
    list_->setItemDelegate(new NodeRowDelegate(list_));
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setFrameShape(QFrame::NoFrame);
    list_->installEventFilter(new CopyIdsFilter(list_));
    noMatch_ = new platform::ui::Label(QStringLiteral("没有匹配结果"), platform::ui::TextRole::bodyMedium,
                                       platform::ui::ColorRole::mutedForeground);
    noMatch_->setObjectName(QStringLiteral("admin-node-mapping-empty"));
    noMatch_->setAlignment(Qt::AlignCenter);
    noMatch_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(list_);
    stack->addWidget(noMatch_);
    column->addWidget(area, 1);
    setBody(body);
    body->setMinimumHeight(360);
    addCloseAction(QStringLiteral("关闭"), platform::ui::ButtonVariant::outline);
    connect(search_, &platform::ui::TextField::textChanged, this, [this] { applyFilter(); });
    applyFilter();
}

SpectrumNodeMappingDialog::~SpectrumNodeMappingDialog() = default;

int SpectrumNodeMappingDialog::shownRows() const { return model_->rowCount(); }

void SpectrumNodeMappingDialog::applyFilter() {
    model_->setFilter(search_->text());
    noMatch_->setVisible(model_->rowCount() == 0);
    if (model_->rowCount() == 0) noMatch_->raise();
}

}  // namespace admin

#include "content/embeds/todo_type_dialogs.h"

#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/state/client_provider.h"
#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/todo_type_calls.h"
#include "content/embeds/todo_type_options_provider.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/select.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_lookup.h"
#include "platform/ui/toaster.h"
#include "platform/ui/tooltip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace content::embeds {

namespace {

QColor colorOf(const QString& text) { return QColor::fromRgba(parseTodoTypeColor(text)); }

// A colour preset: a 28 × 28 rounded square, outlined while chosen.
class ColorSwatch : public QWidget {
public:
    ColorSwatch(const TodoColorPreset& preset, std::function<void()> onPress)
        : color_(preset.color), onPress_(std::move(onPress)) {
        // The widget is 34 wide to leave 3 pixels around the 28 pixel square. The ring's rectangle
        // runs from 1 to 33, and its 2 pixel pen covers 0 to 34, so it just fits without being
        // clipped.
        setFixedSize(34, 34);
        setCursor(Qt::PointingHandCursor);
        new platform::ui::Tooltip(this, preset.name);
    }
    void setChosen(bool chosen) {
        chosen_ = chosen;
        update();
    }
    [[nodiscard]] bool isChosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(3, 3, 28, 28);
        if (chosen_) {
            const auto theme = platform::ui::themeForPalette(palette());
            painter.setPen(QPen(theme->colors.ring, 2));
            // The radius is the square's 6 plus the 2 pixels of growth, which keeps the ring's
            // corners parallel to the square's.
            painter.drawRoundedRect(square.adjusted(-2, -2, 2, 2), 8, 8);
        }
        QPainterPath path;
        path.addRoundedRect(square, 6, 6);
        painter.fillPath(path, colorOf(color_));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) onPress_();
    }

private:
    QString color_;
    std::function<void()> onPress_;
    bool chosen_ = false;
};

QWidget* iconOptionView(const QString& icon, const QString& color) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* view = new platform::ui::IconView(todoTypeIconLigature(icon), 16);
    view->setColor(colorOf(color));
    layout->addWidget(view);
    layout->addWidget(new platform::ui::Label(icon), 1);
    return row;
}

// The client is read for each request rather than stored in a dialog.
app::server::ServerClient& clientIn(platform::state::Container& container) {
    return *container.read(app::state::clientProvider);
}

}  // namespace

// ---- preview chip ----------------------------------------------------------

TodoTypePreviewChip::TodoTypePreviewChip(QWidget* parent) : QWidget(parent) {}

void TodoTypePreviewChip::setType(const QString& name, const QString& icon, const QString& color) {
    name_ = name;
    icon_ = icon;
    color_ = color;
    // The size hint depends on the name, so the layout has to ask for it again. update() is needed
    // as well, since a change of colour or icon alone leaves the size as it was.
    updateGeometry();
    update();
}

QSize TodoTypePreviewChip::sizeHint() const {
    // The sum matches paintEvent: 12 pixels of padding, the 16 pixel icon, a gap of 6, the name,
    // then 12 more. A name 50 pixels wide gives 96, with its text starting at 34.
    return {fontMetrics().horizontalAdvance(name_) + 16 + 6 + 24, 28};
}

void TodoTypePreviewChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = colorOf(color_);
    const QSize hint = sizeHint();
    // The half pixel offset puts the 1 pixel border on pixel centres, so it stays sharp. Capping
    // the width at the hint keeps the pill close to its text when the widget is given more room.
    const QRectF pill(0.5, 0.5, std::min(width(), hint.width()) - 1, height() - 1);
    QColor fill = color;
    fill.setAlphaF(0.12);
    QColor edge = color;
    edge.setAlphaF(0.35);
    QPainterPath path;
    path.addRoundedRect(pill, 6, 6);
    painter.fillPath(path, fill);
    painter.setPen(QPen(edge, 1));
    painter.drawPath(path);
    platform::ui::paintIcon(painter, QRectF(12, (height() - 16) / 2.0, 16, 16), todoTypeIconLigature(icon_), color, 16);
    painter.setPen(color);
    painter.drawText(QRectF(34, 0, pill.width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft, name_);
}

// ---- create dialog ---------------------------------------------------------

TodoTypeCreateDialog::TodoTypeCreateDialog(platform::state::Container& container)
    : platform::ui::Dialog(QStringLiteral("新增待办类型")), container_(container) {
    setMaxWidth(400);
    setMinimumWidth(400);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    preview_ = new TodoTypePreviewChip;
    column->addWidget(preview_, 0, Qt::AlignLeft);
    column->addSpacing(16);
    column->addWidget(new platform::ui::Label(QStringLiteral("类型名称"), platform::ui::TextRole::label));
    column->addSpacing(6);
    name_ = new platform::ui::TextField;
    name_->setPlaceholderText(QStringLiteral("例如：排版优化"));
    column->addWidget(name_);
    connect(name_, &platform::ui::TextField::textChanged, this, &TodoTypeCreateDialog::refresh);
    column->addSpacing(12);
    column->addWidget(new platform::ui::Label(QStringLiteral("图标"), platform::ui::TextRole::label));
    column->addSpacing(6);
    icon_ = new platform::ui::Select;
    icon_->setHint(QStringLiteral("选择图标"));
    icon_->setPopupMaxHeight(300);
    connect(icon_, &platform::ui::Select::chosen, this, [this](const QVariant& value) {
        // An invalid value is passed over, so the icon chosen before stays.
        if (value.isValid()) setIcon(value.toString());
    });
    column->addWidget(icon_);
    column->addSpacing(16);
    auto* colorTitle = new platform::ui::Label(QStringLiteral("主色调"), platform::ui::TextRole::label);
    colorTitle->setWeight(QFont::Medium);
    column->addWidget(colorTitle);
    column->addSpacing(8);
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    int index = 0;
    for (const auto& preset : todoColorPresets()) {
        // The lambda holds its own copy of the colour and so does not depend on the loop's preset.
        auto* swatch = new ColorSwatch(preset, [this, color = preset.color] { setColor(color); });
        // Swatches are stored in preset order, because refresh() matches them to the presets by
        // index.
        swatches_.push_back(swatch);
        // Eight swatches to a row: index 10 lands in row 1, column 2.
        grid->addWidget(swatch, index / 8, index % 8);
        ++index;
    }
    column->addLayout(grid);
    setBody(body);
    cancelButton_ = addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
    saveButton_ = new platform::ui::Button(QStringLiteral("保存"));
    connect(saveButton_, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(save(), QStringLiteral("saving a to-do type")); });
    addAction(saveButton_);
    // Comes last because refresh() uses the preview, the select, the swatches and both buttons,
    // which must all exist by then.
    refresh();
}

void TodoTypeCreateDialog::setColor(const QString& color) {
    color_ = color;
    refresh();
}

void TodoTypeCreateDialog::setIcon(const QString& icon) {
    iconName_ = icon;
    refresh();
}

// Brings the widgets in line with the typed name, the icon, the colour and the saving flag.
// Setters only store their value and call this, so a new piece of state should be shown here too.
void TodoTypeCreateDialog::refresh() {
    // The preview shows the name as typed; "预览效果" only while it is empty.
    const QString typed = name_->text();
    preview_->setType(typed.isEmpty() ? QStringLiteral("预览效果") : typed, iconName_, color_);
    std::vector<platform::ui::Select::Option> options;
    for (const auto& icon : todoTypeIconNames()) options.push_back({icon, icon});
    const QString color = color_;
    // The options are set again on each refresh because their icons are drawn in the chosen
    // colour, which the row builder captures by value.
    icon_->setOptions(std::move(options),
                      [color](const platform::ui::Select::Option& option) { return iconOptionView(option.text, color); });
    icon_->setValue(iconName_);
    // The cast relies on the constructor putting nothing but ColorSwatch objects into the list.
    // Colours are compared as text, so color_ must be spelled exactly as in a preset for its
    // swatch to be outlined.
    for (int i = 0; i < swatches_.size(); ++i)
        static_cast<ColorSwatch*>(swatches_[i])->setChosen(todoColorPresets()[std::size_t(i)].color == color_);
    saveButton_->setText(saving_ ? QStringLiteral("保存中...") : QStringLiteral("保存"));
    // save() does not test saving_ itself; the disabled button is what stops a second click from
    // sending the request twice.
    saveButton_->setEnabled(!saving_);
    cancelButton_->setEnabled(!saving_);
}

QCoro::Task<> TodoTypeCreateDialog::save() {
    // A name made only of spaces counts as empty here, although the preview shows it as typed.
    const QString name = name_->text().trimmed();
    if (name.isEmpty()) {
        if (auto* toaster = platform::ui::Toaster::of(this)) toaster->show({.title = QStringLiteral("请输入类型名称")});
        co_return;
    }
    QPointer<TodoTypeCreateDialog> guard(this);
    // The container is bound to a local reference before the await, since container_ cannot be
    // reached once the dialog is deleted. The container itself must outlive the request.
    auto& container = container_;
    saving_ = true;
    refresh();
    try {
        const auto created = co_await createTodoType(clientIn(container), name, iconName_, color_);
        // Done without testing the guard: the type now exists on the server, so the lists must be
        // read again even when this dialog is gone.
        container.invalidate(todoTypeOptionsProvider);
        if (guard) platform::ui::closeModalOf(guard, QVariant::fromValue(created.id));
    } catch (...) {
        // A failure makes the buttons usable again, so the user can retry with the same input, and
        // the error then goes on to whoever runs the task.
        if (guard) {
            guard->saving_ = false;
            guard->refresh();
        }
        throw;
    }
    // The guard is tested anew because closing may have deleted the dialog.
    if (guard) {
        guard->saving_ = false;
        guard->refresh();
    }
}

// ---- manager dialog --------------------------------------------------------

TodoTypeManagerDialog::TodoTypeManagerDialog(platform::state::Container& container, qint64 selectedTypeId)
    : platform::ui::Dialog(QStringLiteral("管理待办类型")), container_(container), selected_(selectedTypeId) {
    setMaxWidth(440);
    setMinimumWidth(440);
    auto* scroll = new platform::ui::ScrollArea;
    list_ = new QWidget;
    // The layout installs itself on list_ through its parent argument; showOptions() fetches it
    // from there and casts it back to QVBoxLayout.
    new QVBoxLayout(list_);
    list_->layout()->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(list_);
    scroll->setFixedHeight(360);
    setBody(scroll);
    addCloseAction(QStringLiteral("关闭"), platform::ui::ButtonVariant::outline);
    auto* create = new platform::ui::Button(QStringLiteral("新增类型"));
    connect(create, &QAbstractButton::clicked, this,
            [this] { platform::async::startDetached(createType(), QStringLiteral("creating a to-do type")); });
    addAction(create);
    // The list widget must exist before this subscription, as the callback fills it.
    optionsSubscription_ = container_.listen(
        todoTypeOptionsProvider,
        [this](const platform::state::AsyncValue<std::vector<TodoTypeOption>>& value) {
            const auto* options = value.valueOrNull();
            // Without a value, while loading or after a failure, only the default type is listed.
            // A loaded but empty list is passed on as it is and shows the empty message.
            showOptions(options ? *options : std::vector<TodoTypeOption>{defaultTodoType()});
        },
        true);
}

void TodoTypeManagerDialog::showOptions(const std::vector<TodoTypeOption>& options) {
    // Deletion is deferred because a rebuild can follow from a button inside one of these rows,
    // whose click may still be in delivery.
    for (auto* row : rows_) row->deleteLater();
    rows_.clear();
    auto* layout = static_cast<QVBoxLayout*>(list_->layout());
    // An item taken from the layout belongs to the caller and has to be deleted, while its widget
    // is a separate object. This pass also removes the empty label and the stretch, which rows_
    // does not hold; asking twice for a row's deletion is harmless in Qt.
    while (auto* item = layout->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    if (options.empty()) {
        auto* empty = new platform::ui::Label(QStringLiteral("暂无类型"), platform::ui::TextRole::bodyMedium,
                                              platform::ui::ColorRole::mutedForeground);
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty, 1);
        return;
    }
    for (const auto& option : options) {
        auto* tile = new platform::ui::ListTile(option.name,
                                                option.builtin ? QStringLiteral("默认类型") : QStringLiteral("自定义类型"));
        auto* icon = new platform::ui::IconView(todoTypeIconLigature(option.icon), 20);
        icon->setColor(colorOf(option.color));
        tile->setLeading(icon);
        tile->setClickable(true);
        auto* trailing = new QWidget;
        auto* trailingLayout = new QHBoxLayout(trailing);
        trailingLayout->setContentsMargins(0, 0, 0, 0);
        // selected_ stays the id given at opening. When no option has that id, no row is marked.
        if (option.id == selected_) {
            // The chosen type is marked.
            tile->titleLabel()->setWeight(QFont::DemiBold);
            auto* check = new platform::ui::IconView(QStringLiteral("check"), 18);
            check->setObjectName(QStringLiteral("selectedMark"));
            trailingLayout->addWidget(check);
        }
        if (!option.builtin) {
            auto* remove = platform::ui::Button::iconButton(QStringLiteral("delete_outline"));
            new platform::ui::Tooltip(remove, QStringLiteral("删除"));
            // The id is captured by value, since `option` refers into a list that may be gone when
            // the button is clicked.
            connect(remove, &QAbstractButton::clicked, this, [this, id = option.id] {
                platform::async::startDetached(deleteType(id), QStringLiteral("deleting a to-do type"));
            });
            trailingLayout->addWidget(remove);
        }
        tile->setTrailing(trailing);
        connect(tile, &platform::ui::ListTile::clicked, this,
                [this, id = option.id] { platform::ui::closeModalOf(this, QVariant::fromValue(id)); });
        layout->addWidget(tile);
        rows_.push_back(tile);
    }
    // The stretch takes up the spare height, so a few rows stay together at the top.
    layout->addStretch();
}

QCoro::Task<> TodoTypeManagerDialog::deleteType(qint64 id) {
    // Only this reference is used after the await, not the dialog, which is why no guard is needed
    // here.
    auto& container = container_;
    // No confirmation; a failure leaves the list as it is.
    co_await deleteTodoType(clientIn(container), id);
    // The boolean answer is not read, so the list is also refreshed when the server reports that
    // nothing was deleted; only a thrown error skips this line.
    container.invalidate(todoTypeOptionsProvider);
}

QCoro::Task<> TodoTypeManagerDialog::createType() {
    QPointer<TodoTypeManagerDialog> guard(this);
    const auto created = co_await showTodoTypeCreateDialog(this);
    // Cancelling the create dialog gives none and leaves the manager open. A new type with id 12
    // closes the manager with 12, as if its row had been clicked.
    if (created && guard) platform::ui::closeModalOf(guard, QVariant::fromValue(*created));
}

QCoro::Task<std::optional<qint64>> showTodoTypeCreateDialog(QWidget* context) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    if (!container) throw platform::StateError(QStringLiteral("The type dialog needs a state container"));
    const QVariant value =
        co_await app::dialogs::showAppDialog([container]() -> QWidget* { return new TodoTypeCreateDialog(*container); },
                                             context);
    // Validity is tested before the conversion because an invalid variant converts to 0, which the
    // to-do dialog takes as a real type id.
    if (!value.isValid()) co_return std::nullopt;
    co_return value.toLongLong();
}

QCoro::Task<std::optional<qint64>> showTodoTypeManagerDialog(QWidget* context, qint64 selectedTypeId) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    if (!container) throw platform::StateError(QStringLiteral("The type dialog needs a state container"));
    const QVariant value = co_await app::dialogs::showAppDialog(
        [container, selectedTypeId]() -> QWidget* { return new TodoTypeManagerDialog(*container, selectedTypeId); },
        context);
    // Closing without a pick gives none even if types were deleted meanwhile; the to-do dialog
    // learns of those through its own subscription to the options.
    if (!value.isValid()) co_return std::nullopt;
    co_return value.toLongLong();
}

}  // namespace content::embeds

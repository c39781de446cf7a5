#pragma once

#include "content/embeds/todo_type_option.h"
#include "platform/state/subscription.h"
#include "platform/ui/dialog.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace platform::state {
class Container;
}
namespace platform::ui {
class Select;
class TextField;
}

namespace content::embeds {

// A type as it will look: its icon and name in its colour on a tinted pill.
class TodoTypePreviewChip : public QWidget {
    Q_OBJECT

public:
    explicit TodoTypePreviewChip(QWidget* parent = nullptr);
    void setType(const QString& name, const QString& icon, const QString& color);
    [[nodiscard]] const QString& name() const { return name_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    QString icon_;
    QString color_;
};

// "新增待办类型": the name, the icon and the colour of a new type, with a
// preview. Saving creates it on the server, invalidates the type options
// and closes with its id; a failed creation goes to the unhandled-error
// sink and the dialog stays open.
class TodoTypeCreateDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    explicit TodoTypeCreateDialog(platform::state::Container& container);

    [[nodiscard]] QCoro::Task<> save();
    [[nodiscard]] bool isSaving() const { return saving_; }
    void setColor(const QString& color);
    void setIcon(const QString& icon);

    [[nodiscard]] platform::ui::TextField* nameField() const { return name_; }
    [[nodiscard]] TodoTypePreviewChip* preview() const { return preview_; }
    [[nodiscard]] platform::ui::Button* saveButton() const { return saveButton_; }
    // The colour swatches, in preset order.
    [[nodiscard]] const QList<QWidget*>& swatches() const { return swatches_; }

private:
    void refresh();

    platform::state::Container& container_;
    platform::ui::TextField* name_;
    platform::ui::Select* icon_;
    TodoTypePreviewChip* preview_;
    platform::ui::Button* cancelButton_;
    platform::ui::Button* saveButton_;
    QList<QWidget*> swatches_;
    QString iconName_ = QStringLiteral("checklist");
    QString color_ = QStringLiteral("#4F46E5");
    bool saving_ = false;
};

// "管理待办类型": the type options as rows (the chosen one marked), a delete
// button on the author's own types, and "新增类型". A tapped row closes with
// its id; a type created here closes with the new id.
class TodoTypeManagerDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    TodoTypeManagerDialog(platform::state::Container& container, qint64 selectedTypeId);

    [[nodiscard]] QCoro::Task<> deleteType(qint64 id);
    [[nodiscard]] QCoro::Task<> createType();
    // The rows shown now, for tests.
    [[nodiscard]] const QList<QWidget*>& rows() const { return rows_; }

private:
    void showOptions(const std::vector<TodoTypeOption>& options);

    platform::state::Container& container_;
    qint64 selected_;
    QWidget* list_;
    QList<QWidget*> rows_;
    platform::state::Subscription optionsSubscription_;
};

// Through the program's dialog function; the new type's id, or none.
[[nodiscard]] QCoro::Task<std::optional<qint64>> showTodoTypeCreateDialog(QWidget* context);
// The picked or created type's id, or none.
[[nodiscard]] QCoro::Task<std::optional<qint64>> showTodoTypeManagerDialog(QWidget* context, qint64 selectedTypeId);

}  // namespace content::embeds

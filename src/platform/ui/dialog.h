#pragma once

#include "platform/ui/button.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/themed.h"

#include <QVariant>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QBoxLayout;
class QVBoxLayout;

namespace platform::ui {

class Label;

// The content of a modal dialog: a title, a body (a text or any view) and a
// row (or column) of actions, on a popover-coloured card with rounded
// corners. At most 512 wide unless told otherwise.
class Dialog : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Dialog(const QString& title = {}, const QString& description = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    // A view under the description (the dialog takes ownership).
    void setBody(QWidget* body);
    [[nodiscard]] QWidget* body() const { return body_; }
    // Adds a button at the end of the actions (the dialog takes ownership).
    void addAction(QWidget* action);
    // A button that closes the dialog's route with `value` when pressed.
    Button* addCloseAction(const QString& label, ButtonVariant variant, QVariant value = {});
    // The primary "知道了" of a notice, which closes the dialog's route.
    Button* addDismissAction();
    // Actions side by side, at the end (horizontal, the default) or stacked
    // to the full width (vertical).
    void setActionsAxis(Qt::Orientation axis);
    // A small close button in the top-right corner.
    void setCloseButtonVisible(bool visible);
    void setMaxWidth(int width);

    [[nodiscard]] Label* titleLabel() const { return title_; }
    [[nodiscard]] Label* descriptionLabel() const { return description_; }
    [[nodiscard]] QList<QWidget*> actions() const { return actions_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayoutActions();

    QVBoxLayout* column_;
    QBoxLayout* actionRow_;
    Label* title_;
    Label* description_;
    QWidget* body_ = nullptr;
    Button* closeButton_;
    QList<QWidget*> actions_;
    Qt::Orientation axis_ = Qt::Horizontal;
};

// A notice: the title and the text, both plain text, and one "知道了" that
// closes it.
[[nodiscard]] Dialog* noticeDialog(const QString& title, const QString& text);

// Where an address could not be opened (no browser, say): the message, the
// address itself, selectable, and "复制链接", which puts it on the clipboard
// and closes, beside "知道了". The user can still get there by hand.
[[nodiscard]] Dialog* unopenedLinkDialog(const QString& message, const QString& address);
inline const QString kCopyLinkLabel = QStringLiteral("复制链接");

// Builds the content of a modal route; the route takes ownership.
using ModalBuilder = std::function<QWidget*()>;

// Opens a modal dialog over the overlay host around `context` and gives the
// value it was closed with (invalid when closed without one, or when the
// host went away). It is awaited, never run in a nested event loop. A
// builder that throws, or a context without an overlay host above it
// (platform::StateError), fails the task before anything opens.
[[nodiscard]] QCoro::Task<QVariant> showDialog(QWidget* context, ModalBuilder builder, bool barrierDismissible = true);

enum class SheetSide { left, right, top, bottom };

// Opens a sheet that slides in from a side of the overlay host around
// `context`; `extent` is its width or height (0: the content's size hint).
[[nodiscard]] QCoro::Task<QVariant> showSheet(QWidget* context, SheetSide side, ModalBuilder builder, int extent = 0,
                                              bool barrierDismissible = true);

// Opens any modal route: the building block of both.
[[nodiscard]] QCoro::Task<QVariant> showModal(QWidget* context, ModalBuilder builder, ModalOptions options);

// Closes the modal route around `widget` with `value`; false when there is none.
bool closeModalOf(const QWidget* widget, QVariant value = {});

}  // namespace platform::ui

#pragma once

#include "platform/async/timer.h"
#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QGraphicsOpacityEffect;

namespace platform::ui {

enum class ToastVariant { normal, destructive };

// One toast: a title, an optional description, an optional icon before them
// and an optional action button. It closes itself after its duration.
// `anchor` is the page (or dialog) the toast is about: the toast sits at the
// top centre of that page's content, below its header.
struct Toast {
    QString title;
    QString description;
    QString icon;
    QColor iconColor;  // invalid: the variant's text colour
    ToastVariant variant = ToastVariant::normal;
    QString actionLabel;
    std::function<void()> action;
    milliseconds duration{3000};
    QPointer<QWidget> anchor;
};

class ToastView;

// The per-page toaster: toasts stack near the top centre of the newest
// toast's page content (of the toaster without an anchor), the newest at the
// bottom, at most three at a time (the oldest goes first). The stack never
// covers the control that holds the keyboard focus: it moves below it, or
// above it when there is no room below, and it always stays inside the
// toaster. Each fades in and out over 200 ms and closes after its duration,
// on the process-wide clock. The page is its child and fills it.
class Toaster : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Toaster(QWidget* parent = nullptr);
    ~Toaster() override;

    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }

    // The nearest toaster around `widget`, or nullptr.
    [[nodiscard]] static Toaster* of(const QWidget* widget);

    // Shows the toast; the number identifies it for dismiss().
    int show(Toast toast);
    void dismiss(int id);
    // The toasts shown now (not those fading out), oldest first.
    [[nodiscard]] std::vector<ToastView*> toasts() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ToastView;
    void layoutToasts();
    // Where the stack may go: the anchor's content below its header, inside
    // the toaster.
    [[nodiscard]] QRect contentArea() const;
    void removed(ToastView* view);

    QWidget* child_ = nullptr;
    std::vector<QPointer<ToastView>> views_;
    int nextId_ = 1;
};

// One shown toast.
class ToastView : public Themed<QWidget> {
    Q_OBJECT

public:
    ToastView(Toaster* toaster, int id, Toast toast);
    ~ToastView() override;

    [[nodiscard]] int id() const { return id_; }
    [[nodiscard]] const Toast& toast() const { return toast_; }
    [[nodiscard]] bool isClosing() const { return closing_; }
    void close();
    // Whether `widget` is part of a toast (its action button, say).
    [[nodiscard]] static bool isInToast(const QWidget* widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<Toaster> toaster_;
    int id_;
    Toast toast_;
    bool closing_ = false;
    QGraphicsOpacityEffect* fade_;
    Animation presence_;
    async::OneShotTimer timeout_;
};

}  // namespace platform::ui

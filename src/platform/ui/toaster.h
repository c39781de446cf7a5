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
struct Toast {
    QString title;
    QString description;
    QString icon;
    QColor iconColor;  // invalid: the variant's text colour
    ToastVariant variant = ToastVariant::normal;
    QString actionLabel;
    std::function<void()> action;
    milliseconds duration{4000};
};

class ToastView;

// The per-page toaster: toasts stack in its bottom-right corner, the newest
// at the bottom, at most three at a time (the oldest goes first). Each fades
// in and out over 200 ms and closes after its duration, on the process-wide
// clock. The page is its child and fills it.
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

#pragma once

// moc cannot read the standard coroutine headers; it needs none of this.
#ifndef Q_MOC_RUN
#include "platform/async/completion.h"
#endif
#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QGraphicsOpacityEffect;

namespace platform::ui {

class ModalRoute;

// A layer for what floats over a page: modal routes (dialogs and sheets, in
// a stack, the last on top) and floating overlays (tooltips, popovers). The
// page is its child and fills it; everything else lies over the page inside
// the host's own area.
class OverlayHost : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit OverlayHost(QWidget* parent = nullptr);
    ~OverlayHost() override;

    // The host takes ownership; a new child replaces the old one.
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }

    // The nearest host around `widget` (or the widget itself), or nullptr.
    [[nodiscard]] static OverlayHost* of(const QWidget* widget);

    // Puts a floating overlay over everything now shown; the host owns it.
    void addFloating(QWidget* overlay);

    [[nodiscard]] std::vector<ModalRoute*> modalRoutes() const;
    [[nodiscard]] ModalRoute* topModal() const;
    [[nodiscard]] int modalCount() const { return static_cast<int>(routes_.size()); }
    // Closes the top route if it allows it (see ModalOptions::escapeCloses);
    // true when one closes.
    bool maybePop();

signals:
    void modalRoutesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ModalRoute;
    void attach(ModalRoute* route);
    void detach(ModalRoute* route);

    QWidget* child_ = nullptr;
    std::vector<QPointer<ModalRoute>> routes_;
};

// Where a floating overlay of `widget` goes: the nearest overlay host, else
// the widget's window.
[[nodiscard]] QWidget* overlayLayerFor(const QWidget* widget);

enum class ModalPlacement { centre, left, right, top, bottom };

// The property that marks a modal's main choice: a route whose first
// control is a button gives the keyboard to the last marked control.
inline constexpr char kModalDefaultFocus[] = "lorvanModalDefaultFocus";

struct ModalOptions {
    // A tap on the barrier (outside the content) closes the route.
    bool barrierDismissible = true;
    // Escape and OverlayHost::maybePop close the route.
    bool escapeCloses = true;
    // Invalid: black at 50 % (60 % in a dark theme).
    QColor barrierColor;
    milliseconds transition{150};
    Curve curve = Curve::easeOut;
    ModalPlacement placement = ModalPlacement::centre;
    // Centred content keeps this far from the host's edges.
    int margin = 24;
    // A sheet's width (left, right) or height (top, bottom); 0: the
    // content's size hint, at most the host's.
    int sheetExtent = 0;
};

// How a modal route ended: its value (invalid when closed without one) and
// a completion that any number of coroutines can await.
struct ModalOutcome {
    async::Completion done;
    QVariant value;
};

// One dialog or sheet over its host: a barrier over the page and the content
// placed by the options. The route owns the content.
class ModalRoute : public Themed<QWidget> {
    Q_OBJECT

public:
    ModalRoute(OverlayHost* host, QWidget* content, ModalOptions options);
    ~ModalRoute() override;

    // Closes the route with `value` (the first close wins): the content fades
    // or slides out, then the route leaves its host and is deleted.
    void close(QVariant value = {});
    [[nodiscard]] bool isClosing() const { return closing_; }
    [[nodiscard]] QWidget* content() const { return content_; }
    [[nodiscard]] const ModalOptions& options() const { return options_; }
    [[nodiscard]] const std::shared_ptr<ModalOutcome>& outcome() const { return outcome_; }
    // How far the route has come in (0..1).
    [[nodiscard]] double presence() const { return presence_.value(); }
    // The content's place inside the route.
    [[nodiscard]] QRect contentGeometry() const;

    // The nearest route around `widget`, or nullptr.
    [[nodiscard]] static ModalRoute* of(const QWidget* widget);

signals:
    // At the close itself, with the value it closed with, before the content
    // has faded out: what the answer decides must not wait for the fade.
    void closing(const QVariant& value);
    void closed(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Tab and Backtab go round the route's own controls, as in a dialog of
    // its own window.
    bool focusNextPrevChild(bool next) override;

private:
    void layoutContent();
    void finish();
    // The keyboard to the content's first control (or its marked main
    // choice), else to the route itself.
    void focusFirstControl();
    // While this route is the top one, the keyboard never rests on the page
    // behind it: a control that went away or a page that took the focus
    // hands it back here.
    void keepFocusInside(QWidget* focused);
    [[nodiscard]] bool takesTab(const QWidget* widget) const;

    QPointer<OverlayHost> host_;
    QWidget* content_;
    ModalOptions options_;
    std::shared_ptr<ModalOutcome> outcome_ = std::make_shared<ModalOutcome>();
    Animation presence_;
    QGraphicsOpacityEffect* fade_ = nullptr;
    QPointer<QWidget> focusBefore_;
    bool closing_ = false;
    // The order the routes opened in: the latest open one holds the keyboard.
    std::uint64_t openedAt_ = 0;
};

}  // namespace platform::ui

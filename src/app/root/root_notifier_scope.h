#pragma once

#include <QObject>
#include <QWidget>

namespace app::root {

// The root notifier: created once per root state and handed down to every
// page. Nothing fires it; views that depend on the scope (the home page's
// tab bar) connect to `changed`.
class RootNotifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    void notify() { emit changed(); }

signals:
    void changed();
};

// Carries the root notifier around the page below it.
class RootNotifierScope : public QWidget {
    Q_OBJECT

public:
    RootNotifierScope(RootNotifier* notifier, QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] RootNotifier* notifier() const { return notifier_; }
    [[nodiscard]] QWidget* child() const { return child_; }
    // The notifier of the nearest scope around `widget`, or nullptr.
    [[nodiscard]] static RootNotifier* of(const QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    RootNotifier* notifier_;
    QWidget* child_;
};

}  // namespace app::root

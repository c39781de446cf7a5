#pragma once

#include "app/dialogs/single_child_widget.h"

#include <QObject>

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
class RootNotifierScope : public app::dialogs::SingleChildWidget {
    Q_OBJECT

public:
    RootNotifierScope(RootNotifier* notifier, QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] RootNotifier* notifier() const { return notifier_; }
    // The notifier of the nearest scope around `widget`, or nullptr.
    [[nodiscard]] static RootNotifier* of(const QWidget* widget);

private:
    RootNotifier* notifier_;
};

}  // namespace app::root

#pragma once

#include "platform/ui/interactive_region_registry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace platform::ui {

// A view that holds the registry of a canvas's interactive and blocking
// regions for the views below it.
class InteractiveRegionScope : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    [[nodiscard]] InteractiveRegionRegistry& registry() { return registry_; }

private:
    InteractiveRegionRegistry registry_;
};

// Marks a widget's region as interactive (or blocking) in the nearest
// InteractiveRegionScope above it. The mark follows the widget: moved under
// another scope, it leaves the old registry and joins the new one; destroyed
// with the widget, it removes its key.
class InteractiveRegion : public QObject {
    Q_OBJECT

public:
    InteractiveRegion(QWidget* widget, RegionKind kind, QString key);

    // Looks for the nearest scope again (the widget's dependencies changed).
    void refresh();
    void setKey(QString key);
    [[nodiscard]] InteractiveRegionRegistry* registry() const { return mark_.registry(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();

    QPointer<QWidget> widget_;
    QString key_;
    RegionMark mark_;
    std::vector<QPointer<QWidget>> watched_;
};

}  // namespace platform::ui

#pragma once

#include <QWidget>

namespace app::dialogs {

// A wrapper around one view that fills it: the scopes and watchers that the
// shell nests around every page.
class SingleChildWidget : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // The widget takes ownership; a new child replaces (and deletes) the old.
    void setChild(QWidget* child);
    [[nodiscard]] QWidget* child() const { return child_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* child_ = nullptr;
};

}  // namespace app::dialogs

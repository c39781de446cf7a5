#pragma once

#include <QLayout>
#include <QList>

namespace content::toolbar {

// Marks a view as a separator between groups: the layout drops it where it
// would begin or end a run.
void markRunSeparator(QWidget* widget);

// Lays its items out left to right in runs that wrap at the layout's width,
// each run centred, with `spacing` between items and `runSpacing` between
// runs (or each starting at the left, for lists of chips). Items keep their
// size hints; the layout's height follows its width.
class WrappingRunLayout : public QLayout {
public:
    explicit WrappingRunLayout(QWidget* parent = nullptr, int spacing = 4, int runSpacing = 1);
    ~WrappingRunLayout() override;

    void setRunSpacing(int spacing) { runSpacing_ = spacing; }
    // Qt::AlignHCenter (the default) or Qt::AlignLeft.
    void setRunAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    [[nodiscard]] int runSpacing() const { return runSpacing_; }

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(items_.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items (when `apply`) and gives the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int runSpacing_;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
};

}  // namespace content::toolbar

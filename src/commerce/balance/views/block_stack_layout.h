#pragma once

#include <QLayout>
#include <QList>
#include <QSize>

#include <optional>

namespace commerce::balance {

// Stacks its items top to bottom, each at its own height and the full
// width. Unlike a box layout it never squeezes or stretches an item to fit
// the height it is given: a list that has just grown is laid out before its
// parent gives it the new height, and a box layout would then shrink every
// block shown (moving each of their rows) and grow them back a moment later.
// Here only the items whose place changed move.
class BlockStackLayout : public QLayout {
public:
    explicit BlockStackLayout(QWidget* parent = nullptr);
    ~BlockStackLayout() override;

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] int count() const override { return int(items_.size()); }
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    [[nodiscard]] QLayoutItem* takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;

private:
    struct Totals {
        QSize hint{0, 0};
        QSize minimum{0, 0};
    };
    [[nodiscard]] const Totals& totals() const;

    QList<QLayoutItem*> items_;
    // Summed once per change of the items, not on every question.
    mutable std::optional<Totals> totals_;
};

}  // namespace commerce::balance

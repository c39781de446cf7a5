#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace platform::ui {

class ListTile;

// A framed column of list tiles with a hairline between neighbours: the
// staging library's and the recycle bin's rows, say.
class TileGroup : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit TileGroup(QWidget* parent = nullptr);

    // A tile with `title` as its title view, `suffix` at its end and
    // `details` below the title (each optional; the group owns them).
    ListTile* addTile(QWidget* title, QWidget* suffix = nullptr, QWidget* details = nullptr);
    // A tile the caller built whole.
    void addCustomTile(QWidget* tile);
    void clear();
    [[nodiscard]] int count() const { return int(tiles_.size()); }
    [[nodiscard]] QWidget* tileAt(int index) const { return tiles_[std::size_t(index)]; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
    std::vector<QWidget*> tiles_;
};

}  // namespace platform::ui

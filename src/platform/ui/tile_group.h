#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

#include <utility>
#include <vector>

class QVBoxLayout;

namespace platform::ui {

class ListTile;

// A framed column of list tiles with a hairline between neighbours: the
// staging library's and the recycle bin's rows, say. The tiles stand in
// chunks of a few dozen, so that adding or removing one in a long group
// moves the tiles of its chunk and the chunks below, not every tile below.
class TileGroup : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit TileGroup(QWidget* parent = nullptr);

    // A tile with `title` as its title view, `suffix` at its end and
    // `details` below the title (each optional; the group owns them).
    ListTile* addTile(QWidget* title, QWidget* suffix = nullptr, QWidget* details = nullptr);
    // A tile the caller built whole.
    void addCustomTile(QWidget* tile);
    // The same at `index`, moving the tiles from there down by one.
    ListTile* insertTile(int index, QWidget* title, QWidget* suffix = nullptr, QWidget* details = nullptr);
    void insertCustomTile(int index, QWidget* tile);
    // Deletes the tile at `index`; the others keep their widgets.
    void removeTileAt(int index);
    // Moves a tile the group holds to `index`.
    void moveTile(int from, int to);
    void clear();
    [[nodiscard]] int count() const { return int(tiles_.size()); }
    [[nodiscard]] QWidget* tileAt(int index) const { return tiles_[std::size_t(index)]; }
    [[nodiscard]] int indexOf(const QWidget* tile) const;

protected:
    void paintEvent(QPaintEvent* event) override;

    static constexpr int kChunkTiles = 32;

private:
    struct Chunk {
        QWidget* widget;
        int count;
    };
    // The chunk holding `index` (or the one to append to) and its first index.
    std::pair<std::size_t, int> chunkAt(int index);
    static QVBoxLayout* columnOf(const Chunk& chunk);

    QVBoxLayout* column_;
    std::vector<QWidget*> tiles_;
    std::vector<Chunk> chunks_;
};

}  // namespace platform::ui

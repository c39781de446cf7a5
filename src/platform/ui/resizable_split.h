#pragma once

#include <QSplitter>

#include <vector>

namespace platform::ui {

// The program's one resizable split: regions side by side (or stacked) with a
// divider that carries a thumb. Each region has a minimum and an initial
// extent; `resized` reports every step of a drag, `resizeEnded` the extents
// once the divider is let go, which is when callers store them.
class ResizableSplit : public QSplitter {
    Q_OBJECT

public:
    explicit ResizableSplit(Qt::Orientation axis = Qt::Horizontal, QWidget* parent = nullptr);

    // Appends a region; the split takes ownership of `child`.
    void addRegion(QWidget* child, int initialExtent, int minimumExtent);
    // The regions' extents now, in order.
    [[nodiscard]] std::vector<double> extents() const;
    // The extents the regions started with (the last setInitialExtents).
    void setInitialExtents(const std::vector<int>& extents);

signals:
    void resized(const std::vector<double>& extents);
    void resizeEnded(const std::vector<double>& extents);

protected:
    QSplitterHandle* createHandle() override;
    void showEvent(QShowEvent* event) override;

private:
    friend class ResizableSplitHandle;
    void handleReleased();

    std::vector<int> initial_;
    bool appliedInitial_ = false;
};

}  // namespace platform::ui

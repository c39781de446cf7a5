#pragma once

#include "platform/ui/themed.h"

#include <QMargins>
#include <QWidget>

#include <optional>
#include <vector>

namespace app::shared_views {

// Grey shapes in the theme's muted colour that stand where content will
// appear. Keys (object names) are what pages and tests look them up by.

// A rounded rectangle of a fixed height; without a width it takes the width
// it is given.
class SkeletonBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SkeletonBar(std::optional<qreal> width, qreal height, qreal radius, QWidget* parent = nullptr);
    [[nodiscard]] qreal radius() const { return radius_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qreal> width_;
    qreal height_;
    qreal radius_;
};

// A bar with radius 4; no width: it fills the flexible slot it sits in.
class SkeletonLine : public SkeletonBar {
    Q_OBJECT

public:
    SkeletonLine(std::optional<qreal> width, qreal height, QWidget* parent = nullptr)
        : SkeletonBar(width, height, 4, parent) {}
};

// One list line: a square mark, a flexible line and a short trailing line.
class SkeletonRow : public QWidget {
    Q_OBJECT

public:
    explicit SkeletonRow(QWidget* parent = nullptr);
};

class SkeletonRows : public QWidget {
    Q_OBJECT

public:
    SkeletonRows(const QString& key, const QString& rowKeyPrefix, int rowCount, int rowSpacing,
                 std::optional<QMargins> inset = std::nullopt, QWidget* parent = nullptr);
};

// Takes the largest size allowed on each axis where that is finite, else the
// fallback on that axis.
[[nodiscard]] QSizeF mediaPlaceholderSize(QSizeF maxSize, QSizeF fallback);

class MediaPlaceholderSkeleton : public SkeletonBar {
    Q_OBJECT

public:
    MediaPlaceholderSkeleton(qreal fallbackWidth, qreal fallbackHeight, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return fallback_; }

private:
    QSize fallback_;
};

inline constexpr auto kRichTextBodySkeletonContentKey = "rich-text-body-skeleton-content";

class RichTextBodySkeleton : public QWidget {
    Q_OBJECT

public:
    explicit RichTextBodySkeleton(const QString& key, QWidget* parent = nullptr);
};

// A 16:9 bar as wide as the card and a line 0.7 of that width under it.
class SpectrumCardSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit SpectrumCardSkeleton(const QString& key, QWidget* parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] SkeletonBar* bar() const { return bar_; }
    [[nodiscard]] SkeletonLine* line() const { return line_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SkeletonBar* bar_;
    SkeletonLine* line_;
};

// Two columns of four cards, 8 apart both ways.
class SpectrumGridSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit SpectrumGridSkeleton(std::optional<QMargins> inset = std::nullopt, QWidget* parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kGridGap = 8;
    [[nodiscard]] int cardWidth(int width) const;
    QMargins inset_;
    std::vector<SpectrumCardSkeleton*> cards_;
};

class AccessRequestSkeletonTile : public QWidget {
    Q_OBJECT

public:
    explicit AccessRequestSkeletonTile(const QString& key, QWidget* parent = nullptr);
};

class AccessRequestSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit AccessRequestSkeleton(QWidget* parent = nullptr);
};

class SeatGrantPageSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit SeatGrantPageSkeleton(QWidget* parent = nullptr);
};

// The merge dialog's list while the drafts load: four mark-and-line rows,
// 10 apart, keyed "merge-spectrums-skeleton" and "…-row-0" to "…-row-3".
class MergeSpectrumsSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit MergeSpectrumsSkeleton(QWidget* parent = nullptr);
};

// The trash list while it loads: five rows like the merge dialog's, 12
// apart, keyed "recycle-bin-skeleton" and "…-row-0" to "…-row-4".
class RecycleBinSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit RecycleBinSkeleton(QWidget* parent = nullptr);
};

// One line of the to-do list while it loads: a 20 x 20 mark, then a
// full-width line over a 280 wide one; keyed "todo-list-skeleton-row-" + index.
class TodoListSkeletonRow : public QWidget {
    Q_OBJECT

public:
    explicit TodoListSkeletonRow(int index, QWidget* parent = nullptr);
};

// Five of those rows, 8 apart, keyed "todo-list-skeleton".
class TodoListSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit TodoListSkeleton(QWidget* parent = nullptr);
};

class SeatGrantBankListSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit SeatGrantBankListSkeleton(QWidget* parent = nullptr);
};

class SeatGrantViewerListSkeleton : public QWidget {
    Q_OBJECT

public:
    explicit SeatGrantViewerListSkeleton(QWidget* parent = nullptr);
};

}  // namespace app::shared_views

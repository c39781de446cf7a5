#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace platform::ui {
class ScrollArea;
}

namespace spectrum_editor::views::library {

// A scrolling column of `count` rows that builds them `batch` at a time: the
// first batch at once, the next whenever the view nears its end or is not
// yet filled, so a long list opens at once.
class BatchedRows : public QWidget {
    Q_OBJECT

public:
    using RowBuilder = std::function<QWidget*(int index)>;
    BatchedRows(int count, int batch, RowBuilder build, QWidget* parent = nullptr);

    [[nodiscard]] int builtCount() const { return built_; }
    void buildMore();

private:
    int count_;
    int batch_;
    RowBuilder build_;
    QVBoxLayout* rows_;
    platform::ui::ScrollArea* scroll_;
    int built_ = 0;
};

}  // namespace spectrum_editor::views::library

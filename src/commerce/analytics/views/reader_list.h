#pragma once

#include "commerce/analytics/drill_down_providers.h"

#include <QWidget>

#include <exception>
#include <functional>

namespace platform::ui {
class Button;
}

namespace commerce::analytics::views {

// The button that loads further readers, with the last failure above it.
class LoadMoreBar : public QWidget {
    Q_OBJECT

public:
    LoadMoreBar(bool loading, std::exception_ptr error, std::function<void()> onLoadMore, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Button* button() const { return button_; }

private:
    platform::ui::Button* button_;
};

// One reader of the product: activity, review figures and what is due.
class ReaderSummaryTile : public QWidget {
    Q_OBJECT

public:
    ReaderSummaryTile(const models::SpectrumStudentSummary& student, std::function<void()> onPress,
                      QWidget* parent = nullptr);
};

// The product's readers so far, and the bar that loads more while there are.
class SpectrumReaderList : public QWidget {
    Q_OBJECT

public:
    using ReaderCallback = std::function<void(const models::Ptr<models::SpectrumStudentSummary>& student)>;
    SpectrumReaderList(const SpectrumStudentsPageState& state, std::function<void()> onLoadMore,
                       ReaderCallback onReader, QWidget* parent = nullptr);
    [[nodiscard]] LoadMoreBar* loadMoreBar() const { return bar_; }

private:
    LoadMoreBar* bar_ = nullptr;
};

}  // namespace commerce::analytics::views

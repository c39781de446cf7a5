#pragma once

#include "platform/core/failure.h"
#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

class QBoxLayout;
class QVBoxLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Label;
}
namespace protocol::models {
class Spectrum;
}

namespace commerce::analytics::views {

// A label over a value, both centred: the figures inside a card.
class StatTile : public QWidget {
    Q_OBJECT

public:
    StatTile(const QString& label, const QString& value, QWidget* parent = nullptr);
    [[nodiscard]] QString valueText() const;

private:
    platform::ui::Label* value_;
};

// A card with an icon in a rounded square, a label over a bold value.
class SummaryTile : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SummaryTile(const QString& icon, const QString& label, const QString& value, QWidget* parent = nullptr);
    [[nodiscard]] QString valueText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* iconBox_;
    platform::ui::Label* value_;
};

// Children side by side, equal in width, once the row is at least
// `threshold` wide; one above the other below it.
class WidthSwitchRow : public QWidget {
    Q_OBJECT

public:
    WidthSwitchRow(int threshold, int spacing, QWidget* parent = nullptr);
    void addChild(QWidget* child);
    [[nodiscard]] bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int threshold_;
    QBoxLayout* layout_;
};

// Stat tiles of equal width in one row.
[[nodiscard]] QWidget* equalStatRow(const std::vector<std::pair<QString, std::int64_t>>& figures);
// The compact empty state of a card's section.
[[nodiscard]] QWidget* emptyNote(const QString& text);
// The card of a spectrum with its cover, running `onActivated` on a press.
[[nodiscard]] QWidget* spectrumCardOf(platform::state::Container& container,
                                      const protocol::models::Spectrum& spectrum, std::function<void()> onActivated);

// A column layout on `owner` without margins.
QVBoxLayout* bareColumn(QWidget* owner, int spacing);

// A heading inside a card or tab.
[[nodiscard]] platform::ui::Label* heading(const QString& text);
// A bare card around `content` (the kit's card look without a title).
[[nodiscard]] QWidget* framed(QWidget* content);
// Pushes `location` on the router of the page `from` is in.
void pushRoute(const QWidget* from, const QString& location);
// The tab body of a provider that failed.
[[nodiscard]] QWidget* errorBody(std::exception_ptr error, const platform::StackTrace& stack);

}  // namespace commerce::analytics::views

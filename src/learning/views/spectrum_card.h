#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform::ui {
class Label;
}

namespace learning::views {

// The cover's height for the space the card may take: (height − 120)
// clamped to 80 … 292.5; 292.5 when nothing bounds it.
[[nodiscard]] qreal spectrumCoverHeight(std::optional<qreal> maxHeight);

// What a spectrum card shows.
struct SpectrumCardContent {
    QString name;
    QString description;  // plain text
};

// A large card of one spectrum: the cover on top, "题谱 " and the name, the
// description. A press or Enter activates it.
class SpectrumCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // Without content the card is the placeholder "题谱 " whose tap does nothing.
    SpectrumCard(std::optional<SpectrumCardContent> content, std::function<void()> onActivated,
                 QWidget* parent = nullptr);

    [[nodiscard]] QWidget* cover() const { return cover_; }
    [[nodiscard]] platform::ui::Label* title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate();

    std::function<void()> onActivated_;
    QWidget* cover_;
    platform::ui::Label* title_;
};

}  // namespace learning::views

#pragma once

#include "learning/views/spectrum_cover_view.h"
#include "platform/ui/themed.h"

#include <QPointF>
#include <QString>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

class QHBoxLayout;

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
    std::optional<std::int64_t> spectrumId;
    std::optional<QString> themeImage;  // the cover's object key
};

// A large card of one spectrum: the cover on top, "题谱 " and the name, the
// description. A press or Enter activates it.
class SpectrumCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // Without content the card is the placeholder "题谱 " whose tap does nothing.
    SpectrumCard(std::optional<SpectrumCardContent> content, std::function<void()> onActivated,
                 QWidget* parent = nullptr);

    // Asks for the cover's address, unless the inputs are the ones asked last.
    void setCoverSource(SpectrumCoverSource source);
    [[nodiscard]] int coverRequests() const { return cover_->requests(); }

    // Small views beside the title (the card takes ownership; one replaces
    // the one before).
    void setTrailing(QWidget* trailing);
    [[nodiscard]] QWidget* trailing() const { return trailing_; }

    [[nodiscard]] QWidget* cover() const { return cover_; }
    // The view the cover shows now (placeholder, skeleton or picture).
    [[nodiscard]] QWidget* coverContent() const { return cover_->content(); }
    [[nodiscard]] platform::ui::Label* title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void activate();

    std::function<void()> onActivated_;
    // Where the left button went down, on the screen: a release away from
    // it ends a drag of the pager holding the card, not a tap.
    std::optional<QPointF> pressedAt_;
    SpectrumCoverView* cover_;
    platform::ui::Label* title_;
    QHBoxLayout* titleRow_ = nullptr;
    QPointer<QWidget> trailing_;
};

}  // namespace learning::views

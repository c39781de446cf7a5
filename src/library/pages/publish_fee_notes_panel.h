#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {
class Label;
class TurningChevron;
}

namespace library::pages {

// "费用与积分说明": a collapsible note on what publishing and its road cost.
// Collapsed each time it is created; the body grows and shrinks over
// 280 ms on the kit's clock and is hidden once it has shrunk to nothing.
class PublishFeeNotesPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PublishFeeNotesPanel(QWidget* parent = nullptr);

    void toggle();
    [[nodiscard]] bool isExpanded() const { return expanded_; }
    // The share of the body shown (0..1), through the panel's curve.
    [[nodiscard]] double shownShare() const;
    [[nodiscard]] QWidget* header() const { return header_; }
    [[nodiscard]] QWidget* body() const { return clip_; }
    [[nodiscard]] QString notesText() const;

signals:
    // The body's shown height changed: a step of the animation.
    void heightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:

    void follow(double progress);

    QWidget* header_;
    platform::ui::TurningChevron* chevron_;
    QWidget* clip_;
    platform::ui::Label* notes_;
    bool expanded_ = false;
    platform::ui::Animation progress_;
};

}  // namespace library::pages

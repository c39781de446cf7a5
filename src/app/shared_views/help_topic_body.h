#pragma once

#include "app/shared_views/shared_view_factories.h"
#include "platform/ui/themed.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::state {
class Container;
}

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace app::shared_views {

class HelpVideoPlayer;

inline constexpr auto kFullTutorialTopicKey = "author.tutorial.linear_relation_full";
inline constexpr auto kHelpChooserHint = "选择你常用的应用查看视频或图文说明。";

// The video's box for the space W x H: W - 32 clamped to 0..960 at 16:9,
// limited by the height when H > 0.
[[nodiscard]] QSizeF helpVideoBoxSize(qreal width, qreal height);

// Its children in rows, wrapping, `spacing` apart both ways.
class WrapRow : public QWidget {
    Q_OBJECT

public:
    explicit WrapRow(int spacing, QWidget* parent = nullptr) : QWidget(parent), spacing_(spacing) {}
    void addWidget(QWidget* child);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return arrange(width, false); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int arrange(int width, bool place) const;
    int spacing_;
    std::vector<QWidget*> children_;
};

// The chooser of a topic's links: one chip per link, in the topic's order.
class HelpVideoChannelSheet : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit HelpVideoChannelSheet(const HelpTopicResult& topic, QWidget* parent = nullptr);
};

// A help dialog's content: the page's own description and, for a topic key,
// the topic's videos.
class HelpTopicDialogBody : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    HelpTopicDialogBody(QWidget* description, const QString& topicKey, const HelpTopicResult& topic,
                        platform::state::Container& container, QWidget* parent = nullptr);
};

// One help video in a page of its own. It never closes itself: the close
// button, escape and a back request all go to on-close.
class HelpVideoDialog : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    HelpVideoDialog(QString source, QString title, std::function<void()> onClose,
                    platform::state::Container& container, QWidget* parent = nullptr);
    [[nodiscard]] HelpVideoPlayer* player() const { return player_; }
    [[nodiscard]] platform::ui::Button* closeButton() const { return close_; }
    [[nodiscard]] platform::ui::Label* titleLabel() const { return title_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> onClose_;
    platform::ui::Button* close_;
    platform::ui::Label* title_;
    HelpVideoPlayer* player_;
};

}  // namespace app::shared_views

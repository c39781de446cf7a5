/*
 * Builds the contents of a help topic's dialog and of the larger video dialog. The topic body
 * stacks a description and, depending on the topic key, either a chooser of link chips or a video
 * section made by a registered factory. The video dialog sets a header with a close button above a
 * player held at 16:9. The chip row and the video area have no layout of their own: they compute
 * their children's geometry whenever they are resized.
 */
#include "app/shared_views/help_topic_body.h"

#include "app/shared_views/bare_column.h"
#include "app/shared_views/help_links.h"
#include "app/shared_views/help_video_player.h"
#include "platform/ui/button.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include "platform/ui/scroll_area.h"
#include <QVBoxLayout>

#include <algorithm>

namespace app::shared_views {

namespace ui = platform::ui;

// The 32 taken off the width leaves at least 16 on each side once the box is centred. A space 1032
// wide and 600 high gives 960 by 540; at a height of 450 the height decides, and the box becomes
// 800 by 450.
QSizeF helpVideoBoxSize(qreal width, qreal height) {
    qreal w = std::clamp(width - 32, 0.0, 960.0);
    qreal h = w * 9.0 / 16.0;
    // A height of zero or less sets no limit, so the box then follows the width alone.
    if (h > height && height > 0) {
        h = height;
        w = 16.0 * height / 9.0;
    }
    return {w, h};
}

// The row becomes the child's parent and so its owner. updateGeometry tells an enclosing layout
// that the size hint has changed.
void WrapRow::addWidget(QWidget* child) {
    child->setParent(this);
    children_.push_back(child);
    updateGeometry();
}

// The size of a single unwrapped line: children 50 and 70 wide with a spacing of 8 give 128, and
// the tallest sets the height.
QSize WrapRow::sizeHint() const {
    int width = 0;
    int height = 0;
    for (const auto* child : children_) {
        width += child->sizeHint().width() + (width > 0 ? spacing_ : 0);
        height = std::max(height, child->sizeHint().height());
    }
    return {width, height};
}

// Returns the height needed at the given width and moves the children only when place is true. At
// width 100 and spacing 8, children of 60 by 20 and 50 by 20 do not fit together (68 + 50 > 100),
// so the second goes to y 28 and the result is 48.
int WrapRow::arrange(int width, bool place) const {
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    for (auto* child : children_) {
        const QSize size = child->sizeHint();
        // The test on x keeps the first child of a line where it is even if it is wider than the
        // row, which would otherwise leave an empty line above it. Such a child is cut to the
        // row's width when placed.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + spacing_;
            lineHeight = 0;
        }
        if (place) {
            child->setGeometry(x, y, std::min(size.width(), width), size.height());
        }
        x += size.width() + spacing_;
        lineHeight = std::max(lineHeight, size.height());
    }
    return children_.empty() ? 0 : y + lineHeight;
}

void WrapRow::resizeEvent(QResizeEvent*) { arrange(width(), true); }

namespace {


}  // namespace

// The result is read once, here, and picks one of four contents: a spinner, an error text,
// nothing, or a hint with chips.
HelpVideoChannelSheet::HelpVideoChannelSheet(const HelpTopicResult& topic, QWidget* parent) : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("help-video-channel-sheet"));
    auto* column = bareColumn(this);
    if (topic.isLoading()) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        row->addWidget(new ui::ProgressSpinner(ui::SpinnerSize::small));
        row->addWidget(new ui::Label(QStringLiteral("正在加载视频入口..."), ui::TextRole::bodySmall,
                                     ui::ColorRole::mutedForeground));
        row->addStretch(1);
        column->addLayout(row);
        return;
    }
    if (topic.hasError()) {
        column->addWidget(new ui::Label(QStringLiteral("视频入口暂时不可用，请稍后再试。"), ui::TextRole::bodySmall,
                                        ui::ColorRole::mutedForeground));
        return;
    }
    const auto* value = topic.valueOrNull();
    // Each test guards the dereference in the next: no value, an empty optional, a null config,
    // then a config without links. In all four cases the sheet stays empty.
    if (value == nullptr || !value->has_value() || !**value || (**value)->links().empty()) {
        return;
    }
    const auto& config = **value;
    const QString description = config->description().value_or(QString()).trimmed();
    // A description that is missing or only spaces gives way to the general hint.
    auto* hint = new ui::Label(description.isEmpty() ? QString::fromUtf8(kHelpChooserHint) : description,
                               ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
    hint->setObjectName(QStringLiteral("help-video-channel-hint"));
    hint->setWordWrap(true);
    column->addWidget(hint);
    column->addSpacing(8);
    auto* chips = new WrapRow(8);
    chips->setObjectName(QStringLiteral("help-video-channel-chips"));
    for (const auto& link : config->links()) {
        chips->addWidget(new HelpLinkChip(config, link));
    }
    column->addWidget(chips);
}

HelpTopicDialogBody::HelpTopicDialogBody(QWidget* description, const QString& topicKey, const HelpTopicResult& topic,
                                         platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent) {
    setObjectName(QStringLiteral("help-topic-dialog-body"));
    // The dialog's card shows through: a plain QScrollArea fills the widget
    // it scrolls with the page background.
    auto* scroll = new ui::ScrollArea();
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("help-topic-dialog-content"));
    content->setMaximumWidth(800);
    auto* column = bareColumn(content);
    // The description is optional; a null one is skipped.
    if (description != nullptr) {
        column->addWidget(description);
    }
    const QString key = topicKey.trimmed();
    // A blank key means that the topic has no video part, so neither the gap nor a section is
    // added.
    if (!key.isEmpty()) {
        column->addSpacing(16);
        if (key == QString::fromLatin1(kFullTutorialTopicKey)) {
            column->addWidget(new HelpVideoChannelSheet(topic));
        } else {
            // The factory may be unset. orEmptySlot then receives null together with the slot's
            // name.
            const auto& section = sharedViewFactories().helpTopicVideoSection;
            column->addWidget(orEmptySlot(section ? section(topic, container) : nullptr, "helpTopicVideoSection"));
        }
    }
    // Takes up spare height, so the parts above stay together at the top.
    column->addStretch(1);
    scroll->setWidget(content);
    bareColumn(this)->addWidget(scroll);
}

namespace {

// Centres its one child in the box helpVideoBoxSize gives for its space.
class VideoArea : public QWidget {
public:
    explicit VideoArea(QWidget* child) : child_(child) {
        child_->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const QSizeF box = helpVideoBoxSize(width(), height());
        // Half of the space left over goes on each side: in an area of 1032 by 600 the 960 by 540
        // box starts at 36, 30.
        child_->setGeometry(qRound((width() - box.width()) / 2), qRound((height() - box.height()) / 2),
                            qRound(box.width()), qRound(box.height()));
    }

private:
    QWidget* child_;
};

}  // namespace

HelpVideoDialog::HelpVideoDialog(QString source, QString title, std::function<void()> onClose,
                                 platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent),
      onClose_(std::move(onClose)),
      close_(ui::Button::iconButton(ui::icons::close, ui::ButtonVariant::ghost)),
      title_(new ui::Label(title, ui::TextRole::titleMedium)),
      player_(new HelpVideoPlayer(source, container)) {
    setObjectName(QStringLiteral("help-video-dialog"));
    // Lets the dialog itself take keyboard focus, which it needs for Escape to arrive in
    // keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* column = bareColumn(this);
    auto* header = new QWidget();
    header->setFixedHeight(48);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(8);
    close_->setObjectName(QStringLiteral("help-video-dialog-close"));
    auto* tooltip = new ui::Tooltip(close_, QStringLiteral("关闭"));
    tooltip->setPlacement(ui::TooltipPlacement::below);
    row->addWidget(close_);
    title_->setMaxLines(2);
    // The title's own width is ignored, so a long one cannot widen the dialog; the stretch gives
    // it what the close button leaves over.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(title_, 1);
    column->addWidget(header);
    // A new source is a new player view, with a fresh state.
    player_->setObjectName(QStringLiteral("help-video-player-") + source);
    column->addWidget(new VideoArea(player_), 1);
    // Closing is left to the callback: the dialog does not hide or delete itself here, and without
    // a callback the click has no effect.
    connect(close_, &QAbstractButton::clicked, this, [this]() {
        if (onClose_) onClose_();
    });
}

// Escape and the Back key take the same way out as the close button. They are accepted even
// without a callback, so they do not travel on to a parent widget; other keys get the default
// handling.
void HelpVideoDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) {
        event->accept();
        if (onClose_) onClose_();
        return;
    }
    Themed<QWidget>::keyPressEvent(event);
}

// The colour is read at each paint, so a repaint is enough to pick up a new theme.
void HelpVideoDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), theme().colors.background);
}

}  // namespace app::shared_views

/*
 * Builds, draws and places the floating toolbar inside its parent. Its buttons act on the
 * controller, on expanded_ or, through setMode_, on the mode; a changed mode comes back through
 * setState(), which like the controller's listener ends in rebuild(). That makes the widgets anew
 * and calls place(), which turns position_ into pixels. position_ stays a fraction of the
 * collapsed row's travel even while the panel is open; a drag, a restored value or
 * measureCollapsed() alters it. place() has to run before measureCollapsed(), which reads the size
 * it set. Loading and saving run as detached coroutines.
 */
#include "learning/presentation/presentation_brush_panel.h"

#include "app/preferences/app_preferences.h"
#include "learning/blackboard/blackboard_controller.h"
#include "learning/presentation/brush_panel_position.h"
#include "learning/presentation/ordered_clamp.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/divider.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/slider.h"
#include "platform/ui/theme.h"
#include "platform/ui/theme_lookup.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace learning {

namespace ui = platform::ui;

namespace {

// An upper limit, not a fixed width: place() takes the smaller of this and the content's own
// width.
constexpr int kExpandedWidth = 260;
// The opened panel keeps room for this much above its bottom, so that tools
// that grow (the eraser's radius row) open downwards into it.
constexpr double kExpandedMinimumHeight = 480;
// A header row narrower than this while the board is shown is still
// growing its write/browse switch in.
constexpr double kShownRowWidth = 210;

// A 20 × 20 colour dot, ringed when it is the pen's colour.
class ColorDot final : public QAbstractButton {
public:
    ColorDot(QRgb color, bool chosen, QWidget* parent = nullptr) : QAbstractButton(parent), color_(color), chosen_(chosen) {
        // Two pixels wider on each side than the circle: the chosen ring's 2-wide pen is centred
        // on the outline and reaches 1 pixel beyond it, which a 20-pixel widget would cut off.
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto* theme = ui::themeForPalette(palette()).get();
        painter.setPen(QPen(chosen_ ? theme->colors.primary : theme->colors.border, chosen_ ? 2 : 1));
        painter.setBrush(QColor::fromRgba(color_));
        painter.drawEllipse(QRectF(2, 2, 20, 20));
    }

private:
    QRgb color_;
    // Fixed for the dot's life; another choice shows once rebuild() has made new dots.
    bool chosen_;
};

// The button comes back without a parent, so the caller has to add it to a layout that gives it
// one. An empty tip sets no tooltip, as in the expanded grid.
ui::Button* toolButton(const QString& text, const QString& icon, bool active, const QString& tip) {
    auto* button = new ui::Button(text, active ? ui::ButtonVariant::primary : ui::ButtonVariant::outline);
    button->setLeadingIcon(icon);
    button->setIconPixelSize(16);
    button->setSize(ui::ButtonSize::small);
    if (!tip.isEmpty()) button->setToolTip(tip);
    return button;
}

}  // namespace

// The parent must not be null: its resize events are watched from here on, and its size is the
// area the panel moves in. The position is loaded last, so the content that place() needs already
// exists when the stored value arrives.
PresentationBrushPanel::PresentationBrushPanel(BlackboardController& controller, std::function<void(BlackboardMode)> setMode,
                                               QWidget* parent)
    : QWidget(parent), controller_(controller), setMode_(std::move(setMode)) {
    setObjectName(QStringLiteral("presentation-brush-panel"));
    setAttribute(Qt::WA_StyledBackground, false);
    parent->installEventFilter(this);
    listening_ = controller_.addListener([this] { rebuild(); });
    rebuild();
    loadPosition();
}

// loadPosition()'s coroutine holds its own reference to this flag, so it can still read false
// after the panel is gone and stop before touching it.
PresentationBrushPanel::~PresentationBrushPanel() { *alive_ = false; }

// Only a change of mode matters here; other changes of the state cause no rebuild. Hiding also
// collapses the panel, while a visible mode is remembered as the one onTogglePanel() returns to.
void PresentationBrushPanel::setState(const PresentationState& state) {
    if (state.blackboardMode == mode_) return;
    mode_ = state.blackboardMode;
    if (mode_ == BlackboardMode::hidden) {
        expanded_ = false;
    } else {
        lastVisibleMode_ = mode_;
    }
    rebuild();
}

// The obstacle only has an effect while the panel is expanded, but it is kept in either case, so a
// later expansion finds the current bar. Equal values return early and spare a new layout.
void PresentationBrushPanel::setObstacle(std::optional<QRectF> rect, double clearance) {
    if (obstacle_ == rect && clearance_ == clearance) return;
    obstacle_ = rect;
    clearance_ = clearance;
    place();
}

// mode_ is not written here: it changes when the new state reaches setState(). Writing needs both
// the drawing mode and the pen, and each is requested only when it differs.
void PresentationBrushPanel::onWrite() {
    if (mode_ != BlackboardMode::drawing) setMode_(BlackboardMode::drawing);
    if (controller_.tool() != BlackboardTool::pen) controller_.setTool(BlackboardTool::pen);
}

void PresentationBrushPanel::onBrowse() {
    if (mode_ != BlackboardMode::preserveScroll) setMode_(BlackboardMode::preserveScroll);
    // Laser and eraser are given up for the pen, because rebuild() counts as browsing only without
    // them. With preserveScroll and the laser, all four of its flags would be false and no tool
    // button would be lit.
    if (controller_.tool() == BlackboardTool::laser || controller_.tool() == BlackboardTool::eraser)
        controller_.setTool(BlackboardTool::pen);
}

void PresentationBrushPanel::onLaser() {
    if (mode_ != BlackboardMode::drawing) setMode_(BlackboardMode::drawing);
    controller_.setTool(BlackboardTool::laser);
}

void PresentationBrushPanel::onEraser() {
    if (mode_ != BlackboardMode::drawing) setMode_(BlackboardMode::drawing);
    controller_.setTool(BlackboardTool::eraser);
}

// With the board already hidden this acts as the toggle and brings the board back. Otherwise
// setState() does the collapsing once the hidden mode arrives.
void PresentationBrushPanel::onHideBoard() {
    if (mode_ == BlackboardMode::hidden) {
        onTogglePanel();
        return;
    }
    lastVisibleMode_ = mode_;
    setMode_(BlackboardMode::hidden);
}

void PresentationBrushPanel::onTogglePanel() {
    if (mode_ == BlackboardMode::hidden) {
        // Coming from hidden, the panel opens in the last visible mode. expanded_ outlasts the
        // setState() this leads to, whether it comes at once or later, since only a hidden mode
        // clears it.
        setMode_(lastVisibleMode_);
        expanded_ = true;
    } else {
        expanded_ = !expanded_;
    }
    rebuild();
}

void PresentationBrushPanel::rebuild() {
    // The old handle, tools and scroll area are children of content_ and go with it, so the
    // pointers to them have to be set again below before place() or eventFilter() uses them.
    delete content_;
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    const auto tool = controller_.tool();
    // At most one of these four flags is true, as each needs its own pair of mode and tool; with
    // the board hidden all are false. They decide which button is lit and which extra rows the
    // grid shows.
    const bool writing = mode_ == BlackboardMode::drawing && tool == BlackboardTool::pen;
    const bool browsing =
        mode_ == BlackboardMode::preserveScroll && tool != BlackboardTool::laser && tool != BlackboardTool::eraser;
    const bool laser = mode_ == BlackboardMode::drawing && tool == BlackboardTool::laser;
    const bool erasing = mode_ == BlackboardMode::drawing && tool == BlackboardTool::eraser;

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    handle_ = ui::Button::iconButton(QStringLiteral("open_with"), ui::ButtonVariant::ghost);
    handle_->setToolTip(QStringLiteral("拖动调整工具栏位置"));
    handle_->setCursor(Qt::SizeAllCursor);
    // Drags arrive in eventFilter(), which compares the sender with handle_; each new handle
    // therefore needs the filter again.
    handle_->installEventFilter(this);
    header->addWidget(handle_);
    // The short write/browse pair belongs to the collapsed row only, since the expanded grid has
    // its own two buttons.
    if (mode_ != BlackboardMode::hidden && !expanded_) {
        auto* write = toolButton(QStringLiteral("书写"), QStringLiteral("edit"), writing, QStringLiteral("切换至书写批注模式"));
        auto* browse = toolButton(QStringLiteral("浏览"), QStringLiteral("pan_tool"), browsing, QStringLiteral("切换至拖动浏览画面"));
        connect(write, &QAbstractButton::clicked, this, [this] { onWrite(); });
        connect(browse, &QAbstractButton::clicked, this, [this] { onBrowse(); });
        header->addWidget(write);
        header->addWidget(browse);
    }
    if (expanded_) header->addStretch();
    ui::Button* toggle = nullptr;
    // Three looks for one action: a labelled button while hidden, an arrow while expanded, a brush
    // while collapsed. All of them end in onTogglePanel().
    if (mode_ == BlackboardMode::hidden) {
        toggle = new ui::Button(QStringLiteral("开启板书"), ui::ButtonVariant::primary);
        toggle->setSize(ui::ButtonSize::small);
        toggle->setToolTip(QStringLiteral("显示板书并展开"));
    } else if (expanded_) {
        toggle = ui::Button::iconButton(QStringLiteral("expand_more"), ui::ButtonVariant::outline);
        toggle->setObjectName(QStringLiteral("remote_collapse_button"));
        toggle->setToolTip(QStringLiteral("收起面板"));
    } else {
        toggle = ui::Button::iconButton(QStringLiteral("brush"), ui::ButtonVariant::outline);
        toggle->setToolTip(QStringLiteral("更多板书工具"));
    }
    connect(toggle, &QAbstractButton::clicked, this, [this] { onTogglePanel(); });
    header->addWidget(toggle);
    column->addLayout(header);

    // Null means that there is no tool area, which place() checks before it limits or measures the
    // scroll area.
    tools_ = nullptr;
    toolsScroll_ = nullptr;
    if (expanded_ && mode_ != BlackboardMode::hidden) {
        tools_ = new QWidget;
        auto* toolColumn = new QVBoxLayout(tools_);
        toolColumn->setContentsMargins(0, 0, 0, 0);
        toolColumn->setSpacing(8);
        auto* grid = new QWidget;
        grid->setObjectName(QStringLiteral("remote_expanded_tool_grid"));
        auto* rows = new QVBoxLayout(grid);
        rows->setContentsMargins(0, 0, 0, 0);
        auto* first = new QHBoxLayout;
        auto* write = toolButton(QStringLiteral("书写"), QStringLiteral("edit"), writing, {});
        auto* browse = toolButton(QStringLiteral("浏览"), QStringLiteral("pan_tool"), browsing, {});
        connect(write, &QAbstractButton::clicked, this, [this] { onWrite(); });
        connect(browse, &QAbstractButton::clicked, this, [this] { onBrowse(); });
        first->addWidget(write, 1);
        first->addWidget(browse, 1);
        rows->addLayout(first);
        // One builder for both sliders: 6 to 40 for the eraser's radius, 1 to 12 for the pen's
        // width. The signal is connected after setValue(), so filling in the start value cannot
        // write back to the controller. The number beside it is fixed text with one decimal, 3
        // shown as 3.0.
        const auto sliderRow = [this](bool eraser) {
            auto* row = new QHBoxLayout;
            auto* slider = new ui::Slider;
            slider->setRange(eraser ? 6 : 1, eraser ? 40 : 12);
            slider->setValue(eraser ? controller_.eraserRadius() : controller_.penWidth());
            auto* value = new ui::Label(QString::number(eraser ? controller_.eraserRadius() : controller_.penWidth(), 'f', 1));
            connect(slider, &ui::Slider::valueChanged, this, [this, eraser](double v) {
                if (eraser) {
                    controller_.setEraserRadius(v);
                } else {
                    controller_.setPenWidth(v);
                }
            });
            row->addWidget(slider, 1);
            row->addWidget(value);
            return row;
        };
        // Colours and pen width appear only while writing, and the radius further down only while
        // erasing, so the grid's height depends on the tool.
        if (writing) {
            auto* heading = new ui::Label(QStringLiteral("书写颜色"), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
            heading->setWeight(600);
            rows->addWidget(heading);
            auto* dots = new QHBoxLayout;
            for (const auto color : blackboardPenColors) {
                auto* dot = new ColorDot(color, color == controller_.penColor());
                connect(dot, &QAbstractButton::clicked, this, [this, color] { controller_.setPenColor(color); });
                dots->addWidget(dot);
            }
            dots->addStretch();
            rows->addLayout(dots);
            rows->addLayout(sliderRow(false));
        }
        auto* second = new QHBoxLayout;
        auto* laserButton = toolButton(QStringLiteral("激光笔"), QStringLiteral("flare"), laser, {});
        auto* eraserButton = toolButton(QStringLiteral("橡皮擦"), QStringLiteral("layers_clear"), erasing, {});
        connect(laserButton, &QAbstractButton::clicked, this, [this] { onLaser(); });
        connect(eraserButton, &QAbstractButton::clicked, this, [this] { onEraser(); });
        second->addWidget(laserButton, 1);
        second->addWidget(eraserButton, 1);
        rows->addLayout(second);
        if (erasing) {
            auto* heading = new ui::Label(QStringLiteral("橡皮半径"), ui::TextRole::bodySmall, ui::ColorRole::mutedForeground);
            heading->setWeight(600);
            rows->addWidget(heading);
            rows->addLayout(sliderRow(true));
        }
        toolColumn->addWidget(grid);
        toolColumn->addWidget(new ui::Divider);
        auto* actions = new QHBoxLayout;
        auto* undo = new ui::Button(QStringLiteral("撤销"), ui::ButtonVariant::outline);
        undo->setSize(ui::ButtonSize::small);
        connect(undo, &QAbstractButton::clicked, this, [this] {
            controller_.removeLastStroke(BlackboardLayerKind::outer);
            controller_.removeLastStroke(BlackboardLayerKind::inner);
        });
        auto* more = new ui::Button(QStringLiteral("更多"), ui::ButtonVariant::outline);
        more->setSize(ui::ButtonSize::small);
        connect(more, &QAbstractButton::clicked, this, [this, more] {
            QMenu menu(more);
            menu.addAction(QStringLiteral("清空讲解区板书"), [this] { controller_.clearBoard(); });
            menu.addAction(QStringLiteral("清空导图板书"), [this] { controller_.clearMindmap(); });
            // Lines up the menu's right edge with the button's: for a button ending at x 500 and a
            // menu 160 wide, the menu opens at x 340.
            const auto corner = more->mapToGlobal(QPoint(more->width(), more->height()));
            menu.exec(corner - QPoint(menu.sizeHint().width(), 0));
        });
        actions->addWidget(undo, 1);
        actions->addWidget(more, 1);
        toolColumn->addLayout(actions);
        auto* hide = toolButton(QStringLiteral("隐藏板书"), QStringLiteral("visibility_off"), false, {});
        connect(hide, &QAbstractButton::clicked, this, [this] { onHideBoard(); });
        toolColumn->addWidget(hide);
        // Near the top the tools scroll inside what room is left.
        auto* scroll = new ui::ScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(tools_);
        toolsScroll_ = scroll;
        column->addWidget(scroll);
    }
    // A child created under a parent that is already visible stays hidden until it is shown
    // explicitly.
    content_->show();
    place();
    if (!expanded_) measureCollapsed();
}

// Until a collapsed row has been measured, the constant 220 × 56 stands in for its size.
QSizeF PresentationBrushPanel::collapsedTravel() const {
    const auto* area = parentWidget();
    return brushPanelTravel(area ? QSizeF(area->size()) : QSizeF(), collapsedSize_.value_or(kBrushPanelCollapsedSize));
}

void PresentationBrushPanel::measureCollapsed() {
    const QSizeF measured(size());
    const auto* area = parentWidget();
    // Not laid out yet: nothing to measure against.
    if (!area || area->size().isEmpty() || !isVisible()) return;
    const bool visible = mode_ != BlackboardMode::hidden;
    // wasVisible_ is updated before the returns below, so a narrow row is put off as just shown
    // only once; after that it is put off only while no size has been measured.
    const bool justShown = visible && !wasVisible_;
    wasVisible_ = visible;
    // A row still growing would remap the place against a travel it leaves.
    if (visible && measured.width() < kShownRowWidth && (justShown || !collapsedSize_)) return;
    // Differences of up to half a pixel count as the same size. A restored position goes on even
    // then, because it has not yet been fitted to this travel.
    const bool sameSize = collapsedSize_ && std::abs(collapsedSize_->width() - measured.width()) <= 0.5 &&
                          std::abs(collapsedSize_->height() - measured.height()) <= 0.5;
    if (sameSize && !restoredFromStore_) return;
    const auto before = position_;
    const auto to = brushPanelTravel(QSizeF(area->size()), measured);
    // A position that belongs to a known old size is remapped: 0.5 of a travel of 400 is 200
    // pixels, which becomes about 0.67 of 300. A first or restored one has no old travel and is
    // only snapped. collapsedTravel() must still see the old size here, so collapsedSize_ is
    // replaced afterwards.
    position_ = collapsedSize_ && !restoredFromStore_ ? remapBrushPanelPosition(position_, collapsedTravel(), to)
                                                      : snapBrushPanelPosition(position_, to);
    restoredFromStore_ = false;
    collapsedSize_ = measured;
    place();
    // Writes to the store only when measuring really moved the fraction.
    if (position_ != before) savePosition();
}

void PresentationBrushPanel::place() {
    auto* area = parentWidget();
    if (!area || !content_) return;
    const double areaWidth = area->width();
    const double areaHeight = area->height();
    // Lifts the limit left by the previous pass; otherwise the size hint would report the
    // shortened height and the panel could not grow back.
    if (toolsScroll_) toolsScroll_->setMaximumHeight(QWIDGETSIZE_MAX);
    content_->adjustSize();
    QSizeF natural(content_->sizeHint());
    if (expanded_) natural.setWidth(std::min<double>(kExpandedWidth, natural.width()));
    // Always measured against the collapsed travel, so the stored place
    // holds whether the panel is open or not.
    auto offset = brushPanelOffset(position_, collapsedTravel());
    double height = natural.height();
    if (expanded_) {
        // A panel 300 high is placed as if it were 480 high, so its bottom cannot rise into the
        // space that later rows need.
        const double expandedHeight = std::max(natural.height(), kExpandedMinimumHeight);
        const auto travel = brushPanelTravel({areaWidth, areaHeight}, {natural.width(), expandedHeight});
        offset = {std::clamp(offset.x(), 0.0, travel.width()), std::clamp(offset.y(), -travel.height(), 0.0)};
        const double bottom = areaHeight - kBrushPanelMargin + offset.y();
        // The rectangle tested against the bar uses the real height only from half the expanded
        // height on: with 480, a height of 300 is used as it is, while 200 is tested as 480.
        const double liftHeight = height >= expandedHeight / 2 ? height : expandedHeight;
        const auto lift = brushPanelLift(
            QRectF(offset.x() + kBrushPanelMargin, bottom - liftHeight, natural.width(), liftHeight), areaHeight,
            clearance_, obstacle_);
        // Offsets are negative upwards, so a rise is subtracted.
        offset.ry() -= lift;
        // The tools scroll in what is left above the panel's bottom.
        const double room = std::max(0.0, areaHeight - kBrushPanelMargin + offset.y() - kBrushPanelMargin);
        if (room < height) {
            // Everything but the tools keeps its height and the scroll area takes the loss. In an
            // area 600 high with an offset of -200 the room is 376; a content of 420 with tools of
            // 360 has a header of 60, so the panel becomes 376 high and the tools 316.
            const double header = height - (toolsScroll_ ? toolsScroll_->sizeHint().height() : 0);
            height = std::max(room, header);
            if (toolsScroll_) toolsScroll_->setMaximumHeight(static_cast<int>(std::max(0.0, height - header)));
            // No room at all: down, so the top stays inside the margin.
            offset.setY(std::max(offset.y(), 2 * kBrushPanelMargin + height - areaHeight));
        }
    }
    content_->resize(static_cast<int>(natural.width()), static_cast<int>(height));
    content_->move(0, 0);
    resize(content_->size());
    // Needs the resize above, as width() is read here. If the area is too small the bounds cross
    // and the lower one wins, so the left and top margins are kept.
    const auto x = clampBetween(kBrushPanelMargin + offset.x(), kBrushPanelMargin, areaWidth - kBrushPanelMargin - width());
    const auto top = clampBetween(areaHeight - kBrushPanelMargin + offset.y() - height, kBrushPanelMargin,
                                  areaHeight - kBrushPanelMargin - height);
    move(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(top)));
    raise();
}

// Handle events that belong to a drag are swallowed, so the button does not also take them as a
// click. The parent's resize is only observed and still reaches the parent; the fraction stays and
// gets new pixels.
bool PresentationBrushPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        place();
        if (!expanded_) measureCollapsed();
    }
    if (watched == handle_) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Global coordinates, because the handle moves along with the panel and local ones
            // would shift under the pointer.
            dragFrom_ = static_cast<QMouseEvent*>(event)->globalPosition();
            return true;
        }
        if (event->type() == QEvent::MouseMove && dragFrom_) {
            const auto at = static_cast<QMouseEvent*>(event)->globalPosition();
            position_ = dragBrushPanel(position_, at - *dragFrom_, collapsedTravel());
            // Each move counts from the previous one, not from the press, so the same distance is
            // never added twice.
            dragFrom_ = at;
            place();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && dragFrom_) {
            dragFrom_.reset();
            // Saved once at the end of the drag rather than on each move.
            savePosition();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PresentationBrushPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Measuring gives up while the panel is invisible, so a collapsed row built before the first
    // show is measured here.
    if (!expanded_) measureCollapsed();
}

void PresentationBrushPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto* theme = ui::themeForPalette(palette()).get();
    QColor fill = theme->colors.background;
    fill.setAlphaF(0.96);
    QPainterPath box;
    // The half-pixel inset puts the 1-wide border on whole pixels: at a width of 260 it runs from
    // 0.5 to 259.5.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
    painter.fillPath(box, fill);
    painter.setPen(QPen(theme->colors.border, 1));
    painter.drawPath(box);
}

void PresentationBrushPanel::loadPosition() {
    const auto alive = alive_;
    // The panel and the flag are passed as parameters because a coroutine keeps those in its
    // frame, whereas captures would end with the temporary lambda.
    platform::async::startDetached(
        [](PresentationBrushPanel* self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
            auto* preferences = co_await app::preferences::appPreferences();
            // Checked after the wait, during which the panel may have been destroyed.
            if (!*alive || !preferences) co_return;
            if (const auto stored = decodeBrushPosition(preferences->getString(QString::fromLatin1(kBrushPositionKey)))) {
                // Against the measured header row, once there is one.
                self->position_ = *stored;
                // Makes the next measureCollapsed() snap the value, even if the size is unchanged.
                // If the panel is open, that waits until it collapses.
                self->restoredFromStore_ = true;
                self->place();
                if (!self->expanded_) self->measureCollapsed();
            }
        }(this, alive),
        QStringLiteral("PresentationBrushPanel.load"));
}

// The text is made before the coroutine starts and handed over by value, so the write needs
// nothing from the panel and can outlive it. Without preferences nothing is saved.
void PresentationBrushPanel::savePosition() {
    const auto text = encodeBrushPosition(position_);
    platform::async::startDetached(
        [](QString value) -> QCoro::Task<> {
            auto* preferences = co_await app::preferences::appPreferences();
            if (preferences) co_await preferences->setString(QString::fromLatin1(kBrushPositionKey), value);
        }(text),
        QStringLiteral("PresentationBrushPanel.save"));
}

}  // namespace learning

/*
 * Builds the formula dialog and ties its widgets to a MathInputDialogModel. Control runs in a
 * loop: a widget signal calls the model, the model's change listener calls refresh(), and
 * refresh() copies the model's state back into the widgets. Breadcrumb and chips are rebuilt only
 * when the visual editor's version differs from the one last shown. The model is closed when the
 * route closes or the dialog is destroyed, and refresh() does nothing from then on.
 */
#include "content/formulas/math_input_dialog.h"

#include "content/formulas/formula_actions.h"
#include "content/formulas/latex_code_controller.h"
#include "content/formulas/math_embed_builder.h"
#include "content/formulas/math_formula_views.h"
#include "content/formulas/math_level_focus.h"
#include "content/formulas/symbol_insert_button.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "platform/math/math_renderer.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/slider.h"
#include "platform/ui/theme.h"
#include "platform/ui/tooltip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace content::formulas {

namespace {

// A field drawn on its panel: only the base is cleared, so that its text
// keeps the theme's colours as they propagate (a style sheet would put the
// application's default palette in their place).
void clearBase(QWidget& field) {
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    field.setPalette(palette);
}

// A long formula is one line of the field: without its shaped glyphs kept,
// every keystroke shapes that line twice (laying it out, then placing the
// caret on it).
void keepShapedGlyphs(QTextDocument& document) {
    // The flag sits on each block's own layout, so blocks created by later edits start without it.
    // That is why the textChanged handler calls this again; blocks already marked are passed over.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        if (auto* layout = block.layout(); layout && !layout->cacheEnabled()) layout->setCacheEnabled(true);
}

constexpr int kMinBodyWidth = 360;
constexpr int kMaxBodyWidth = 900;
constexpr double kBodyShare = 0.92;
constexpr int kSectionGap = 16;
constexpr int kLevelEditorHeight = 96;
// Taller content scrolls inside the body; see fitBodyHeight().
constexpr int kBodyMaxHeight = 620;

using platform::ui::Button;
using platform::ui::ButtonVariant;
using platform::ui::Label;
using platform::ui::TextRole;
using ColorRole = platform::ui::ColorRole;

Label* heading(const QString& text) {
    auto* label = new Label(text, TextRole::titleMedium);
    label->setWeight(QFont::DemiBold);
    return label;
}

Label* caption(const QString& text, qreal size = 12) {
    auto* label = new Label(text, TextRole::small, ColorRole::mutedForeground);
    label->setPixelSize(size);
    return label;
}

// A bordered panel around its content, in the card colour.
class FramedPanel : public platform::ui::Themed<QWidget> {
public:
    explicit FramedPanel(QWidget* parent = nullptr) : Themed<QWidget>(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(theme().colors.border, 1));
        painter.setBrush(theme().colors.card);
        // The half pixel inset keeps the whole width of the border inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
};

Button* iconButton(const QString& icon, const QString& tooltip, QWidget* parent) {
    auto* button = new content::toolbar::ToolbarIconButton(icon, tooltip, parent);
    return button;
}

// takeAt() hands the item to the caller, so it is deleted here. The widget gets deleteLater()
// because the click of a crumb or chip can lead to this rebuild while that same button is still
// emitting its signal. Stretches have no widget and go with their item.
void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (auto* widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

}  // namespace

// Examples: a window 600 wide gives 552, one of 1000 gives 920 and is cut to 900, and one of 300
// gives 276 and is raised to 360, which is then wider than the share asked for.
int mathInputDialogBodyWidth(int windowWidth) {
    return std::clamp(int(std::lround(windowWidth * kBodyShare)), kMinBodyWidth, kMaxBodyWidth);
}

// The level editor's keyboard focus, for the nested builder.
class MathInputDialog::LevelFocus final : public MathLevelFocus {
public:
    // This object is shared with the model and may outlive the editor. The QPointer turns null
    // when the editor is destroyed, so each method tests it first.
    [[nodiscard]] bool hasFocus() const override { return editor && editor->hasFocus(); }
    void requestFocus() override {
        // A hidden editor is passed over: Qt would remember the request and give it the focus once
        // it is shown.
        if (editor && editor->isVisible()) editor->setFocus(Qt::OtherFocusReason);
    }
    void releaseFocus() override {
        if (editor && editor->hasFocus()) editor->clearFocus();
    }
    // Null until buildVisualArea() has created the editor; up to then hasFocus() is false and both
    // requests do nothing.
    QPointer<platform::richtext::RichTextEditor> editor;
};

// The order matters: the focus object exists before the model, which takes it when opened, and the
// model exists before the build functions, which read texts and controllers from it. The base
// class starts with empty titles because the real one comes from the model.
MathInputDialog::MathInputDialog(platform::state::Container& container,
                                 std::shared_ptr<platform::richtext::RichTextController> controller,
                                 MathInputDialogRequest request, int bodyWidth, QWidget* parent)
    : Dialog(QString(), QString(), parent), focus_(std::make_shared<LevelFocus>()) {
    model_ = MathInputDialogModel::open(container, std::move(controller), std::move(request), focus_);
    setTitle(model_->title());
    // The limit leaves 48 beyond the fixed body width for what surrounds it: a body of 900 allows
    // a dialog of 948.
    setMaxWidth(bodyWidth + 48);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(0);
    column->addWidget(buildModeSwitch());
    column->addSpacing(kSectionGap);
    column->addWidget(heading(QStringLiteral("总览")));
    column->addSpacing(8);
    preview_ = new MathFormulaPreviewView;
    column->addWidget(preview_);
    column->addSpacing(kSectionGap);
    // Both areas are built once and stay in the column. refresh() shows or hides them, so
    // switching modes does not destroy the widgets or what they hold.
    visualArea_ = buildVisualArea();
    column->addWidget(visualArea_);
    codeArea_ = buildCodeArea();
    column->addWidget(codeArea_);
    column->addSpacing(kSectionGap);
    column->addWidget(buildFontRow());
    column->addStretch(1);

    auto* scroll = new platform::ui::ScrollArea;
    // The content takes the width of the scroll area, and with no horizontal bar it has to wrap or
    // clip within that width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setFixedWidth(bodyWidth);
    bodyScroll_ = scroll;
    bodyContent_ = content;
    // What the body shows changes with the mode, the slider and the level:
    // its posted layout request (one per turn of the event loop, not one per
    // keystroke) fits the body again.
    content->installEventFilter(this);
    setBody(scroll);

    cancel_ = new Button(MathInputDialogModel::cancelLabel(), ButtonVariant::outline);
    confirm_ = new Button(model_->confirmLabel(), ButtonVariant::primary);
    confirm_->setObjectName(QStringLiteral("math-input-confirm"));
    addAction(cancel_);
    addAction(confirm_);
    connect(cancel_, &QAbstractButton::clicked, this, &MathInputDialog::cancelDialog);
    connect(confirm_, &QAbstractButton::clicked, this, &MathInputDialog::confirmDialog);

    // Registered after all widgets exist, since refresh() touches nearly every one of them. The
    // listener reports changes only, so the first fill is done by hand.
    modelListener_ = model_->addChangeListener([this] { refresh(); });
    refresh();
    // Sizes the body at once instead of waiting for the first posted layout request.
    fitBodyHeight();
}

// Covers a dialog that is destroyed without its route having closed. After a normal close this is
// a further call on a model that is already closed.
MathInputDialog::~MathInputDialog() { model_->close(); }

void MathInputDialog::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    // A dialog can be shown more than once, but the signal must be connected once. If no route is
    // found the flag stays false and the next show tries again.
    if (routeWatched_) return;
    // A barrier tap or Escape closes the route, not the dialog: close the
    // model at that moment, before the fade-out, so no pending sync lands.
    if (auto* route = platform::ui::ModalRoute::of(this)) {
        routeWatched_ = true;
        connect(route, &platform::ui::ModalRoute::closing, this, [this] { model_->close(); });
    }
}

// Equal stretch gives the two buttons the same width. A click just tells the model; which button
// looks selected is decided in refresh() from the model's mode.
QWidget* MathInputDialog::buildModeSwitch() {
    auto* panel = new FramedPanel;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    visualMode_ = new Button(QStringLiteral("UI 搭建"), ButtonVariant::ghost);
    customMode_ = new Button(QStringLiteral("代码生成"), ButtonVariant::ghost);
    for (auto* button : {visualMode_, customMode_}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    connect(visualMode_, &QAbstractButton::clicked, this, [this] { model_->setMode(MathInputMode::visual); });
    connect(customMode_, &QAbstractButton::clicked, this, [this] { model_->setMode(MathInputMode::custom); });
    return panel;
}

// Lays out the fixed frame of the visual mode. The breadcrumb row and the chip host are left empty
// here and filled by refreshVisualArea(), which also sets what is visible.
QWidget* MathInputDialog::buildVisualArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(heading(QStringLiteral("嵌套搭建编辑")));
    back_ = iconButton(QStringLiteral("arrow_back"), QStringLiteral("返回上一级"), area);
    top->addWidget(back_);
    top->addStretch();
    clear_ = iconButton(QStringLiteral("delete_sweep"), QStringLiteral("清空当前层"), area);
    top->addWidget(clear_);
    column->addLayout(top);
    // The visual editor is asked for at the time of the click, not captured when the button is
    // built.
    connect(back_, &QAbstractButton::clicked, this, [this] { model_->visualEditor().goUpOneLevel(); });
    connect(clear_, &QAbstractButton::clicked, this, [this] { model_->visualEditor().clearCurrentSlot(); });

    auto* path = new QHBoxLayout;
    path->setSpacing(8);
    path->addWidget(caption(QStringLiteral("嵌套路径")));
    auto* crumbScroll = new platform::ui::ScrollArea;
    crumbScroll->setWidgetResizable(true);
    crumbScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    crumbScroll->setFixedHeight(34);
    crumbs_ = new QWidget;
    auto* crumbRow = new QHBoxLayout(crumbs_);
    crumbRow->setContentsMargins(0, 0, 0, 0);
    crumbRow->setSpacing(2);
    crumbScroll->setWidget(crumbs_);
    path->addWidget(crumbScroll, 1);
    column->addLayout(path);

    partPanel_ = new FramedPanel;
    auto* partColumn = new QVBoxLayout(partPanel_);
    partColumn->setContentsMargins(12, 10, 12, 12);
    partColumn->setSpacing(8);
    auto* partHead = new QHBoxLayout;
    partHead->addWidget(new Label(QStringLiteral("选择要编辑的部分"), TextRole::label));
    partHead->addStretch();
    gridButtons_ = new QWidget;
    auto* gridRow = new QHBoxLayout(gridButtons_);
    gridRow->setContentsMargins(0, 0, 0, 0);
    gridRow->setSpacing(4);
    // Each button names its row or column beside its + or −: two bare
    // pairs of + and − would look alike.
    struct GridAction {
        const char* icon;
        const char* label;
        const char* tip;
    };
    // The order is a contract: the connections below and gridButton() address these buttons by
    // index, 0 and 1 for rows, 2 and 3 for columns, adding before removing.
    const GridAction gridActions[] = {{"add", "行", "添加一行"}, {"remove", "行", "删除一行"},
                                      {"add", "列", "添加一列"}, {"remove", "列", "删除一列"}};
    for (const auto& action : gridActions) {
        // The label and tip are not ASCII and must be decoded as UTF-8; the icon names are plain
        // ASCII, for which Latin-1 is enough.
        auto* button = new Button(QString::fromUtf8(action.label), platform::ui::ButtonVariant::ghost, gridButtons_);
        button->setLeadingIcon(QString::fromLatin1(action.icon));
        button->setIconPixelSize(16);
        button->setAccessibleName(QString::fromUtf8(action.tip));
        (void)new platform::ui::Tooltip(button, QString::fromUtf8(action.tip));
        gridRow->addWidget(button);
        gridButtonList_.append(button);
    }
    connect(gridButtonList_[0], &QAbstractButton::clicked, this, [this] { model_->addGridRow(); });
    connect(gridButtonList_[1], &QAbstractButton::clicked, this, [this] { model_->removeGridRow(); });
    connect(gridButtonList_[2], &QAbstractButton::clicked, this, [this] { model_->addGridColumn(); });
    connect(gridButtonList_[3], &QAbstractButton::clicked, this, [this] { model_->removeGridColumn(); });
    partHead->addWidget(gridButtons_);
    partColumn->addLayout(partHead);
    chipHost_ = new QWidget;
    chips_ = new content::toolbar::WrappingRunLayout(chipHost_, 6, 6);
    chips_->setRunAlignment(Qt::AlignLeft);
    partColumn->addWidget(chipHost_);
    column->addWidget(partPanel_);

    levelSection_ = new QWidget;
    auto* levelColumn = new QVBoxLayout(levelSection_);
    levelColumn->setContentsMargins(0, 0, 0, 0);
    levelColumn->setSpacing(8);
    levelColumn->addWidget(heading(QStringLiteral("当前层编辑")));
    auto* levelPanel = new FramedPanel;
    auto* levelRow = new QHBoxLayout(levelPanel);
    levelRow->setContentsMargins(6, 6, 6, 6);
    levelRow->setSpacing(4);
    auto& visual = model_->visualEditor();
    // The editor works directly on the visual editor's level controller, so typed text reaches the
    // builder without a copy being kept in step here.
    levelEditor_ = new platform::richtext::RichTextEditor(visual.levelController());
    levelEditor_->setObjectName(QStringLiteral("math-level-editor"));
    levelEditor_->setPlaceholderText(QStringLiteral("输入内容或从模板库插入公式"));
    levelEditor_->setFrameShape(QFrame::NoFrame);
    // The panel behind it is the field; the editor paints no box of its own.
    levelEditor_->viewport()->setAutoFillBackground(false);
    clearBase(*levelEditor_);
    levelEditor_->setFixedHeight(kLevelEditorHeight);
    // The callback gets a weak reference, so the embed builder held by the editor does not keep
    // the visual editor alive.
    levelEditor_->setEmbedBuilders(
        {std::make_shared<MathEmbedBuilder>(openTappedElementCallback(visual.weak_from_this()))});
    // From here on the builder can query and move the keyboard focus through the shared focus
    // object.
    focus_->editor = levelEditor_;
    levelRow->addWidget(levelEditor_, 1);
    // It shares the level editor's controller, so a chosen symbol goes into the same text that is
    // being edited.
    auto* symbols = new SymbolInsertButton(visual.levelController(), {.iconOnly = true});
    levelRow->addWidget(symbols, 0, Qt::AlignTop);
    levelColumn->addWidget(levelPanel);
    column->addWidget(levelSection_);

    library_ = new QWidget;
    auto* libraryColumn = new QVBoxLayout(library_);
    libraryColumn->setContentsMargins(0, 0, 0, 0);
    libraryColumn->setSpacing(6);
    libraryColumn->addWidget(heading(QStringLiteral("模板库")));
    // One captioned, wrapping row of buttons for each group. The buttons are also filed by kind
    // for templateButton(); a kind listed twice would leave the later button in the map.
    for (const auto& group : mathTemplateGroups()) {
        libraryColumn->addSpacing(4);
        libraryColumn->addWidget(caption(group.title));
        auto* host = new QWidget;
        auto* runs = new content::toolbar::WrappingRunLayout(host, 6, 6);
        runs->setRunAlignment(Qt::AlignLeft);
        for (const auto kind : group.kinds) {
            auto* button = new Button(templateDisplayNameOf(kind), ButtonVariant::outline);
            button->setSize(platform::ui::ButtonSize::small);
            runs->addWidget(button);
            templateButtons_[kind] = button;
            // The kind is captured by value because the loop variable is gone by the time of a
            // click.
            connect(button, &QAbstractButton::clicked, this, [this, kind] { model_->visualEditor().insertTemplate(kind); });
        }
        libraryColumn->addWidget(host);
    }
    column->addWidget(library_);
    return area;
}

QWidget* MathInputDialog::buildCodeArea() {
    auto* area = new QWidget;
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new Label(QStringLiteral("LaTeX 代码"), TextRole::label));
    codeField_ = new QPlainTextEdit;
    codeField_->setObjectName(QStringLiteral("math-latex-code"));
    codeField_->setPlaceholderText(QStringLiteral("如 \\frac{1}{2}"));
    const int line = codeField_->fontMetrics().lineSpacing();
    // Two text lines plus 12 of slack: a line spacing of 20 gives a height of 52.
    codeField_->setFixedHeight(line * 2 + 12);
    codeField_->setFrameShape(QFrame::NoFrame);
    codeField_->viewport()->setAutoFillBackground(false);
    clearBase(*codeField_);
    // LaTeX needs no ligatures or kerning: with shaping skipped, a keystroke
    // in a long formula lays its line out in well under half the time.
    // Scripts that need shaping are shaped all the same.
    QFont codeFont = codeField_->font();
    codeFont.setStyleStrategy(QFont::PreferNoShaping);
    codeField_->setFont(codeFont);
    // Filled before textChanged is connected, so the opening text is not sent back to the model as
    // if it had been typed.
    codeField_->setPlainText(model_->code().text());
    auto* frame = new FramedPanel;
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(8, 4, 8, 4);
    frameLayout->addWidget(codeField_);
    column->addWidget(frame);
    column->addWidget(caption(QStringLiteral("提示：代码生成模式需要输入 LaTeX 代码")));
    // The first text was set without the signal, so its blocks are marked by hand.
    keepShapedGlyphs(*codeField_->document());
    connect(codeField_, &QPlainTextEdit::textChanged, this, [this] {
        // An edit can add blocks, for example when several lines are pasted, and those need the
        // flag too.
        keepShapedGlyphs(*codeField_->document());
        // Once the model is closed, changes to the field stay in the field.
        if (model_->isOpen()) model_->code().setText(codeField_->toPlainText());
    });
    return area;
}

QWidget* MathInputDialog::buildFontRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(heading(QStringLiteral("公式字号")));
    layout->addSpacing(8);
    fontSize_ = new Button(QString(), ButtonVariant::outline);
    fontSize_->setObjectName(QStringLiteral("math-font-size"));
    new platform::ui::Tooltip(fontSize_, QStringLiteral("点击展开/收起滑条"));
    layout->addWidget(fontSize_);
    layout->addSpacing(12);
    slider_ = new platform::ui::Slider;
    // The slider works on a position from 0 to 1, not on a font size; the model translates between
    // the two.
    slider_->setRange(0, 1);
    layout->addWidget(slider_, 1);
    layout->addSpacing(8);
    sliderRange_ = caption(MathInputDialogModel::sliderRangeLabel(), 11);
    layout->addWidget(sliderRange_);
    layout->addStretch(0);
    connect(fontSize_, &QAbstractButton::clicked, this, [this] { model_->toggleFontSlider(); });
    connect(slider_, &platform::ui::Slider::valueChanged, this, [this](double value) {
        // Snaps the position to the nearest whole step: if the step were 0.1, a position of 0.37
        // would be passed on as 0.4.
        const double stepped = std::round(value / MathInputDialogModel::kSliderStep) * MathInputDialogModel::kSliderStep;
        model_->slideFontSize(stepped);
    });
    return row;
}

// Brings the widgets in line with the model on each reported change. It can be called at any time
// and repeatedly, because everything it sets is read afresh from the model.
void MathInputDialog::refresh() {
    // A closed model is not read again, so the dialog keeps its last look while it disappears.
    if (!model_->isOpen()) return;
    const auto state = model_->state();
    const bool visual = state.mode == MathInputMode::visual;
    visualMode_->setVariant(visual ? ButtonVariant::primary : ButtonVariant::ghost);
    customMode_->setVariant(visual ? ButtonVariant::ghost : ButtonVariant::primary);
    preview_->setPreview(mathFormulaPreviewOf(model_->preview(), platform::math::mathRenderer()));
    visualArea_->setVisible(model_->showsVisualArea());
    codeArea_->setVisible(model_->showsCodeArea());
    // setPlainText() resets the caret and the undo history. While the user types, both texts
    // already agree, so the field is left alone; it is replaced only when the text was changed
    // elsewhere.
    if (codeField_->toPlainText() != model_->code().text()) {
        // Without the blocker, textChanged would write the model's own text back into the model in
        // the middle of this refresh.
        const QSignalBlocker blocker(codeField_);
        codeField_->setPlainText(model_->code().text());
    }
    confirm_->setEnabled(model_->confirmEnabled());
    fontSize_->setText(model_->fontSizeLabel());
    fontSize_->setTrailingIcon(model_->fontSliderOpen() ? QStringLiteral("keyboard_arrow_up")
                                                        : QStringLiteral("keyboard_arrow_down"));
    slider_->setVisible(model_->fontSliderOpen());
    sliderRange_->setVisible(model_->fontSliderOpen());
    // During a drag the handle belongs to the pointer; setting it to the model's stepped value
    // would make it jump under the user's hand.
    if (!slider_->isDragging()) slider_->setValue(model_->sliderValue());
    // Hidden in code mode: shown again from the builder once it is visible.
    if (model_->showsVisualArea() && model_->visualEditor().version() != shownVersion_) refreshVisualArea();
}

bool MathInputDialog::eventFilter(QObject* watched, QEvent* event) {
    // The request is observed and then passed on, so the content still carries out its own layout.
    if (watched == bodyContent_ && event->type() == QEvent::LayoutRequest) fitBodyHeight();
    return Dialog::eventFilter(watched, event);
}

// The body is as high as its content up to the limit: content of 480 gives 480, content of 900
// gives 620 and scrolls.
void MathInputDialog::fitBodyHeight() {
    const int height = std::min(kBodyMaxHeight, bodyContent_->sizeHint().height());
    // setFixedHeight() sets both limits, so both must match before the call can be skipped.
    // Skipping it keeps an unchanged height from causing more layout work.
    if (bodyScroll_->minimumHeight() == height && bodyScroll_->maximumHeight() == height) return;
    bodyScroll_->setFixedHeight(height);
}

// Rebuilds what depends on the current level. refresh() calls it when the visual area is showing
// and the version has moved on, so changes made in code mode are picked up on the way back.
void MathInputDialog::refreshVisualArea() {
    auto& visual = model_->visualEditor();
    // Noted first, so that a refresh arriving during the rebuild would find this version already
    // handled.
    shownVersion_ = visual.version();
    back_->setVisible(model_->showsBackButton());
    clear_->setVisible(model_->showsClearButton());
    clear_->setEnabled(model_->clearEnabled());

    auto* crumbRow = crumbs_->layout();
    // This drops the trailing stretch as well, which is why it is added again after the loop.
    clearLayout(crumbRow);
    const QStringList labels = model_->pathLabels();
    for (int i = 0; i < labels.size(); ++i) {
        if (i > 0) crumbRow->addWidget(caption(QStringLiteral("›"), 13));
        // The last label is the level being edited: it is highlighted and gets no click handler.
        // Three labels give A › B › C, with A and B leading back to their levels.
        const bool current = i + 1 == labels.size();
        auto* crumb = new Button(labels.at(i), current ? ButtonVariant::secondary : ButtonVariant::ghost);
        crumb->setSize(platform::ui::ButtonSize::small);
        crumb->setProperty("mathCrumb", true);
        if (!current) connect(crumb, &QAbstractButton::clicked, this, [this, i] { model_->tapPathLabel(i); });
        crumbRow->addWidget(crumb);
    }
    // The downcast holds because buildVisualArea() installed a QHBoxLayout on crumbs_; another
    // layout type there would break it.
    static_cast<QHBoxLayout*>(crumbRow)->addStretch();

    partPanel_->setVisible(model_->showsPartChooser());
    gridButtons_->setVisible(model_->showsGridButtons());
    // Chips hold a rendered snapshot of their part, so they are replaced instead of updated.
    clearLayout(chips_);
    for (const auto& chip : model_->partChips()) {
        auto* button = new MathSlotChipButton(mathSlotChipViewOf(chip, platform::math::mathRenderer()), chipHost_);
        // The chip's own index goes back to the model, not its position in this loop. It is copied
        // because the chip reference does not outlive the loop.
        const int index = chip.index;
        connect(button, &QAbstractButton::clicked, this, [this, index] { model_->tapPartChip(index); });
        chips_->addWidget(button);
    }
    // A different number or width of chips can wrap into a different number of rows, so the
    // surrounding layout has to ask for the height again.
    chipHost_->updateGeometry();
    levelSection_->setVisible(model_->showsLevelEditor());
    library_->setVisible(model_->showsTemplateLibrary());
}

platform::ui::Button* MathInputDialog::modeButton(MathInputMode mode) const {
    return mode == MathInputMode::visual ? visualMode_ : customMode_;
}

// Null for a kind that no template group lists.
platform::ui::Button* MathInputDialog::templateButton(MathTemplateKind kind) const {
    const auto it = templateButtons_.find(kind);
    return it == templateButtons_.end() ? nullptr : it->second;
}

// Read from the layout and not from the children of chipHost_, since chips removed by a rebuild
// remain children until their deferred deletion runs.
QList<QAbstractButton*> MathInputDialog::partChips() const {
    QList<QAbstractButton*> chips;
    for (int i = 0; i < chips_->count(); ++i)
        if (auto* chip = qobject_cast<QAbstractButton*>(chips_->itemAt(i)->widget())) chips.append(chip);
    return chips;
}

// The cast filters the row: the "›" captions are labels and the closing stretch has no widget, so
// just the path buttons remain, outermost level first.
QList<QAbstractButton*> MathInputDialog::breadcrumb() const {
    QList<QAbstractButton*> crumbs;
    for (int i = 0; i < crumbs_->layout()->count(); ++i)
        if (auto* button = qobject_cast<Button*>(crumbs_->layout()->itemAt(i)->widget())) crumbs.append(button);
    return crumbs;
}

// value() gives null for an index out of range instead of asserting.
platform::ui::Button* MathInputDialog::gridButton(int index) const { return gridButtonList_.value(index); }

void MathInputDialog::confirmDialog() {
    // A second click during the closing phase finds the model closed and does nothing.
    if (!model_->isOpen()) return;
    // The route closes with the result true only if the model accepts; otherwise the dialog stays
    // open with its content.
    if (model_->confirm()) platform::ui::closeModalOf(this, true);
}

// The model is told before the route closes, so it hears of the cancel before the route's closing
// signal closes it. No result is passed on, unlike after a confirm.
void MathInputDialog::cancelDialog() {
    model_->cancel();
    platform::ui::closeModalOf(this);
}

}  // namespace content::formulas

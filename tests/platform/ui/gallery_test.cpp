// Renders the kit's widgets in light and dark for two accents into
// ui-gallery.png in $LORVAN_RENDER_DIR, when set, for a person to look at.
#include "platform/ui/alert.h"
#include "platform/ui/avatar.h"
#include "platform/ui/badge.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/dialog.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/progress_spinner.h"
#include "platform/ui/slider.h"
#include "platform/ui/switch.h"
#include "platform/ui/text_field.h"
#include "platform/ui/toaster.h"
#include "platform/ui/tooltip.h"

#include "support/render_output.h"
#include "ui_test.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace ui_testing {
namespace {

using namespace platform::ui;

// Lays the widgets out from left to right in a new box, which takes them as children. The stretch
// at the end absorbs spare width, so the controls stay at the left instead of being spread over
// the panel.
QWidget* row(std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* w : widgets) layout->addWidget(w);
    layout->addStretch(1);
    return box;
}

// One panel: every kind of control in one theme, and a dialog over a page.
QWidget* panel(AccentPreset accent, Brightness brightness) {
    // The nesting built here is scope, toaster, scaffold, body. The theme scope is outermost so
    // that everything in the panel, toasts included, lies inside it, and the toaster wraps the
    // scaffold so that its toasts can cover the header too.
    auto* scope = new ThemeScope(themePreset(accent, brightness));
    auto* toaster = new Toaster;
    auto* scaffold = new PageScaffold;
    auto* header = new PageHeader(QStringLiteral("%1 · %2").arg(accentPresetName(accent),
                                                                  brightness == Brightness::dark ? "dark" : "light"));
    header->addLeading(Button::iconButton(icons::arrowBack));
    header->addTrailing(new Badge("查阅", BadgeVariant::secondary));
    scaffold->setHeader(header);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    // Kept in a variable because the tooltip is attached to this button later, after the window is
    // shown.
    auto* icon = Button::iconButton(icons::moreHorizontal, ButtonVariant::outline);
    auto* disabled = new Button("禁用");
    disabled->setEnabled(false);
    auto* withIcon = new Button("播放", ButtonVariant::secondary);
    withIcon->setLeadingIcon(icons::playArrow);
    column->addWidget(row({new Button("主要"), new Button("次要", ButtonVariant::secondary),
                           new Button("描边", ButtonVariant::outline), new Button("幽灵", ButtonVariant::ghost)}));
    column->addWidget(row({new Button("删除", ButtonVariant::destructive), new Button("链接", ButtonVariant::link),
                           withIcon, disabled, icon, Button::iconButton(icons::close)}));
    // A badge without text, stripped of its padding and fixed at 8 by 8, serves as a dot. With the
    // default padding it would have no room at that size.
    auto* dot = new Badge;
    BadgeStyle dotStyle;
    dotStyle.padding = QMargins();
    dot->setStyle(dotStyle);
    dot->setVariant(BadgeVariant::destructive);
    dot->setFixedSize(8, 8);
    column->addWidget(row({new Badge("推荐"), new Badge("2/5", BadgeVariant::secondary),
                           new Badge("已驳回", BadgeVariant::destructive), new Badge("草稿", BadgeVariant::outline), dot,
                           new ProgressSpinner(SpinnerSize::small), new ProgressSpinner(SpinnerSize::medium)}));

    auto* card = new Card;
    card->setTitle("最终答案");
    card->setDescription("题目内容加载失败时显示这里的说明文字。");
    auto* form = new QWidget;
    auto* formColumn = new QVBoxLayout(form);
    formColumn->setContentsMargins(0, 6, 0, 0);
    auto* field = new TextField;
    field->setPlaceholderText("输入命令...");
    field->setLeadingIcon(icons::search);
    auto* filled = new TextField;
    filled->setText("13800138000");
    filled->setError(true);
    formColumn->addWidget(field);
    formColumn->addWidget(filled);
    auto* checked = new Checkbox("记住密码");
    checked->setChecked(true);
    auto* on = new Switch;
    on->setChecked(true);
    auto* slider = new Slider;
    slider->setValue(0.6);
    formColumn->addWidget(row({checked, new Checkbox("自动登录"), on, new Switch, slider}));
    card->setContent(form);
    column->addWidget(card);
    // A dialog open over a small page of its own.
    auto* host = new OverlayHost;
    auto* behind = new Label("页面内容在对话框后面。", TextRole::bodyMedium);
    behind->setAlignment(Qt::AlignCenter);
    host->setChild(behind);
    // The host gets a fixed height because its child is a single line of text. Left to the layout
    // it would be too low for the dialog that opens over it.
    host->setFixedHeight(230);
    column->addWidget(host);

    auto* tile = new ListTile("张老师", "作者 · 12 个题谱");
    auto* avatar = new Avatar(36);
    tile->setLeading(avatar);
    tile->setTrailing(new Badge("在线", BadgeVariant::outline));
    column->addWidget(tile);
    column->addWidget(new Alert("暂存库为空", "把节点拖到这里暂存，稍后再放回题谱。"));
    column->addWidget(new Alert("同步失败", "余额不足，同步已中断", AlertVariant::destructive));

    // Takes up the height left over, so the controls above keep their own heights in a tall panel.
    column->addStretch(1);

    scaffold->setContent(body);
    toaster->setChild(scaffold);
    scope->setChild(toaster);
    // The caller gets only the scope back, so the three widgets it still needs travel as dynamic
    // properties. They are stored as QObject pointers, and the reader has to use the same names
    // and cast back with qobject_cast.
    scope->setProperty("host", QVariant::fromValue(static_cast<QObject*>(host)));
    scope->setProperty("toaster", QVariant::fromValue(static_cast<QObject*>(toaster)));
    scope->setProperty("tip", QVariant::fromValue(static_cast<QObject*>(icon)));
    return scope;
}

using UiGallery = UiTest;

// Works in two passes. The first builds the four panels into a grid and shows the window; the
// second opens a dialog, two toasts and a tooltip in each, since overlays need hosts that are
// already laid out. The whole is then grabbed once, and an enlarged detail is cut from that image.
TEST_F(UiGallery, RendersEveryControlInLightAndDarkForTwoAccents) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::vector<QWidget*> panels;
    int column = 0;
    for (const AccentPreset accent : {AccentPreset::blue, AccentPreset::rose}) {
        int line = 0;
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
            QWidget* p = panel(accent, brightness);
            // Accents run across and brightness runs down, so the blue light panel is at the top
            // left and the rose dark one at the bottom right. The detail image counts on this
            // order.
            layout->addWidget(p, line++, column);
            panels.push_back(p);
        }
        ++column;
    }
    window->setChild(grid);
    // Each panel gets 560 by 900, which puts the second column at x 560 and the second row at y
    // 900.
    window->resize(2 * 560, 2 * 900);
    showWindow();

    std::vector<Outcome<QVariant>*> kept;
    // Holds on to what observing each dialog returned for as long as the test runs, as the dialogs
    // stay open until the end.
    std::vector<std::shared_ptr<Outcome<QVariant>>> dialogs;
    // A tooltip belongs to this vector and not to its target, so the vector has to live until the
    // image is grabbed.
    std::vector<std::unique_ptr<Tooltip>> tips;
    for (QWidget* p : panels) {
        auto* host = qobject_cast<OverlayHost*>(p->property("host").value<QObject*>());
        // The child of the panel's own host is passed as the context, so each dialog opens over
        // the small page of its panel and not over the whole window.
        dialogs.push_back(observe(showDialog(host->child(), [] {
            auto* dialog = new Dialog("提示", "网络连接失败，请稍后重试。");
            dialog->addCloseAction("取消", ButtonVariant::outline);
            dialog->addCloseAction("知道了", ButtonVariant::primary);
            dialog->setCloseButtonVisible(true);
            return dialog;
        })));
        auto* toaster = qobject_cast<Toaster*>(p->property("toaster").value<QObject*>());
        toaster->show({.title = "已保存", .description = "题谱已同步到服务器", .icon = icons::check, .duration = 0ms});
        toaster->show({.title = "余额不足，同步已中断", .variant = ToastVariant::destructive, .duration = 0ms});
        auto* tipTarget = qobject_cast<QWidget*>(p->property("tip").value<QObject*>());
        tips.push_back(std::make_unique<Tooltip>(tipTarget, "更多操作"));
        // Opened through the controller, since no mouse is hovering and four bubbles have to be
        // visible at once.
        tips.back()->controller()->show();
    }
    // Gives the opening animations time to run, so that the grab doesn't catch widgets half faded
    // in.
    advance(500ms);

    const QImage image = window->grab().toImage();
    ASSERT_TRUE(testing_support::saveRender(image, "ui-gallery"));
    // A grab has device pixels: 1120 wide at a ratio of 1, 2240 at a ratio of 2.
    EXPECT_EQ(image.width(), 2 * 560 * image.devicePixelRatio());
    // The controls of one light and one dark panel, twice as large.
    QImage detail(1120, 1200, QImage::Format_ARGB32);
    // The image starts with undefined pixels, but the two drawings of 1120 by 600 cover all 1200
    // rows, so it needs no fill.
    QPainter painter(&detail);
    painter.drawImage(QRect(0, 0, 1120, 600), image.copy(0, 40, 560, 300));
    // x 560 is the second column, and y 940 is the second row at 900 plus the same 40 skipped at
    // the top of the light panel. Drawing 560 by 300 into 1120 by 600 doubles the size.
    painter.drawImage(QRect(0, 600, 1120, 600), image.copy(560, 940, 560, 300));
    // The painter has to let go of the image before it is saved.
    painter.end();
    ASSERT_TRUE(testing_support::saveRender(detail, "ui-gallery-detail"));
    // Drops the tooltips while the window and the buttons they are attached to still exist.
    tips.clear();
}

}  // namespace
}  // namespace ui_testing

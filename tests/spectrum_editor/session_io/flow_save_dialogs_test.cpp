/*
 * Checks the flow-save dialogs by searching the widget trees that their builders return, then
 * draws each dialog to image files. A test keeps one dialog in a unique_ptr for its assertions and
 * hands the renderer a lambda that builds further ones, because the themed window takes over the
 * dialog it shows. The images are not compared with anything; the expectations on labels, buttons
 * and fonts decide the result.
 */
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "spectrum_editor/session/views/flow_save_dialogs.h"

#include <QDir>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Used both as the height given to the builders and as the height of the rendered window, so a
// limit computed from it fits the picture: 60 percent is 420 pixels.
constexpr int kWindowHeight = 700;

// The dialog in a themed window of the run's size, rendered to PNG in both
// themes for looking at (LORVAN_RENDER_DIR, else the temporary folder).
void renderInBothThemes(const std::function<QWidget*()>& build, const QString& name) {
    // Each pass needs a dialog of its own: the window lives on the stack and deletes its children
    // when the pass ends. That is why a builder is passed in and not a finished widget.
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        platform::ui::ThemeScope window(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        window.resize(900, kWindowHeight);
        auto* column = new QVBoxLayout(&window);
        auto* dialog = build();
        dialog->setFixedWidth(460);
        // Adding the dialog to the window's layout makes the window its parent, so nothing here
        // deletes it.
        column->addWidget(dialog, 0, Qt::AlignCenter);
        window.show();
        // Lets the queued show and layout events run before the window is grabbed.
        QCoreApplication::processEvents();
        const QString dir = qEnvironmentVariableIsSet("LORVAN_RENDER_DIR") ? qEnvironmentVariable("LORVAN_RENDER_DIR")
                                                                            : QDir::tempPath();
        // The folder must already exist, since saving a pixmap does not create it. The result of
        // the save has no influence on the test.
        window.grab().save(dir + u'/' + name +
                           (brightness == platform::ui::Brightness::dark ? QStringLiteral("-dark.png")
                                                                         : QStringLiteral("-light.png")));
    }
}

// The search is recursive, so labels inside a scroll area are found as well as those placed
// directly in the dialog.
QStringList texts(const QWidget& dialog) {
    QStringList all;
    for (const auto* label : dialog.findChildren<platform::ui::Label*>()) all << label->text();
    return all;
}

TEST(FlowSaveDialogsTest, WarningsAreBulletedInABodyThatScrollsBeyondSixtyPercentOfTheWindow) {
    QStringList warnings;
    for (int i = 1; i <= 40; ++i)
        warnings << QStringLiteral("第%1步的结论没有引用任何已知命题，建议补充依据后再保存，以免读者看不懂推导的来源").arg(i);
    std::unique_ptr<QWidget> dialog(editor::buildFlowWarningsConfirmDialog(warnings, kWindowHeight));
    const auto all = texts(*dialog);
    EXPECT_TRUE(all.contains(QStringLiteral("存在未修复提示")));
    EXPECT_TRUE(all.contains(QStringLiteral("当前途衡存在以下问题，确定继续保存吗？")));
    // The bullet is part of the label's own text, so the whole string has to match, prefix
    // included.
    EXPECT_TRUE(all.contains(QStringLiteral("• ") + warnings[0]));
    const auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // The limit is 700 * 60 / 100 = 420. A widget without a height limit reports Qt's very large
    // default maximum, so this also fails if no limit was set at all.
    EXPECT_LE(scroll->maximumHeight(), kWindowHeight * 60 / 100);
    std::vector<QString> buttons;
    for (const auto* button : dialog->findChildren<platform::ui::Button*>()) buttons.push_back(button->text());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), QStringLiteral("继续保存")), buttons.end());
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), QStringLiteral("返回修改")), buttons.end());
    renderInBothThemes([&] { return editor::buildFlowWarningsConfirmDialog(warnings, kWindowHeight); },
                       QStringLiteral("flow-warnings-confirm"));
}

TEST(FlowSaveDialogsTest, EachViolationRecordIsASemiBoldLabelOverItsBulletedMessages) {
    std::vector<editor::FlowFixRecord> records;
    for (int i = 1; i <= 12; ++i)
        records.push_back({QStringLiteral("第%1题 · 途衡").arg(i),
                           {QStringLiteral("命题「已知量与所求量」被引用，但不在本途衡的命题台账中"),
                            QStringLiteral("第2步引用了已删除的命题")}});
    std::unique_ptr<QWidget> dialog(editor::buildFlowViolationsDialog(records, kWindowHeight));
    const auto labels = dialog->findChildren<platform::ui::Label*>();
    int bold = 0;
    int bullets = 0;
    for (const auto* label : labels) {
        // Weight 600 is Qt's semi-bold. The suffix keeps semi-bold labels other than the record
        // headings out of the count.
        if (label->font().weight() == 600 && label->text().endsWith(QStringLiteral("途衡"))) ++bold;
        if (label->text().startsWith(QStringLiteral("• "))) {
            ++bullets;
            // A font sized in points reports a pixel size of -1, so the size has to be set in
            // pixels to pass.
            EXPECT_EQ(label->font().pixelSize(), 13);
        }
    }
    EXPECT_EQ(bold, 12);
    // Twelve records with two messages each give 24 bullets under 12 headings.
    EXPECT_EQ(bullets, 24);
    EXPECT_TRUE(texts(*dialog).contains(QStringLiteral("无法保存")));
    renderInBothThemes([&] { return editor::buildFlowViolationsDialog(records, kWindowHeight); },
                       QStringLiteral("flow-violations"));
}

}  // namespace

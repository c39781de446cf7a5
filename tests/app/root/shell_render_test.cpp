// Renders the shell's screens in light and dark and in two palettes, four to
// a sheet, into $LORVAN_RENDER_DIR when set, for a person to look at. Checks that each picture holds the theme's
// background and more than it.
#include "app/dialogs/provider_scope.h"
#include "support/render_output.h"
#include "app/dialogs/report_error.h"
#include "app/dialogs/ui_pump.h"
#include "app/errors/app_error.h"
#include "app/palette/command_palette.h"
#include "app/palette/command_palette_host.h"
#include "app/palette/command_registry.h"
#include "app/palette/meta_shortcut.h"
#include "app/root/app_theme_settings.h"
#include "app/shell/landscape_notice.h"
#include "app/shell/shell_navigator.h"
#include "app/shell/soft_update_banner.h"
#include "app/shell/update_launcher.h"
#include "app/shell/update_required_page.h"
#include "app/state/app_config_provider.h"
#include "app/version/version_gate_provider.h"
#include "platform/async/unawaited.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/ui/label.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/theme_scope.h"
#include "platform/ui/toaster.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

using app::root::AppThemeModeOption;
using app::root::AppThemePalette;
using app::version::VersionGateMode;
using app::version::VersionGateResult;

// A version gate whose answer is fixed when it is built. Its mode is handed over directly and not
// worked out from the version numbers, so a scene can ask for a hard block or a soft prompt
// without arranging versions to produce it.
class FixedGate final : public app::version::VersionGate {
public:
    explicit FixedGate(VersionGateMode mode) : mode_(mode) {}
    // The coroutine awaits nothing, so the result is ready without a network or timer. The current
    // 1.3.2 lies below both the minimum and the recommended 2.0.0, which gives the screens an
    // outdated version to show in either mode.
    QCoro::Task<VersionGateResult> build() override {
        VersionGateResult result;
        result.mode = mode_;
        result.currentVersion = QStringLiteral("1.3.2");
        app::version::ResolvedVersionPolicy policy;
        policy.platformKey = QStringLiteral("macos");
        policy.message = QStringLiteral("当前版本已停止支持，请更新后继续使用。");
        policy.minSupportedVersion = QStringLiteral("2.0.0");
        policy.recommendedVersion = QStringLiteral("2.0.0");
        result.policy = policy;
        co_return result;
    }

private:
    VersionGateMode mode_;
};

// The caller owns the returned container; render puts it straight into a unique_ptr. The lambdas
// capture mode and launcherThrows by value because the container may call them after this function
// has returned.
platform::state::Container* makeContainer(VersionGateMode mode, bool launcherThrows) {
    return new platform::state::Container(
        {app::config::appConfigProvider.overrideWithValue(app::config::AppConfig{}),
         app::version::versionGateProvider.overrideWith([mode] { return std::make_shared<FixedGate>(mode); }),
         app::shell::updateLauncherProvider.overrideWithValue(
             [launcherThrows](auto, auto) -> QCoro::Task<app::updater::UpdateLaunchResult> {
                 // The co_return below makes this lambda a coroutine, so the exception is kept in
                 // the task and reaches whoever awaits it, not the code that merely calls the
                 // launcher.
                 if (launcherThrows) throw platform::StateError(QStringLiteral("no browser"));
                 co_return app::updater::UpdateLaunchResult::started();
             })});
}

// The page comes back without a parent, so whoever receives it has to place it in a widget tree.
// The landscape scene does so with setParent, the others by handing it to a host or to the
// navigator.
QWidget* samplePage() {
    auto* scaffold = new platform::ui::PageScaffold;
    scaffold->setHeader(new platform::ui::PageHeader(QStringLiteral("我的题谱")));
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(new platform::ui::Label(QStringLiteral("高一物理 · 力学"), platform::ui::TextRole::titleMedium));
    column->addWidget(new platform::ui::Label(QStringLiteral("牛顿第二定律的应用（12 个题型）"), platform::ui::TextRole::bodyMedium));
    // The stretch takes the spare height, which keeps both labels at the top of the body.
    column->addStretch(1);
    scaffold->setContent(body);
    return scaffold;
}

// One scene: what it shows inside the shell's layers, and what it does once shown.
struct Scene {
    QString name;
    // The widget returned here is the same pointer that after receives, which is why the scenes
    // can static_cast it back to the type they created.
    std::function<QWidget*(platform::state::Container&)> content;
    // May be empty for a scene that needs no action; render tests it before calling.
    std::function<void(QWidget* page)> after;
    // A scene that names no mode gets the hard block; only the soft banner asks for another one.
    VersionGateMode gate = VersionGateMode::hardBlock;
    bool launcherThrows = false;
};

// The dialog and the toast scenes both use this error, so their pictures differ by display mode
// and not by content.
app::errors::UnknownAppError sampleError() {
    return app::errors::UnknownAppError(app::errors::AppErrorCode::unknown, QStringLiteral("timeout"),
                                        QStringLiteral("网络连接失败，请检查网络后重试"));
}

// Builds the layers from the inside out: page, navigator, toaster, theme, provider scope. Each
// call makes its own container and widgets, so nothing a scene did in one picture, such as opening
// the palette, carries over to the next.
QImage render(const Scene& scene, AppThemePalette palette, platform::ui::Brightness brightness) {
    std::unique_ptr<platform::state::Container> container(makeContainer(scene.gate, scene.launcherThrows));
    auto theme = app::root::buildAppTheme({palette, AppThemeModeOption::system}, brightness);
    auto* page = scene.content(*container);
    auto* navigator = new app::shell::ShellNavigator(page);
    auto* toaster = new platform::ui::Toaster;
    toaster->setChild(navigator);
    auto* themed = new platform::ui::ThemeScope(theme);
    themed->setChild(toaster);
    // The scope refers to the container, so it is declared after it: locals are destroyed in
    // reverse order, and the container outlives the scope.
    app::dialogs::ProviderScope scope(*container);
    scope.setChild(themed);
    scope.resize(900, 600);
    scope.show();
    // Events run once before the scene acts, so that after works on a page that has been shown and
    // has had a chance to receive its providers' answers.
    shell_test::pumpFor(50);
    if (scene.after) scene.after(page);
    // The longer wait gives a detached update, a dialog, a toast or the palette time to appear.
    // Grabbing right after the action could picture the screen before it.
    shell_test::pumpFor(400);
    QImage image = scope.grab().toImage();
    // The picture is already taken, so the widgets can go. They leave while the container is still
    // alive, and the pump lets events queued by their removal run before it is destroyed.
    scope.setChild(nullptr);
    shell_test::pumpFor(10);
    return image;
}

// Lays the tiles out in two columns and two rows with a gap of 8, so it needs at least one tile,
// shows at most four and takes the first one's size for all. Tiles of 900×600 give a sheet of
// 1808×1208, and tile 3 lands at column 1, row 1, which is (908, 608).
QImage sheet(const std::vector<QImage>& tiles) {
    const QSize size = tiles.front().size();
    QImage out(size.width() * 2 + 8, size.height() * 2 + 8, QImage::Format_RGB32);
    // The grey stays visible only in the gaps and in places no tile covers.
    out.fill(Qt::gray);
    QPainter painter(&out);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        painter.drawImage(int(i % 2) * (size.width() + 8), int(i / 2) * (size.height() + 8), tiles[i]);
    return out;
}

TEST(ShellRenders, EachScreenInLightAndDarkAndTwoPalettes) {
    app::palette::registerCommandScope(app::palette::CommandScope::global, [](platform::state::Ref&) {
        std::vector<app::palette::WorkspaceCommand> commands;
        // Fills in one command. Its execute does nothing, because the palette is only drawn here
        // and no command is run.
        const auto add = [&](QString id, QString title, QString icon, std::optional<QString> label) {
            app::palette::WorkspaceCommand c;
            c.id = std::move(id);
            c.title = std::move(title);
            c.icon = std::move(icon);
            c.shortcutLabel = std::move(label);
            c.execute = [](const auto&) -> QCoro::Task<> { co_return; };
            commands.push_back(std::move(c));
        };
        add("mindmap.undo", "撤销", "undo", "Cmd+Z");
        add("mindmap.redo", "重做", "redo", "Cmd+Shift+Z");
        add("mindmap.save", "保存到本地", "save", "Cmd+S");
        // The one command without a shortcut, so the picture also has a row with no key label.
        add("mindmap.sync", "同步到云端", "cloud_upload", std::nullopt);
        add("node.addChild", "新建子节点", "add", "Tab");
        return commands;
    });
    // The fields are given in the order of Scene: name, content, after, gate, launcherThrows. An
    // empty pair of braces in third place means that nothing happens after showing.
    const std::vector<Scene> scenes{
        {"update_required", [](auto& c) { return new app::shell::UpdateRequiredPage(c); }, {}},
        {"update_failed", [](auto& c) { return new app::shell::UpdateRequiredPage(c); },
         [](QWidget* page) {
             // This scene sets launcherThrows, so the update started here meets the launcher's
             // StateError. The callback returns void and cannot await the task, hence the detached
             // start; the second pump in render gives it time to fail and the page time to show
             // it.
             platform::async::startDetached(static_cast<app::shell::UpdateRequiredPage*>(page)->startUpdate());
         },
         VersionGateMode::hardBlock, true},
        {"soft_update_banner", [](auto& c) { return new app::shell::SoftUpdateBanner(c, samplePage()); }, {},
         VersionGateMode::softPrompt},
        {"command_palette", [](auto& c) { return new app::palette::CommandPaletteHost(c, samplePage()); },
         [](QWidget* page) { static_cast<app::palette::CommandPaletteHost*>(page)->palette()->setOpen(true); }},
        {"error_dialog", [](auto&) { return samplePage(); },
         [](QWidget* page) {
             app::dialogs::presentAppError(sampleError(), "Render", app::dialogs::ErrorDisplayMode::dialog, page);
         }},
        {"toast", [](auto&) { return samplePage(); },
         [](QWidget* page) { app::dialogs::presentAppError(sampleError(), "Render", app::dialogs::ErrorDisplayMode::toast, page); }},
        {"landscape_notice",
         [](auto&) {
             // The notice covers a page, so both become children of a plain holder. The holder has
             // no layout, which is why each is sized by hand to the 900×600 that render gives the
             // window. The notice is created last and therefore stacks above the page.
             auto* holder = new QWidget;
             auto* page = samplePage();
             // Reparented before the holder is first shown, so the page becomes visible together
             // with it.
             page->setParent(holder);
             page->resize(900, 600);
             auto* notice = new app::shell::LandscapeNotice(QStringLiteral("退出演示"), false, [] {}, holder);
             notice->resize(900, 600);
             return holder;
         },
         {}},
    };
    // Palettes form the outer loop and brightness the inner one, so on each sheet the top row is
    // blue, the bottom row rose, the left column light and the right column dark.
    for (const auto& scene : scenes) {
        std::vector<QImage> tiles;
        for (const auto palette : {AppThemePalette::blue, AppThemePalette::rose}) {
            for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
                auto image = render(scene, palette, brightness);
                // The theme is built again from the same inputs as in render, to learn which
                // background colour this picture should have.
                const auto background = app::root::buildAppTheme({palette, AppThemeModeOption::system}, brightness)
                                            .colors.background.rgb();
                // Counts the samples that are not the background, taking every seventh pixel both
                // ways. A 900×600 picture gives 129 × 86 = 11094 samples, of which more than 50
                // must differ, so an empty page in the plain background colour fails.
                int other = 0;
                for (int y = 0; y < image.height(); y += 7)
                    for (int x = 0; x < image.width(); x += 7) other += image.pixel(x, y) != background;
                EXPECT_GT(other, 50) << scene.name.toStdString();
                tiles.push_back(std::move(image));
            }
        }
        EXPECT_TRUE(testing_support::saveRender(sheet(tiles), scene.name));
    }
    // Puts an empty value in place of the sample commands, which were registered outside this
    // test's own objects. The checks above are EXPECTs and do not end the test, so a failed
    // picture still leads here.
    app::palette::registerCommandScope(app::palette::CommandScope::global, {});
}

}  // namespace

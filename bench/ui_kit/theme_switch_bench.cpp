// One ratio, measured in the same run: switching a shown window of 2,000 kit
// widgets (labels, buttons, checkboxes, switches, list tiles and cards) from
// dark to light and back through its ThemeScope, against Qt setting the same
// two palettes on a shown tree of plain widgets of the same shape and size
// (target: under 2x).
// Each switch includes the layout passes it asks for.
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/switch.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <utility>

namespace {

namespace ui = platform::ui;

constexpr int kWidgets = 2000;

const ui::Theme& darkTheme() {
    static const ui::Theme theme = ui::themePreset(ui::AccentPreset::blue, ui::Brightness::dark);
    return theme;
}
const ui::Theme& lightTheme() {
    static const ui::Theme theme = ui::themePreset(ui::AccentPreset::blue, ui::Brightness::light);
    return theme;
}

// Kit widgets in rows of five; a list tile counts its own two labels.
int addKitRow(QVBoxLayout* column, int i) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->addWidget(new ui::Label(QStringLiteral("第 %1 行").arg(i)));
    layout->addWidget(new ui::Button(QStringLiteral("确定")));
    layout->addWidget(new ui::Checkbox(QStringLiteral("记住")));
    layout->addWidget(new ui::Switch);
    auto* card = new ui::Card;
    layout->addWidget(card);
    column->addWidget(row);
    column->addWidget(new ui::ListTile(QStringLiteral("设置 %1").arg(i), QStringLiteral("说明")));
    return 8;
}

struct KitWindow {
    KitWindow() : scope(darkTheme()) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        for (int i = 0, made = 0; made < kWidgets; ++i) made += addKitRow(column, i);
        scope.setChild(page);
        scope.resize(600, 800);
        scope.show();
        QCoreApplication::processEvents();
    }
    void switchTo(const ui::Theme& theme) {
        scope.setTheme(theme);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    ui::ThemeScope scope;
};

// A plain widget of about a control's size, so that the plain tree lays out
// over as much of the window (and past it) as the kit's does.
QWidget* plainControl() {
    auto* widget = new QWidget;
    widget->setMinimumSize(48, 32);
    return widget;
}

// The same tree of plain widgets: rows of four, a box of two hidden ones
// (the card's title and description) and a box of two (the tile's texts).
struct PlainWindow {
    PlainWindow() : dark(ui::paletteFor(darkTheme())), light(ui::paletteFor(lightTheme())) {
        auto* column = new QVBoxLayout(&root);
        for (int made = 0; made < kWidgets; made += 8) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            for (int j = 0; j < 4; ++j) layout->addWidget(plainControl());
            auto* card = new QWidget;
            auto* cardColumn = new QVBoxLayout(card);
            for (int j = 0; j < 2; ++j) {
                auto* hidden = new QWidget;
                cardColumn->addWidget(hidden);
                hidden->hide();
            }
            layout->addWidget(card);
            column->addWidget(row);
            auto* tile = new QWidget;
            auto* tileRow = new QHBoxLayout(tile);
            auto* texts = new QVBoxLayout;
            tileRow->addLayout(texts);
            texts->addWidget(plainControl());
            texts->addWidget(plainControl());
            column->addWidget(tile);
        }
        root.setPalette(dark);
        root.resize(600, 800);
        root.show();
        QCoreApplication::processEvents();
    }
    void switchTo(const QPalette& palette) {
        root.setPalette(palette);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QWidget root;
    QPalette dark;
    QPalette light;
};

void BM_KitWidgetsSwitchTheme(benchmark::State& state) {
    KitWindow window;
    for (auto _ : state) {
        window.switchTo(lightTheme());
        window.switchTo(darkTheme());
    }
}
BENCHMARK(BM_KitWidgetsSwitchTheme)->Unit(benchmark::kMillisecond);

void BM_PlainWidgetsSetPalette(benchmark::State& state) {
    PlainWindow window;
    for (auto _ : state) {
        window.switchTo(window.light);
        window.switchTo(window.dark);
    }
}
BENCHMARK(BM_PlainWidgetsSetPalette)->Unit(benchmark::kMillisecond);

// The best of many rounds of each, the two taking turns, so that a busy
// machine weighs on both alike.
template <class A, class B>
std::pair<qint64, qint64> bestOfInTurns(A a, B b) {
    qint64 bestA = std::numeric_limits<qint64>::max();
    qint64 bestB = bestA;
    const auto time = [](auto& run) {
        QElapsedTimer timer;
        timer.start();
        run();
        return timer.nsecsElapsed();
    };
    for (int i = 0; i < 31; ++i) {
        bestA = std::min(bestA, time(a));
        bestB = std::min(bestB, time(b));
    }
    return {bestA, bestB};
}

void reportRatio() {
    KitWindow kit;
    PlainWindow plain;
    const int kitWidgets = static_cast<int>(kit.scope.findChildren<ui::Label*>().size() +
                                            kit.scope.findChildren<QAbstractButton*>().size() +
                                            kit.scope.findChildren<ui::Card*>().size() +
                                            kit.scope.findChildren<ui::ListTile*>().size());
    const int kitTree = static_cast<int>(kit.scope.findChildren<QWidget*>().size());
    const int plainWidgets = static_cast<int>(plain.root.findChildren<QWidget*>().size());
    const auto [themed, bare] = bestOfInTurns(
        [&] {
            kit.switchTo(lightTheme());
            kit.switchTo(darkTheme());
        },
        [&] {
            plain.switchTo(plain.light);
            plain.switchTo(plain.dark);
        });
    std::printf("dark to light and back: %d kit widgets (%d widgets in all) %.2f ms, %d plain widgets %.2f ms: "
                "%.2fx (target under 2x)\n",
                kitWidgets, kitTree, double(themed) / 1e6, plainWidgets, double(bare) / 1e6,
                double(themed) / double(bare));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    reportRatio();
    benchmark::Shutdown();
    return 0;
}

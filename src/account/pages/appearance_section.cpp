/*
 * Builds two groups of clickable option tiles from two constant tables and keeps a check mark on
 * the tile that matches the stored theme setting. A click goes only to the settings provider's
 * notifier; no click handler touches a mark. The marks change in refresh(), which reads the
 * setting through the watcher and compares it with the table row at each tile's index. The tile
 * vectors therefore have to keep the order of the tables, and both have to be filled before the
 * watcher's first refresh.
 */
#include "account/pages/appearance_section.h"

#include "account/pages/accent_palette.h"
#include "platform/async/unawaited.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/icons.h"
#include "platform/ui/label.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/tile_group.h"

#include <QPainter>
#include <QVBoxLayout>

namespace account::pages {

namespace {

using app::root::AppThemeModeOption;
using app::root::AppThemePalette;

// Plain pointers to UTF-8 literals, so that the table can be constexpr; the constructor turns them
// into QString when it builds the tile.
struct PaletteText {
    AppThemePalette palette;
    const char* title;
    const char* description;
};
// Row i belongs to paletteTiles_[i]. The order is the same as in kPaletteDisplayOrder in the
// header, so a row added or moved here needs the same change there.
constexpr PaletteText kPaletteTexts[] = {
    {AppThemePalette::blue, "Blue", "标准蓝，信息感强"},       {AppThemePalette::rose, "Rose", "柔和玫红，视觉活跃"},
    {AppThemePalette::orange, "Orange", "暖橙色调，亲和明快"}, {AppThemePalette::yellow, "Yellow", "亮黄点缀，活力突出"},
    {AppThemePalette::green, "Green", "自然绿，轻盈清晰"},     {AppThemePalette::violet, "Violet", "紫色基调，辨识度高"},
};

struct ModeText {
    AppThemeModeOption mode;
    // An icon name for paintIcon(), not text for the user; ModeIcon paints it.
    const char* icon;
    const char* title;
    const char* description;
};
// Row i belongs to modeTiles_[i], as with the palettes.
constexpr ModeText kModeTexts[] = {
    {AppThemeModeOption::dark, "dark_mode", "深色", "始终使用深色样式"},
    {AppThemeModeOption::light, "light_mode", "浅色", "始终使用浅色样式"},
    {AppThemeModeOption::system, "monitor", "跟随系统", "根据设备当前亮度自动切换"},
};

// A 10 x 10 circle of the palette's colour, centred in 24 x 24.
class ThemeColourSwatch final : public QWidget {
public:
    // The colour is fixed when the swatch is built: it shows what the palette would give, whatever
    // theme is active. The 24 x 24 size is shared with the other marks, so the texts of all tiles
    // line up.
    explicit ThemeColourSwatch(QColor colour) : colour_(colour) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen would draw half its width outside the ellipse and make the circle larger than 10.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour_);
        // (24 - 10) / 2 = 7 leaves the same margin on each side.
        painter.drawEllipse(QRectF(7, 7, 10, 10));
    }

private:
    QColor colour_;
};

// The check in the primary colour when selected, else an empty circle.
class ThemeOptionCheckMark final : public platform::ui::Themed<QWidget> {
public:
    ThemeOptionCheckMark() { setFixedSize(24, 24); }
    void setSelected(bool selected) {
        selected_ = selected;
        // The state shows only through paintEvent(), so without a repaint request the old icon
        // could stay on screen.
        update();
    }
    [[nodiscard]] bool selected() const { return selected_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The colours are read from the theme at each paint, so none is stored that could go stale
        // after a theme change.
        platform::ui::paintIcon(painter, QRectF(rect()),
                                selected_ ? platform::ui::icons::check : QStringLiteral("radio_button_unchecked"),
                                selected_ ? theme().colors.primary : theme().colors.mutedForeground, 20);
    }

private:
    bool selected_ = false;
};

class ModeIcon final : public platform::ui::Themed<QWidget> {
public:
    explicit ModeIcon(QString name) : name_(std::move(name)) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        platform::ui::paintIcon(painter, QRectF(rect()), name_, theme().colors.foreground, 20);
    }

private:
    QString name_;
};

// The tile's mark, kept on the tile: the mark has no meta-object of its own
// for findChild to tell it from the tile's other children.
constexpr char kMarkProperty[] = "themeOptionCheckMark";

// The cast is unchecked, so this is only for tiles made by optionTile(), where the property is
// set. For another tile it gives null, and refresh() uses the result without a test.
ThemeOptionCheckMark* markOf(const platform::ui::ListTile* tile) {
    return static_cast<ThemeOptionCheckMark*>(tile->property(kMarkProperty).value<QWidget*>());
}

// The shared shape of both groups' tiles: they differ only in the leading widget. The mark starts
// unselected; refresh() sets it later.
platform::ui::ListTile* optionTile(const QString& title, const QString& description, QWidget* leading) {
    auto* tile = new platform::ui::ListTile(title, description);
    tile->titleLabel()->setTextRole(platform::ui::TextRole::bodyLarge);
    tile->titleLabel()->setWeight(500);
    tile->setLeading(leading);
    auto* mark = new ThemeOptionCheckMark;
    tile->setTrailing(mark);
    // Stored as QWidget*, the very type that markOf() and isMarked() ask the variant for; under
    // another pointer type they could read null.
    tile->setProperty(kMarkProperty, QVariant::fromValue<QWidget*>(mark));
    tile->setClickable(true);
    return tile;
}

platform::ui::Label* groupTitle(const QString& text) {
    auto* title = new platform::ui::Label(text, platform::ui::TextRole::label, platform::ui::ColorRole::mutedForeground);
    return title;
}

}  // namespace

// Unlike markOf() this accepts a tile without the property and answers false for it. The tile
// itself must not be null.
bool AppearanceSection::isMarked(const platform::ui::ListTile* tile) {
    const auto* mark = tile->property(kMarkProperty).value<QWidget*>();
    return mark && static_cast<const ThemeOptionCheckMark*>(mark)->selected();
}

AppearanceSection::AppearanceSection(platform::state::Container& container, QWidget* parent)
    : Themed<QWidget>(parent), container_(container) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(groupTitle(QStringLiteral("颜色")));
    auto* colours = new platform::ui::TileGroup;
    for (const auto& text : kPaletteTexts) {
        auto* tile = optionTile(QString::fromUtf8(text.title), QString::fromUtf8(text.description),
                                new ThemeColourSwatch(paletteSwatchColor(text.palette)));
        // A copy of the value for the handler, which runs long after the loop has ended.
        const auto palette = text.palette;
        // With the section as context object the connection ends when the section is destroyed, so
        // the captured pointer is not used after that.
        connect(tile, &platform::ui::ListTile::clicked, this, [this, palette] {
            // The notifier is looked up at the click, not kept from construction. A slot cannot
            // await the task, so it runs detached under a name.
            platform::async::startDetached(container_.read(app::root::appThemeSettingsProvider.notifier())->setPalette(palette),
                                           QStringLiteral("AppearanceSection.setPalette"));
        });
        colours->addCustomTile(tile);
        paletteTiles_.push_back(tile);
    }
    column->addWidget(colours);
    // The layout already puts 8 between the group and the next title; a spacer of 12 - 8 = 4
    // brings the gap to 12.
    column->addSpacing(12 - column->spacing());

    column->addWidget(groupTitle(QStringLiteral("显示模式")));
    auto* modes = new platform::ui::TileGroup;
    for (const auto& text : kModeTexts) {
        auto* tile = optionTile(QString::fromUtf8(text.title), QString::fromUtf8(text.description),
                                new ModeIcon(QString::fromUtf8(text.icon)));
        const auto mode = text.mode;
        connect(tile, &platform::ui::ListTile::clicked, this, [this, mode] {
            platform::async::startDetached(container_.read(app::root::appThemeSettingsProvider.notifier())->setThemeMode(mode),
                                           QStringLiteral("AppearanceSection.setThemeMode"));
        });
        modes->addCustomTile(tile);
        modeTiles_.push_back(tile);
    }
    column->addWidget(modes);

    // Created last because refresh() walks both tile vectors, and assigned before the first
    // refresh because refresh() goes through watcher_.
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { refresh(); });
    watcher_->refresh();
}

void AppearanceSection::refresh() {
    const auto settings = watcher_->watch(app::root::appThemeSettingsProvider);
    // Every mark is set, not just the new one, which also clears the former choice. With orange
    // stored, index 2 becomes true and the other five false.
    for (std::size_t i = 0; i < paletteTiles_.size(); ++i)
        markOf(paletteTiles_[i])->setSelected(kPaletteTexts[i].palette == settings.palette);
    for (std::size_t i = 0; i < modeTiles_.size(); ++i)
        markOf(modeTiles_[i])->setSelected(kModeTexts[i].mode == settings.mode);
}

}  // namespace account::pages

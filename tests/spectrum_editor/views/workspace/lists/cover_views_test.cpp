/*
 * Builds the library's cover, info-form and scope-note widgets straight from plain arguments, with
 * no workspace page around them, and reads back their labels, child widgets and geometry. Where
 * laid-out geometry matters, the widget sits in a theme scope that is shown, and is measured after
 * events have run. The scope note gets its remark field through the shared workspaceViewSlots()
 * table, so a test that fills localMemoField empties it again; a factory left there would carry
 * over into later tests. The last test puts the widgets into one window per theme and saves a
 * picture of it.
 */
#include "app/shared_views/skeletons.h"
#include "app/shared_views/small_shared_views.h"
#include "platform/state/container.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "protocol/models/spectrum.h"
#include "spectrum_editor/session/node_actions/workspace_view_slots.h"
#include "spectrum_editor/views/library/content_scope_note.h"
#include "spectrum_editor/views/library/spectrum_cover_preview.h"
#include "spectrum_editor/views/library/spectrum_info_skeletons.h"
#include "support/render_output.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace lib = spectrum_editor::views::library;
namespace ui = platform::ui;
using ui::Brightness;

// Searches the whole subtree, hidden labels included, so an empty list means that no label was
// built, not just that none is visible.
QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const auto* label : widget.findChildren<QLabel*>()) texts << label->text();
    return texts;
}

protocol::models::Ptr<protocol::models::ServerNode> aNode() {
    return protocol::models::ServerNode::create(
        {.id = protocol::Uuid::parse(QStringLiteral("5c09e000-0000-4000-8000-000000000001")),
         .childrenIds = std::vector<protocol::Uuid>{},
         .title = QStringLiteral("牛顿运动定律"),
         .kind = protocol::models::ServerNodeKind::section,
         .problems = std::vector<protocol::models::Ptr<protocol::models::Problem>>{}});
}

// Width is the smaller of 0.9 × available and 520, height is width × 9 / 16: 400 gives 360 ×
// 202.5, while 2000 would give 1800 and is capped at 520 × 292.5. Infinity and NaN, which a layout
// without a bound can yield, also end at the cap; zero and negative widths end at an empty size.
TEST(SpectrumCoverViews, TheBoxIsNineTenthsOfTheWidthAtMost520At16By9) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double available;
        double width;
        double height;
    } cases[] = {{2000, 520, 292.5}, {400, 360, 202.5}, {inf, 520, 292.5},
                 {std::nan(""), 520, 292.5}, {0, 0, 0}, {-40, 0, 0}};
    for (const auto& c : cases) {
        const auto size = lib::SpectrumCoverPreview::frameSizeFor(c.available);
        EXPECT_DOUBLE_EQ(size.width(), c.width) << c.available;
        EXPECT_DOUBLE_EQ(size.height(), c.height) << c.available;
    }
    // The header image's placeholder follows the same rules once laid out.
    ui::ThemeScope scope(ui::themePreset(ui::AccentPreset::blue, Brightness::light));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    // Default margins would narrow the column below 400 and shift the box, so the expected
    // rectangle holds only without them.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* skeleton = new lib::SpectrumHeaderImageSkeleton;
    layout->addWidget(skeleton);
    layout->addStretch(1);
    scope.setChild(column);
    scope.resize(400, 400);
    scope.show();
    // Layout work arrives as posted events; the geometry below is settled only once they have been
    // handled.
    QCoreApplication::processEvents();
    auto* box = skeleton->findChild<QWidget*>(QString::fromLatin1(lib::SpectrumHeaderImageSkeleton::kKey));
    ASSERT_NE(box, nullptr);
    // 0.9 × 400 = 360, leaving (400 − 360) / 2 = 20 on the left; QRect holds whole pixels, so the
    // height of 202.5 is expected as 203.
    EXPECT_EQ(box->geometry(), QRect(20, 0, 360, 203)) << "centred, 360 × 202.5";
}

// The status line follows an order: a shown image needs no text, cleared outranks a stored cover,
// and a stored cover outranks the empty wording. The clear button is missing only in the case with
// no pick, no stored cover and no clearing.
TEST(SpectrumCoverViews, TheErrataCoverSectionTellsWhatItHoldsWhileNoImageShows) {
    const struct {
        bool picked;
        bool existing;
        bool cleared;
        std::optional<QString> status;
        bool clearOffered;
    } cases[] = {
        {false, true, false, QStringLiteral("封面已设置"), true},   // a stored cover not downloaded
        {true, true, true, QStringLiteral("已清空封面"), true},     // cleared after a pick
        {false, false, false, QStringLiteral("暂无封面"), false},
        {true, false, false, std::nullopt, true},                 // the picked image shows
    };
    for (const auto& c : cases) {
        // 32 × 18 is already 16:9, the proportion of the cover box.
        QImage image(32, 18, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        lib::PublishedMetadataErrataForm form(
            {.image = c.picked ? new lib::CoverImageView(image) : nullptr, .hasExistingCover = c.existing, .cleared = c.cleared});
        EXPECT_EQ(form.pickButton()->text(), QStringLiteral("选择封面"));
        EXPECT_EQ(form.clearButton() != nullptr, c.clearOffered) << c.picked << c.existing << c.cleared;
        if (c.status) {
            ASSERT_NE(form.statusLine(), nullptr);
            EXPECT_EQ(form.statusLine()->text(), *c.status);
        } else {
            // With the image showing, the line is not built at all; an empty label would fail
            // here.
            EXPECT_EQ(form.statusLine(), nullptr);
        }
    }
}

TEST(SpectrumCoverViews, TheInfoFormPlaceholderScrollsOnlyWhenAsked) {
    for (const bool scrollable : {false, true}) {
        lib::SpectrumInfoFields fields(scrollable);
        EXPECT_EQ(fields.objectName(), QStringLiteral("edit-spectrum-view-skeleton"));
        // The flag decides only whether a scroll area is built; the object name and the two field
        // titles are the same either way.
        EXPECT_EQ(fields.findChild<QScrollArea*>() != nullptr, scrollable);
        EXPECT_EQ(labelTexts(fields), (QStringList{QStringLiteral("题谱名称"), QStringLiteral("题谱描述")}));
    }
}

TEST(ContentScopeNote, TakesNoSpaceHiddenAndShowsTheRemarkFieldOfItsSlotKeyedByTheNode) {
    platform::state::Container container;
    const auto node = aNode();
    lib::ContentScopeNote hidden(container, 1001, node, false);
    // Zero for both hints lets a layout give the hidden note no room, and no label is built inside
    // it either.
    EXPECT_EQ(hidden.sizeHint(), QSize(0, 0));
    EXPECT_EQ(hidden.minimumSizeHint(), QSize(0, 0));
    EXPECT_TRUE(labelTexts(hidden).isEmpty());

    // An empty slot: the two notes alone.
    lib::ContentScopeNote bare(container, 1001, node, true);
    EXPECT_EQ(labelTexts(bare), (QStringList{QStringLiteral("题谱内容 · 发布后供读者查看；作者待办除外"),
                                             QStringLiteral("仅存当前设备 · 不进入题谱内容 · 不会同步给读者")}));
    EXPECT_EQ(bare.memoField(), nullptr);

    std::optional<std::int64_t> askedSpectrum;
    editor::NodePtr askedNode;
    // The factory records what it is asked for in locals captured by reference, so it must not
    // stay in the slot after this test.
    editor::workspaceViewSlots().localMemoField = [&](editor::Container&, std::int64_t spectrumId, editor::NodePtr of) {
        askedSpectrum = spectrumId;
        askedNode = of;
        return new QLineEdit;
    };
    lib::ContentScopeNote shown(container, 1001, node, true);
    // Emptied before the first ASSERT, which could otherwise return early with the factory still
    // in place. The field checked below exists all the same, because the note has already called
    // the slot while being constructed.
    editor::workspaceViewSlots().localMemoField = nullptr;
    ASSERT_NE(shown.memoField(), nullptr);
    // The factory returns an unnamed line edit, so the name seen here was set by the note.
    EXPECT_EQ(shown.memoField()->objectName(), node->id().toString());
    EXPECT_EQ(askedSpectrum, 1001);
    EXPECT_EQ(askedNode, node);
}

TEST(SpectrumCoverViews, RenderInBothThemes) {
    platform::state::Container container;
    // Captures nothing, so it can serve the notes of both theme passes.
    editor::workspaceViewSlots().localMemoField = [](editor::Container&, std::int64_t, editor::NodePtr) {
        auto* field = new QLineEdit;
        field->setPlaceholderText(QStringLiteral("本机备忘（可选）"));
        return field;
    };
    for (const auto brightness : {Brightness::light, Brightness::dark}) {
        ui::ThemeScope scope(ui::themePreset(ui::AccentPreset::blue, brightness));
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setSpacing(12);
        QImage image(320, 180, QImage::Format_RGB32);
        image.fill(QColor(70, 130, 180));
        layout->addWidget(new lib::PublishedMetadataErrataForm({.image = new lib::CoverImageView(image)}));
        layout->addWidget(new lib::PublishedMetadataErrataForm({.hasExistingCover = true}));
        layout->addWidget(new lib::SpectrumCoverPreview(nullptr, nullptr, nullptr, QStringLiteral("cover-empty")));
        layout->addWidget(new lib::SpectrumHeaderImageSkeleton);
        layout->addWidget(new lib::ContentScopeNote(container, 1001, aNode(), true));
        layout->addWidget(new lib::ContentScopeNote(container, 1001, aNode(), false));
        layout->addWidget(new app::shared_views::TodoListSkeleton);
        // The alignment keeps the button at its own width; without it the column would stretch the
        // button across.
        layout->addWidget(new app::shared_views::DialogCloseButton, 0, Qt::AlignRight);
        layout->addStretch(1);
        auto* side = new QWidget;
        auto* sideLayout = new QVBoxLayout(side);
        sideLayout->addWidget(new lib::SpectrumInfoFields(false));
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->addWidget(column, 1);
        rowLayout->addWidget(side, 1);
        scope.setChild(row);
        scope.resize(1100, 1900);
        scope.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(testing_support::saveRender(scope, brightness == Brightness::dark
                                                           ? QStringLiteral("spectrum-cover-views-dark")
                                                           : QStringLiteral("spectrum-cover-views-light")));
    }
    editor::workspaceViewSlots().localMemoField = nullptr;
}

}  // namespace

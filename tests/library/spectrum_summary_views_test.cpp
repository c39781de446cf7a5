/*
 * Checks the index card and the summary row that present a spectrum: cover size, cover loading,
 * titles, description text and taps. Small helpers build the models from JSON, put cover images in
 * the fixture's object store and count the address requests the server has received. The cover
 * tests store drafts and images first, then build the widget and run the event loop until its
 * cover slot holds an image or an icon. The request count then tells whether a cover was asked for
 * once, or not at all.
 */
#include "library/pages/author_spectrum_index_card.h"
#include "library/pages/spectrum_summary_row.h"
#include "learning/views/spectrum_cover_view.h"
#include "platform/ui/hover_card_frame.h"
#include "platform/ui/label.h"

#include "library_fixture.h"

#include <QEnterEvent>
#include <QTest>

namespace library {
namespace {

using account_pages_testing::render;
using library_testing::coverPng;
using library_testing::Json;
using library_testing::LibraryTest;
namespace models = protocol::models;

class SpectrumSummaryViewsTest : public LibraryTest {
protected:
    // A missing name or cover leaves its key out of the JSON, which differs from a blank string:
    // that one is passed on as it is.
    models::Ptr<models::AuthorSpectrumIndexItem> item(std::int64_t id, std::optional<QString> name,
                                                      std::optional<QString> cover) {
        Json json = {{"spectrumId", id}, {"isPublished", true}};
        if (name) json["spectrumName"] = name->toStdString();
        if (cover) json["themeImage"] = cover->toStdString();
        return models::AuthorSpectrumIndexItem::fromJson(json);
    }
    // Starts from the physics spectrum's JSON, so fields not set here keep values the model can
    // already read. Without a cover, a themeImage already in that JSON stays.
    models::Ptr<models::Spectrum> spectrum(std::int64_t id, const char* description, std::optional<QString> cover) {
        Json json = physics.editSpectrum->toJson()["spectrum"];
        json["id"] = id;
        json["spectrumName"] = "力学综合";
        json["description"] = description;
        if (cover) json["themeImage"] = cover->toStdString();
        return models::Spectrum::fromJson(json);
    }
    // The path is built from the spectrum id, kUserA and the key, so the draft that goes with it
    // has to belong to kUserA and name the same key.
    void storeCover(std::int64_t id, const QString& key) {
        objects.put(testing_support::SpectrumCoverCalls::coverPath(id, account_testing::kUserA, key),
                    {coverPng(), "image/png"});
    }
    std::size_t addressCalls() {
        return server.requestsTo(QStringLiteral("cos"), QStringLiteral("getSpectrumThemePicSignedUrl")).size();
    }
    // Gives an empty string while the slot has no content, so a comparison with a placeholder's
    // name fails instead of crashing.
    static QString shownKey(learning::views::SpectrumCoverView* cover) {
        return cover->content() ? cover->content()->objectName() : QString();
    }
};

TEST_F(SpectrumSummaryViewsTest, TheIndexCardsCoverFollowsTheHeightItIsGiven) {
    struct Case {
        int height;
        int cover;
    };
    // At 400 the cover gets 280, between the two limits. At 150 it stops at 80, and at 1000 it
    // stops at 292, the height an unbounded card also reports below.
    for (const Case c : {Case{400, 280}, Case{150, 80}, Case{1000, 292}}) {
        auto* parent = show(new QWidget);
        auto* card = new library::pages::AuthorSpectrumIndexCard(*container, item(7, QStringLiteral("光学"), {}), [] {}, parent);
        card->resize(480, c.height);
        card->show();
        // Lets the pending show, resize and layout events run; read earlier, the cover's height
        // could still be the one from before the layout.
        QCoreApplication::processEvents();
        EXPECT_EQ(card->cover()->height(), c.cover) << c.height;
    }
    // Laid out on its own, nothing bounds it.
    library::pages::AuthorSpectrumIndexCard alone(*container, item(7, {}, {}), [] {});
    EXPECT_EQ(alone.coverHeight(), 292);
}

TEST_F(SpectrumSummaryViewsTest, TheIndexCardShowsItsCoverOrWhyNot) {
    const QString me = account_testing::kUserA;
    addDraft(51, "有封面", 0, me, QStringLiteral("c51.png"));
    addDraft(52, "封面丢失", 1, me, QStringLiteral("c52.png"));
    // Only 51 gets an image. Draft 52 names a cover that is not in the object store, which leads
    // to the broken image icon.
    storeCover(51, QStringLiteral("c51.png"));
    auto* column = show(new QWidget);
    auto* layout = new QVBoxLayout(column);
    int taps = 0;
    auto* withCover = new library::pages::AuthorSpectrumIndexCard(*container, item(51, QStringLiteral("有封面"), QStringLiteral("c51.png")), [&] { ++taps; });
    auto* missing = new library::pages::AuthorSpectrumIndexCard(*container, item(52, QStringLiteral("封面丢失"), QStringLiteral("c52.png")), [] {});
    auto* blank = new library::pages::AuthorSpectrumIndexCard(*container, item(53, {}, QStringLiteral("   ")), [] {});
    for (auto* card : {withCover, missing, blank}) layout->addWidget(card);
    // Both cards are awaited together because their loads may finish in either order.
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<app::shared_views::NetworkImage*>(withCover->cover()->content()) != nullptr &&
               missing->cover()->content()->property("icon").toString() == QStringLiteral("broken_image");
    }));
    EXPECT_EQ(missing->cover()->content()->property("iconSize").toReal(), 48);
    // Blanks are no cover: the placeholder, and no call for it.
    EXPECT_EQ(shownKey(blank->cover()), QStringLiteral("author_spectrum_index_card_placeholder"));
    // The icon sizes tell the two cases apart: 48 for a cover that failed to load, 50 for the
    // placeholder of a card with none.
    EXPECT_EQ(blank->cover()->content()->property("iconSize").toReal(), 50);
    // One request each for 51 and 52, and none for 53.
    EXPECT_EQ(addressCalls(), 2u);
    // Without a name the title is just the prefix, its trailing space included.
    EXPECT_EQ(blank->title()->text(), QStringLiteral("题谱 "));
    EXPECT_EQ(withCover->title()->text(), QStringLiteral("题谱 有封面"));

    // Hovering changes the frame's fill and asks nothing again.
    const QColor idle = withCover->frame()->currentFill();
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    // sendEvent delivers at once, so the fill can be read on the next line without running the
    // event loop.
    QCoreApplication::sendEvent(withCover->frame(), &enter);
    EXPECT_NE(withCover->frame()->currentFill(), idle);
    EXPECT_EQ(withCover->cover()->requests(), 1);
    column->resize(480, 1400);
    QTest::qWait(50);
    render(*scope, QStringLiteral("author_spectrum_index_cards"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(withCover->frame(), &leave);
    EXPECT_EQ(withCover->frame()->currentFill(), idle);
    EXPECT_EQ(addressCalls(), 2u);

    // A click anywhere on it, or Enter, taps it.
    QTest::mouseClick(withCover->title(), Qt::LeftButton);
    withCover->frame()->setFocus();
    QTest::keyClick(withCover->frame(), Qt::Key_Return);
    // One tap from the mouse and one from the key. The click went to the title label, so it had to
    // reach the card from a child widget.
    EXPECT_EQ(taps, 2);
}

TEST_F(SpectrumSummaryViewsTest, TheSummaryRowAsksForItsCoverOnlyWhileSomeoneIsSignedIn) {
    const QString me = account_testing::kUserA;
    addDraft(61, "摘要", 0, me, QStringLiteral("c61.png"));
    storeCover(61, QStringLiteral("c61.png"));
    // The sign-out has to come before the row is built, so that the row starts with nobody signed
    // in and its first look at the cover makes no request.
    signOut();
    settleUserState();
    auto* row = show(new library::pages::SpectrumSummaryRow(*container, spectrum(61, "", QStringLiteral("c61.png"))));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownKey(row->thumbnail()), QStringLiteral("publish-cover-placeholder"));
    EXPECT_EQ(addressCalls(), 0u);
    EXPECT_EQ(row->description()->text(), QStringLiteral("暂无描述"));

    // The row is not rebuilt: the one already on show must notice the sign-in and ask for its
    // cover, once.
    signIn(me, QStringLiteral("tok-lib"));
    ASSERT_TRUE(waitUntil(
        [&] { return qobject_cast<app::shared_views::NetworkImage*>(row->thumbnail()->content()) != nullptr; }));
    EXPECT_EQ(addressCalls(), 1u);
    EXPECT_EQ(row->thumbnail()->size(), QSize(96, 54));
    QTest::qWait(50);
    render(*scope, QStringLiteral("spectrum_summary_row"));
}

TEST_F(SpectrumSummaryViewsTest, TheSummaryDescriptionIsPlainTextOrNone) {
    struct Case {
        std::optional<QString> stored;
        QString shown;
    };
    // In order: no description, blanks only, rich text holding only a line break, rich text whose
    // outer blanks and line break are trimmed, and text that is not JSON, which is shown
    // unchanged. The first three share the same fallback.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("暂无描述")},
        {QStringLiteral("  "), QStringLiteral("暂无描述")},
        {QStringLiteral(R"([{"insert":"\n"}])"), QStringLiteral("暂无描述")},
        {QStringLiteral(R"([{"insert":"  受力分析\n"}])"), QStringLiteral("受力分析")},
        {QStringLiteral("纯文本描述"), QStringLiteral("纯文本描述")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(library::pages::spectrumSummaryDescription(c.stored), c.shown) << c.stored.value_or("(none)").toStdString();
}

}  // namespace
}  // namespace library

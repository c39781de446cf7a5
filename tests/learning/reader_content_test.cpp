// Stored content as a reader sees it: every embed read-only, the texts that
// cannot be shown, the copy that carries no storage address, and the
// presentation's text.
#include "../account/pages/pages_fixture.h"

#include "app/shared_views/network_image.h"
#include "app/shared_views/small_shared_views.h"
#include "content/format/media_references.h"
#include "content/format/table_embed_data.h"
#include "content/tables/table_image_run_factory.h"
#include "learning/views/table_image_runs.h"
#include "content/tables/install_content_tables.h"
#include "learning/views/media_image_provider.h"
#include "learning/views/presentation_intro_readonly_quill.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_rich_content.h"
#include "platform/json/json.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "support/png_bytes.h"

#include <QTest>

#include <gtest/gtest.h>

namespace learning::views {
namespace {

using platform::json::Json;

// Stored content is the JSON text of an operation list, so the cases build Json values and encode
// them once, here.
QString opsText(const Json& ops) { return QString::fromStdString(platform::json::encode(ops)); }

// The payload is wrapped twice: it becomes the string under nodes in an inner object, that object
// is encoded to text, and the text is the value of custom. The payload is therefore plain text at
// this point and is not checked, which lets a malformed chip such as the one with a number for its
// title go into the document.
Json chip(const char* payload) {
    return Json{{"insert", Json{{"custom", platform::json::encode(Json{{"nodes", payload}})}}}};
}

// One of everything a reader's stem may hold.
QString everyEmbed() {
    using namespace content::format;
    // Builds a cell of one text run. The literals are UTF-8 bytes, so they are decoded explicitly.
    const auto text = [](const char* t) { return TableCell{.runs = {TableTextRun{.text = QString::fromUtf8(t)}}}; };
    TableEmbedData data{.id = QStringLiteral("t1"),
                        .rows = {TableRow{{text("物理量"), text("数值"), text("图")}},
                                 TableRow{{text("质量"), text("2 kg"),
                                           TableCell{.runs = {TableImageRun{.alt = QStringLiteral("砝码"),
                                                                            .dataUri = QStringLiteral(
                                                                                "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==")}}}}},
                                 TableRow{{text("力"), text("F"),
                                           TableCell{.runs = {TableImageRun{.source = QStringLiteral("cos://b/none")}}}}},
                                 TableRow{{text("位移"), text("s"), TableCell{.runs = {TableImageRun{.embedUuid = QStringLiteral("u")}}}}}},
                        .caption = QStringLiteral("已知量")};
    // The table is encoded on its own first, because the embed carries it as a string and not as
    // nested JSON.
    const std::string table = data.encode().toStdString();
    Json ops = Json::array({
        Json{{"insert", "阅读下列材料，"}},
        Json{{"insert", "加粗"}, {"attributes", Json{{"bold", true}}}},
        Json{{"insert", "：已知 "}},
        Json{{"insert", Json{{"math", R"({"latex":"f=\\mu N"})"}}}},
        Json{{"insert", "。\n"}},
        Json{{"insert", Json{{"table", table}}}},
        Json{{"insert", "\n可下钻："}},
        chip(R"({"token":"t1","title":"牛顿第二定律","kind":"problem"})"),
        Json{{"insert", " 锁定："}},
        chip(R"({"token":"t2","title":"动量守恒","kind":"section","drillAction":"locked"})"),
        Json{{"insert", " 坏的："}},
        chip(R"({"title":5})"),
        Json{{"insert", "\n"}},
        Json{{"insert", Json{{"image", "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="}}},
         {"attributes", Json{{"width", "60"}, {"height", "40"}}}},
        Json{{"insert", Json{{"image", "cos://bucket/waiting"}}}},
        Json{{"insert", "\n"}},
        Json{{"insert", Json{{"video", "cos://bucket/video"}}}},
        Json{{"insert", "\n"}},
    });
    return opsText(ops);
}

// Shows reader content inside the window of the account pages' fixture; scope, host, theme and
// server come from the base. It adds the registrations that table embeds need and a helper that
// renders the current view in both brightnesses.
class ReaderContentTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        // Done before a case builds its first view: the cases hand their views neither a table
        // builder nor a factory for image runs, so these two calls are what supply them.
        content::tables::installContentTables();
        content::tables::registerTableImageRunFactory(readerTableImageRunFactory());
        // One fixed size keeps the layout, and so the rendered pictures, comparable from run to
        // run.
        scope->resize(720, 900);
    }
    void TearDown() override {
        // The empty widget takes the place of the case's last view, and the 50 ms of event loop
        // let deferred deletions and pending work finish while the fixture is still up. Moving
        // this after the base's TearDown would let that work run against a fixture that is gone.
        host->setChild(new QWidget);
        QTest::qWait(50);
        // The media base URL is global and the copy case sets it; without this reset the next case
        // would start with it.
        content::format::setMediaBaseUrl(std::nullopt);
        PagesTest::TearDown();
    }
    // Renders whatever the window holds once per brightness, under names such as
    // reader_content_every_embed_light and reader_content_every_embed_dark. The 80 ms let the
    // theme change reach the widgets before the picture is taken.
    void renderBoth(const QString& name) {
        for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
            theme->setTheme(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
            QTest::qWait(80);
            account_pages_testing::render(*scope, QStringLiteral("reader_content_%1_%2")
                                                      .arg(name, brightness == platform::ui::Brightness::dark
                                                                     ? QStringLiteral("dark")
                                                                     : QStringLiteral("light")));
        }
        // The loop ends on dark, so the usual test theme is put back for whatever the case does
        // next.
        theme->setTheme(account_testing::renderTheme());
    }
};

// The texts fail at different points: no text at all, no JSON, no operations, an ops value of the
// wrong type, excessive nesting, too many keys, and an operation that is no insert. Each must end
// in the same way, with no document view and an EmptyStateView in its place, and an exception on
// the way would fail the case.
TEST_F(ReaderContentTest, TextsThatCannotBeShownGiveTheNoticeAndRaiseNothing) {
    // The brackets are balanced, so the text is well-formed JSON, but 100000 levels deep. A parser
    // that recurses without a depth limit could exhaust the stack on it.
    const QString deep = QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'));
    // Apart from the 1200 extra keys k0 to k1199, this has the shape of the wrapped document
    // accepted further down. The notice is expected because of the extra keys, not because of the
    // ops list.
    QString manyKeys = QStringLiteral("{");
    for (int i = 0; i < 1200; ++i) manyKeys += QStringLiteral("\"k%1\":1,").arg(i);
    manyKeys += QStringLiteral("\"ops\":[{\"insert\":\"a\\n\"}]}");
    for (const QString& text : {QString(), QStringLiteral("not json"), QStringLiteral("[]"), QStringLiteral("{}"),
                                QStringLiteral(R"({"ops":"x"})"), deep, manyKeys,
                                QStringLiteral(R"([{"retain":3}])")}) {
        auto* view = show(new ReadonlyRichContent({.text = text}));
        EXPECT_EQ(view->documentView(), nullptr) << text.left(40).toStdString();
        EXPECT_NE(view->findChild<app::shared_views::EmptyStateView*>(), nullptr);
    }
    // The window holds one view at a time.
    auto* list = show(new ReadonlyRichContent({.text = QStringLiteral(R"([{"insert":"甲\n"}])")}));
    // Checked before the next show call, which replaces this view and leaves the pointer of no
    // further use.
    ASSERT_NE(list->documentView(), nullptr);
    auto* wrapped = show(new ReadonlyRichContent({.text = QStringLiteral(R"({"ops":[{"insert":"甲\n"}]})")}));
    ASSERT_NE(wrapped->documentView(), nullptr);
    // The stored insert ends in a newline that the plain text does not give back: the stored
    // character and its line break read as the character alone.
    EXPECT_EQ(wrapped->documentView()->editor()->toPlainText(), QStringLiteral("甲"));
}

// The drill handler does nothing, since the chips are laid out here and none is clicked. The whole
// mixture goes through one view, so an embed that cannot be built would disturb its neighbours in
// the same document.
TEST_F(ReaderContentTest, EveryEmbedShowsReadOnly) {
    auto* view = show(new ReadonlyRichContent({.text = everyEmbed(), .learningSpectrumId = 1, .allowDrill = true,
                                               .serverAddress = QStringLiteral("http://127.0.0.1:9/"),
                                               .onDrill = [](QWidget*, const QString&) {}}));
    ASSERT_NE(view->documentView(), nullptr);
    EXPECT_TRUE(view->documentView()->editor()->isEditorReadOnly());
    // Gives embeds that settle through the event loop time to do so before the two pictures are
    // taken.
    QTest::qWait(100);
    renderBoth(QStringLiteral("every_embed"));
}

// Follows one stored object through several signed addresses. The cache key is the value of ck, so
// obj-1 with signature a and obj-1 with signature b are the same picture and the second showing
// must cost no request. Without a usable key each new signature is a new picture.
TEST_F(ReaderContentTest, APictureSignedAgainUnderTheSameCacheKeyIsNotFetchedAgain) {
    // The image cache belongs to the process and outlives a case; a picture left in it could
    // satisfy the waits below without a request.
    app::shared_views::clearNetworkImageCache();
    const QByteArray png = testing_support::pngBytes(40, 30, Qt::darkGreen);
    // The route is named without a query, so every signed form of the address used here reaches
    // the same endpoint and is counted by fetches.
    server.on(QStringLiteral("api/media/k.png"), QString(), testing_support::Response::raw(png, 200, "image/png"));
    // The requests are taken into a local once, so both iterators belong to the same list.
    const auto fetches = [&] {
        const auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const auto& request) { return request.endpoint == QStringLiteral("api/media/k.png"); });
    };
    const auto address = [&](const char* query) {
        return server.url().toString() + QStringLiteral("api/media/k.png?") + QString::fromLatin1(query);
    };
    const auto showImage = [&](const QString& at) {
        show(new ReadonlyRichContent({.text = opsText(Json::array({Json{{"insert", Json{{"image", at.toStdString()}}}},
                                                                   Json{{"insert", "\n"}}}))}));
    };
    // Looks the picture up with the url and key that mediaImageProvider derives from the address,
    // so the check follows the provider's keying and not a copy of it.
    const auto cached = [](const QString& at) {
        const auto source = mediaImageProvider(at);
        return app::shared_views::cachedNetworkImage(source.url, source.cacheKey).has_value();
    };

    showImage(address("ck=obj-1&q-sign-time=1;2&q-signature=a"));
    ASSERT_TRUE(waitUntil([&] { return cached(address("ck=obj-1&q-sign-time=1;2&q-signature=a")); }, 20000));
    QTest::qWait(100);
    // The first showing may cost more than one request, so its count is kept as the base for the
    // next comparison. The 100 ms before it let a late request be counted here instead of being
    // blamed on the second signature.
    const auto first = fetches();
    EXPECT_GE(first, 1);
    // The same object signed again: the picture is there before any fetch.
    EXPECT_TRUE(cached(address("ck=obj-1&q-sign-time=3;4&q-signature=b")));
    showImage(address("ck=obj-1&q-sign-time=3;4&q-signature=b"));
    // Leaves time for an unwanted request to arrive; comparing at once would pass before one could
    // be sent.
    QTest::qWait(200);
    EXPECT_EQ(fetches(), first);
    // An empty key, or none, keys by the whole address.
    for (const char* query : {"ck=&q-signature=c", "q-signature=d"}) {
        // Neither signature has been shown yet, so a hit here would mean that the picture of
        // another address was being returned.
        EXPECT_FALSE(cached(address(query))) << query;
        const auto before = fetches();
        showImage(address(query));
        ASSERT_TRUE(waitUntil([&] { return cached(address(query)); }, 20000)) << query;
        EXPECT_GT(fetches(), before) << query;
    }
    // An empty ck gives no key at all instead of an empty one, since an empty key would make
    // unrelated pictures share one cache entry.
    EXPECT_EQ(mediaImageProvider(address("ck=obj-1")).cacheKey, QStringLiteral("obj-1"));
    EXPECT_EQ(mediaImageProvider(address("ck=")).cacheKey, std::nullopt);
}

// Allows exactly one request for one showing, where the case above only compares counts. Its own
// endpoint and key keep pictures of other cases out of the count.
TEST_F(ReaderContentTest, APictureInTheContentIsFetchedOnce) {
    app::shared_views::clearNetworkImageCache();
    const QByteArray png = testing_support::pngBytes(40, 30, Qt::darkBlue);
    server.on(QStringLiteral("api/media/once.png"), QString(), testing_support::Response::raw(png, 200, "image/png"));
    const QString address = server.url().toString() + QStringLiteral("api/media/once.png?ck=obj-once&q-signature=a");
    // Laying the content out builds the picture's view more than once.
    auto* view = new ReadonlyRichContent({.text = opsText(Json::array({Json{{"insert", Json{{"image", address.toStdString()}}}},
                                                                        Json{{"insert", "\n"}}}))});
    show(view);
    const auto source = mediaImageProvider(address);
    ASSERT_TRUE(waitUntil([&] { return app::shared_views::cachedNetworkImage(source.url, source.cacheKey).has_value(); },
                          20000));
    // The picture is already cached here; the pause is for a second request, from another build of
    // the same view, to reach the server and be counted.
    QTest::qWait(100);
    const auto requests = server.requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const auto& request) { return request.endpoint == QStringLiteral("api/media/once.png"); }),
              1);
}

TEST_F(ReaderContentTest, CopyingAllLeavesNoStorageAddress) {
    platform::richtext::MemoryClipboardBridge bridge;
    // Puts the in-memory bridge in the clipboard's place until the case ends. Declared after
    // bridge, it is destroyed before it, so the override does not outlive the object it refers to.
    platform::richtext::ClipboardBridgeOverride keep(bridge);
    content::format::setMediaBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
    const QString text = opsText(Json::array({
        Json{{"insert", "图："}},
        Json{{"insert", Json{{"image", "cos://bucket/key"}}}},
        Json{{"insert", Json{{"image", "/api/media/a.png"}}}},
        Json{{"insert", Json{{"image", "http://127.0.0.1:9/api/media/b.png"}}}},
        Json{{"insert", Json{{"video", "/api/media/v.mp4"}}}},
        Json{{"insert", "完\n"}},
    }));
    auto* view = show(new ReadonlyRichContent({.text = text, .serverAddress = QStringLiteral("http://127.0.0.1:9/")}));
    ASSERT_NE(view->documentView(), nullptr);
    auto* editor = view->documentView()->editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    // The copy may be written after the key event has returned, so the case waits for a write
    // instead of reading at once.
    ASSERT_TRUE(waitUntil([&] { return bridge.writeCount() > 0; }, 5000));
    // Text and HTML are joined so that one search covers both; a form that was not written counts
    // as empty.
    const QString copied = bridge.contents.text.value_or(QString()) + bridge.contents.html.value_or(QString());
    // This character stands after all the embeds. Finding it shows that the copy ran to the end;
    // without it the two checks below would also pass on an empty clipboard.
    EXPECT_TRUE(copied.contains(QStringLiteral("完")));
    EXPECT_FALSE(copied.contains(QStringLiteral("cos://")));
    EXPECT_FALSE(copied.contains(QStringLiteral("/api/media/")));
}

TEST_F(ReaderContentTest, ThePresentationTextTakesStoredDocumentsAndKeepsItsDocumentForNewMedia) {
    // The spectrum's contents are stored as {"ops": [...]}; a list works too.
    for (const QString& text : {QStringLiteral(R"({"ops":[{"insert":"a\n"}]})"), QStringLiteral(R"([{"insert":"a\n"}])")})
        EXPECT_NE(show(new PresentationIntroReadonlyQuill({.text = text}))->documentView(), nullptr) << text.toStdString();
    // An empty list and an empty ops count as unreadable too; neither is shown as a blank
    // document.
    for (const QString& text : {QStringLiteral("[]"), QStringLiteral("plain"), QStringLiteral(R"({"ops":[]})"),
                                QStringLiteral(R"({"ops":"a"})")}) {
        auto* view = show(new PresentationIntroReadonlyQuill({.text = text}));
        EXPECT_EQ(view->documentView(), nullptr) << text.toStdString();
        auto* notice = view->findChild<platform::ui::Label*>(QStringLiteral("presentation-intro-unreadable"));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), QStringLiteral("内容解析失败"));
    }
    // The window still holds the last view of the loop, so it is the notice that gets rendered.
    renderBoth(QStringLiteral("presentation_unreadable"));
    const QString text = QStringLiteral(R"([{"insert":"讲义\n"}])");
    auto* view = show(new PresentationIntroReadonlyQuill({.text = text}));
    ASSERT_NE(view->documentView(), nullptr);
    const auto controller = view->controller();
    // Only the media differ from the inputs the view was built with. The controller must stay the
    // same object, so media that arrive later do not replace the open document.
    view->setInputs({.text = text,
                     .media = {protocol::models::CosIndex::create({.stringUuidKey = QStringLiteral("k"),
                                                                   .stringUrl = QStringLiteral("https://m/k"),
                                                                   .contentType = QStringLiteral("video")})}});
    EXPECT_EQ(view->controller(), controller);
    // A changed text does need a new document, and with it a new controller.
    view->setInputs({.text = QStringLiteral(R"([{"insert":"另一\n"}])")});
    EXPECT_NE(view->controller(), controller);
}

// The list has three builders with or without extras: image, video, then one for tables. An extra
// with the key table takes the standard one's place and is not added as a fourth, which would
// leave two builders for one key.
TEST(PresentationTextBuilders, TheExtrasTableReplacesTheStandardOne) {
    // Only its key and its identity matter. No view is built from it here, so its text may be
    // empty and its build may return null.
    class Table : public platform::richtext::EmbedBuilder {
    public:
        [[nodiscard]] QString key() const override { return QStringLiteral("table"); }
        [[nodiscard]] QString plainText(const Json&) const override { return {}; }
        [[nodiscard]] std::unique_ptr<platform::richtext::EmbedView> build(
            const platform::richtext::EmbedViewContext&) const override {
            return nullptr;
        }
    };
    // This is a plain TEST without the fixture above, so it installs the tables itself.
    content::tables::installContentTables();
    const auto own = std::make_shared<Table>();
    const auto with = presentationTextBuilders({}, {own});
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with[0]->key(), QStringLiteral("image"));
    EXPECT_EQ(with[1]->key(), QStringLiteral("video"));
    // Compares the pointers, since the key alone could not tell this builder from the standard
    // one: both answer table.
    EXPECT_EQ(with[2], own);
    const auto without = presentationTextBuilders({}, {});
    ASSERT_EQ(without.size(), 3u);
    EXPECT_EQ(without[2]->key(), QStringLiteral("table"));
}

}  // namespace
}  // namespace learning::views

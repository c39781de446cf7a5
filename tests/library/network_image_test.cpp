/*
 * Loads pictures from a local test server and checks that a loaded picture is kept in memory, that
 * loads under way share a transfer, and that refusals end in an empty optional. Each test
 * registers answers on the server, loads by address and then compares the number of recorded
 * requests, because a cached or shared picture looks just like a fetched one. The picture cache is
 * reached through free functions rather than the fixture, so SetUp clears it first; otherwise the
 * counts could depend on an earlier test.
 */
#include "app/shared_views/network_image.h"
#include "support/server/await_task.h"
#include "support/server/scripted_response.h"
#include "support/server/test_server.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using testing_support::Response;

QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before being encoded.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class NetworkImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearNetworkImageCache();
        // A fatal failure in SetUp keeps the test body from running against a server that does not
        // listen.
        ASSERT_TRUE(server.listen());
    }
    QUrl at(const QString& path) const { return server.url().resolved(QUrl(path)); }
    std::optional<QImage> load(const QUrl& url) { return testing_support::awaitTask(loadNetworkImage(url)); }

    testing_support::TestServer server;
};

TEST_F(NetworkImageTest, APictureLoadsAndIsThenServedFromMemory) {
    server.on(QStringLiteral("covers/a.png"), QString(), Response::raw(png(160, 90), 200, "image/png"));
    const auto image = load(at(QStringLiteral("covers/a.png")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(160, 90));
    // The count is taken after the first load. The view must then be loaded straight after
    // construction, with no event loop turn in between, and the count must not move.
    const auto requests = server.requests().size();
    NetworkImage view(at(QStringLiteral("covers/a.png")));
    EXPECT_EQ(view.state(), NetworkImageState::loaded);
    EXPECT_EQ(server.requests().size(), requests);
}

TEST_F(NetworkImageTest, LoadsOfOnePictureWhileItIsOnItsWayShareOneTransfer) {
    server.on(QStringLiteral("covers/b.png"), QString(), Response::raw(png(64, 48), 200, "image/png"));
    server.on(QStringLiteral("gone.png"), QString(), Response::empty(404));
    const QUrl address = at(QStringLiteral("covers/b.png"));
    // Two signatures of one object under its cache key, and the bare address.
    auto first = loadNetworkImage(QUrl(address.toString() + QStringLiteral("?s=1")), QStringLiteral("obj-b"));
    auto second = loadNetworkImage(QUrl(address.toString() + QStringLiteral("?s=2")), QStringLiteral("obj-b"));
    auto third = loadNetworkImage(address);
    auto fourth = loadNetworkImage(address);
    int index = 0;
    // Awaiting takes the task over, hence the move from each pointer; the index names the waiter
    // that failed.
    for (auto* task : {&first, &second, &third, &fourth}) {
        const auto image = testing_support::awaitTask(std::move(*task));
        ASSERT_TRUE(image) << index;
        EXPECT_EQ(image->size(), QSize(64, 48)) << index;
        ++index;
    }
    // Four loads make two requests: the first two share the key "obj-b" despite their different
    // queries, and the last two share the bare address.
    EXPECT_EQ(server.requests().size(), 2u);
    // A failure ends every waiter and is not remembered: the next load asks again.
    auto failedA = loadNetworkImage(at(QStringLiteral("gone.png")));
    auto failedB = loadNetworkImage(at(QStringLiteral("gone.png")));
    EXPECT_FALSE(testing_support::awaitTask(std::move(failedA)));
    EXPECT_FALSE(testing_support::awaitTask(std::move(failedB)));
    // Two earlier requests plus one shared by both failing loads make 3; the load after them
    // raises it to 4.
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_FALSE(load(at(QStringLiteral("gone.png"))));
    EXPECT_EQ(server.requests().size(), 4u);
}

TEST_F(NetworkImageTest, EveryRefusalEndsFailedWithoutACrash) {
    QByteArray corrupt = png(40, 40);
    // Half of the data is cut away, and byte 20, part of the height in a PNG header, is
    // overwritten, so both the header and the pixel data are damaged.
    corrupt.truncate(corrupt.size() / 2);
    corrupt[20] = char(0x5a);
    server.on(QStringLiteral("corrupt.png"), QString(), Response::raw(corrupt, 200, "image/png"));
    // Only ten rows high, so the body stays small and the width is what gets refused.
    server.on(QStringLiteral("huge.png"), QString(), Response::raw(png(9000, 10), 200, "image/png"));
    // A good picture with padding after it: only the cap refuses it.
    server.on(QStringLiteral("long.png"), QString(),
              Response::raw(png(40, 40) + QByteArray(kNetworkImageByteCap, '\0'), 200, "image/png"));
    server.on(QStringLiteral("short.png"), QString(),
              Response::raw(png(40, 40) + QByteArray(1024, '\0'), 200, "image/png"));
    // The control for long.png: zero bytes after a picture do not spoil decoding by themselves, so
    // the refusal below comes from the length.
    ASSERT_TRUE(load(at(QStringLiteral("short.png"))));
    server.on(QStringLiteral("gone.png"), QString(), Response::empty(404));
    struct Case {
        const char* what;
        QUrl url;
    };
    const Case cases[] = {
        {"a file address", QUrl(QStringLiteral("file:///etc/hostname"))},
        {"no host", QUrl(QStringLiteral("http:///covers/a.png"))},
        {"a corrupt picture", at(QStringLiteral("corrupt.png"))},
        {"wider than 8,000 pixels", at(QStringLiteral("huge.png"))},
        {"a body past 20 MB", at(QStringLiteral("long.png"))},
        {"not found", at(QStringLiteral("gone.png"))},
    };
    for (const auto& c : cases) EXPECT_FALSE(load(c.url)) << c.what;
    // The two refused addresses were never fetched.
    EXPECT_EQ(server.requests().size(), 5u);
}

}  // namespace
}  // namespace app::shared_views

/*
 * Shows the root view in a real window and checks that it rebuilds when its container is reset,
 * that post-frame callbacks run, and that it paints an image.
 */
#include "app/startup/root_view.h"

#include "app/server/create_server_client.h"
#include "app/state/root_container_holder.h"
#include "platform/async/frame_scheduler.h"
#include "platform/rpc/connectivity_monitor.h"
#include "platform/storage/memory_secure_store.h"
#include "support/render_output.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QTest>

namespace {

TEST(BareRootWindowTest, RebuildsOnANewContainerAndRunsPostFrameCallbacksAfterPainting) {
    app::server::ServerClientServices services;
    services.secureStore = std::make_unique<platform::storage::MemorySecureStore>();
    auto client = app::server::createServerClient(QStringLiteral("http://127.0.0.1:9/"), std::move(services));
    auto holder = app::state::createRootContainerHolder({}, *client);
    // The view is built on the holder and the holder on the client; declared in this order, they
    // are destroyed in reverse, each before what it was built on.
    auto view = app::startup::makeRootView(*holder);
    auto* bare = dynamic_cast<app::startup::BareRootWindow*>(view.get());
    ASSERT_NE(bare, nullptr);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    EXPECT_EQ(bare->rebuildCount(), 1);
    holder->reset();
    // The first build counts as 1, so one reset gives 2, and it does so before any event is
    // processed.
    EXPECT_EQ(bare->rebuildCount(), 2);

    bool ran = false;
    platform::async::addPostFrameCallback([&] { ran = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran; }, 2000));

    const QImage frame = view->grab().toImage();
    EXPECT_FALSE(frame.isNull());
    EXPECT_TRUE(testing_support::saveRender(frame, QStringLiteral("startup-root-view")));
}

}  // namespace

/*
 * Puts the library on top of the signed-in page fixture, with a spectrum model and an object store
 * that answer its calls. A test first adds drafts with addDraft(), then either loads the list with
 * waitForList() or shows a page, and reads the result through listedIds() or the container. The
 * parts depend on each other in order: the cover calls refer to the spectrum model and the store,
 * so both are set up before them and destroyed after them.
 */
#pragma once

#include "library/publish/open_spectrum_for_edit.h"
#include "library/state/spectrum_list_state.h"
#include "app/shared_views/network_image.h"
#include "platform/async/unawaited.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/object_store_model.h"
#include "support/server/spectrum_cover_calls.h"
#include "support/server/spectrum_model.h"

#include "../account/pages/pages_fixture.h"
#include "support/png_bytes.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace library_testing {

using platform::json::Json;

// The library against the in-process server: the spectrum model, the
// object store with its cover calls and a signed-in author.
class LibraryTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        spectra = std::make_unique<testing_support::SpectrumModel>(model, testing_support::SpectrumModel::Options{});
        spectra->install(server);
        // A failure here ends SetUp and keeps the test body from running, so no test meets a store
        // that does not listen.
        ASSERT_TRUE(objects.listen());
        covers = std::make_unique<testing_support::SpectrumCoverCalls>(model, *spectra, objects);
        covers->install(server);
        // The cache is not part of the fixture. A picture left from an earlier test would be shown
        // without a request and upset the counts of store reads.
        app::shared_views::clearNetworkImageCache();
        physics = testing_support::buildPhysicsSpectrum({.ownerId = protocol::Uuid::parse(account_testing::kUserA)});
        signInUser(QStringLiteral("tok-lib"), account_testing::kUserA);
    }
    // Opens still in flight and user state still settling use the container and the server, so
    // they end before the base takes those down.
    void TearDown() override {
        waitUntil([] { return library::publish::opensInFlight() == 0; });
        settleUserState();
        PagesTest::TearDown();
    }
    // A draft of the builder under its own id, name and display order.
    void addDraft(std::int64_t id, const char* name, std::optional<std::int64_t> displayOrder,
                  const QString& owner = account_testing::kUserA, std::optional<QString> cover = std::nullopt) {
        Json doc = physics.editSpectrum->toJson();
        if (cover) doc["spectrum"]["themeImage"] = cover->toStdString();
        // The draft record and its spectrum get different ids: draft 11 has record id 4011 and
        // spectrum id 11. Code that reads the wrong one then finds nothing.
        doc["id"] = id + 4000;
        doc["spectrumId"] = id;
        doc["spectrum"]["id"] = id;
        doc["spectrum"]["spectrumName"] = name;
        if (displayOrder) {
            doc["displayOrder"] = *displayOrder;
        } else {
            // Without an order the key is removed rather than set to null or left at the builder's
            // value.
            doc.erase("displayOrder");
        }
        spectra->addSpectrum(owner, doc);
    }
    // Empty both for an empty list and for one that has not loaded, so wait for the list before
    // relying on it.
    std::vector<std::int64_t> listedIds() {
        std::vector<std::int64_t> ids;
        const auto list = container->read(library::state::spectrumListProvider);
        if (list.hasValue())
            for (const auto& entry : list.value().spectra) ids.push_back(*library::state::entryIdOf(entry));
        return ids;
    }
    bool waitForList() {
        // Kept in a member so the provider still has a listener after this returns.
        keepList = container->listen(library::state::spectrumListProvider, [](const auto&) {});
        const bool loaded = waitUntil([&] { return container->read(library::state::spectrumListProvider).hasValue(); }, 20000);
        if (const auto list = container->read(library::state::spectrumListProvider); list.hasError()) {
            try {
                // The error is rethrown to get at its text, which tells more than the failed wait
                // alone.
                std::rethrow_exception(list.error());
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        }
        return loaded;
    }
    // Runs a task to its end from plain test code and gives back its value. A task that throws
    // never sets the result, so this waits out the 20 s and then throws its own error; a test that
    // expects a refusal has to catch it inside a coroutine.
    template <class T>
    T awaitValue(QCoro::Task<T> task) {
        std::optional<T> result;
        // Takes the task by value, so the wrapper's frame owns it while it is suspended.
        auto wrapper = [](QCoro::Task<T> inner, std::optional<T>& out) -> QCoro::Task<> { out = co_await std::move(inner); };
        platform::async::startDetached(wrapper(std::move(task), result));
        if (!waitUntil([&] { return result.has_value(); }, 20000)) throw std::runtime_error("the call did not end");
        return *result;
    }

    testing_support::ObjectStoreModel objects;
    std::unique_ptr<testing_support::SpectrumModel> spectra;
    std::unique_ptr<testing_support::SpectrumCoverCalls> covers;
    testing_support::PhysicsSpectrum physics;
    std::optional<platform::state::Subscription> keepList;
};

// A small PNG, for covers the store serves.
[[nodiscard]] inline QByteArray coverPng(QColor color = QColor(40, 120, 200)) {
    return testing_support::pngBytes(320, 180, color);
}

}  // namespace library_testing

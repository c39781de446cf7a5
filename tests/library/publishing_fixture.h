#pragma once

#include "library_fixture.h"

#include "app/dialogs/active_scope.h"

#include "protocol/error_record_failure.h"
#include "protocol/models/errors_invites.h"
#include "platform/ui/dialog.h"
#include "platform/ui/overlay_host.h"
#include "library/state/commerce_invalidations.h"
#include "support/server/publishing_model.h"

#include <QTemporaryDir>

namespace library_testing {

// Counts the analytics' products refreshes that commerce would register,
// and puts the registry back as it was.
struct CountedDataProductsRefresh {
    CountedDataProductsRefresh() : saved(library::state::commerceInvalidations()) {
        library::state::commerceInvalidations().authorDataProducts = [this](platform::state::Container&) { ++count; };
    }
    ~CountedDataProductsRefresh() { library::state::commerceInvalidations() = saved; }
    CountedDataProductsRefresh(const CountedDataProductsRefresh&) = delete;
    CountedDataProductsRefresh& operator=(const CountedDataProductsRefresh&) = delete;

    library::state::CommerceInvalidations saved;
    int count = 0;
};

// The library with the stand-in's publishing: moderation runs on the test's
// clock (`nowMs`), settled when a call arrives.
class PublishingTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        publishing = makePublishing();
        publishing->install(server);
    }
    std::unique_ptr<testing_support::PublishingModel> makePublishing(const QString& file = {}) {
        return std::make_unique<testing_support::PublishingModel>(
            model, *spectra,
            testing_support::PublishingModel::Options{.filePath = file,
                                                      .taskInterval = std::chrono::milliseconds(2000),
                                                      .now = [this] { return nowMs; },
                                                      .tickOnTimer = false,
                                                      .objects = &objects});
    }
    // A draft of the physics spectrum whose first stored problem stem reads
    // `stem`; answers that problem's node id and content id.
    std::pair<QString, QString> addDraftWithStem(std::int64_t id, const char* name, const QString& stem) {
        Json doc = physics.editSpectrum->toJson();
        doc["id"] = id + 4000;
        doc["spectrumId"] = id;
        doc["spectrum"]["id"] = id;
        doc["spectrum"]["spectrumName"] = name;
        std::pair<QString, QString> place;
        for (auto& node : doc["spectrum"]["nodes"]) {
            for (auto& problem : node["problems"]) {
                if (!problem["content"].is_object() || !problem["content"]["id"].is_string()) continue;
                problem["content"]["content"] =
                    platform::json::encode(Json::array({Json{{"insert", stem.toStdString() + "\n"}}}));
                place = {QString::fromStdString(node["id"].get<std::string>()),
                         QString::fromStdString(problem["content"]["id"].get<std::string>())};
                break;
            }
            if (!place.first.isEmpty()) break;
        }
        spectra->addSpectrum(account_testing::kUserA, doc);
        return place;
    }

    // Every dialog closes, so that no task waits on a window that goes.
    void closeEveryModal() {
        for (int i = 0; i < 8 && host->topModal(); ++i) {
            platform::ui::closeModalOf(host->topModal()->content());
            waitUntil([&, before = host->topModal()] { return host->topModal() != before; }, 2000);
        }
        // The waits for the dialogs end once their scope has gone; a test
        // that ended before would leave their tasks suspended.
        waitUntil([&] {
            return container->read(app::dialogs::activeScopeProvider).scope != app::dialogs::AppFocusScope::dialog;
        }, 5000);
    }
    QWidget* topContent() const {
        auto* top = host->topModal();
        return top ? top->content() : nullptr;
    }
    // The top modal's content of that name, or its child of that name.
    template <class W = QWidget>
    W* waitForModal(const char* name) {
        W* found = nullptr;
        waitUntil(
            [&] {
                auto* content = topContent();
                if (!content) return false;
                if (content->objectName() == QString::fromLatin1(name)) found = qobject_cast<W*>(content);
                if (!found) found = content->findChild<W*>(QString::fromLatin1(name));
                return found != nullptr;
            },
            20000);
        return found;
    }

    // The failure the task ends with, or null when it succeeds.
    template <class T>
    std::exception_ptr awaitFailure(QCoro::Task<T> task) {
        bool done = false;
        std::exception_ptr failure;
        auto wrapper = [](QCoro::Task<T> inner, bool& finished, std::exception_ptr& out) -> QCoro::Task<> {
            try {
                (void)co_await std::move(inner);
            } catch (...) {
                out = std::current_exception();
            }
            finished = true;
        };
        platform::async::startDetached(wrapper(std::move(task), done, failure));
        if (!waitUntil([&] { return done; }, 40000)) throw std::runtime_error("the call did not end");
        return failure;
    }
    // The server's message of a failure, else empty.
    static QString serverMessage(const std::exception_ptr& failure);

    std::int64_t nowMs = 1'800'000'000'000;
    std::unique_ptr<testing_support::PublishingModel> publishing;
};

inline QString PublishingTest::serverMessage(const std::exception_ptr& failure) {
    if (!failure) return {};
    try {
        std::rethrow_exception(failure);
    } catch (const protocol::models::ServerException& error) {
        return error.message();
    } catch (const protocol::ErrorRecordFailure& error) {
        const auto record = error.recordAs<protocol::models::ServerException>();
        return record ? record->message() : QString();
    } catch (...) {
        return {};
    }
}

}  // namespace library_testing

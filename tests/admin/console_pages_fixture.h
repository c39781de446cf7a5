/*
 * Runs console pages in the admin shell against server models for the operator check, feedback,
 * crashes and spectra, already signed in as the operator when a test begins. SetUp builds the
 * models in the order of their dependencies, and TearDown takes the page down first and then
 * releases them in reverse. Tests show a page with inShell, act through click and the models, and
 * read the result from the widgets or from the requests the server recorded. Most text checks poll
 * for up to 20 s, because the pages update from the event loop.
 */
#pragma once

#include "admin/shell/admin_shell.h"
#include "app/dialogs/save_file_chooser.h"
#include "platform/ui/badge.h"
#include "platform/ui/overlay_host.h"
#include "support/records/physics_spectrum_builder.h"
#include "support/server/admin_model.h"
#include "support/server/admin_spectrum_calls.h"
#include "support/server/crash_model.h"
#include "support/server/feedback_model.h"
#include "support/server/spectrum_model.h"

#include "../account/pages/pages_fixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace admin_testing {

inline const QString kOperatorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3388");
inline const QString kOperatorUser = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd43088");
// The author is the account whose records the operator looks at: it is registered in SetUp but not
// signed in, and uploads are filed under kAuthorUser.
inline const QString kAuthorAuth = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
inline const QString kAuthorUser = QStringLiteral("6ba7b810-9dad-41d1-80b4-00c04fd430c8");

// The save dialog as a script: answers with the path it was given (none:
// cancelled) and records what it was asked.
class ScriptedChooser : public app::dialogs::SaveFileChooser {
public:
    std::optional<QString> answer;
    std::vector<app::dialogs::SaveFileRequest> asked;
    // Nothing is awaited here, so no dialog opens, and answer stays set: later requests get the
    // same path until a test changes it.
    QCoro::Task<std::optional<QString>> choose(app::dialogs::SaveFileRequest request, QWidget*) override {
        asked.push_back(request);
        co_return answer;
    }
};

// The console's pages inside its shell, against the stand-in's operator
// check, crash desk, feedback desk and spectra in edit; signed in as the
// operator.
class ConsolePagesTest : public account_pages_testing::PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        admins = std::make_unique<testing_support::AdminModel>(model);
        admins->install(server);
        admins->addOperator(kOperatorAuth);
        feedback = std::make_unique<testing_support::FeedbackModel>(model);
        feedback->install(server);
        // The question is put to admins anew on each request, so removing the operator in the
        // middle of a test changes the next answer.
        feedback->setReadsEveryCase([this](const testing_support::RecordedRequest& r) { return admins->isOperator(r); });
        // CrashModel is given *feedback, and AdminSpectrumCalls below is given *spectra, so each
        // of those has to be built first and released later.
        crashes = std::make_unique<testing_support::CrashModel>(model, *feedback);
        crashes->install(server);
        spectra = std::make_unique<testing_support::SpectrumModel>(model, testing_support::SpectrumModel::Options{});
        spectra->install(server);
        tools = std::make_unique<testing_support::AdminSpectrumCalls>(model, *spectra);
        tools->install(server);
        chooser = std::make_shared<ScriptedChooser>();
        // The chooser is set outside the fixture, which is why TearDown has to put it back to
        // null.
        app::dialogs::setSaveFileChooser(chooser);
        auto& author = model.addAuthUser(QStringLiteral("tok-author"), kAuthorAuth);
        author.userId = kAuthorUser;
        auto& op = signInUser(QStringLiteral("tok-op"), kOperatorAuth);
        op.userId = kOperatorUser;
        settleUserState();
        scope->resize(1100, 900);
    }
    void TearDown() override {
        (void)waitUntil([&] { return server.answersSent() >= server.requests().size(); }, 4000);
        // The page goes first, while the container and the models it works with still exist.
        host->setChild(nullptr);
        app::dialogs::setSaveFileChooser(nullptr);
        PagesTest::TearDown();
        tools.reset();
        spectra.reset();
        crashes.reset();
        feedback.reset();
        admins.reset();
    }

    // Returns the shell rather than the page, and does not wait for the page to appear.
    admin::AdminShell* inShell(QWidget* page, bool showHeader = true) {
        return show(new admin::AdminShell(*container, page, showHeader));
    }
    // The newest shown widget of that name (a dialog that is closing may
    // still be fading out above the next one's).
    template <class W = QWidget>
    W* visible(const QString& name) const {
        W* newest = nullptr;
        for (auto* widget : scope->findChildren<W*>(name))
            if (widget->isVisible()) newest = widget;
        return newest;
    }
    bool shows(const QString& name) { return waitUntil([&] { return visible(name) != nullptr; }, 20000); }
    // New rows show at the next turn of the event loop: waits for them.
    bool showsText(const QString& text) {
        // Checking that a text is absent through this would use up the full 20 s; visible answers
        // at once and suits that case.
        return waitUntil(
            [&] {
                for (auto* label : scope->findChildren<QLabel*>())
                    if (label->isVisible() && label->text() == text) return true;
                return false;
            },
            20000);
    }
    // The badges paint their text; they are no labels.
    bool showsBadge(const QString& text) {
        return waitUntil(
            [&] {
                for (auto* badge : scope->findChildren<platform::ui::Badge*>())
                    if (badge->isVisible() && badge->text() == text) return true;
                return false;
            },
            20000);
    }
    bool showsTextContaining(const QString& text) {
        return waitUntil(
            [&] {
                for (auto* label : scope->findChildren<QLabel*>())
                    if (label->isVisible() && label->text().contains(text)) return true;
                return false;
            },
            20000);
    }
    // Waits for the widget to show but not for it to be enabled, so true means that the click was
    // delivered, not that the button acted on it. A name that belongs to something other than a
    // button gives false.
    bool click(const QString& name) {
        if (!shows(name)) return false;
        auto* button = visible<QAbstractButton>(name);
        if (!button) return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    [[nodiscard]] std::vector<testing_support::RecordedRequest> calls(const char* endpoint, const char* method) const {
        return server.requestsTo(QString::fromLatin1(endpoint), QString::fromLatin1(method));
    }
    // Draws the window once its dialogs have finished coming in (or going).
    void render(const QString& name) {
        (void)waitUntil([&] {
            for (auto* route : scope->findChildren<platform::ui::ModalRoute*>())
                if (route->presence() < 1.0) return false;
            return true;
        });
        account_pages_testing::render(*scope, name);
    }

    // Declared in the order of building, so that plain destruction would also release the
    // dependent models first.
    std::unique_ptr<testing_support::AdminModel> admins;
    std::unique_ptr<testing_support::FeedbackModel> feedback;
    std::unique_ptr<testing_support::CrashModel> crashes;
    std::unique_ptr<testing_support::SpectrumModel> spectra;
    std::unique_ptr<testing_support::AdminSpectrumCalls> tools;
    std::shared_ptr<ScriptedChooser> chooser;
};

}  // namespace admin_testing

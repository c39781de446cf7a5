/*
 * Checks that text is saved as a JSON file where a dialog points, and what the caller learns when
 * that fails. Most tests put a scripted chooser in the dialog's place, then look at what it was
 * asked, what path or message came back and what is on the disk. The chooser is a setting that
 * outlasts a single call, so the fixture sets it before each test and clears it afterwards. The
 * last test uses the program's own chooser and closes its real dialog from a timer.
 */
#include "app/dialogs/save_file_chooser.h"
#include "app/dialogs/save_json_to_file.h"
#include "platform/core/failure.h"
#include "platform/storage/await_task.h"

#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using app::dialogs::SaveFileRequest;

// Answers each dialog with a scripted path (none = the user cancelled), or
// fails to open; remembers what it was asked.
class ScriptedChooser final : public app::dialogs::SaveFileChooser {
public:
    std::optional<QString> answer;
    bool failsToOpen = false;
    // One entry for each dialog asked for, in order, including those that then failed to open.
    std::vector<SaveFileRequest> asked;

    // The co_return makes this a coroutine, so the exception is kept in the task and comes out
    // when the task is awaited, not at the call.
    QCoro::Task<std::optional<QString>> choose(SaveFileRequest request, QWidget*) override {
        asked.push_back(request);
        if (failsToOpen) throw platform::StateError(QStringLiteral("no display"));
        co_return answer;
    }
};

class SaveJsonToFileTest : public ::testing::Test {
protected:
    // Without a valid folder the ASSERT ends the set-up and gtest skips the test body, so nothing
    // is written elsewhere.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        app::dialogs::setSaveFileChooser(chooser);
    }
    // A null chooser brings back the program's own dialog.
    void TearDown() override { app::dialogs::setSaveFileChooser(nullptr); }

    // Runs the whole save to its end. An empty optional means that no file was chosen; a failure
    // comes out as an exception.
    std::optional<QString> save(const QString& text, const QString& name) {
        return storage_test::awaitTask(app::dialogs::saveJsonToFile(nullptr, text, name));
    }
    // Gives an empty text if the save went through. Only StateError is caught, so a failure of
    // another type escapes and fails the test.
    QString failureOf(const QString& text, const QString& name) {
        try {
            save(text, name);
        } catch (const platform::StateError& error) {
            return error.message();
        }
        return {};
    }
    // A file that cannot be opened reads as empty, so the tests compare with contents that are not
    // empty.
    static QByteArray contentOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    // Shared, so that a test can still set the answer and read the requests after the chooser has
    // been handed over.
    std::shared_ptr<ScriptedChooser> chooser = std::make_shared<ScriptedChooser>();
};

// Only the very end of the name counts: "a.json.txt" still gets the suffix, and "A.JSON" keeps its
// capitals.
TEST(EnsureJsonExtension, AddsTheSuffixOnlyWhenItIsMissingInAnyCase) {
    struct Case {
        const char* name;
        const char* expected;
    };
    for (const Case& c : {Case{"a", "a.json"}, Case{"a.json", "a.json"}, Case{"A.JSON", "A.JSON"},
                          Case{"a.json.txt", "a.json.txt.json"}, Case{"", ".json"}, Case{"a.jso", "a.jso.json"}}) {
        EXPECT_EQ(app::dialogs::ensureJsonExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST_F(SaveJsonToFileTest, WritesTheTextAsUtf8WhereTheDialogPointsAndAddsTheSuffix) {
    // The scripted path has no suffix, so the ".json" in the returned path was added after the
    // dialog had answered.
    chooser->answer = dir.filePath(QStringLiteral("力学导出"));
    const QString text = QStringLiteral("{\"name\":\"力学/运动学\",\"v\":1.5}");

    const auto path = save(text, QStringLiteral("spectrum_7"));

    ASSERT_TRUE(path);
    EXPECT_EQ(*path, dir.filePath(QStringLiteral("力学导出.json")));
    EXPECT_EQ(contentOf(*path), text.toUtf8());
    ASSERT_EQ(chooser->asked.size(), 1u);
    EXPECT_EQ(chooser->asked[0].title, QStringLiteral("保存 JSON"));
    EXPECT_EQ(chooser->asked[0].suggestedName, QStringLiteral("spectrum_7.json"));
    EXPECT_EQ(chooser->asked[0].defaultSuffix, QStringLiteral("json"));
}

TEST_F(SaveJsonToFileTest, ReplacesAnExistingFileWhole) {
    const QString target = dir.filePath(QStringLiteral("old.json"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Much longer than the two bytes that replace it, so a write that did not cut the old file
    // would leave a visible tail.
    old.write(QByteArray(4096, 'x'));
    old.close();
    chooser->answer = target;

    ASSERT_TRUE(save(QStringLiteral("{}"), QStringLiteral("old")));
    EXPECT_EQ(contentOf(target), QByteArray("{}"));
}

TEST_F(SaveJsonToFileTest, ACancelOrAnEmptyPathWritesNothing) {
    // The second answer is a path that is present but empty, and it counts as a cancel just like
    // no path.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        chooser->answer = answer;
        EXPECT_FALSE(save(QStringLiteral("{}"), QStringLiteral("x")));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(SaveJsonToFileTest, ADialogThatCannotOpenGivesTheUsersMessage) {
    chooser->failsToOpen = true;
    EXPECT_EQ(failureOf(QStringLiteral("{}"), QStringLiteral("x")),
              QStringLiteral("打开保存对话框失败: Bad state: no display"));
}

// The write goes beside the target and is renamed over it, so a target the
// write cannot replace (here a folder, which refuses even the superuser these
// tests may run as) keeps what it held, and so does a folder that is gone.
TEST_F(SaveJsonToFileTest, ATargetThatRefusesTheWriteKeepsWhatItHeld) {
    const QString target = dir.filePath(QStringLiteral("keep.json"));
    // The target is a folder with a file in it, which a rename cannot replace.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("keep.json")));
    QFile inner(target + QStringLiteral("/inner"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.write("old");
    inner.close();

    // The second path lies in a folder that does not exist. It must fail with the same message,
    // and the folder must not be created on the way.
    for (const QString& chosen : {target, dir.filePath(QStringLiteral("gone/out.json"))}) {
        chooser->answer = chosen;
        const QString message = failureOf(QStringLiteral("{\"new\":true}"), QStringLiteral("keep"));
        EXPECT_TRUE(message.startsWith(QStringLiteral("写入文件失败: "))) << message.toStdString();
    }
    EXPECT_EQ(contentOf(target + QStringLiteral("/inner")), QByteArray("old"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("gone"))));
}

// The program's chooser is Qt's save dialog, asking about overwriting the
// name with its suffix; closing it gives none.
TEST(QtSaveFileChooser, OpensASaveDialogWithTheSuggestedNameAndSuffix) {
    app::dialogs::setSaveFileChooser(nullptr);
    QFileDialog* seen = nullptr;
    // Set before the save starts, because the wait below returns only once the dialog is closed,
    // and this callback is what closes it.
    QTimer::singleShot(50, [&seen] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible()) seen = dialog;
        }
        // With no dialog on view there is nothing to reject; the check of seen after the wait then
        // reports it.
        if (!seen) return;
        EXPECT_EQ(seen->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(seen->defaultSuffix(), QStringLiteral("json"));
        EXPECT_EQ(seen->windowTitle(), QStringLiteral("保存 JSON"));
        EXPECT_FALSE(seen->testOption(QFileDialog::DontConfirmOverwrite));
        ASSERT_FALSE(seen->selectedFiles().isEmpty());
        EXPECT_TRUE(seen->selectedFiles().constFirst().endsWith(QStringLiteral("spectrum_7.json")));
        seen->reject();
    });
    const auto chosen = storage_test::awaitTask(
        app::dialogs::saveJsonToFile(nullptr, QStringLiteral("{}"), QStringLiteral("spectrum_7")), 5000);
    // The pointer is only compared with null, since the dialog may be gone by now.
    EXPECT_TRUE(seen);
    EXPECT_FALSE(chosen);
}

}  // namespace

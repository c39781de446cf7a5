/*
 * Drives a RichTextEditor with random keys, input method events and controller calls, and compares
 * its text document with the controller's Delta after each step. viewText and deltaText bring the
 * two sides to the same plain form, an embed being one replacement character in both. When the
 * steps are done, undoing until the history is empty must give back the stored document, so a step
 * that the history misses fails the test even if the view was right.
 */
#include "platform/richtext/rich_text_editor.h"

#include "platform/async/virtual_time_test.h"
#include "platform/richtext/rich_text_history.h"

#include <QInputMethodEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;
using platform::richtext::RichTextEditor;
using platform::richtext::Selection;

// Ending each block with a break, the last one included, matches the Delta, whose text ends in a
// line break of its own.
QString viewText(const RichTextEditor& editor) {
    QString text;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        text += block.text() + QLatin1Char('\n');
    return text;
}

QString deltaText(const Delta& document) {
    QString text;
    for (const auto& op : document.ops()) text += op.isText() ? op.text() : QString(QChar::ObjectReplacementCharacter);
    return text;
}

// The test casts a random number from 0 to 10 to this type, so the range it draws from must grow
// with the list.
enum class Action { type, backspace, del, enter, select, commit, embed, format, undo, redo, pause };

class RichTextEditorProperties : public async_testing::VirtualTimeTest {};

// Random editing through the widget: after every step the view shows the
// Delta one to one, and undoing everything gives the stored document back
// exactly (attributes and embed values included).
TEST_F(RichTextEditorProperties, TheViewFollowsTheDeltaAndUndoRestoresIt) {
    // RapidCheck reads its settings from this variable; the fixed seed makes a run repeat the same
    // 60 cases.
    setenv("RC_PARAMS", "seed=29 max_success=60", 1);
    const bool ok = rc::check([this] {
        Delta stored;
        stored.insert("ab", Json{{"bold", true}, {"x-unknown", 3}}).insertEmbed(Json{{"math", Json{{"latex", "x"}}}});
        stored.insert("中文\n", Json{{"italic", true}}).insert("tail").insert("\n", Json{{"header", 2}, {"keep", "me"}});
        RichTextEditor editor(RichTextController::create(stored, Selection::collapsed(1)));
        editor.resize(300, 200);
        const auto steps = *rc::gen::container<std::vector<std::pair<int, int>>>(
            *rc::gen::inRange(1, 25), rc::gen::pair(rc::gen::inRange(0, 11), rc::gen::inRange(0, 1000)));
        for (const auto& [actionIndex, value] : steps) {
            const qint64 length = editor.controller()->length();
            switch (Action(actionIndex)) {
            case Action::type: QTest::keyClicks(&editor, value % 2 ? "xy" : "z"); break;
            case Action::backspace: QTest::keyClick(&editor, Qt::Key_Backspace); break;
            case Action::del: QTest::keyClick(&editor, Qt::Key_Delete); break;
            case Action::enter: QTest::keyClick(&editor, Qt::Key_Return); break;
            case Action::select: {
                // length is at least 1, for the final break, so the remainder is defined and a
                // valid offset. The ends may come out reversed: with length 8, value 50 gives 2
                // and 7, while value 60 gives 4 and 0.
                const qint64 a = value % length;
                const qint64 b = (value / 7) % length;
                editor.controller()->updateSelection({a, b});
                break;
            }
            case Action::commit: {
                // The composing text comes first, as from a real input method; it must be gone
                // from the view once the commit arrives, or the comparison below would find "pin".
                QInputMethodEvent preedit(QStringLiteral("pin"), {});
                QCoreApplication::sendEvent(&editor, &preedit);
                QInputMethodEvent commit;
                commit.setCommitString(value % 2 ? QStringLiteral("拼音") : QString::fromUtf8("😀"));
                QCoreApplication::sendEvent(&editor, &commit);
                break;
            }
            case Action::embed: {
                const Selection s = editor.controller()->selection();
                editor.controller()->replace(s.start(), s.end() - s.start(),
                                             Delta().insertEmbed(Json{{"math", Json{{"latex", std::to_string(value)}}}}));
                break;
            }
            case Action::format:
                // A null takes the attribute away: value 3 clears bold, 4 underlines, 5 makes a
                // bullet list and 2 clears the list.
                editor.formatSelection(value % 3 == 0   ? Json{{"bold", nullptr}}
                                       : value % 3 == 1 ? Json{{"underline", true}}
                                                        : Json{{"list", value % 2 ? "bullet" : nullptr}});
                break;
            case Action::undo: editor.undo(); break;
            case Action::redo: editor.redo(); break;
            case Action::pause: clock.advance(1200ms); break;
            }
            RC_ASSERT(viewText(editor) == deltaText(editor.controller()->document()));
            // characterCount counts one separator per block, the last block too, so it must equal
            // the Delta's length with its line breaks.
            RC_ASSERT(qint64(editor.document()->characterCount()) == editor.controller()->length());
        }
        while (editor.history().canUndo()) editor.undo();
        RC_ASSERT(editor.controller()->document() == stored);
    });
    EXPECT_TRUE(ok);
}

}  // namespace

/*
 * Checks how a form turns Enter in one of its fields into a click on its primary button, and how
 * it picks the field to focus when it is shown. The fixture registers two primaries and hides one,
 * so the visible one decides what Enter does. Tests focus a line edit, send it a key and count the
 * buttons' clicked signals. Focus set by showing the form arrives through the event loop, so
 * events are processed before it is read.
 */
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/text_field.h"

#include "ui_test.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

// A form of two fields over "发送" and "验证" (only one shown at a time, as
// the sign-in steps have them), beside a plain button outside the form.
class FormTest : public ui_testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        area = new QWidget;
        auto* inside = new QVBoxLayout(area);
        first = new TextField;
        second = new TextField;
        send = new Button(QStringLiteral("发送"));
        verify = new Button(QStringLiteral("验证"));
        inside->addWidget(first);
        inside->addWidget(second);
        inside->addWidget(send);
        inside->addWidget(verify);
        // Hidden before the window is shown, so each test starts with send as the only primary
        // that can answer.
        verify->hide();
        outside = new TextField;
        column->addWidget(area);
        column->addWidget(outside);
        form = new Form(area);
        form->addPrimary(send);
        form->addPrimary(verify);
        window->setChild(page);
        showWindow();
        // The tests move the focus between line edits, which takes effect only in an active
        // window.
        window->activateWindow();
    }

    QWidget* area = nullptr;
    TextField* first = nullptr;
    TextField* second = nullptr;
    TextField* outside = nullptr;
    Button* send = nullptr;
    Button* verify = nullptr;
    Form* form = nullptr;
};

TEST_F(FormTest, EnterAndKeypadEnterInAnyFieldPressTheShownPrimaryOnly) {
    QSignalSpy sent(send, &QAbstractButton::clicked);
    QSignalSpy verified(verify, &QAbstractButton::clicked);
    struct Press {
        TextField* field;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The keypad's Enter is a key of its own and arrives with KeypadModifier. The form has to
    // accept that modifier while refusing Shift, which is tried further down.
    for (const auto& [field, key, modifiers] : std::vector<Press>{{first, Qt::Key_Return, Qt::NoModifier},
                                                                   {second, Qt::Key_Enter, Qt::KeypadModifier}}) {
        field->lineEdit()->setFocus();
        QTest::keyClick(field->lineEdit(), key, modifiers);
    }
    EXPECT_EQ(sent.count(), 2);
    // The step changes: the same key now verifies.
    send->hide();
    verify->show();
    second->lineEdit()->setFocus();
    QTest::keyClick(second->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(verified.count(), 1);
    // Outside the form, Enter submits nothing; with a modifier neither.
    outside->lineEdit()->setFocus();
    QTest::keyClick(outside->lineEdit(), Qt::Key_Return);
    second->lineEdit()->setFocus();
    QTest::keyClick(second->lineEdit(), Qt::Key_Return, Qt::ShiftModifier);
    // Both counts are unchanged after the two presses, so neither the field outside nor
    // Shift+Enter reached a primary, hidden or shown.
    EXPECT_EQ(verified.count(), 1);
    EXPECT_EQ(sent.count(), 2);
}

TEST_F(FormTest, ADisabledPrimarySwallowsEnterSilently) {
    QSignalSpy sent(send, &QAbstractButton::clicked);
    send->setEnabled(false);
    first->lineEdit()->setFocus();
    // Built by hand because QTest::keyClick doesn't give back the event, and the accepted flag is
    // what shows that the form consumed the key.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(first->lineEdit(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(sent.count(), 0);
    // submit() reports whether a primary was pressed, and a disabled one doesn't count.
    EXPECT_FALSE(form->submit());
}

TEST_F(FormTest, TheInnermostFormAroundTheFieldAnswers) {
    auto* inner = new QWidget(area);
    auto* innerLayout = new QVBoxLayout(inner);
    auto* password = new TextField;
    auto* reset = new Button(QStringLiteral("重置"));
    innerLayout->addWidget(password);
    innerLayout->addWidget(reset);
    static_cast<QVBoxLayout*>(area->layout())->addWidget(inner);
    // A child added to a parent that is already visible doesn't appear at once. Without this the
    // reset button would still be hidden when Enter looks for a shown primary.
    inner->show();
    (new Form(inner))->addPrimary(reset);
    QSignalSpy sent(send, &QAbstractButton::clicked);
    QSignalSpy resets(reset, &QAbstractButton::clicked);
    password->lineEdit()->setFocus();
    QTest::keyClick(password->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(sent.count(), 0);
    // The lookup works from any widget inside, field or button, and stops at the nearest form,
    // while a field outside inner still finds the outer one.
    EXPECT_EQ(Form::of(password), Form::of(reset));
    EXPECT_EQ(Form::of(first), form);
}

TEST_F(FormTest, ShowingTheFormFocusesItsFirstEmptyFieldUnlessAnEmptyOneHasTheFocus) {
    area->hide();
    first->setText(QStringLiteral("13800000000"));
    area->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), second->lineEdit());

    // A filled field that had the focus (the phone, once its code was
    // asked for) gives it to the empty one.
    area->hide();
    // Qt remembers a focus given to a hidden widget and applies it when the widget is shown, so
    // the form meets a filled field that has the focus.
    first->lineEdit()->setFocus();
    area->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), second->lineEdit());

    // An empty field the user went into keeps it.
    first->setText(QString());
    area->hide();
    area->show();
    // The focus moves after show() but before events are processed. The first field is empty too
    // and comes earlier, so a form that ignored the current focus would take it away here.
    second->lineEdit()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->focusWidget(), second->lineEdit());
    first->setText(QStringLiteral("1"));
    second->setText(QStringLiteral("1"));
    // With both fields filled there is nothing to focus, which the return value reports.
    EXPECT_FALSE(form->focusFirstEmptyField());
}

}  // namespace
}  // namespace platform::ui

/*
 * Clicks through the payment pickers and the seat grant list, and steps the virtual clock to catch
 * their animations half-way. The views report a choice through a callback, and the tests change
 * what is selected from outside, with setSelected() or by showing a new view. This is why a click
 * is checked by what the callback collected and not by how the view looks afterwards. Texts and
 * object names then show which parts a given set of options brings out.
 */
#include "app/shared_views/payment_pickers.h"
#include "app/shared_views/seat_grant_list.h"
#include "platform/ui/button.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/list_tile.h"
#include "platform/ui/progress_spinner.h"
#include "shared_views_test.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace app::shared_views {
namespace {

using namespace shared_views_testing;
using namespace std::chrono_literals;

class PickersTest : public SharedViewsTest {
protected:
    const std::vector<int> amounts{10, 30, 50, 100, 200};
};

TEST_F(PickersTest, AmountPickerHighlightsTheSelectedAmount) {
    EXPECT_EQ(selectedAmountIndex(amounts, 30), 1);
    // An amount that is not on offer selects nothing instead of the nearest one, and among equal
    // amounts the first wins.
    EXPECT_EQ(selectedAmountIndex(amounts, 88), std::nullopt);
    EXPECT_EQ(selectedAmountIndex(amounts, std::nullopt), std::nullopt);
    EXPECT_EQ(selectedAmountIndex({10, 10}, 10), 0);

    std::vector<int> chosen;
    auto* picker = show(new RechargeAmountPicker(amounts, 30, [&](int a) { chosen.push_back(a); }), {500, 36});
    EXPECT_EQ(picker->height(), 36);
    // Five amounts share a width of 500, so each takes 100 and index 1 spans 100 to 200.
    EXPECT_EQ(picker->highlightRect(), QRectF(100, 0, 100, 36));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(picker->labelColor(i), i == 1 ? theme().colors.foreground : theme().colors.mutedForeground) << i;
    }
    EXPECT_EQ(RechargeAmountPicker::amountLabel(100), QStringLiteral("100 元"));
    // An x of 450 falls in the fifth segment, which is 200, and 150 in the second, which is 30.
    // The second click hits the amount that is already selected and is reported all the same.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(450, 18));
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(150, 18));
    EXPECT_EQ(chosen, (std::vector<int>{200, 30}));

    // Sliding, not jumping, to the new amount.
    picker->setSelected(200);
    advance(90ms);
    // highlightRect() is empty when nothing is selected, so it is checked before the value inside
    // is used.
    ASSERT_TRUE(picker->highlightRect());
    EXPECT_GT(picker->highlightRect()->left(), 100);
    EXPECT_LT(picker->highlightRect()->left(), 400);
    // After 180 ms in all the highlight must sit exactly at 4 * 100, with no rounding left over
    // from the slide.
    advance(90ms);
    EXPECT_EQ(picker->highlightRect(), QRectF(400, 0, 100, 36));
    EXPECT_EQ(picker->labelColor(4), theme().colors.foreground);
    EXPECT_EQ(picker->labelColor(1), theme().colors.mutedForeground);

    // An amount outside the list takes the highlight away, and every label turns muted.
    picker->setSelected(88);
    advance(200ms);
    EXPECT_FALSE(picker->highlightRect());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(picker->labelColor(i), theme().colors.mutedForeground);
}

TEST_F(PickersTest, EasingIsTheCubicBezierOfThePickers) {
    EXPECT_NEAR(pickerEasing().valueForProgress(0.5), 0.5, 1e-3);
    // A straight line would give 0.25 here, so 0.129 shows the slow start, while the value at the
    // half-way point fits a symmetric curve. The end must be 1 for the highlight to land on its
    // target.
    EXPECT_NEAR(pickerEasing().valueForProgress(0.25), 0.129, 0.01);
    EXPECT_DOUBLE_EQ(pickerEasing().valueForProgress(1), 1.0);
}

TEST_F(PickersTest, PaymentTileMarksTheSelectedMethod) {
    std::vector<RechargePaymentMethod> chosen;
    auto* selector = show(new PaymentMethodSelector(RechargePaymentMethod::alipay,
                                                    [&](RechargePaymentMethod m) { chosen.push_back(m); }));
    auto* tile = find<PaymentMethodTile>(QStringLiteral("recharge_payment_method_alipay"));
    ASSERT_EQ(tile, selector->alipayTile());
    EXPECT_TRUE(tile->checkIcon()->isVisible());
    EXPECT_EQ(tile->borderColor(), theme().colors.primary);
    EXPECT_DOUBLE_EQ(tile->borderWidth(), 1.5);
    EXPECT_EQ(tile->fillColor().alpha(), 18);
    // A click on the method already selected is still passed on, so the owner has to cope with
    // repeats.
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(chosen, std::vector<RechargePaymentMethod>{RechargePaymentMethod::alipay});

    tile->setSelected(false);
    // The check mark goes at once, before the clock moves. The border follows over 160 ms, and
    // half-way its width lies between 1.5 and 1.
    EXPECT_FALSE(tile->checkIcon()->isVisible());
    advance(80ms);
    EXPECT_GT(tile->borderWidth(), 1.0);
    EXPECT_LT(tile->borderWidth(), 1.5);
    advance(80ms);
    EXPECT_DOUBLE_EQ(tile->borderWidth(), 1.0);
    EXPECT_EQ(tile->borderColor(), theme().colors.border);
    EXPECT_EQ(tile->fillColor(), theme().colors.background);
}

QStringList visibleTexts(QWidget* view) {
    QStringList result;
    for (auto* label : view->findChildren<QLabel*>()) {
        // Buttons keep their text outside any QLabel, so they need a second pass. Parts hidden
        // within the view are left out.
        if (label->isVisibleTo(view)) result.push_back(label->text());
    }
    for (auto* button : view->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(view) && !button->text().isEmpty()) result.push_back(button->text());
    }
    return result;
}

TEST_F(PickersTest, BatchBarPrecedence) {
    struct Case {
        SeatGrantBatchBar::Options options;
        QStringList texts;
    };
    // The leading options are the total, the number selected, whether all are selected and whether
    // work is under way. Work under way hides everything else, even with 3 selected. Otherwise a
    // selection brings its count and the batch actions, and without one the total stands beside a
    // button to select all or to clear.
    for (const auto& c : {Case{{12, 3, false, true, {}, {}, {}}, {QStringLiteral("批量处理中…")}},
                          Case{{12, 3, false, false, {}, {}, {}},
                               {QStringLiteral("已选 3"), QStringLiteral("批量开通"), QStringLiteral("批量取消")}},
                          Case{{12, 0, false, false, {}, {}, {}}, {QStringLiteral("共 12 项"), QStringLiteral("全选")}},
                          Case{{12, 0, true, false, {}, {}, {}},
                               {QStringLiteral("共 12 项"), QStringLiteral("清空选择")}}}) {
        auto* bar = show(new SeatGrantBatchBar(c.options));
        auto texts = visibleTexts(bar);
        // Labels are collected before buttons, so both lists are sorted and the order on screen is
        // not tested.
        texts.sort();
        auto expected = c.texts;
        expected.sort();
        EXPECT_EQ(texts, expected);
    }
    int toggles = 0;
    int opens = 0;
    auto* bar = show(new SeatGrantBatchBar({5, 0, false, false, [&] { ++toggles; }, [&] { ++opens; }, {}}));
    QTest::mouseClick(bar->findChild<platform::ui::Button*>(), Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    auto* selected = show(new SeatGrantBatchBar({5, 2, false, false, {}, [&] { ++opens; }, {}}));
    // With a selection the first button runs the second callback. The bar above had none selected,
    // and its button ran the first.
    QTest::mouseClick(selected->findChildren<platform::ui::Button*>().front(), Qt::LeftButton);
    EXPECT_EQ(opens, 1);
}

TEST_F(PickersTest, SeatGrantRowReportsItsTaps) {
    std::vector<bool> selections;
    int actions = 0;
    auto* row = show(new SeatGrantRow({QStringLiteral("r1"), false, false, QStringLiteral("张三"),
                                       QStringLiteral("已开通 · 剩余 3 天"), QStringLiteral("开通访问"),
                                       [&] { ++actions; }, [&](bool s) { selections.push_back(s); },
                                       {{QStringLiteral("查看详情"), [] {}}}}));
    EXPECT_EQ(row->objectName(), QStringLiteral("seat-grant-row-r1"));
    EXPECT_NE(find(QStringLiteral("seat-grant-row-menu-r1")), nullptr);
    QTest::mouseClick(row->checkbox(), Qt::LeftButton);
    EXPECT_EQ(selections, std::vector<bool>{true});
    // The row asked for the change but did not make it, so the box stays unchecked until the owner
    // shows a new state. The click on the tile below therefore asks for true again, not false.
    EXPECT_FALSE(row->checkbox()->isChecked());
    QTest::mouseClick(row->tile(), Qt::LeftButton, {}, QPoint(row->tile()->width() / 2, 10));
    EXPECT_EQ(selections, (std::vector<bool>{true, true}));
    QTest::mouseClick(find<platform::ui::Button>(QStringLiteral("seat-grant-row-action")), Qt::LeftButton);
    EXPECT_EQ(actions, 1);

    auto* busy = show(new SeatGrantRow({QStringLiteral("r2"), true, true, QStringLiteral("李四"), QString(),
                                        QStringLiteral("恢复访问"), {}, {}, {}}));
    // A busy row shows its mark in place of the action and cannot be clicked, yet its checkbox
    // still tells that it is selected.
    EXPECT_NE(find(QStringLiteral("seat-grant-row-busy")), nullptr);
    EXPECT_EQ(find(QStringLiteral("seat-grant-row-action")), nullptr);
    EXPECT_EQ(find(QStringLiteral("seat-grant-row-menu-r2")), nullptr);
    EXPECT_TRUE(busy->checkbox()->isChecked());
    EXPECT_FALSE(busy->tile()->isClickable());

    // Without a text for the action, neither the button nor the busy mark appears.
    show(new SeatGrantRow({QStringLiteral("r3"), false, true, QStringLiteral("王五"), QString(), std::nullopt, {}, {},
                           {}}));
    EXPECT_EQ(find(QStringLiteral("seat-grant-row-busy")), nullptr);
    EXPECT_EQ(find(QStringLiteral("seat-grant-row-action")), nullptr);
}

}  // namespace
}  // namespace app::shared_views

// The cards' titles before and after the rich renderer is installed.
#include "spectrum_editor/views/mindmap/cards/rich_inline_titles.h"

#include <QFont>

#include <gtest/gtest.h>

namespace mindmap::cards {
namespace {

// The renderer is shared by the whole process, so the first check needs a run in which none has
// been installed yet.
TEST(RichInlineTitles, FormulasLayOutOnceInstalledAndShowAsStoredWithout) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(14);
    // As plain text this is 25 characters, as a formula a single letter, hence the limit of a
    // quarter of the width.
    const QString stored = QStringLiteral(R"([{"insert":{"math":"x"}}])");
    const QSizeF asStored = plainTitle(stored, font)->size(std::nullopt, 1);
    EXPECT_EQ(richTitleRenderer().prepare(stored, font)->size(std::nullopt, 1), asStored);
    installRichInlineTitles();
    const QSizeF formula = richTitleRenderer().prepare(stored, font)->size(std::nullopt, 1);
    EXPECT_GT(formula.width(), 0);
    EXPECT_LT(formula.width(), asStored.width() / 4);
    // Registering null brings the plain rendering back.
    registerRichTitleRenderer(nullptr);
    EXPECT_EQ(richTitleRenderer().prepare(stored, font)->size(std::nullopt, 1), asStored);
}

}  // namespace
}  // namespace mindmap::cards

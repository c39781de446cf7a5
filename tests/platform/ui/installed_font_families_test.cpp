/*
 * Checks that cutting a font list down to the installed families changes neither their order nor
 * the text drawn with them. The first test compares lists directly, using a family taken from the
 * machine it runs on. The second compares the whole and the reduced list by resolved family, by
 * the faces used for each run of glyphs, and by pixels.
 */
#include "platform/ui/installed_font_families.h"
#include "platform/ui/theme_presets.h"

#include "ui_test.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace {

using platform::ui::installedFontFamilies;

// The tests rely on no installed font having this name.
const QString missing = QStringLiteral("Lorvan Missing Family");

// The faces Qt draws `text` in with `families`, run by run.
QStringList facesOf(const QStringList& families, const QString& text) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(14);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    // Qt starts a new glyph run wherever the font changes, so a character taken from a fallback
    // font shows up as a face of its own.
    for (const QGlyphRun& run : layout.glyphRuns()) faces << run.rawFont().familyName();
    return faces;
}

QImage drawn(const QStringList& families, const QString& text) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(14);
    QImage image(360, 24, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. Without the fill, two images of the same text could
    // differ in their background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

TEST(InstalledFontFamilies, KeepsInstalledAndGenericFamiliesInTheirOrder) {
    const QStringList installed = QFontDatabase::families();
    // front() on an empty list is undefined, so the test has to stop here if there are no fonts.
    ASSERT_FALSE(installed.isEmpty());
    const QString present = installed.front();
    struct Case {
        QStringList asked;
        QStringList kept;
    };
    // The upper-case and "Serif" rows show that names match regardless of case and come back as
    // they were asked for. A generic name alone doesn't count as installed, so in the last row
    // even the missing family is kept.
    const Case cases[] = {
        {{missing, present, QStringLiteral("sans-serif")}, {present, QStringLiteral("sans-serif")}},
        {{QStringLiteral("monospace"), missing, present.toUpper()}, {QStringLiteral("monospace"), present.toUpper()}},
        {{present, missing, QStringLiteral("Serif")}, {present, QStringLiteral("Serif")}},
        // Nothing installed: the list is left to Qt's own fallback.
        {{missing, QStringLiteral("sans-serif")}, {missing, QStringLiteral("sans-serif")}},
    };
    for (const Case& c : cases) EXPECT_EQ(installedFontFamilies(c.asked), c.kept) << c.asked.join(u',').toStdString();
}

TEST(InstalledFontFamilies, TheThemesTextIsDrawnInTheSameFacesAsWithTheWholeList) {
    // The missing family guarantees that there is something to remove on any machine.
    const QStringList whole = platform::ui::uiFontFamilies() + QStringList{missing, QStringLiteral("PingFang SC")};
    const QStringList kept = installedFontFamilies(whole);
    EXPECT_FALSE(kept.contains(missing));
    QFont wholeFont;
    wholeFont.setFamilies(whole);
    QFont keptFont;
    keptFont.setFamilies(kept);
    EXPECT_EQ(QFontInfo(keptFont).family(), QFontInfo(wholeFont).family());
    // Latin, digits, Chinese and punctuation are mixed so that the text may need more than one
    // face, which is where a family wrongly dropped would show.
    for (const QString& text : {QStringLiteral("Sign in 13800000000"), QStringLiteral("短信验证码登录/注册"),
                                QStringLiteral("发送验证码 (60s) · 重新发送")}) {
        EXPECT_EQ(facesOf(kept, text), facesOf(whole, text)) << text.toStdString();
        EXPECT_TRUE(drawn(kept, text) == drawn(whole, text)) << text.toStdString();
    }
}

}  // namespace

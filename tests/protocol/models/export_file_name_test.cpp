// The name an export is saved under never leaves the folder the user chose,
// whatever the server proposes; the record itself keeps the proposal.
#include "records_test.h"

#include "protocol/models/safe_export_file_name.h"

namespace records_test {
namespace {

using namespace protocol::models;

struct Proposal {
    std::string name;
    QString proposed;
    QString saved;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Proposal;
// it makes a failing row show its label instead of a dump of the struct.
void PrintTo(const Proposal& row, std::ostream* out) { *out << row.name; }

class RecordsExportFileName : public RecordsTest, public ::testing::WithParamInterface<Proposal> {};

TEST_P(RecordsExportFileName, StaysInsideTheChosenFolder) {
    const Proposal& row = GetParam();
    // The 42 appears in a result only when nothing usable is left of the proposal, as in
    // spectrum_42.json for an empty one.
    const QString saved = safeExportFileName(row.proposed, 42);
    EXPECT_EQ(saved, row.saved);
    // This check and the two after it do not depend on the row's saved value, so a mistaken
    // expectation in the table cannot let a separator, a leading dot or a missing extension pass.
    EXPECT_FALSE(saved.contains(QLatin1Char('/')) || saved.contains(QLatin1Char('\\')));
    EXPECT_FALSE(saved.startsWith(QLatin1Char('.')));
    // Case is ignored because an extension already present keeps its spelling: Backup.JSON stays
    // as it is.
    EXPECT_TRUE(saved.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive));
}

// Of the 255 bytes, .json takes 5, so 250 of these 500 one-byte letters remain.
const QString k500 = QString(500, QLatin1Char('a'));
// The extension has to survive the cut: taking the first 255 bytes of this text would leave
// nothing but the letter b.
const QString k500Json = QString(496, QLatin1Char('b')) + QStringLiteral(".json");
// Each of the 60 characters before the emoji takes 3 bytes and the emoji 4, which makes 184. The
// 66 bytes left of 250 hold 22 more characters. The expected value uses left(62) because the emoji
// counts as two UTF-16 units.
const QString kWide = QString(60, QChar(0x9898)) + QString::fromUtf8("😀") + QString(60, QChar(0x8C31));
// The QString fill constructor repeats a single UTF-16 unit, but an emoji takes two and a flag
// four, so those texts need a loop.
QString repeated(const char* utf8, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += QString::fromUtf8(utf8);
    return text;
}

// In flagsNotSplit a flag takes 8 bytes, so 3 letters and 30 flags make 243 and one more flag
// would pass 250. The 3 letters matter: a cut by code point would then keep 61 of them, which is
// 30 flags and a half. In hundredEmoji 62 emoji make 248 bytes and a 63rd does not fit.
INSTANTIATE_TEST_SUITE_P(
    Names, RecordsExportFileName,
    ::testing::Values(
        Proposal{"plain", QStringLiteral("spectrum_7.json"), QStringLiteral("spectrum_7.json")},
        Proposal{"withoutExtension", QStringLiteral("backup"), QStringLiteral("backup.json")},
        Proposal{"upperCaseExtension", QStringLiteral("Backup.JSON"), QStringLiteral("Backup.JSON")},
        Proposal{"traversal", QStringLiteral("../../.config/autostart/x.desktop"), QStringLiteral("x.desktop.json")},
        Proposal{"absolute", QStringLiteral("/etc/x"), QStringLiteral("x.json")},
        Proposal{"windowsStyle", QStringLiteral("C:\\Users\\me\\..\\evil.json"), QStringLiteral("evil.json")},
        Proposal{"trailingSeparator", QStringLiteral("exports/"), QStringLiteral("spectrum_42.json")},
        Proposal{"empty", QString(), QStringLiteral("spectrum_42.json")},
        Proposal{"dotsOnly", QStringLiteral(".."), QStringLiteral("spectrum_42.json")},
        Proposal{"dotsAndBlanks", QStringLiteral(" . .json . "), QStringLiteral("spectrum_42.json")},
        Proposal{"extensionOnly", QStringLiteral(".json"), QStringLiteral("spectrum_42.json")},
        Proposal{"hiddenFile", QStringLiteral(".bashrc"), QStringLiteral("bashrc.json")},
        Proposal{"reservedCharacters", QStringLiteral("a<b>c:d\"e|f?g*h.json"), QStringLiteral("abcdefgh.json")},
        Proposal{"controlCharacters", QStringLiteral("a\nb\tc\x01\x7f") + QChar(0x85) + QStringLiteral("d.json"),
                 QStringLiteral("abcd.json")},
        Proposal{"chinese", QStringLiteral("初中物理 · 力学_题谱备份.json"), QStringLiteral("初中物理 · 力学_题谱备份.json")},
        Proposal{"fullWidthBlanks", QStringLiteral("\u3000题谱\u3000"), QStringLiteral("题谱.json")},
        // Cut to 255 bytes of UTF-8 with the extension, at a character boundary.
        Proposal{"fiveHundredCharacters", k500, QString(250, QLatin1Char('a')) + QStringLiteral(".json")},
        Proposal{"fiveHundredWithExtension", k500Json, QString(250, QLatin1Char('b')) + QStringLiteral(".json")},
        Proposal{"cutAfterAnEmoji", kWide, kWide.left(62) + QString(22, QChar(0x8C31)) + QStringLiteral(".json")},
        Proposal{"hundredEmoji", repeated("😀", 100), repeated("😀", 62) + QStringLiteral(".json")},
        // A flag is two code points; half of one is not kept.
        Proposal{"flagsNotSplit", QString(3, QLatin1Char('x')) + repeated("🇨🇳", 40), QString(3, QLatin1Char('x')) + repeated("🇨🇳", 30) + QStringLiteral(".json")},
        Proposal{"rightToLeftOverride", QStringLiteral("invoice\u202Enosj.exe"), QStringLiteral("invoicenosj.exe.json")},
        Proposal{"bidiControls", QStringLiteral("\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069.json"),
                 QStringLiteral("abcdefg.json")}),
    RowName());

// Runs once and outside the table, so GetParam must not be called here even though the fixture has
// a parameter type.
TEST_F(RecordsExportFileName, TheRecordKeepsTheProposalExactly) {
    const auto item = AdminSpectrumExportItem::fromJson(json(
        q("{'spectrumId':9,'fileName':'../../x.json','exportedAt':0,'success':true,'jsonPayload':'{}'}")));
    EXPECT_EQ(item->fileName(), QStringLiteral("../../x.json"));
    EXPECT_NE(item->toString().indexOf(QStringLiteral("\"fileName\":\"../../x.json\"")), -1);
    // The path parts are dropped here and not while decoding, so code that saves a file has to
    // take its name from this function rather than from fileName().
    EXPECT_EQ(safeExportFileName(*item), QStringLiteral("x.json"));
}

}  // namespace
}  // namespace records_test

// The text that records write straight from themselves is, byte for byte,
// the canonical encoder's text of their JSON value.
#include "records_test.h"

#include "support/records/edit_spectrum_builder.h"

namespace records_test {
namespace {

using namespace protocol::models;

class RecordsTextWriter : public RecordsTest {};

TEST_F(RecordsTextWriter, TrickyTextsAndNumbersMatchTheCanonicalEncoder) {
    QString every;
    // Collects the 128 ASCII characters from 0 to 0x7F, which takes in the control characters, the
    // quote and the backslash that JSON has to escape.
    for (char16_t c = 0; c < 0x80; ++c) every += QChar(c);
    const QString texts[] = {
        every,
        QStringLiteral("题谱 \"引号\" \\ 反斜杠 😀 e\u0301"),
        QString(QChar(0xD800)) + QStringLiteral("lone high, lone low") + QChar(0xDC00),
        QString(),
    };
    for (const QString& text : texts) {
        protocol::TextMap<QString> headers;
        // The text serves as both key and value, so escaping is checked in either place.
        headers.entries.emplace_back(text, text);
        const auto config = CosUploadConfig::create(
            {.uploadUrl = text, .headers = headers, .method = "PUT", .expires = -1, .region = text});
        EXPECT_EQ(config->toJsonText(), platform::json::encode(config->toJson()));
    }
    // Values where number formatting is delicate: very small and very large exponents, negative
    // zero, the smallest and the largest finite double, and a whole number. INT64_MIN below does
    // the same for integers.
    for (const double factor : {0.1, 1e-7, 1e21, 123456789.125, -0.0, 5e-324, 1.7976931348623157e308, 2.0}) {
        const auto learning = LearningSpectrum::create(
            {.authUserId = protocol::Uuid::v4(), .spectrumId = INT64_MIN, .userMemoryFactor = factor});
        EXPECT_EQ(learning->toJsonText(), platform::json::encode(learning->toJson())) << factor;
    }
}

TEST_F(RecordsTextWriter, TheWholeBenchmarkFixtureMatches) {
    const auto spectrum = testing_support::buildEditSpectrum({.nodes = 100, .seed = 7});
    EXPECT_EQ(spectrum->toJsonText(), platform::json::encode(spectrum->toJson()));
    // For this record toString() is the JSON text itself.
    EXPECT_EQ(spectrum->toString().toStdString(), spectrum->toJsonText());
}

}  // namespace
}  // namespace records_test

/*
 * Pins upload fees for images and videos at the edges of their size ranges, the wording of sizes
 * and fees, and the image counts taken from a document delta. The first two tests feed plain
 * numbers to the functions and compare exact results. The last passes a JSON delta with a list of
 * warning codes and compares the whole summary, so a count that lands in the wrong field fails
 * too.
 */
#include "content/media/media_fees.h"

#include <gtest/gtest.h>

namespace {

using namespace content::media;

TEST(MediaFeesTest, EveryBoundBelongsToItsOwnRow) {
    struct Case {
        std::int64_t bytes;
        int image;
        int video;
    };
    // An upper bound belongs to the cheaper row: 20 MiB costs 3 for an image and 10 for a video,
    // one byte more costs 8 and 20. In these rows the image fee stops at 20 from 200 MiB on, while
    // video goes on to 260.
    const Case cases[] = {{0, 0, 0},
                          {kMebibyte, 0, 0},
                          {kMebibyte + 1, 1, 3},
                          {5 * kMebibyte, 1, 3},
                          {20 * kMebibyte, 3, 10},
                          {20 * kMebibyte + 1, 8, 20},
                          {100 * kMebibyte, 15, 35},
                          {200 * kMebibyte, 20, 68},
                          {400 * kMebibyte, 20, 135},
                          {400 * kMebibyte + 1, 20, 260}};
    for (const auto& c : cases) {
        EXPECT_EQ(mediaUploadFee(c.bytes), c.image) << c.bytes;
        EXPECT_EQ(mediaUploadFee(c.bytes, true), c.video) << c.bytes;
    }
    // The threshold depends on the kind: 20 is high for an image but not for a video, where 35 is.
    EXPECT_TRUE(isHighMediaFee(20, false));
    EXPECT_FALSE(isHighMediaFee(20, true));
    EXPECT_TRUE(isHighMediaFee(35, true));
}

TEST(MediaFeesTest, SizesAndFeesReadAsShown) {
    EXPECT_EQ(formatFileSize(1023), QStringLiteral("1023B"));
    EXPECT_EQ(formatFileSize(1024), QStringLiteral("1.00KB"));
    // Units step by 1024, and two decimals begin at KB: 1536 / 1024 reads 1.50KB.
    EXPECT_EQ(formatFileSize(1536), QStringLiteral("1.50KB"));
    EXPECT_EQ(formatFileSize(kMebibyte), QStringLiteral("1.00MB"));
    EXPECT_EQ(formatFileSize(838'860'800), QStringLiteral("800.00MB"));
    EXPECT_EQ(feeLabel(0), QStringLiteral("免费"));
    EXPECT_EQ(feeLabel(3), QStringLiteral("3 积分"));
    EXPECT_EQ(monthlyFreeUsageText(100, 12), QStringLiteral("本月免费用量：已用 12 / 100。"));
}

}  // namespace

#include "content/media/docx_import_image_summary.h"

namespace {

TEST(DocxImportImageSummaryTest, BodyAndTableImagesAreCountedByTheirSource) {
    const QString delta = QStringLiteral(
        "{\"ops\":["
        "{\"insert\":{\"image\":\"https://x/a.png\"}},"
        "{\"insert\":{\"image\":\"data:image/png;base64,aGk=\"}},"
        "{\"insert\":{\"image\":\"data:text/plain;base64,aGk=\"}},"
        "{\"insert\":{\"image\":\"data:image/png;base64,@@@\"}},"
        "{\"insert\":\"text\\n\"}]}");
    const auto summary = content::media::summarizeDocxImportImages(
        delta, {QStringLiteral("pendingUploadRequired"), QStringLiteral("unsupportedImage"), QStringLiteral("other")});
    // The https image is referenced and the valid base64 PNG importable; the text/plain data and
    // the malformed base64 are the two unparsable ones. The text insert and the code "other" count
    // nowhere.
    EXPECT_EQ(summary, (content::media::DocxImportImageSummary{.importable = 1,
                                                              .unparsable = 2,
                                                              .oversized = 0,
                                                              .pendingUploadWarnings = 1,
                                                              .unsupportedWarnings = 1,
                                                              .referenced = 1}));
    // Warnings are counted even when the delta is blank.
    const auto blank = content::media::summarizeDocxImportImages(QStringLiteral("  "), {QStringLiteral("unsupportedImage")});
    EXPECT_EQ(blank, (content::media::DocxImportImageSummary{.unsupportedWarnings = 1}));
    const auto wrongShape = content::media::summarizeDocxImportImages(QStringLiteral("{\"ops\":3}"), {});
    EXPECT_EQ(wrongShape, content::media::DocxImportImageSummary{});
}

}  // namespace

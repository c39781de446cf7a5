/*
 * Builds the media dialogs, the status badge and the image viewer on their own, checks the texts
 * and callbacks they carry, and saves pictures of them in a light and a dark theme. Text checks
 * collect the labels and buttons of a widget held by the test, while picture runs get a build
 * function, because each theme needs a widget of its own.
 */
#include "content/media/image_compression.h"
#include "content/media/media_fee_dialogs.h"
#include "content/media/image_viewer.h"
#include "content/media/media_size_dialogs.h"
#include "content/media/pending_media_status_badge.h"
#include "platform/ui/slider.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_presets.h"
#include "platform/ui/theme_scope.h"
#include "support/render_output.h"
#include "support/server/await_task.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

using namespace content::media;

// The widget in a themed window, drawn in both themes.
void renderInBothThemes(const std::function<QWidget*()>& build, const QString& name, QSize window = {720, 640}) {
    for (const auto brightness : {platform::ui::Brightness::light, platform::ui::Brightness::dark}) {
        // A new scope for each theme: it becomes the parent of the built widget through the layout
        // and deletes it at the end of the turn, which is why build() is called again each time.
        platform::ui::ThemeScope scope(platform::ui::themePreset(platform::ui::AccentPreset::blue, brightness));
        scope.resize(window);
        auto* column = new QVBoxLayout(&scope);
        auto* widget = build();
        // A widget that sets no maximum reports Qt's default of 16777215 and gets a width of 460.
        // One with a fixed size, such as the badge row at 120 by 40, keeps it.
        if (widget->maximumWidth() > 2000) widget->setFixedWidth(460);
        column->addWidget(widget, 0, Qt::AlignCenter);
        scope.show();
        // Layout and first paint wait in the event queue; without this the picture could be taken
        // before the widget has its final size.
        QCoreApplication::processEvents();
        EXPECT_TRUE(testing_support::saveRender(
            scope, name + (brightness == platform::ui::Brightness::dark ? QStringLiteral("-dark")
                                                                        : QStringLiteral("-light"))));
    }
}

// Labels come first and buttons after them, whatever their place on screen, so first() on the
// result gives a label if there is one. contains() on the list matches a whole text, not a part.
QStringList textsOf(const QWidget& widget) {
    QStringList all;
    for (const auto* label : widget.findChildren<platform::ui::Label*>()) all << label->text();
    for (const auto* button : widget.findChildren<platform::ui::Button*>()) all << button->text();
    return all;
}

QByteArray pictureBytes(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // Tiles of 20 by 20 cover the whole picture, which starts uninitialised; the last ones are
    // clipped at an odd edge. The hue wraps, for example x = 200 and y = 180 give 380 % 360 = 20.
    for (int y = 0; y < height; y += 20)
        for (int x = 0; x < width; x += 20) painter.fillRect(x, y, 20, 20, QColor::fromHsv((x + y) % 360, 160, 220));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 95);
    return bytes;
}

TEST(MediaDialogsTest, FeeConfirmationsShowTheirHighAndNormalForms) {
    const auto normal = std::unique_ptr<QWidget>(buildMediaUploadFeeDialog(3 * 1048576, 1, false));
    EXPECT_TRUE(textsOf(*normal).contains(QStringLiteral("确认上传")));
    EXPECT_TRUE(textsOf(*normal).contains(QStringLiteral("上传将消耗：1 积分")));
    EXPECT_FALSE(textsOf(*normal).contains(QStringLiteral("该费用偏高，请确认后继续")));
    // 20 points for 150 MB is treated as high and adds the warning line; the 1 point above is not.
    const auto high = std::unique_ptr<QWidget>(buildMediaUploadFeeDialog(150 * 1048576, 20, false));
    EXPECT_TRUE(textsOf(*high).contains(QStringLiteral("费用较高")));
    EXPECT_TRUE(textsOf(*high).contains(QStringLiteral("该费用偏高，请确认后继续")));
    const auto video = std::unique_ptr<QWidget>(buildMediaUploadFeeDialog(20 * 1048576, 10, true));
    EXPECT_TRUE(textsOf(*video).contains(QStringLiteral("上传将消耗：10 积分（视频按体积一次性收取）")));
    // For the video dialog, 20 points at 30 MB still counts as ordinary and 35 points at 60 MB as
    // costly, so the boundary lies between the two.
    const auto large = std::unique_ptr<QWidget>(buildVideoUploadFeeDialog(30 * 1048576, 20));
    EXPECT_FALSE(textsOf(*large).contains(QStringLiteral("费用较高，请确认是否继续上传")));
    const auto costly = std::unique_ptr<QWidget>(buildVideoUploadFeeDialog(60 * 1048576, 35));
    EXPECT_TRUE(textsOf(*costly).contains(QStringLiteral("费用较高，请确认是否继续上传")));
    EXPECT_TRUE(textsOf(*costly).contains(QStringLiteral("继续上传")));

    renderInBothThemes([] { return buildMediaUploadFeeDialog(3 * 1048576, 1, false); }, QStringLiteral("media-fee"));
    renderInBothThemes([] { return buildMediaUploadFeeDialog(150 * 1048576, 20, false); },
                       QStringLiteral("media-fee-high"));
    renderInBothThemes([] { return buildVideoUploadFeeDialog(30 * 1048576, 20); }, QStringLiteral("video-fee"));
    renderInBothThemes([] { return buildVideoUploadFeeDialog(60 * 1048576, 35); }, QStringLiteral("video-fee-high"));
}

TEST(MediaDialogsTest, NoticesAndTheRateTable) {
    // Sizes are shown in units of 1048576 bytes, so 900 * 1048576 reads as 900.00MB and exceeds
    // the 800.00MB limit.
    const auto limit = std::unique_ptr<QWidget>(buildUploadSizeLimitDialog(900 * 1048576LL));
    EXPECT_TRUE(textsOf(*limit).contains(QStringLiteral("已超过App限制（800.00MB），无法上传")));
    EXPECT_TRUE(textsOf(*limit).contains(QStringLiteral("文件大小：900.00MB")));
    // The first number is the monthly allowance and the second the used part: {100, 12} is shown
    // as 12 / 100.
    const auto rates = std::unique_ptr<QWidget>(buildMediaRateTable(AuthorConsumptionSource::FreeUse{100, 12}));
    const auto lines = textsOf(*rates);
    EXPECT_EQ(lines.first(), QStringLiteral("费率标准"));
    EXPECT_TRUE(lines.contains(QStringLiteral("本月免费用量：已用 12 / 100。")));
    const auto without = std::unique_ptr<QWidget>(buildMediaRateTable(std::nullopt));
    EXPECT_FALSE(textsOf(*without).join(u' ').contains(QStringLiteral("本月免费用量")));
    EXPECT_TRUE(textsOf(*buildImageCompressionAdvice()).contains(QStringLiteral("查看媒体费率")));

    renderInBothThemes([] { return buildUploadSizeLimitDialog(900 * 1048576LL); }, QStringLiteral("size-limit"));
    renderInBothThemes(buildImageCompressionAdvice, QStringLiteral("image-advice"));
    renderInBothThemes(buildVideoCompressionAdvice, QStringLiteral("video-advice"));
    renderInBothThemes([] { return buildMediaRateTable(AuthorConsumptionSource::FreeUse{100, 12}); },
                       QStringLiteral("rate-table"), {720, 1100});
}

TEST(MediaDialogsTest, CompressionOffersTheOriginalFirstThenThePresets) {
    // Sides of 1201 and 801 do not scale to whole pixels, so the rounding shows in the result.
    const QByteArray jpeg = pictureBytes(1201, 801, "JPEG");
    const auto options = testing_support::awaitTask(buildImageCompressionOptions(QStringLiteral("image/jpeg"), jpeg));
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].label, QStringLiteral("原图"));
    EXPECT_EQ(options[0].size, jpeg.size());
    EXPECT_FALSE(options[0].sizeChangeText);
    EXPECT_EQ(options[1].label, QStringLiteral("高质量（85%）"));
    EXPECT_EQ(options[3].label, QStringLiteral("低质量（50%）"));
    QImage low;
    ASSERT_TRUE(low.loadFromData(options[3].bytes));
    EXPECT_EQ(low.size(), QSize(721, 481));  // 720.6 and 480.6
    EXPECT_TRUE(options[3].sizeChangeText->startsWith(QStringLiteral("体积")));
    EXPECT_EQ(scaledSide(5, 0.9), 5);  // 4.5 rounds away from zero
    EXPECT_EQ(scaledSide(1, 0.6), 1);

    // Bytes that cannot be decoded leave a single option and raise no error.
    const auto broken = computeImageCompressionOptions(QStringLiteral("image/png"), QByteArray("not an image"));
    ASSERT_EQ(broken.size(), 1u);

    auto shown = options;
    // Pushing a vector's own element is allowed even when it reallocates. The copy is then marked
    // over the limit by hand, which saves making a picture that large.
    shown.push_back(shown[0]);
    shown.back().label = QStringLiteral("超大原图");
    shown.back().overLimit = true;
    const auto dialog = std::unique_ptr<QWidget>(buildImageCompressionDialog(QStringLiteral("黑板.jpg"), shown));
    EXPECT_TRUE(textsOf(*dialog).contains(QStringLiteral("不可选")));
    EXPECT_TRUE(textsOf(*dialog).contains(QStringLiteral("费用：不可上传")));
    EXPECT_TRUE(textsOf(*dialog).contains(QStringLiteral("文件：黑板.jpg")));
    renderInBothThemes([&] { return buildImageCompressionDialog(QStringLiteral("黑板.jpg"), shown); },
                       QStringLiteral("image-compression"), {720, 760});
}

TEST(MediaDialogsTest, TheBadgeHasThreeLooksAndCarriesTheError) {
    // The second argument becomes the tooltip; left out, as for the waiting badge below, the
    // tooltip is empty.
    PendingMediaStatusBadge failed(PendingMediaStatus::failed, QStringLiteral("status 500 from http://127.0.0.1/x"));
    EXPECT_EQ(failed.toolTip(), QStringLiteral("status 500 from http://127.0.0.1/x"));
    PendingMediaStatusBadge waiting(PendingMediaStatus::awaitingSync);
    EXPECT_TRUE(waiting.toolTip().isEmpty());
    renderInBothThemes(
        [] {
            auto* row = new QWidget();
            auto* layout = new QHBoxLayout(row);
            layout->addWidget(new PendingMediaStatusBadge(PendingMediaStatus::awaitingSync));
            layout->addWidget(new PendingMediaStatusBadge(PendingMediaStatus::uploading));
            layout->addWidget(new PendingMediaStatusBadge(PendingMediaStatus::failed, QStringLiteral("x")));
            row->setFixedSize(120, 40);
            return row;
        },
        QStringLiteral("pending-media-badge"), {200, 80});
}

TEST(MediaDialogsTest, TheResizeDialogMapsItsSlidersAndResetsThenCloses) {
    // The slider runs from 0 to 1 over the range from 60 up to the given maximum, so 0 gives 60
    // and 1 gives 1280 or 800.
    EXPECT_DOUBLE_EQ(resizeSliderPosition(60, 1280), 0);
    EXPECT_DOUBLE_EQ(resizeSliderPosition(1280, 1280), 1);
    EXPECT_DOUBLE_EQ(resizeValueAt(0, 1280), 60);
    EXPECT_DOUBLE_EQ(resizeValueAt(1, 800), 800);
    std::vector<std::pair<double, double>> applied;
    int resets = 0;
    const auto dialog = std::unique_ptr<QWidget>(buildImageResizeDialog(
        320.4, 180, 1280, 800, [&](double w, double h) { applied.emplace_back(w, h); }, [&] { ++resets; }));
    EXPECT_TRUE(textsOf(*dialog).contains(QStringLiteral("320")));
    const auto sliders = dialog->findChildren<platform::ui::Slider*>();
    ASSERT_EQ(sliders.size(), 2);
    // The signal is emitted directly, without moving the slider. The second slider is the height:
    // 1.0 maps to its maximum of 800, and the callback gets both sides.
    emit sliders[1]->valueChanged(1.0);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_DOUBLE_EQ(applied[0].first, 320.4);  // the width unchanged
    EXPECT_DOUBLE_EQ(applied[0].second, 800);
    for (auto* button : dialog->findChildren<platform::ui::Button*>())
        if (button->text() == QStringLiteral("恢复自适应")) button->click();
    EXPECT_EQ(resets, 1);
    renderInBothThemes([] { return buildImageResizeDialog(320, 180, 1280, 800, {}, {}); }, QStringLiteral("image-resize"));
    const auto confirm = std::unique_ptr<QWidget>(buildEmbedDeletionConfirm(QStringLiteral("图片")));
    EXPECT_TRUE(textsOf(*confirm).contains(QStringLiteral("确认删除图片")));
    EXPECT_TRUE(textsOf(*confirm).contains(QStringLiteral("删除后将从当前内容中移除此图片。")));
    renderInBothThemes([] { return buildEmbedDeletionConfirm(QStringLiteral("图片")); },
                       QStringLiteral("embed-deletion-confirm"));
}

TEST(MediaDialogsTest, TheViewerShowsLoadingTheImageOrTheFailure) {
    ImageViewerContent viewer;
    viewer.resize(400, 300);
    viewer.showImage(QImage::fromData(pictureBytes(300, 200, "PNG")));
    // An angle delta of 240 is two notches of a common wheel at 120 each, turned away from the
    // user, with the pointer at the centre of the 400 by 300 viewer.
    QWheelEvent wheel(QPointF(200, 150), QPointF(200, 150), {}, QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers before it returns, so the zoom can be read at once.
    QCoreApplication::sendEvent(&viewer, &wheel);
    EXPECT_GT(viewer.zoom(), 1.0);
    viewer.showFailure(QStringLiteral("https://x/a.png"));
    EXPECT_EQ(viewer.failureText(), QStringLiteral("图片加载失败: https://x/a.png"));
    // Returns a build function for a state: 1 shows the image, 2 the failure, and 0 calls neither
    // and so stays at loading. The state is captured by value, as the inner function outlives this
    // call.
    const auto viewerIn = [](int state) {
        return [state] {
            auto* shown = new ImageViewerContent();
            shown->setFixedSize(420, 300);
            if (state == 1) shown->showImage(QImage::fromData(pictureBytes(300, 200, "PNG")));
            if (state == 2) shown->showFailure(QStringLiteral("https://media.example.com/a.png"));
            return shown;
        };
    };
    renderInBothThemes(viewerIn(0), QStringLiteral("image-viewer-loading"), {460, 340});
    renderInBothThemes(viewerIn(1), QStringLiteral("image-viewer-loaded"), {460, 340});
    renderInBothThemes(viewerIn(2), QStringLiteral("image-viewer-failed"), {460, 340});
}

}  // namespace

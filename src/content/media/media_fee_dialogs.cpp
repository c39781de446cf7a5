/*
 * Builds and shows the dialogs around media fees: upload confirmations, the size limit notice,
 * compression advice and the rate table. Each build function only puts a widget together, while
 * the confirm and show coroutines pass it as a builder to showAppDialog and wait for the answer.
 * The advice dialogs lead on to the rate table, and the large-video confirmation leads on to the
 * video advice, each opened over the one before. Fees come in as arguments and are not worked out
 * here. Without a view nothing is shown, and a confirmation then counts as refused.
 */
#include "content/media/media_fee_dialogs.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/media/media_dialog_parts.h"
#include "content/media/media_fees.h"
#include "content/media/pending_media_cache_store.h"
#include "platform/async/unawaited.h"
#include "platform/ui/dialog.h"

#include <QPointer>
#include <QVBoxLayout>

namespace content::media {

namespace {

using platform::ui::ButtonVariant;

// The slot is created on first use and returned by reference, so registration can replace its
// content. It shares ownership of the source.
std::shared_ptr<AuthorConsumptionSource>& sourceSlot() {
    static std::shared_ptr<AuthorConsumptionSource> source;
    return source;
}

// Common frame of the notices that ask nothing. The closing button carries an empty value because
// the show functions discard the answer.
QWidget* noticeDialog(const QString& title, const QStringList& lines, bool withRates) {
    auto* dialog = new platform::ui::Dialog(title);
    QList<QWidget*> body;
    for (const auto& line : lines) body << dialogLine(line);
    dialog->setBody(linesBody(body));
    if (withRates) {
        auto* rates = new platform::ui::Button(QStringLiteral("查看媒体费率"), ButtonVariant::outline);
        // The button is sender, context and view at once: the connection ends with it, and the
        // table opens over this notice. A click handler cannot await, so the coroutine is started
        // detached.
        QObject::connect(rates, &platform::ui::Button::clicked, rates, [rates] {
            platform::async::startDetached(showMediaRateTable(rates), QStringLiteral("showMediaRateTable"));
        });
        dialog->addAction(rates);
    }
    dialog->addAction(closingButton(QStringLiteral("我知道了"), ButtonVariant::primary, {}));
    return dialog;
}

// Only a valid answer that reads as true is a yes. A dialog closed without a value gives an
// invalid QVariant and so false, which means no upload is confirmed by dismissing it.
QCoro::Task<bool> askYesNo(QWidget* view, platform::ui::ModalBuilder builder) {
    if (!view) co_return false;
    const QVariant answer = co_await app::dialogs::showAppDialog(std::move(builder), view);
    co_return answer.isValid() && answer.toBool();
}

// Opens another dialog over the one holding `info` when it is pressed.
void opensOnClick(platform::ui::Button* info, QCoro::Task<> (*show)(QWidget*)) {
    QObject::connect(info, &platform::ui::Button::clicked, info,
                     [info, show] { platform::async::startDetached(show(info), QStringLiteral("media advice")); });
}

}  // namespace

// A later registration replaces the earlier one, and a null pointer empties the slot, after which
// the rate table has no usage line.
void registerAuthorConsumptionSource(std::shared_ptr<AuthorConsumptionSource> source) {
    sourceSlot() = std::move(source);
}
// Borrowed from the slot, not owned by the caller; null while nothing is registered.
AuthorConsumptionSource* authorConsumptionSource() { return sourceSlot().get(); }

// A high fee changes the title and adds a warning line, but the buttons and their answers stay the
// same. For example, an image of 120 MB costs 20 points and is high, while a video of 30 MB also
// costs 20 and is not, as videos start at 35.
QWidget* buildMediaUploadFeeDialog(std::int64_t byteCount, int fee, bool isVideo) {
    const bool high = isHighMediaFee(fee, isVideo);
    auto* dialog = new platform::ui::Dialog(high ? QStringLiteral("费用较高") : QStringLiteral("确认上传"));
    QList<QWidget*> lines{dialogLine(QStringLiteral("文件大小：") + formatFileSize(byteCount)),
                          dialogLine(QStringLiteral("上传将消耗：") + feeLabel(fee) +
                                     (isVideo ? QStringLiteral("（视频按体积一次性收取）") : QString()))};
    if (high) lines << warningLine(QStringLiteral("该费用偏高，请确认后继续"));
    dialog->setBody(linesBody(lines));
    dialog->addAction(closingButton(QStringLiteral("取消"), ButtonVariant::secondary, false));
    dialog->addAction(closingButton(QStringLiteral("确认上传"), ButtonVariant::primary, true));
    return dialog;
}

QWidget* buildVideoUploadFeeDialog(std::int64_t byteCount, int fee) {
    auto* dialog = new platform::ui::Dialog();
    platform::ui::Button* info = nullptr;
    // titleWithInfo creates the info button and hands it back through `info`, so this list has to
    // be built before the button is connected.
    QList<QWidget*> lines{titleWithInfo(QStringLiteral("视频文件较大"), info),
                          dialogLine(QStringLiteral("文件大小：") + formatFileSize(byteCount)),
                          dialogLine(QStringLiteral("预计消耗：") + feeLabel(fee)),
                          dialogLine(QStringLiteral("视频按体积一次性收取上传费，建议使用外部工具压缩后再上传"))};
    opensOnClick(info, showVideoCompressionAdvice);
    // The same bound isHighMediaFee uses for videos, written out again here; change both together.
    // By the fee table it is reached above 50 MB.
    if (fee >= 35) lines << warningLine(QStringLiteral("费用较高，请确认是否继续上传"));
    dialog->setBody(linesBody(lines));
    dialog->addAction(closingButton(QStringLiteral("取消"), ButtonVariant::secondary, false));
    dialog->addAction(closingButton(QStringLiteral("继续上传"), ButtonVariant::primary, true));
    return dialog;
}

// The limit in the text is formatted from the constant, so it follows a change of kMediaSizeLimit.
QWidget* buildUploadSizeLimitDialog(std::int64_t byteCount) {
    return noticeDialog(QStringLiteral("文件过大"),
                        {QStringLiteral("文件大小：") + formatFileSize(byteCount),
                         QStringLiteral("已超过App限制（") + formatFileSize(kMediaSizeLimit) + QStringLiteral("），无法上传")},
                        false);
}

QWidget* buildImageCompressionAdvice() {
    return noticeDialog(QStringLiteral("压缩建议"),
                        {QStringLiteral("建议上传前尽量把图片压缩到较小。图片越小："),
                         QStringLiteral("1) 制作阶段的媒体上传费越低，甚至≤ 1MB免费；"),
                         QStringLiteral("2) 题谱的媒体总量越低，后续补充学习能量时，媒体加价也会更低。"),
                         QStringLiteral("因此：压缩后既省你的积分，也能让学习能量费用更便宜。")},
                        true);
}

QWidget* buildVideoCompressionAdvice() {
    return noticeDialog(QStringLiteral("视频压缩建议"),
                        {QStringLiteral("建议先压缩再上传，清晰度够用即可："),
                         QStringLiteral("- 分辨率：优先降到 720p（或更低）"), QStringLiteral("- 帧率：25-30fps"),
                         QStringLiteral("- 码率：1.5~3 Mbps（教学讲解一般足够）"),
                         QStringLiteral("常用工具（国内可用）：系统相册/视频编辑导出、剪映、格式工厂。"),
                         QStringLiteral("视频越小：上传费用越低，学习能量媒体加价也会更低。")},
                        true);
}

// These amounts are plain text that repeats the fee table behind mediaUploadFee; a change there
// needs the same change here. The upload rows give ranges, and a size on a bound pays the lower
// row, so exactly 5 MB is still in "1~5MB". A group heading must end with the full-width colon,
// since buildMediaRateTable finds headings by it.
QStringList mediaRateTableLines() {
    return {QStringLiteral("节点：1 积分/个"), QStringLiteral("题目：0.5 积分/个"),
            QStringLiteral("按本次新增总量结算，结果向上取整。"), QStringLiteral("换算：1 积分 = ¥0.1"),
            QStringLiteral("作者端上传存储费（按单个文件大小，一次性收取）："), QStringLiteral("图片："),
            QStringLiteral("0~1MB：0 积分"), QStringLiteral("1~5MB：1 积分"), QStringLiteral("5~20MB：3 积分"),
            QStringLiteral("20~50MB：8 积分"), QStringLiteral("50~100MB：15 积分"),
            QStringLiteral("100~800MB：20 积分（封顶）"), QStringLiteral("视频（按体积一次性收取上传费）："),
            QStringLiteral("0~1MB：0 积分"), QStringLiteral("1~5MB：3 积分"), QStringLiteral("5~20MB：10 积分"),
            QStringLiteral("20~50MB：20 积分"), QStringLiteral("50~100MB：35 积分"),
            QStringLiteral("100~200MB：68 积分"), QStringLiteral("200~400MB：135 积分"),
            QStringLiteral("400~800MB：260 积分（封顶）"), QStringLiteral(">800MB：禁止上传"),
            QStringLiteral("学习能量媒体加价（按题谱总媒体大小）："), QStringLiteral("0~10MB：0 积分"),
            QStringLiteral("10~50MB：3 积分"), QStringLiteral("50~200MB：8 积分"),
            QStringLiteral("200~1024MB：15 积分"), QStringLiteral(">1024MB：25 积分")};
}

QWidget* buildMediaRateTable(std::optional<AuthorConsumptionSource::FreeUse> freeUse) {
    auto* dialog = new platform::ui::Dialog(QStringLiteral("费率标准"));
    QList<QWidget*> lines;
    if (freeUse) lines << dialogLine(monthlyFreeUsageText(freeUse->limit, freeUse->used));
    // Only a colon at the very end marks a heading: "图片：" is set bold, "节点：1 积分/个" is not.
    for (const auto& text : mediaRateTableLines()) {
        auto* line = dialogLine(text);
        // The group headings stand out from their rows.
        if (text.endsWith(u'：')) line->setWeight(600);
        lines << line;
    }
    // Taller than many windows: the table scrolls.
    dialog->setBody(scrollingLinesBody(lines, 520));
    dialog->addAction(closingButton(QStringLiteral("我知道了"), ButtonVariant::primary, {}));
    return dialog;
}

QCoro::Task<bool> confirmMediaUploadFee(std::int64_t byteCount, QWidget* view, int fee, bool isVideo) {
    // The builder captures the values by copy, so it does not refer back to this call's parameters
    // when it runs.
    co_return co_await askYesNo(view, [=] { return buildMediaUploadFeeDialog(byteCount, fee, isVideo); });
}

QCoro::Task<bool> confirmVideoUploadFee(std::int64_t byteCount, QWidget* view, int fee) {
    co_return co_await askYesNo(view, [=] { return buildVideoUploadFeeDialog(byteCount, fee); });
}

QCoro::Task<> showUploadSizeLimitDialog(std::int64_t byteCount, QWidget* view) {
    if (view) (void)co_await app::dialogs::showAppDialog([=] { return buildUploadSizeLimitDialog(byteCount); }, view);
}

QCoro::Task<> showImageCompressionAdvice(QWidget* view) {
    // The build function takes no arguments and so serves directly as the builder.
    if (view) (void)co_await app::dialogs::showAppDialog(buildImageCompressionAdvice, view);
}

QCoro::Task<> showVideoCompressionAdvice(QWidget* view) {
    if (view) (void)co_await app::dialogs::showAppDialog(buildVideoCompressionAdvice, view);
}

// Asks the registered source for the free use first and opens the table afterwards, so the dialog
// appears only once that answer or failure is in.
QCoro::Task<> showMediaRateTable(QWidget* view) {
    if (!view) co_return;
    const QPointer<QWidget> alive(view);
    std::optional<AuthorConsumptionSource::FreeUse> freeUse;
    if (auto* source = authorConsumptionSource()) {
        // The usage line is optional, so a failing source must not keep the table from opening;
        // `freeUse` then stays empty.
        try {
            freeUse = co_await source->monthlyFreeUse(view);
        } catch (...) {
            // As while loading: the line is left out.
        }
    }
    // The view may have gone while the source was answering, and the dialog needs a living one.
    if (!alive) co_return;
    (void)co_await app::dialogs::showAppDialog([freeUse] { return buildMediaRateTable(freeUse); }, alive.data());
}

}  // namespace content::media

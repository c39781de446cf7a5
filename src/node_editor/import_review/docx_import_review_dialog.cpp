/*
 * Builds the dialog that shows a Word import preview and asks whether to write it. The view's
 * constructor reads the response once and appends labels through a small column helper, so the
 * order of its calls is the order on screen. The dialog builder then measures the finished view,
 * puts it in a scroll area of limited height and adds the buttons. The coroutine on top shows the
 * dialog and reduces its answer to one bool.
 */
#include "node_editor/import_review/docx_import_review_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/media/docx_import_image_summary.h"
#include "node_editor/import_review/docx_import_reasons.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"

#include <QPointer>
#include <QVBoxLayout>

namespace node_editor::import_review {

namespace {

namespace models = protocol::models;
namespace ui = platform::ui;
using Status = models::DocImportPreviewStatus;

// The view is fixed to this width and its height is measured for the same width; the two must stay
// equal, or the wrapped text would not fit the measured height.
constexpr int kBodyWidth = 440;
constexpr int kBodyMaxHeight = 420;

// No default case, so that a compiler can warn when a status is added without a title; the empty
// string after the switch only serves a value outside the enum.
QString titleOf(Status status) {
    switch (status) {
    case Status::success: return QStringLiteral("导入预览成功");
    case Status::needsReview: return QStringLiteral("导入需复核");
    case Status::blockingFailure: return QStringLiteral("导入失败");
    case Status::oracleUnavailable: return QStringLiteral("导入对照不可用");
    case Status::unsupportedFormat: return QStringLiteral("不支持的文件格式");
    }
    return {};
}

// Appends word-wrapped labels to the owner's layout, each followed by its own gap. It is a
// short-lived helper: the layout and the labels belong to the owner through Qt's parent chain and
// outlive it.
class Column {
public:
    // Passing the owner to the layout installs it there, and a widget holds one layout, so a
    // widget gets one Column only.
    explicit Column(QWidget* owner) : owner_(owner), layout_(new QVBoxLayout(owner)) {
        layout_->setContentsMargins(0, 0, 0, 0);
        // With no spacing from the layout, the gaps given to each call are the exact distances.
        layout_->setSpacing(0);
    }

    ui::Label* text(const QString& text, ui::ColorRole color, int gapAfter,
                    ui::TextRole role = ui::TextRole::bodyMedium) {
        auto* label = new ui::Label(text, role, color, owner_);
        label->setWordWrap(true);
        layout_->addWidget(label);
        layout_->addSpacing(gapAfter);
        return label;
    }
    ui::Label* heading(const QString& text, ui::ColorRole color, int gapAfter) {
        // The parameter hides the method of the same name, hence this->.
        auto* label = this->text(text, color, gapAfter);
        label->setWeight(700);
        return label;
    }
    ui::Label* bullet(const QString& text, ui::ColorRole color = ui::ColorRole::foreground) {
        return this->text(QStringLiteral("• ") + text, color, 6);
    }
    void gap(int height) { layout_->addSpacing(height); }

private:
    QWidget* owner_;
    QVBoxLayout* layout_;
};

// Adds the image summary, or nothing when every count is zero. The counts come from the preview's
// delta and the reason codes of the review items together.
void imageSection(Column& column, const models::DocImportPreviewResponse& response) {
    QStringList reasons;
    for (const auto& item : response.needsReviewItems().value_or(std::vector<models::Ptr<models::DocImportNeedsReviewItem>>{}))
        if (item) reasons << item->reason();
    const auto counts = content::media::summarizeDocxImportImages(response.deltaJson().value_or(QString()), reasons);
    const bool any = counts.importable > 0 || counts.unparsable > 0 || counts.oversized > 0 ||
                     counts.pendingUploadWarnings > 0 || counts.unsupportedWarnings > 0 || counts.referenced > 0;
    if (!any) return;
    column.heading(QStringLiteral("图片导入"), ui::ColorRole::foreground, 8);
    // One of the two lines at most: with 2 importable images and 2 pending-upload warnings only
    // the first line appears, so the same images are not announced twice.
    if (counts.importable >= 1)
        column.bullet(QStringLiteral("预览中含 %1 张可导入图片；确认写入后将转为待上传，保存题目前须完成同步。").arg(counts.importable));
    else if (counts.pendingUploadWarnings > 0)
        column.bullet(QStringLiteral("%1 张图片需在确认写入后完成上传同步。").arg(counts.pendingUploadWarnings));
    // The total comes first, then its non-zero parts: 2 unparsable and 1 oversized give 3 images
    // with "2 张格式无法解析、1 张超过上传体积限制" in the brackets.
    if (counts.unparsable + counts.oversized > 0) {
        QStringList parts;
        if (counts.unparsable > 0) parts << QStringLiteral("%1 张格式无法解析").arg(counts.unparsable);
        if (counts.oversized > 0) parts << QStringLiteral("%1 张超过上传体积限制").arg(counts.oversized);
        column.bullet(QStringLiteral("另有 %1 张图片（%2），确认写入后将显示占位且无法上传。")
                          .arg(counts.unparsable + counts.oversized)
                          .arg(parts.join(QStringLiteral("、"))));
    }
    if (counts.unsupportedWarnings > 0)
        column.bullet(QStringLiteral("%1 张图片导入失败或仍需复核。").arg(counts.unsupportedWarnings));
    if (counts.referenced > 0) column.bullet(QStringLiteral("已引用 %1 张远程或已托管图片。").arg(counts.referenced));
    // The note on embedded charts is left out when the section holds nothing but referenced
    // images. The gap of 2 then adds to the last bullet's 6, which makes the same 8 that follows
    // the note.
    if (counts.importable > 0 || counts.unparsable > 0 || counts.oversized > 0 || counts.pendingUploadWarnings > 0 ||
        counts.unsupportedWarnings > 0)
        column.text(QStringLiteral("Word 内嵌图表将以图片形式导入，无法恢复为可编辑的图表数据。"),
                    ui::ColorRole::mutedForeground, 8, ui::TextRole::bodySmall);
    else
        column.gap(2);
}

// Lists the review items in up to three groups by severity; within a group they keep the order of
// the response. Null items are skipped, and a group without members leaves no heading.
void reviewItems(Column& column, const models::DocImportPreviewResponse& response) {
    const auto items = response.needsReviewItems().value_or(std::vector<models::Ptr<models::DocImportNeedsReviewItem>>{});
    if (items.empty()) return;
    struct Group {
        QString key;
        QString heading;
        ui::ColorRole headingColor;
        ui::ColorRole lineColor;
    };
    // The array's order is the order on screen, the gravest group first.
    const Group groups[] = {
        {kBlockingRisk, QStringLiteral("内容占位 / 可能缺失"), ui::ColorRole::destructive, ui::ColorRole::destructive},
        {kReviewRequired, QStringLiteral("需复核"), ui::ColorRole::foreground, ui::ColorRole::foreground},
        {kInformationalWarning, QStringLiteral("转换提示"), ui::ColorRole::mutedForeground, ui::ColorRole::mutedForeground},
    };
    for (const auto& group : groups) {
        // Borrowed pointers: the items stay owned by the local vector above, which outlives the
        // loop.
        std::vector<const models::DocImportNeedsReviewItem*> members;
        // An item's own severity may move it out of its reason's default group: "importedTable"
        // with severity "blockingRisk" lands in the first group.
        for (const auto& item : items)
            if (item && docxImportSeverityKey(item->severity(), item->reason()) == group.key) members.push_back(item.get());
        if (members.empty()) continue;
        column.heading(group.heading + QStringLiteral("（%1）").arg(members.size()), group.headingColor, 0);
        // Only the blocking group gets an explanation between its heading and its bullets; the
        // later gap of 8 applies to all groups.
        if (group.key == kBlockingRisk) {
            column.gap(4);
            column.text(QStringLiteral("以下结构在预览中仅为占位，写入后可能无法编辑或内容不完整，请逐项核对。"),
                        ui::ColorRole::destructive, 0, ui::TextRole::bodySmall);
        }
        column.gap(8);
        for (const auto* item : members) {
            auto* line = column.bullet(docxImportItemText(item->reason(), item->detail()), group.lineColor);
            if (group.key == kBlockingRisk) line->setWeight(500);
        }
        column.gap(8);
    }
}

}  // namespace

QString docxImportTrackLabel(models::DocImportPrimaryTrack track) {
    switch (track) {
    case models::DocImportPrimaryTrack::pandoc: return QStringLiteral("Pandoc 主轨");
    case models::DocImportPrimaryTrack::inProcessExtraction: return QStringLiteral("本地提取（降级轨道）");
    case models::DocImportPrimaryTrack::referenceFixture: return QStringLiteral("参考样例占位");
    }
    return {};
}

// Everything shown is copied into labels here, so the view keeps no reference to the response.
DocxImportReviewView::DocxImportReviewView(const models::DocImportPreviewResponse& response, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("docx-import-review-view"));
    Column column(this);
    if (response.usedFallback()) {
        // A blank reason counts as none, which avoids a notice with nothing after its colon.
        const QString reason = response.fallbackReason().value_or(QString()).trimmed();
        column.text(reason.isEmpty()
                        ? QStringLiteral("文档转换已降级处理（未走 Pandoc 主轨）。写入前请仔细核对预览内容。")
                        : QStringLiteral("文档转换已降级处理：") + reason + QStringLiteral("。写入前请仔细核对预览内容。"),
                    ui::ColorRole::destructive, 12);
    }
    if (const auto track = response.primaryTrack())
        column.text(QStringLiteral("转换路径：") + docxImportTrackLabel(*track), ui::ColorRole::mutedForeground, 12);
    imageSection(column, response);
    if (const auto warnings = response.conversionWarnings(); warnings && !warnings->empty()) {
        column.heading(QStringLiteral("转换告警"), ui::ColorRole::destructive, 8);
        for (const auto& warning : *warnings) column.bullet(warning);
        column.gap(2);
    }
    switch (response.status()) {
    case Status::needsReview:
        column.text(QStringLiteral("以下内容可能需要人工核对，确认写入后将替换当前题目内容正文。"),
                    ui::ColorRole::mutedForeground, 12);
        break;
    case Status::success:
        column.text(QStringLiteral("确认后将用导入结果替换当前题目内容（不含最终答案）。"), ui::ColorRole::mutedForeground, 12);
        break;
    // Blocking failure, unavailable comparison and unsupported format share this line.
    default:
        column.text(QStringLiteral("无法写入题目内容，请修正 docx 后重试。"), ui::ColorRole::destructive, 12);
        break;
    }
    reviewItems(column, response);
    if (const auto issues = response.blockingIssues(); issues && !issues->empty()) {
        column.heading(QStringLiteral("阻塞原因"), ui::ColorRole::destructive, 8);
        for (const auto& issue : *issues) column.bullet(issue);
    }
}

// The response must not be null: it is dereferenced at once. The coroutine below checks it before
// building the dialog.
ui::Dialog* docxImportReviewDialog(bool writingAllowed, const models::Ptr<models::DocImportPreviewResponse>& response) {
    auto* dialog = new ui::Dialog(titleOf(response->status()));
    dialog->setObjectName(QStringLiteral("docx-import-review-dialog"));
    auto* view = new DocxImportReviewView(*response);
    view->setFixedWidth(kBodyWidth);
    auto* area = new ui::ScrollArea;
    // The scroll area takes ownership of the view, which was made without a parent.
    area->setWidget(view);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wrapped labels get taller as the width shrinks, so the height is asked for the fixed width;
    // the size hint serves only a layout whose height does not depend on width.
    const int height = view->layout()->hasHeightForWidth() ? view->layout()->totalHeightForWidth(kBodyWidth)
                                                           : view->sizeHint().height();
    // Short content gets an area of its own height plus 2, longer content scrolls: 300 gives 302,
    // 500 gives 420.
    area->setFixedHeight(std::min(kBodyMaxHeight, height + 2));
    // With the horizontal bar off, a view wider than the area would be cut, so the area is kept 8
    // wider.
    area->setMinimumWidth(kBodyWidth + 8);
    dialog->setBody(area);
    (void)dialog->addCloseAction(QStringLiteral("取消"), ui::ButtonVariant::ghost, false);
    // The write button closes with true, the cancel button with false. Without permission to
    // write, cancel is the only action added here.
    if (writingAllowed)
        (void)dialog->addCloseAction(response->status() == Status::needsReview ? QStringLiteral("仍要写入")
                                                                               : QStringLiteral("确认写入"),
                                     ui::ButtonVariant::primary, true);
    return dialog;
}

// The builder captures the response by value, so its shared pointer does not depend on the
// caller's while the dialog is awaited.
QCoro::Task<bool> showDocxImportReviewDialog(bool writingAllowed, QWidget* view,
                                             models::Ptr<models::DocImportPreviewResponse> response) {
    if (!view || !response) co_return false;
    const auto value = co_await app::dialogs::showAppDialog(
        [writingAllowed, response] { return docxImportReviewDialog(writingAllowed, response); }, view);
    // A dialog closed without an answer leaves an invalid variant, whose toBool() is false, so
    // dismissing counts as not writing.
    co_return writingAllowed && value.toBool();
}

}  // namespace node_editor::import_review

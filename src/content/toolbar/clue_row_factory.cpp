/*
 * Holds one process-wide factory for the clue row and builds the row's help text. Registration
 * replaces the stored factory, and readers get a reference to that same slot, which is empty until
 * something registers. The help text joins a fixed introduction with one of two numbered lists,
 * chosen by the flag.
 */
#include "content/toolbar/clue_row_factory.h"

#include <QStringList>

namespace content::toolbar {

namespace {

// The local static is built on first use, so registration doesn't depend on the initialisation
// order of source files.
ClueRowFactory& registered() {
    static ClueRowFactory factory;
    return factory;
}

const QString kWhatAClueIs =
    QStringLiteral("解题线索是从题干信息或解题过程中提炼出的关键判断。它既可以表示已知条件，也可以表示推导过程中得到的中间结论。");
const QString kTracing = QStringLiteral(
    "把线索插入正文后，可在左侧画布环节卡的只读预览中预演追溯：点击线索卡片可点亮高亮，并通过画布右下「线索」浮层查看上一处/"
    "下一处出现位置。右侧可编辑正文中的线索卡片暂不支持点击追溯，请先在左侧预览体验。读者阅读时同样可点击线索卡片追溯来源，"
    "查看条件或结论最初从哪里来、在哪些环节被使用。");

}  // namespace

void registerClueRowFactory(ClueRowFactory factory) { registered() = std::move(factory); }

// Test the result before calling it: an empty std::function throws when invoked.
const ClueRowFactory& clueRowFactory() { return registered(); }

QString clueRowHelpText(bool withContext) {
    // The empty strings become blank lines when the entries are joined.
    QStringList lines{kWhatAClueIs, QString(), kTracing, QString(), QStringLiteral("建议用法：")};
    if (!withContext) {
        lines << QStringLiteral("1. 从下方列表选择已有线索，在正文需要引用的位置插入线索卡片。")
              << QStringLiteral("2. 同一条件或中间结论会被多处使用时，优先引用同一条线索，保持推导链路一致。");
    } else {
        lines << QStringLiteral(
                     "1. 先点工具条下方「插入线索」行展开面板，用「插入空线索」在光标处创建线索卡片，或从下方按来源环节选择已有线索插入。")
              << QStringLiteral("2. 在正文需要引用条件或中间结论的位置插入线索，正文会显示为线索卡片。")
              << QStringLiteral("3. 选择未关联当前环节的线索时，系统会自动关联后再插入。")
              << QStringLiteral("4. 需要修改线索正文时，在画布右下线索浮层或正文线索卡片上编辑。")
              << QStringLiteral(
                     "5. 删除正文中的线索卡片会自动取消本环节关联；全题最后一张卡片且无其他条件引用时，可选择保留或删除线索内容。")
              << QStringLiteral("6. 对全题已无卡片与条件引用的线索，可在画布右下线索浮层删除。")
              << QStringLiteral("7. 插入后可在左侧画布只读预览点击线索卡片，体验追溯与上一处/下一处跳转。")
              << QStringLiteral("8. 同一条件或中间结论会被多处使用时，优先引用同一条线索，保持推导链路一致。");
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace content::toolbar

/*
 * Saves JSON through saveTextToFile with a fixed title, suffix and filter, applying
 * ensureJsonExtension both to the suggested name and to the chosen path.
 */
#include "app/dialogs/save_json_to_file.h"

#include "app/dialogs/save_text_to_file.h"

namespace app::dialogs {

QString ensureJsonExtension(const QString& name) {
    // Only the comparison is lower-cased: "Data.JSON" comes back unchanged, while "data.txt"
    // becomes "data.txt.json".
    return name.toLower().endsWith(QStringLiteral(".json")) ? name : name + QStringLiteral(".json");
}

QCoro::Task<std::optional<QString>> saveJsonToFile(QWidget* parent, QString jsonText, QString suggestedName) {
    co_return co_await saveTextToFile(parent, std::move(jsonText),
                                      {QStringLiteral("保存 JSON"), ensureJsonExtension(suggestedName),
                                       QStringLiteral("json"), QStringLiteral("JSON (*.json)")},
                                      ensureJsonExtension);
}

}  // namespace app::dialogs

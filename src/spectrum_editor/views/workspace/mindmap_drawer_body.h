#pragma once

#include "platform/ui/themed.h"
#include "spectrum_editor/session/drawer/mindmap_drawer_rows.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <vector>

namespace platform::ui {
class ListTile;
}

// The drawer's content: the quick actions ("快捷操作") and the close chevron.
namespace workspace {

class MindmapDrawerSheetBody : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit MindmapDrawerSheetBody(std::vector<editor::MindmapDrawerRow> rows, QWidget* parent = nullptr);

    // The tile of a row key ("understandingPath", "todo", …), or null.
    [[nodiscard]] platform::ui::ListTile* tileOf(const QString& key) const;

private:
    std::vector<editor::MindmapDrawerRow> rows_;
    std::vector<platform::ui::ListTile*> tiles_;
};

inline constexpr char kSpectrumTreeHelpTitle[] = "使用思路";
[[nodiscard]] QString spectrumTreeHelpText();

// "使用思路": how a spectrum is built, with its tutorial video.
QCoro::Task<> showSpectrumTreeHelp(QWidget* context);

}  // namespace workspace

#pragma once

#include "platform/ui/dialog.h"
#include "protocol/models/records_fwd.h"

#include <cstdint>
#include <memory>
#include <vector>

class QListView;

namespace platform::ui {
class Label;
class TextField;
}

namespace admin {

class SpectrumNodeListModel;

// "题谱 <id> 节点对照表": a search field over one list model and view of the
// spectrum's nodes (title, then "ID: …    层级: …"), filtered at every
// keystroke, "没有匹配结果" when nothing matches, and "关闭". Selected rows
// copy their node ids (Ctrl+C), for the subtree field of the exports.
class SpectrumNodeMappingDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    SpectrumNodeMappingDialog(std::int64_t spectrumId,
                              std::vector<protocol::models::Ptr<protocol::models::AdminSpectrumNodeSummary>> nodes,
                              QWidget* parent = nullptr);
    ~SpectrumNodeMappingDialog() override;

    [[nodiscard]] platform::ui::TextField* searchField() const { return search_; }
    [[nodiscard]] QListView* list() const { return list_; }
    [[nodiscard]] int shownRows() const;

private:
    void applyFilter();

    SpectrumNodeListModel* model_ = nullptr;
    platform::ui::TextField* search_ = nullptr;
    QListView* list_ = nullptr;
    platform::ui::Label* noMatch_ = nullptr;
};

}  // namespace admin

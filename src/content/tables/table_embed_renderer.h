#pragma once

#include "content/tables/table_embed_layout.h"

#include <QWidget>

#include <memory>

namespace content::tables {

// The table drawn read-only: the widget over a TableEmbedLayout that the
// editors' frame, read-only views and the dialogs show. The text style is
// the widget's font at size 14 unless told; colours come from the theme.
class TableEmbedRenderer : public QWidget {
    Q_OBJECT

public:
    explicit TableEmbedRenderer(QWidget* parent = nullptr);

    void setTable(content::format::TableEmbedData table);
    void setWidthMode(TableWidthMode mode);
    void setBorderColor(QColor color);
    void setPreviewUrls(QMap<QString, QString> previewUrls);
    void setCache(std::shared_ptr<TableCellContentCache> cache);

    [[nodiscard]] const TableEmbedLayout* layout() const { return layout_.get(); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    std::optional<content::format::TableEmbedData> table_;
    TableWidthMode mode_;
    std::optional<QColor> borderColor_;
    QMap<QString, QString> previewUrls_;
    std::shared_ptr<TableCellContentCache> cache_ = std::make_shared<TableCellContentCache>();
    std::shared_ptr<TableImageRunPaintables> imagePaintables_ = std::make_shared<TableImageRunPaintables>();
    std::unique_ptr<TableEmbedLayout> layout_;
};

// The style of a table in a widget of this palette and font.
[[nodiscard]] TableRenderStyle tableRenderStyleFor(const QWidget& widget, std::optional<QColor> borderColor = {});

}  // namespace content::tables

/*
 * Fills a dialog with two fixed paragraphs in a scroll area and one closing button. The first
 * paragraph has an accent whose theme colour is written into its HTML, so showText() builds it
 * again when the theme changes; the second names no colour and is set once.
 */
#include "community/home/first_use_manifesto_dialog.h"

#include "platform/ui/label.h"
#include "platform/ui/scroll_area.h"
#include "platform/ui/theme.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace community::home {

namespace {

constexpr auto kLead = "文档承载文字，演示依赖 PPT，而途衡是为理科知识与严谨逻辑量身打造的";
constexpr auto kAccent = "专用载体";
constexpr auto kSecond =
    "我们不提供套路化的标准模板，只提供一张纯粹的可视化题谱画布，将知识结构的构建与表达权，完全交还给你。";

// The paragraph's fixed text as rich text: the texts are this program's own,
// escaped all the same.
QString paragraph(const QString& body) {
    // The body goes in as it is, since the accent's span has to arrive as markup; callers escape
    // their plain text first.
    return QStringLiteral("<p style=\"line-height:160%\">") + body + QStringLiteral("</p>");
}

}  // namespace

FirstUseManifestoDialog::FirstUseManifestoDialog(QWidget* parent) : Dialog(QStringLiteral("欢迎使用 途衡"), {}, parent) {
    setObjectName(QStringLiteral("first-use-manifesto-dialog"));
    setMaxWidth(600);
    auto* text = new QWidget;
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    first_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodyMedium);
    first_->setTextFormat(Qt::RichText);
    first_->setWordWrap(true);
    auto* second = new platform::ui::Label(QString(), platform::ui::TextRole::bodyMedium);
    second->setTextFormat(Qt::RichText);
    second->setWordWrap(true);
    second->setText(paragraph(QString::fromUtf8(kSecond).toHtmlEscaped()));
    column->addWidget(first_);
    column->addWidget(second);
    auto* scroll = new platform::ui::ScrollArea;
    scroll->setWidget(text);
    scroll->setWidgetResizable(true);
    // A text that needs more than 540 pixels scrolls instead of stretching the dialog.
    scroll->setMaximumHeight(540);
    scroll->setMinimumHeight(180);
    setBody(scroll);
    addCloseAction(QStringLiteral("开始创作"), platform::ui::ButtonVariant::primary);
    showText();
}

void FirstUseManifestoDialog::showText() {
    const QString accent = QStringLiteral("<span style=\"color:%1; font-weight:600\">%2</span>")
                               .arg(theme().colors.primary.name(), QString::fromUtf8(kAccent).toHtmlEscaped());
    first_->setText(paragraph(QString::fromUtf8(kLead).toHtmlEscaped() + accent + QStringLiteral("。")));
}

void FirstUseManifestoDialog::themeChanged() {
    Dialog::themeChanged();
    // Until the constructor has made the label there is nothing to recolour; it calls showText()
    // itself at its end.
    if (first_) showText();
}

void FirstUseManifestoDialog::keyPressEvent(QKeyEvent* event) {
    // Escape stops here, before the route around the dialog would close it.
    if (event->key() == Qt::Key_Escape) {
        // An accepted key event is not passed on to the parent widget.
        event->accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

}  // namespace community::home

// The start menu panel.
#include "app/qt/start_menu_panel.h"

#include "app/qt/colours.h"
#include "common/interface_texts.h"
#include "view/theme.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace quenlor {

// The panel is built hidden. The links are laid out in the given order and keep that order for
// their commands.
StartMenuPanel::StartMenuPanel(QWidget* parent, std::vector<Link> links) : QFrame(parent) {
    setObjectName("TForm12");
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    setMinimumSize(243, 305);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 10);
    layout->setSpacing(6);

    auto* top = new QHBoxLayout;
    title_ = new QLabel(QString::fromStdString(Tr("Menu")), this);
    title_->setObjectName("Label1");
    QFont bold = font();
    bold.setFamily("DejaVu Sans");
    bold.setBold(true);
    title_->setFont(bold);
    top->addWidget(title_);
    top->addStretch();
    // Only hides the panel, which stays ready for the next ShowCentred.
    auto* close = new QToolButton(this);
    close->setObjectName("Image1");
    close->setText(QString::fromUtf8("\u2715"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    top->addWidget(close);
    layout->addLayout(top);

    // Links are drawn at 1.3 times the title's size, in the same bold family.
    QFont linkFont = bold;
    linkFont.setPointSizeF(bold.pointSizeF() * 1.3);
    // Gaps between the groups of links, as the panel has always shown them.
    const int groupGap[] = {0, 0, 0, 6, 0, 0, 8, 0, 0};
    int index = 0;
    for (Link& link : links) {
        // groupGap is indexed by the link's position. With nine links, 6 extra pixels go above the
        // fourth and 8 above the seventh; links past the table's end get no extra gap.
        if (index < static_cast<int>(std::size(groupGap)) && groupGap[index] > 0) {
            layout->addSpacing(groupGap[index]);
        }
        ++index;
        auto* label = new QLabel(QString::fromStdString(Tr(link.caption)), this);
        label->setObjectName(link.name);
        label->setFont(linkFont);
        label->setMinimumHeight(19);
        // A link with an empty command is disabled and keeps the arrow cursor. eventFilter ignores
        // disabled labels, so such a link neither highlights nor runs anything.
        label->setEnabled(static_cast<bool>(link.command));
        label->setCursor(link.command ? Qt::PointingHandCursor : Qt::ArrowCursor);
        label->setAttribute(Qt::WA_Hover);
        label->installEventFilter(this);
        // linkIndex is the label's position in links_. Both vectors follow the same order, so it
        // is also the position in commands_, and eventFilter uses it to find the command.
        label->setProperty("linkIndex", static_cast<int>(links_.size()));
        links_.push_back(label);
        layout->addWidget(label);
    }
    layout->addStretch();

    // Each link runs its command and closes the panel.
    commands_ = std::move(links);
    // The panel starts hidden; ShowCentred brings it up.
    hide();
}

// The disabled text colour is the same colour at alpha 110 of 255, so a disabled link reads as a
// faded version of the others.
void StartMenuPanel::paintLink(QLabel* label, const QColor& text) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, background_);
    QColor disabled = text;
    disabled.setAlpha(110);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    label->setPalette(p);
}

// The frame's line roles all take the border colour, so the box is drawn in it. The title takes
// the border colour and the links take the text colour.
void StartMenuPanel::ApplyTheme(const Theme& theme) {
    background_ = FromWinColor(theme.infoBackgroundColor);
    border_ = FromWinColor(theme.infoBorderColor);
    text_ = FromWinColor(theme.infoTextColor);
    highlight_ = FromWinColor(theme.highlightTextColor);
    QPalette p = palette();
    p.setColor(QPalette::Window, background_);
    p.setColor(QPalette::WindowText, border_);
    p.setColor(QPalette::Light, border_);
    p.setColor(QPalette::Dark, border_);
    p.setColor(QPalette::Mid, border_);
    setPalette(p);
    paintLink(title_, border_);
    for (QLabel* label : links_) {
        paintLink(label, text_);
    }
}

// With a parent 1024 by 768 and the panel at its minimum of 243 by 305, the panel goes to (390,
// 231); integer division drops the halves.
void StartMenuPanel::Centre() {
    if (QWidget* p = parentWidget()) {
        resize(sizeHint().expandedTo(minimumSize()));
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
    }
}

void StartMenuPanel::ShowCentred() {
    // A click hides the panel while its link is still highlighted, so every link is set back to
    // the resting colour before the panel shows again.
    for (QLabel* label : links_) {
        paintLink(label, text_);
    }
    Centre();
    show();
    raise();
}

// A left-button release on an enabled link hides the panel before running the command, so a
// command that opens a window finds the panel already gone. The event is then consumed. The index
// check means a link without a command is never called.
bool StartMenuPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == nullptr || !label->isEnabled()) {
        return QFrame::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Enter:
        paintLink(label, highlight_);
        break;
    case QEvent::Leave:
        paintLink(label, text_);
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            const int k = label->property("linkIndex").toInt();
            hide();
            if (k >= 0 && k < static_cast<int>(commands_.size()) &&
                commands_[static_cast<std::size_t>(k)].command) {
                commands_[static_cast<std::size_t>(k)].command();
            }
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace quenlor

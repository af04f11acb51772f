// A site link shown as a flat, underlined button, so that it takes the focus and the language
// like any other control. The web dialogs use it for their site pages.
#pragma once

#include "common/interface_texts.h"

#include <QFont>
#include <QPushButton>

namespace quenlor {

inline QPushButton* LinkButton(const char* name, const char* english, QWidget* parent) {
    auto* link = new QPushButton(QString::fromStdString(Tr(english)), parent);
    link->setObjectName(name);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    return link;
}

} // namespace quenlor

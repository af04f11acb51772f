// The about box: the program's name and version, and who made it.
#pragma once

#include <QDialog>

namespace quenlor {

class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);
};

} // namespace quenlor

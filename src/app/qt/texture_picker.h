// The texture picker: the JPEG pictures of "themes\textures" and "(No texture)", with a preview;
// it returns a data path ("themes\textures\wood.jpg"), an empty one for no texture, or the path
// it was given when cancelled.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QListWidget;

namespace quenlor {

class TexturePicker : public QDialog {
    Q_OBJECT

public:
    // `download` opens the page of textures to download; empty: the site's page in the browser
    // window, and a disabled link when there is none.
    explicit TexturePicker(QWidget* parent, std::function<void()> download = {});

    // Lists the pictures and selects the one of `path`. A current texture that is not among
    // them (another folder, another kind of picture) is listed first, so OK keeps it.
    void Prepare(const std::string& path);
    // The path OK returns for the selected entry.
    std::string SelectedPath() const;
    // Runs the picker; the chosen path, or `path` when cancelled.
    std::string Choose(const std::string& path);

private:
    void preview();

    QListWidget* list_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* name_ = nullptr;
};

} // namespace quenlor

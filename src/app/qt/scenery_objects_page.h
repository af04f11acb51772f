// The scenery editor's objects page: the 3DS files available, the objects of the theme, and the
// position, angle, scale, colour and texture of the selected object.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;
class QSpinBox;

namespace quenlor {

class ColourField;
class SceneryChoices;
class TextureField;
class Theme;

class SceneryObjectsPage : public QWidget {
    Q_OBJECT

public:
    // `changed` runs after every change the user makes to the objects.
    SceneryObjectsPage(QWidget* parent, SceneryChoices& choices, std::function<void()> changed);

    // Shows the objects of `theme` (which outlives the page until the next Fill); loads the
    // editors without storing anything.
    void Fill(Theme& theme);
    // Selects the displayed object in `row` (-1: none).
    void SelectDisplayed(int row);
    void AddClick();
    void RemoveClick();

private:
    void loadSelected();
    void editorChanged(std::size_t editor, int value);
    void enableEditors(bool enabled);

    SceneryChoices& choices_;
    std::function<void()> changed_;
    Theme* theme_ = nullptr;
    // The theme's index of each displayed row: objects whose file is missing are not shown.
    std::vector<std::size_t> shownObjects_;

    QListWidget* available_ = nullptr;
    QListWidget* displayed_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    std::array<QSpinBox*, 7> editors_{};
    ColourField* colour_ = nullptr;
    TextureField* texture_ = nullptr;
};

} // namespace quenlor

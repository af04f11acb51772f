// The camera navigator: a small tool window over the game window with six hot areas that move
// the camera while the mouse passes over them (or is held on them), a picture that puts the
// viewpoint in use back to its default, and four buttons for the four stored viewpoints. The
// game window's Space and F5 to F8 run the same actions, so the buttons always tell the truth.
#pragma once

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QToolButton;

namespace quenlor {

class ListeOptions;
class VueJeu;

class NavigatorWindow : public QDialog {
    Q_OBJECT

public:
    // The options and the view outlive the window; `repaint` redraws the table.
    NavigatorWindow(QWidget* parent, ListeOptions& options, VueJeu& view, std::function<void()> repaint);

    // Preset button k (1 to 4), also F5 to F8: makes preset k the one in use and moves there.
    void SelectPreset(int k);
    // The centre picture, also Space and "RESET POSITION": the preset in use back to its default.
    void ResetPreset();
    // One step of a hot area, by its name (ZUp, ZDown, XUp, XDown, YUp, YDown).
    void Step(const QString& area);
    // The button of the preset in use disabled, the others enabled; the names as hints.
    void RefreshButtons();
    // Near the owner's bottom-left corner.
    void PlaceOverOwner();

signals:
    void shownChanged(bool shown);
    // The preset in use or its values changed (the options dialog's camera list follows).
    void presetChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ListeOptions& options_;
    VueJeu& view_;
    std::function<void()> repaint_;
    std::array<QToolButton*, 4> buttons_{};
    bool placed_ = false;
};

} // namespace quenlor

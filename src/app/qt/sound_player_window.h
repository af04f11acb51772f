// The sound player `TForm5`: a small always-on-top window with the music's buttons, the master
// mute and two shortcuts to the sound and music pages of the options. What the buttons do
// lives in SoundSystem; the window shows its state.
#pragma once

#include <QDialog>

class QAction;
class QLabel;
class QToolButton;

namespace quenlor {

class ListeOptions;
class SoundSystem;

class SoundPlayerWindow : public QDialog {
    Q_OBJECT

public:
    // `toggle` is the main window's "Sound Player" action, checked while the window shows.
    SoundPlayerWindow(QWidget* owner, SoundSystem& sound, ListeOptions& options, QAction& toggle);
    ~SoundPlayerWindow() override;

    // What happens at creation: shown when asked for and sound exists; the music starts when
    // nothing is muted.
    void Start();

    // The buttons
    void PlayClick();
    void PauseClick();
    void StopClick();
    void PreviousClick();
    void NextClick();
    void EjectClick();
    void MuteClick();

    // Enabled states and pictures, after every action.
    void RefreshButtons();
    // Beside the owner's right edge, 50 pixels below its top.
    void PlaceOverOwner();
    QString StatusText() const;

signals:
    // The options window on its page: 3 Sound, 4 Music.
    void optionsPageRequested(int page);
    void muteChanged(bool muted);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QToolButton* button(const char* name, const char* hint);

    SoundSystem& sound_;
    ListeOptions& options_;
    QAction& toggle_;
    QToolButton* play_ = nullptr;
    QToolButton* pause_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* stop_ = nullptr;
    QToolButton* eject_ = nullptr;
    QToolButton* mute_ = nullptr;
    QToolButton* soundPage_ = nullptr;
    QToolButton* musicPage_ = nullptr;
    QLabel* status_ = nullptr;
};

} // namespace quenlor

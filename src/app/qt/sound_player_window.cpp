// The sound player window.
#include "app/qt/sound_player_window.h"

#include "app/sound/sound_system.h"
#include "common/interface_texts.h"
#include "options/liste_options.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quenlor {
namespace {

// Looks an English wording up through Tr and returns it as a QString; every title, tooltip and
// status text here goes through it.
QString ui(const std::string& english) {
    return QString::fromStdString(Tr(english));
}

// The smallest size the window can take, in pixels; the layout may make it larger.
constexpr int kWidth = 184;
constexpr int kHeight = 64;

} // namespace

// The window keeps references to the sound system, the options and the toggle action, so all three
// must outlive it. Qt::Tool with the stay-on-top hint makes it a small window kept above the
// others.
SoundPlayerWindow::SoundPlayerWindow(QWidget* owner, SoundSystem& sound, ListeOptions& options,
                                     QAction& toggle)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint), sound_(sound), options_(options), toggle_(toggle) {
    setObjectName("TForm5");
    setWindowTitle(ui("Sound Player"));
    setMinimumSize(kWidth, kHeight);

    // Each control gets its object name and a translated tooltip from button(); the icons come
    // from the current style's standard set.
    play_ = button("Play", "Play");
    play_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    pause_ = button("Pause", "Pause");
    pause_->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    previous_ = button("Previous", "Previous");
    previous_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    next_ = button("Next", "Next");
    next_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    stop_ = button("Stop", "Stop");
    stop_->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    eject_ = button("Eject", "Eject");
    eject_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    // RefreshButtons sets this button's icon and tooltip from the sound system's state, so the
    // tooltip given here lasts only until the first refresh.
    mute_ = button("Mute", "Sound on");
    soundPage_ = button("SoundOptions", "Sound");
    soundPage_->setText(ui("Sound"));
    musicPage_ = button("MusicOptions", "Music");
    musicPage_->setText(ui("Music"));
    // Stays hidden until StatusText has something to say; RefreshButtons shows or hides it.
    status_ = new QLabel(this);
    status_->setObjectName("Status");
    status_->setWordWrap(true);
    status_->hide();

    auto* controls = new QHBoxLayout;
    controls->setSpacing(2);
    // Play and Pause share one place: only one of them shows.
    for (QToolButton* b : {play_, pause_, previous_, next_, stop_, eject_, mute_}) {
        controls->addWidget(b);
    }
    controls->addStretch();
    auto* pages = new QHBoxLayout;
    pages->addWidget(soundPage_);
    pages->addWidget(musicPage_);
    pages->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(controls);
    layout->addLayout(pages);
    layout->addWidget(status_);

    connect(play_, &QToolButton::clicked, this, &SoundPlayerWindow::PlayClick);
    connect(pause_, &QToolButton::clicked, this, &SoundPlayerWindow::PauseClick);
    connect(previous_, &QToolButton::clicked, this, &SoundPlayerWindow::PreviousClick);
    connect(next_, &QToolButton::clicked, this, &SoundPlayerWindow::NextClick);
    connect(stop_, &QToolButton::clicked, this, &SoundPlayerWindow::StopClick);
    connect(eject_, &QToolButton::clicked, this, &SoundPlayerWindow::EjectClick);
    connect(mute_, &QToolButton::clicked, this, &SoundPlayerWindow::MuteClick);
    // The window does not open the options itself: whatever is connected to optionsPageRequested
    // does, using the page number.
    connect(soundPage_, &QToolButton::clicked, this, [this] { emit optionsPageRequested(3); });
    connect(musicPage_, &QToolButton::clicked, this, [this] { emit optionsPageRequested(4); });

    // The action's triggered signal shows or hides the window, and showEvent and hideEvent set its
    // check back. setChecked does not emit triggered, so the two never call each other in a loop.
    toggle_.setCheckable(true);
    toggle_.setEnabled(true);
    connect(&toggle_, &QAction::triggered, this, [this](bool checked) { setVisible(checked); });
    // Assigning the hook replaces whatever it held. The destructor clears it, because the lambda
    // captures this.
    sound_.changed = [this] { RefreshButtons(); };
    RefreshButtons();
}

SoundPlayerWindow::~SoundPlayerWindow() {
    sound_.changed = nullptr;
}

// Buttons are children of the window, so Qt deletes them with it; auto-raise draws them flat until
// the pointer is over them.
QToolButton* SoundPlayerWindow::button(const char* name, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(ui(hint));
    b->setAutoRaise(true);
    return b;
}

// Call this once the window is built. For example, with displaySoundForm set but no sound device,
// the window stays hidden, the mute button is disabled and no music starts.
void SoundPlayerWindow::Start() {
    mute_->setEnabled(sound_.Available());
    if (options_.displaySoundForm && sound_.Available()) {
        show();
    }
    if (sound_.SoundOn() && !options_.musicMute && sound_.Available()) {
        sound_.MusicPlay();
    }
    RefreshButtons();
}

// The buttons

void SoundPlayerWindow::PlayClick() {
    sound_.MusicPlay();
    RefreshButtons();
}

void SoundPlayerWindow::PauseClick() {
    sound_.MusicPause();
    RefreshButtons();
}

// Stop is passed on only while music is playing.
void SoundPlayerWindow::StopClick() {
    if (sound_.MusicPlaying()) {
        sound_.MusicStop();
    }
    RefreshButtons();
}

void SoundPlayerWindow::PreviousClick() {
    sound_.MusicPrevious();
    RefreshButtons();
}

void SoundPlayerWindow::NextClick() {
    sound_.MusicNext();
    RefreshButtons();
}

void SoundPlayerWindow::EjectClick() {
    sound_.MusicEject();
    RefreshButtons();
}

// Toggles the master mute. SetMasterMute receives the current SoundOn, so sound that is on gets
// muted and muted sound is unmuted; muteChanged then carries the state read back afterwards.
void SoundPlayerWindow::MuteClick() {
    // Unmuting leaves the music stopped: the user starts it again.
    sound_.SetMasterMute(sound_.SoundOn());
    emit muteChanged(!sound_.SoundOn());
    RefreshButtons();
}

// State

void SoundPlayerWindow::RefreshButtons() {
    // The transport buttons need sound on, a device and a soundMode above 0. Stop, previous and
    // next also need music playing, and eject needs soundMode 2. For example, soundMode 1 while
    // playing: Pause shows and is enabled, stop, previous and next are enabled, and eject is
    // disabled.
    const bool available = sound_.Available();
    const bool soundOn = sound_.SoundOn();
    const bool active = soundOn && available && options_.soundMode > 0;
    const bool playing = sound_.MusicPlaying();
    play_->setVisible(!playing);
    pause_->setVisible(playing);
    play_->setEnabled(active);
    pause_->setEnabled(active);
    stop_->setEnabled(active && playing);
    previous_->setEnabled(active && playing);
    next_->setEnabled(active && playing);
    eject_->setEnabled(soundOn && available && options_.soundMode == 2);
    mute_->setEnabled(available);
    mute_->setIcon(style()->standardIcon(soundOn ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
    mute_->setToolTip(ui(soundOn ? "Sound on" : "Sound off"));
    // The label shows only when the status is not empty, so the window keeps its small size when
    // all is well.
    const QString status = StatusText();
    status_->setText(status);
    status_->setVisible(!status.isEmpty());
}

// The missing device is checked first, as it covers every other case. A music failure gives a
// message only for soundMode 2 or 1; any other case gives an empty text.
QString SoundPlayerWindow::StatusText() const {
    if (!sound_.Available()) {
        return ui("No sound device: the program plays silently.");
    }
    if (sound_.MusicFailed() && options_.soundMode == 2) {
        return ui("No audio CD can be played.");
    }
    if (sound_.MusicFailed() && options_.soundMode == 1) {
        return ui("This file doesn't correspond to a valid sound");
    }
    return {};
}

// For an owner frame at x 100 and 800 wide, with this window 184 wide, x is 100 + 800 - 184 - 10 =
// 706. The right edge therefore sits 10 pixels inside the owner's, and y is the frame's top plus
// 50.
void SoundPlayerWindow::PlaceOverOwner() {
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        move(frame.left() + frame.width() - width() - 10, frame.top() + 50);
    }
}

// The window is placed before the base class shows it. The refresh picks up any state change made
// while it was hidden.
void SoundPlayerWindow::showEvent(QShowEvent* event) {
    PlaceOverOwner();
    toggle_.setChecked(true);
    RefreshButtons();
    QDialog::showEvent(event);
}

// Unchecks the action whatever hid the window, the title bar's close button included.
void SoundPlayerWindow::hideEvent(QHideEvent* event) {
    toggle_.setChecked(false);
    QDialog::hideEvent(event);
}

} // namespace quenlor

// The program's entry.
#include "app/qt/program.h"

#include "app/core/interface_language.h"
#include "app/core/sound_output.h"
#include "app/qt/browser_window.h"
#include "app/qt/main_window.h"
#include "app/qt/new_version_check.h"
#include "app/qt/retranslate.h"
#include "app/qt/single_instance.h"
#include "app/qt/site_browser.h"
#include "app/qt/sound_player_window.h"
#include "app/qt/start_menu_panel.h"
#include "app/qt/user_dialogs.h"
#include "app/qt/web_play.h"
#include "app/sound/qt_sound_channel.h"
#include "app/sound/sound_system.h"
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "common/random.h"
#include "web/http_client_config.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QSurfaceFormat>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace quenlor {
namespace {

// Two connected sockets. The signal handler writes a byte into the first, and a notifier on the
// second wakes the event loop. Both are -1 until socketpair succeeds and again after cleanup.
int signalPipe[2] = {-1, -1};

// The byte's value is ignored; only its arrival matters. A failed write is dropped.
void onStopSignal(int) {
    const char byte = 1;
    // Nothing else is safe in a signal handler; the window finishes the work.
    [[maybe_unused]] const ssize_t written = write(signalPipe[0], &byte, 1);
}

// The command line's options; each optional stays empty when its option is absent.
struct Arguments {
    std::optional<std::filesystem::path> folder;
    std::optional<unsigned long long> seed;
    std::optional<std::string> site;
    bool webAutoPlay = false;
};

// Accepts only a strictly parsed address with an http or https scheme and a non-empty host; text
// without a scheme fails.
bool IsSiteAddress(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}

void usage() {
    std::cout
        << "usage: quenlor [--program-folder DIR] [--seed N] [--site URL] [--web-autoplay]\n"
           "  --program-folder DIR  the folder of the data tree and param.ini (default: the program's own)\n"
           "  --seed N              deals the same games every time\n"
           "  --site URL            the game site for web play (default: the \"Game site\" option of\n"
           "                        param.ini, "
        << web::WebEndpoints::kDefaultSite
        << " in a new one)\n"
           "  --web-autoplay        starts web play at once: signs in with the remembered account,\n"
           "                        connects to the chosen competition, and the computer plays your\n"
           "                        seat (demonstrations and tests)\n";
}

// Reads the options; unknown ones are Qt's own (-platform ...) and left to it.
std::optional<Arguments> parse(const QStringList& args, int& exitCode) {
    // Index 0 is the program name. --help prints usage and ends with code 0. A bad --site or
    // --seed value, or a value option left last with nothing after it, ends with code 2.
    Arguments parsed;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--help" || a == "-h") {
            usage();
            exitCode = 0;
            return std::nullopt;
        }
        if (a == "--web-autoplay") {
            parsed.webAutoPlay = true;
            continue;
        }
        if ((a == "--program-folder" || a == "--seed" || a == "--site") && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == "--site") {
                if (!IsSiteAddress(value.toStdString())) {
                    std::cerr << "quenlor: --site takes an http:// address, not \"" << value.toStdString()
                              << "\"\n";
                    exitCode = 2;
                    return std::nullopt;
                }
                parsed.site = value.toStdString();
                continue;
            }
            if (a == "--program-folder") {
                // Made absolute against the current folder at parse time, so a later change of
                // working folder does not move it.
                parsed.folder = std::filesystem::absolute(value.toStdString());
                continue;
            }
            bool ok = false;
            parsed.seed = value.toULongLong(&ok);
            if (!ok) {
                std::cerr << "quenlor: --seed takes a whole number, not \"" << value.toStdString() << "\"\n";
                exitCode = 2;
                return std::nullopt;
            }
        } else if (a == "--program-folder" || a == "--seed" || a == "--site") {
            std::cerr << "quenlor: " << a.toStdString() << " needs a value\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    return parsed;
}

} // namespace

int RunProgram(int argc, char** argv, const ProgramSetup& setup) {
    std::unique_ptr<QApplication> owned;
    // A QApplication that already exists is reused. One is made here only when none exists, and
    // owned destroys it on return.
    if (QApplication::instance() == nullptr) {
        owned = std::make_unique<QApplication>(argc, argv);
    }
    QApplication::setApplicationName("Quenlor Series");
    QApplication::setApplicationDisplayName("Quenlor Series");
    // Closing the last window does not end the event loop; the program quits by other means.
    QApplication::setQuitOnLastWindowClosed(false);

    int exitCode = 0;
    const std::optional<Arguments> args = parse(QApplication::arguments(), exitCode);
    if (!args) {
        return exitCode;
    }

    // Without --program-folder the executable's folder is used. A path that is not a directory
    // ends with code 2.
    const std::filesystem::path folder = args->folder.value_or(ExecutableFolder(argv[0]));
    if (!std::filesystem::is_directory(folder)) {
        std::cerr << "quenlor: no program folder " << folder << "\n";
        return 2;
    }
    SingleInstance instance(UserInstanceKey(folder));
    // When the claim fails, this instance ends with code 0 without opening a window.
    if (!instance.Claim()) {
        return 0;
    }
    SetProgramFolder(folder);
    if (args->seed) {
        SetRandomSeed(*args->seed);
    }
    // Load returns the options together with a read status and a save status, which are shown as a
    // notice once the window is up.
    OptionsLoad loaded = ListeOptions::Load("param.ini", folder.string() + "/");
    ListeOptions options = std::move(loaded.options);

    // The windows are made in the program's own English wording, which they note on every text;
    // the chosen language then replaces it everywhere at once.
    SetInterfaceTexts({});
    DesktopDialogs desktopDialogs;
    // Sound needs an output device only; without one (or with a test's sound) it stays silent.
    const bool soundAvailable = setup.sound == nullptr && SoundDevicePresent();
    SoundSystem sound(options, soundAvailable
                                   ? std::function<SoundSystem::Channels(SoundChannelEvents&)>(MakeQtChannels)
                                   : nullptr);
    // The sound system saves through this callback, which holds the local options by reference.
    sound.save = [&options] { options.Save(); };
    MainWindow window(options, setup.dialogs ? *setup.dialogs : desktopDialogs,
                      setup.sound ? *setup.sound : sound);
    // The site of the options ("Game site"), unless the command line names another.
    const std::string site = args->site.value_or(options.gameSite);
    // A site from the options that is not a valid address falls back to the default site; one from
    // the command line was already checked in parse.
    window.SetWebSite(
        web::WebEndpoints(IsSiteAddress(site) ? site : std::string(web::WebEndpoints::kDefaultSite)));
    web::ConfigureHttpClient(options);
    window.CreateWindows();
    window.Web().SetAutoPlay(args->webAutoPlay);
    auto* soundPlayer = new SoundPlayerWindow(&window, sound, options, *window.Action("SoundPlayer1"));
    // English texts are learnt after the windows exist. StartLanguage then applies the saved
    // language and may return a notice, and LanguageChanged relabels the windows.
    LearnTexts(EnglishTexts());
    const std::optional<std::string> languageNotice = StartLanguage(options);
    window.LanguageChanged();
    // When raiseRequested fires, the window is un-minimized, shown, raised and activated.
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window] {
        window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window.show();
        window.raise();
        window.activateWindow();
    });

    // A stop signal or the end of the session: the match is logged and the options saved,
    // without a question.
    std::unique_ptr<QSocketNotifier> notifier;
    // If the socket pair cannot be made, the signals keep their default handling. SA_RESTART lets
    // system calls the signal interrupts resume.
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        notifier = std::make_unique<QSocketNotifier>(signalPipe[1], QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, &window, [&window] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = read(signalPipe[1], &byte, 1);
            window.ShutDownQuietly();
        });
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
    // The session manager's commit request ends the program the same quiet way as a stop signal.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.ShutDownQuietly(); });

    window.show();
    window.MenuPanel().ShowCentred();
    soundPlayer->Start();
    // At most one notice appears at start: the language notice first, then a failed read, then a
    // failed save.
    if (languageNotice) {
        window.ShowNotice(*languageNotice);
    } else if (!loaded.readStatus) {
        window.ShowNotice(loaded.readStatus.message());
    } else if (!loaded.saveStatus) {
        window.ShowNotice(loaded.saveStatus.message());
    }
    if (setup.started) {
        setup.started(window);
    }
    if (args->webAutoPlay) {
        // The zero delay runs the call once the event loop has started, after the window is shown.
        QTimer::singleShot(0, &window, [&window] { window.Web().StartWebmode1Execute(); });
    } else if (BrowserWindow* browser = SiteBrowser()) {
        // Asks only when the "Check new version" option is on.
        QTimer::singleShot(0, &window, [&window, &options, browser] {
            CheckForNewVersion(&window, options, window.WebSite(), window.Dialogs(), *browser);
        });
    }
    const int code = QApplication::exec();

    // The default handlers come back and the notifier is destroyed before the sockets close, so no
    // handler writes to a closed socket.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    notifier.reset();
    if (signalPipe[0] >= 0) {
        close(signalPipe[0]);
        close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
    return code;
}

} // namespace quenlor

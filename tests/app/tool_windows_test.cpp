// The statistics window, the camera navigator, the scenery editor and the texture picker,
// offscreen on a program folder of their own.
#include "app/qt/navigator_window.h"
#include "app/qt/scenery_editor.h"
#include "app/qt/scenery_objects_page.h"
#include "app/qt/statistics_window.h"
#include "app/qt/texture_picker.h"
#include "app/qt/user_dialogs.h"
#include "common/date_time.h"
#include "common/program_path.h"
#include "common/regional_format.h"
#include "engine/vue_jeu.h"
#include "options/liste_options.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QListWidget>
#include <QMouseEvent>
#include <QPieSeries>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace quenlor::testing {
namespace {

namespace fs = std::filesystem;

// Answers both the general dialogs and the scenery choices: each yes/no question is kept in
// questions and answered with yes; the colour chooser returns colour, nothing when unset, and the
// texture chooser returns texture or, when unset, the path it was given, as if left unchanged.
class Answers : public UserDialogs, public SceneryChoices {
public:
    bool AskYesNo(QWidget*, const QString&, const QString& question) override {
        questions << question;
        return yes;
    }
    std::optional<QString> OpenFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<int> ChooseColour(QWidget*, int) override { return colour; }
    std::string ChooseTexture(QWidget*, const std::string& path) override { return texture.value_or(path); }

    bool yes = true;
    QStringList questions;
    std::optional<int> colour;
    std::optional<std::string> texture;
};

// Every file below `folder` with its bytes, links followed.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to folder; a link is stored as the marker "<link>" and not entered,
    // so copied files are compared byte for byte and the shared linked folders are left out.
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_symlink()) {
            it.disable_recursion_pending();
            files[fs::relative(it->path(), folder).string()] = "<link>";
        } else if (it->is_regular_file()) {
            files[fs::relative(it->path(), folder).string()] = ReadBytes(it->path());
        }
    }
    return files;
}

class ToolWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(dir_.path());
        RegionalFormat format;
        // The short date format is fixed so dates in the grids read day/month/year, as 05/03/2024,
        // whatever the machine's settings.
        format.shortDate = "%d/%m/%Y";
        SetRegionalFormat(format);
        // Sceneries are copied, so that what the editor writes stays here; objects and
        // pictures are only read.
        const fs::path data = fs::path(QUENLOR_DATA_FOLDER) / "themes";
        fs::create_directories(dir_.path() / "themes");
        for (const auto& e : fs::directory_iterator(data)) {
            if (e.is_directory()) {
                fs::create_directory_symlink(e.path(), dir_.path() / "themes" / e.path().filename());
            } else {
                fs::copy_file(e.path(), dir_.path() / "themes" / e.path().filename());
            }
        }
        // The statistics logs live in games/stat; statFile builds paths there.
        fs::create_directories(dir_.path() / "games" / "stat");
    }
    // The regional format is process-wide, so it is put back for the next test.
    void TearDown() override { SetRegionalFormat(SystemRegionalFormat()); }

    fs::path statFile(const std::string& name) const { return dir_.path() / "games" / "stat" / name; }

    TempDir dir_;
    Answers answers_;
    std::vector<std::string> notices_;
};

// A moment on the given day of March 2024, encoded by EncodeDateTime as a double.
double At(int day, int hour, int minute) {
    CivilDateTime t;
    t.year = 2024;
    t.month = 3;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return EncodeDateTime(t);
}

double Lasting(int hours, int minutes, int seconds) {
    // A duration as a fraction of a day, the unit those times use: Lasting(1, 5, 32) is 3932 /
    // 86400 ≈ 0.0455.
    return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

// Statistics window

QString Cell(const QTableWidget* grid, int row, int column) {
    // A cell without an item reads as an empty string, so a missing cell fails the comparison
    // instead of dereferencing null.
    const QTableWidgetItem* item = grid->item(row, column);
    return item == nullptr ? QString() : item->text();
}

TEST_F(ToolWindowsTest, StatisticsShowEveryMatchOfTheLog) {
    // Four matches, one each with result W, L, A and F, on 5 and 6 March; each entry gives start,
    // duration, end, result, points, players, levels and a false flag.
    const LogEntry played[] = {
        {At(5, 10, 0), Lasting(0, 30, 0), At(5, 10, 30), "W", 61, 4, {1, 2, 3}, false},
        {At(5, 11, 0), Lasting(1, 5, 32), At(5, 12, 5), "L", 20, 2, {5}, false},
        {At(6, 13, 0), Lasting(0, 20, 0), At(6, 13, 20), "A", 0, 3, {2, 4}, false},
        {At(6, 14, 0), Lasting(0, 10, 0), At(6, 14, 10), "F", 7, 3, {2, 2}, false},
    };
    for (const LogEntry& e : played) {
        ASSERT_TRUE(AppendMatchLine("Block game", "", e).ok());
    }
    StatisticsWindow window(nullptr, {"Block game", "Sniff"}, answers_,
                            [&](const std::string& t) { notices_.push_back(t); });
    window.ShowRule("Block game", "");
    auto* general = window.findChild<QTableWidget*>("StringGrid1");
    auto* details = window.findChild<QTableWidget*>("StringGrid2");
    ASSERT_TRUE(general && details);

    // Points 61 + 20 + 0 + 7 = 88; durations 1800 + 3932 + 1200 + 600 = 7532 s give 1883 s on
    // average, shown 0:31:23; players (4 + 2 + 3 + 3) / 4 = 3.00. Only W, L and A count as won,
    // lost and dropped; F is in none of them.
    const struct {
        int row;
        const char* label;
        const char* value;
    } rows[] = {
        {0, "o Total number of points", "88"},
        {1, "o Number of matches", "4"},
        {2, "   Won matches", "1"},
        {3, "   Lost matches", "1"},
        {4, "   Dropped matches", "1"},
        {5, "o Average matches duration", "0:31:23"},
        {6, "o Average players number", "3.00"},
        // (1+2+3 + 5 + 2+4 + 2+2) / (4+2+3+3)
        {7, "o Average level", "1.75"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        EXPECT_EQ(Cell(general, r.row, 0), r.label);
        EXPECT_EQ(Cell(general, r.row, 1), r.value);
    }

    ASSERT_EQ(details->rowCount(), 4);
    // The second match as the details grid shows it: start, duration, end, result, points,
    // players, and its one level 5 as 5.00.
    const QStringList second{"05/03/2024 11:00:00", "1:05:32", "05/03/2024 12:05:00", "L", "20", "2", "5.00"};
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(Cell(details, 1, column), second[column]) << column;
    }
    // Sorting by points puts the abandoned match (0) first and the win (61) last.
    details->sortItems(4);
    EXPECT_EQ(Cell(details, 0, 3), "A");
    EXPECT_EQ(Cell(details, 3, 3), "W");
    // Descending by duration puts the longest match, 1:05:32, on top.
    details->sortItems(1, Qt::DescendingOrder);
    EXPECT_EQ(Cell(details, 0, 1), "1:05:32");

    // One match per slice, so each slice is a quarter, labelled "25.0 %", with the four colours
    // fixed in order.
    EXPECT_EQ(window.SliceCounts(), (std::vector<int>{1, 1, 1, 1}));
    auto* pie = window.findChild<QChartView*>("Chart1")->chart()->series().front();
    const QList<QPieSlice*> slices = static_cast<QPieSeries*>(pie)->slices();
    ASSERT_EQ(slices.size(), 4);
    const QColor colours[] = {{101, 171, 78}, {125, 108, 91}, {221, 211, 89}, {118, 145, 192}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(slices[k]->value(), 1);
        EXPECT_EQ(slices[k]->color(), colours[k]);
        EXPECT_EQ(slices[k]->label(), "25.0 %");
    }
    // A log written through AppendMatchLine reads back without any notice.
    EXPECT_TRUE(notices_.empty());
}

TEST_F(ToolWindowsTest, StatisticsOfARuleNeverPlayedSayNone) {
    StatisticsWindow window(nullptr, {"Block game"}, answers_,
                            [&](const std::string& t) { notices_.push_back(t); });
    window.ShowRule("Block game", "");
    auto* general = window.findChild<QTableWidget*>("StringGrid1");
    auto* details = window.findChild<QTableWidget*>("StringGrid2");
    // With no match the details grid keeps a single "None" row.
    EXPECT_EQ(details->rowCount(), 1);
    EXPECT_EQ(Cell(details, 0, 0), "None");
    // The counts on rows 0 to 4 read 0, while the averages on rows 5 to 7 stay blank since there
    // is nothing to divide.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Cell(general, row, 1), "0") << row;
    }
    for (int row = 5; row < 8; ++row) {
        EXPECT_EQ(Cell(general, row, 1), "") << row;
    }
    EXPECT_EQ(window.SliceCounts(), (std::vector<int>{0, 0, 0, 0}));
    // Reset of a log that does not exist writes nothing and asks nothing.
    window.ResetClick();
    EXPECT_TRUE(answers_.questions.isEmpty());
    EXPECT_FALSE(fs::exists(statFile("Block game.sta")));
}

TEST_F(ToolWindowsTest, DamagedAndPartlyReadLogsAreAnnounced) {
    // Each case writes a damaged log that the window must announce once, naming the file. When end
    // times go back no match is kept and a .bak copy is made; a field that is no number still
    // leaves both lines read and makes no backup.
    const struct {
        const char* name;
        const char* log;
        int matches;
        bool backup;
    } cases[] = {
        {"end times go back",
         "Block game\r\n05/03/2024 10:00:00&30/12/1899 00:30:00&05/03/2024 10:30:00&W&61&2&1&false&\r\n"
         "05/03/2024 09:00:00&30/12/1899 00:30:00&05/03/2024 09:30:00&L&5&2&1&false&\r\n",
         0, true},
        {"a field that is no number",
         "Block game\r\n05/03/2024 10:00:00&30/12/1899 00:30:00&05/03/2024 10:30:00&W&61&2&1&false&\r\n"
         "05/03/2024 11:00:00&30/12/1899 00:30:00&05/03/2024 11:30:00&L&many&2&1&false&\r\n",
         2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices_.clear();
        // An earlier case's backup is removed so the backup check sees only this case.
        fs::remove(statFile("Block game.sta.bak"));
        WriteBytes(statFile("Block game.sta"), c.log);
        StatisticsWindow window(nullptr, {"Block game"}, answers_,
                                [&](const std::string& t) { notices_.push_back(t); });
        window.ShowRule("Block game", "");
        EXPECT_EQ(static_cast<int>(window.Log().entries.size()), c.matches);
        ASSERT_EQ(notices_.size(), 1u);
        EXPECT_NE(notices_[0].find("Block game.sta"), std::string::npos) << notices_[0];
        EXPECT_EQ(fs::exists(statFile("Block game.sta.bak")), c.backup);
    }
}

TEST_F(ToolWindowsTest, ResetAsksAndEmptiesTheShownLogOnly) {
    // "Sniff.sta" carries the header of another rule: its reset must not wipe that rule's log.
    const std::string line =
        "05/03/2024 10:00:00&30/12/1899 00:30:00&05/03/2024 10:30:00&W&61&2&1&false&\r\n";
    WriteBytes(statFile("Sniff.sta"), "Block game\r\n" + line);
    WriteBytes(statFile("Block game.sta"), "Block game\r\n" + line + line);
    StatisticsWindow window(nullptr, {"Block game", "Sniff"}, answers_, {});
    window.ShowRule("Sniff", "");
    ASSERT_EQ(window.Log().matches, 1);

    // Answering No still asks once, but leaves both the log and the count untouched.
    answers_.yes = false;
    window.ResetClick();
    EXPECT_EQ(answers_.questions.size(), 1);
    EXPECT_EQ(window.Log().matches, 1);
    EXPECT_EQ(ReadBytes(statFile("Sniff.sta")), "Block game\r\n" + line);

    // Answered yes, the file keeps only its header line, the one it carried rather than the rule's
    // name; the old contents go to Sniff.sta.bak, the other rule's file is unchanged and the
    // details grid falls back to "None".
    answers_.yes = true;
    window.ResetClick();
    EXPECT_EQ(window.Log().matches, 0);
    EXPECT_EQ(ReadBytes(statFile("Sniff.sta")), "Block game\r\n");
    EXPECT_EQ(ReadBytes(statFile("Sniff.sta.bak")), "Block game\r\n" + line);
    EXPECT_EQ(ReadBytes(statFile("Block game.sta")), "Block game\r\n" + line + line);
    EXPECT_EQ(Cell(window.findChild<QTableWidget*>("StringGrid2"), 0, 0), "None");
}

TEST_F(ToolWindowsTest, ANicknameNeverLeavesTheStatisticsFolder) {
    StatisticsWindow window(nullptr, {"Block game"}, answers_, {});
    // Parent folders, an absolute path, a leading dot and a backslash: each must still give a file
    // directly in games/stat whose name does not start with a dot.
    for (const char* nickname : {"../../param", "..", "/etc/passwd", ".hidden", "a\\b"}) {
        SCOPED_TRACE(nickname);
        window.ShowRule("Block game", nickname);
        const fs::path path = window.LogPath();
        EXPECT_EQ(path.parent_path(), dir_.path() / "games" / "stat");
        EXPECT_NE(path.filename().string().front(), '.');
    }
}

// Camera navigator

class CameraRecorder : public VueJeu {
public:
    // Records each relative move and the last position set; angle changes are ignored.
    void MoveCamera(double x, double z, double down) override { moves.push_back({x, z, down}); }
    void SetCameraPosition(double x, double y, double z) override { position = {x, y, z}; }
    void SetCameraAngles(double, double) override {}
    std::vector<std::array<double, 3>> moves;
    std::array<double, 3> position{};
};

TEST_F(ToolWindowsTest, NavigatorButtonsAreasAndReset) {
    ListeOptions options;
    options.gameView = 2;
    for (int i = 0; i < 4; ++i) {
        // Every preset starts from its defaults, so the names and positions checked below are
        // known.
        options.ResetCameraPreset(i);
    }
    CameraRecorder view;
    int repaints = 0;
    NavigatorWindow navigator(nullptr, options, view, [&] { ++repaints; });

    // Presets are numbered from 1 here and observerIndex from 0: preset 3 gives 2, and its own
    // button is the only one disabled.
    navigator.SelectPreset(3);
    EXPECT_EQ(options.observerIndex, 2);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(navigator.findChild<QToolButton*>(QString("BitBtn%1").arg(k))->isEnabled(), k != 3) << k;
    }

    const struct {
        const char* area;
        std::array<double, 3> step;
    } areas[] = {{"YUp", {0, 0, -0.03}},  {"YDown", {0, 0, 0.03}}, {"XUp", {-0.03, 0, 0}},
                 {"XDown", {0.03, 0, 0}}, {"ZUp", {0, 0.03, 0}},   {"ZDown", {0, -0.03, 0}}};
    // Each mouse move over an area moves the camera by one step, as two events give two recorded
    // calls; MoveCamera takes x, z and down in that order, so the Y areas change the third value
    // and the Z areas the second.
    for (const auto& a : areas) {
        view.moves.clear();
        QWidget* area = navigator.findChild<QWidget*>(a.area);
        ASSERT_NE(area, nullptr) << a.area;
        // Local and global points are the same because the window is not shown.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QApplication::sendEvent(area, &move);
        ASSERT_EQ(view.moves.size(), 2u) << a.area;
        EXPECT_EQ(view.moves[0], a.step) << a.area;
    }

    // A renamed preset gets its name back with the reset, and the hint shows it.
    options.cameras[2].name = "Mine";
    options.cameras[2].y = 9;
    // The options were changed behind the window's back, so RefreshButtons is called for the hint
    // to read the new name.
    navigator.RefreshButtons();
    EXPECT_EQ(navigator.findChild<QToolButton*>("BitBtn3")->toolTip(), "Mine");
    // Resetting the selected third preset restores its default name and y, passes the position to
    // the view and asks for a repaint.
    navigator.ResetPreset();
    EXPECT_EQ(options.cameras[2].name, "[CAMERA 3]");
    EXPECT_EQ(navigator.findChild<QToolButton*>("BitBtn3")->toolTip(), "[CAMERA 3]");
    EXPECT_DOUBLE_EQ(view.position[1], options.cameras[2].y);
    EXPECT_GT(repaints, 0);
}

// Scenery editor and texture picker

struct EditorRun {
    // The hooks are built while editor is constructed; applied and savedAs are declared before
    // editor so they already exist, and the hooks capture this and notices, so both the EditorRun
    // and notices must stay in place while the editor lives.
    explicit EditorRun(Theme& theme, Answers& answers, std::vector<std::string>& notices)
        : editor(nullptr, theme, static_cast<SceneryChoices&>(answers), hooks(notices)) {}
    SceneryEditorHooks hooks(std::vector<std::string>& notices) {
        SceneryEditorHooks h;
        h.apply = [this] { ++applied; };
        h.notice = [&notices](const std::string& t) { notices.push_back(t); };
        h.themeFileChanged = [this](const std::string& f) { savedAs = f; };
        return h;
    }
    int applied = 0;
    std::string savedAs;
    SceneryEditor editor;
};

TEST_F(ToolWindowsTest, LookingWithoutEditingChangesNoFile) {
    const auto before = Snapshot(dir_.path() / "themes");
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        Theme theme = Theme::Load("Standard Theme.thm", dir_.programDirectory());
        EditorRun run(theme, answers_, notices_);
        // Open switches the theme being edited to the other file without writing anything.
        run.editor.Open("en la playa.thm");
        EXPECT_EQ(theme.fileName, "en la playa.thm");
        for (int page = 0; page <= 6; ++page) {
            run.editor.ShowPage(page);
        }
        // No object is selected at first, so the position editor is disabled; selecting any object
        // enables it.
        auto* x = run.editor.findChild<QSpinBox*>("SpinX");
        EXPECT_FALSE(x->isEnabled());
        auto* objects = run.editor.findChild<SceneryObjectsPage*>("ObjectsPage");
        for (int row = 0; row < static_cast<int>(theme.objects.size()); ++row) {
            objects->SelectDisplayed(row);
            EXPECT_TRUE(x->isEnabled());
        }
        // OK keeps the theme opened in the editor, Cancel goes back to the one it was given;
        // neither writes a file when nothing changed.
        ok ? run.editor.OkClick() : run.editor.CancelClick();
        EXPECT_EQ(theme.fileName, ok ? "en la playa.thm" : "Standard Theme.thm");
        EXPECT_EQ(Snapshot(dir_.path() / "themes"), before);
    }
    EXPECT_TRUE(notices_.empty());
}

TEST_F(ToolWindowsTest, EditsShowLiveAndCancelBringsTheThemeBack) {
    Theme theme = Theme::Load("Standard Theme.thm", dir_.programDirectory());
    const Theme original = theme;
    const auto files = Snapshot(dir_.path() / "themes");
    EditorRun run(theme, answers_, notices_);
    run.editor.Open("Standard Theme.thm");
    const int applied = run.applied;

    // Each change goes into theme at once and is applied live, so the apply hook must run at least
    // three more times.
    answers_.colour = 255;
    run.editor.findChild<QToolButton*>("tableColor")->click();
    EXPECT_EQ(theme.tableColor, 255);
    // An empty texture chosen clears the floor texture.
    answers_.texture = "";
    run.editor.findChild<QAbstractButton*>("floorTextureButton")->click();
    EXPECT_EQ(theme.floorTexture, "");
    run.editor.findChild<SceneryObjectsPage*>("ObjectsPage")->SelectDisplayed(0);
    run.editor.findChild<QSpinBox*>("SpinX")->setValue(123);
    EXPECT_EQ(theme.objects[0].x, 123);
    run.editor.findChild<QSpinBox*>("SpinScale")->setValue(0);
    EXPECT_EQ(theme.objects[0].scale, 1) << "the scale editor goes from 1 to 200";
    EXPECT_GE(run.applied, applied + 3);

    // Cancel puts back every value changed above and writes nothing.
    run.editor.CancelClick();
    EXPECT_EQ(theme.tableColor, original.tableColor);
    EXPECT_EQ(theme.objects[0].x, original.objects[0].x);
    EXPECT_EQ(Snapshot(dir_.path() / "themes"), files);
}

TEST_F(ToolWindowsTest, SaveAsRefusesHostileNamesAndWritesOnlyInsideThemes) {
    Theme theme = Theme::Load("Standard Theme.thm", dir_.programDirectory());
    EditorRun run(theme, answers_, notices_);
    run.editor.Open("Standard Theme.thm");
    const auto before = Snapshot(dir_.path());
    // Parent folders, separators, drive and absolute paths, a leading dot, blanks, a line break,
    // and names matching an existing theme apart from extension, spaces or letter case: each is
    // refused with exactly one notice and nothing written, even though answers are yes.
    for (const char* name : {"../evil", "a/b", "..", "/tmp/evil", "C:\\evil", ".hidden", "  ",
                             "Standard Theme", " EN LA PLAYA.thm", "x\ny"}) {
        SCOPED_TRACE(name);
        notices_.clear();
        EXPECT_FALSE(run.editor.SaveAsClick(QString::fromUtf8(name)));
        EXPECT_EQ(notices_.size(), 1u);
        EXPECT_EQ(Snapshot(dir_.path()), before);
    }
    EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "evil.thm"));

    answers_.colour = 65280;
    run.editor.findChild<QToolButton*>("tableColor")->click();
    // Blanks around the name are trimmed and .thm is added; both the .thm and .3dl files are
    // written, and reloading reads the new colour 65280.
    ASSERT_TRUE(run.editor.SaveAsClick("  My room  "));
    EXPECT_EQ(run.savedAs, "My room.thm");
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / "themes" / "My room.thm"));
    EXPECT_TRUE(fs::is_regular_file(dir_.path() / "themes" / "My room.3dl"));
    EXPECT_EQ(Theme::Load("My room.thm", dir_.programDirectory()).tableColor, 65280);

    // The same name again asks first; No writes nothing.
    answers_.yes = false;
    const auto saved = Snapshot(dir_.path());
    // The existing name leads to one question; with No the save is refused and nothing changes.
    EXPECT_FALSE(run.editor.SaveAsClick("My room"));
    EXPECT_EQ(answers_.questions.size(), 1);
    EXPECT_EQ(Snapshot(dir_.path()), saved);

    // Cancel after "Save as" comes back to the saved copy.
    run.editor.CancelClick();
    // After Save as, Cancel returns to the saved copy's name and colour rather than Standard
    // Theme.thm.
    EXPECT_EQ(theme.fileName, "My room.thm");
    EXPECT_EQ(theme.tableColor, 65280);
}

TEST_F(ToolWindowsTest, DefaultsStandingInForAMissingThemeAreNeverSaved) {
    // A theme file that cannot be read: a folder stands in its place.
    fs::create_directory(dir_.path() / "themes" / "Broken.thm");
    Theme theme = Theme::Load("Standard Theme.thm", dir_.programDirectory());
    const auto before = Snapshot(dir_.path() / "themes");
    EditorRun run(theme, answers_, notices_);
    // Opening the unreadable file leaves the theme with defaults and loaded false, and gives the
    // first notice.
    run.editor.Open("Broken.thm");
    EXPECT_FALSE(theme.loaded);
    answers_.colour = 255;
    run.editor.findChild<QToolButton*>("tableColor")->click();
    // OK refuses to write those defaults, gives a second notice and leaves the editor open.
    run.editor.OkClick();
    EXPECT_EQ(Snapshot(dir_.path() / "themes"), before);
    EXPECT_EQ(notices_.size(), 2u); // on opening and on OK
    EXPECT_TRUE(run.editor.isVisible());
}

TEST_F(ToolWindowsTest, TexturePickerOffersWhatItWasGiven) {
    // One picker serves every case, so each Prepare must reset the list's selection and order.
    TexturePicker picker(nullptr);
    const struct {
        const char* given;
        const char* selected;
        bool listedFirst;
    } cases[] = {
        {"themes\\textures\\marble.jpg", "themes\\textures\\marble.jpg", false},
        {"THEMES/Textures/MARBLE.JPG", "themes\\textures\\marble.jpg", false},
        {"themes\\textures\\old.bmp", "themes\\textures\\old.bmp", true},
        {"pictures\\marble.jpg", "pictures\\marble.jpg", true},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        picker.Prepare(c.given);
        EXPECT_EQ(picker.SelectedPath(), c.selected);
        auto* list = picker.findChild<QListWidget*>("ListBox1");
        EXPECT_EQ(list->currentRow() == 0, c.listedFirst);
        EXPECT_EQ(list->item(list->count() - 1)->text(), " (No texture)");
    }
}

} // namespace
} // namespace quenlor::testing

int main(int argc, char** argv) {
    // The offscreen platform is set before QApplication exists, so windows are built and drawn
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

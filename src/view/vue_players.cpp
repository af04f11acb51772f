// The 3D view's players: photos of the computer opponents, preview pictures, names and scores
// as screen texts, the round and match result lines, and the layout pass that keeps them placed.
#include "common/interface_texts.h"
#include "common/program_path.h"
#include "engine/result_text.h"
#include "view/scene/names.h"
#include "view/theme.h"
#include "view/vue_jeu_3d.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace quenlor {
namespace {

// Scales given to AddText for names, scores and result lines.
constexpr double kNameScale = 1.3;
constexpr double kScoreScale = 1.2;
constexpr double kLineScale = 1.3;
// Preview sprites are square, 60 by 60 pixels.
constexpr double kPreviewSize = 60;
// Diffuse alpha for photos and previews, both on transparent materials.
constexpr double kPhotoAlpha = 0.9;
// Pixel widths per character that the layout assumes for names (bold) and scores.
constexpr double kBoldCharWidth = 10.5;
// In placePlayerTexts, seat 1 uses half of these widths, 5.25 and 3.5, to centre its texts.
constexpr double kPlainCharWidth = 7;

// Each seat has two panels: the local one and a smaller web one.
struct PhotoPlacement {
    int seat;
    osg::Vec3d localCentre;
    osg::Vec3d localSize;
    osg::Vec3d webCentre;
    osg::Vec3d webSize;
};

constexpr double kThin = 0.0001;
// The thin axis makes each panel flat. Seats 0 and 2 face each other at x ±2.91 (±2.4 on the web).
// Seat 3 is at z 2.91.
const PhotoPlacement kPhotos[] = {
    {0, {2.91, 1.01, 0}, {kThin, 3.51, 3.465}, {2.4, 1.1, 0}, {kThin, 0.78, 0.77}},
    {2, {-2.91, 1.01, 0}, {kThin, 3.51, 3.465}, {-2.4, 1.1, 0}, {kThin, 0.78, 0.77}},
    {3, {0, 1.01, 2.91}, {3.51, 3.465, kThin}, {0, 1.1, 2.4}, {0.78, 0.77, kThin}},
};

// Only ASCII letters change. The bytes of "josé" become "JOSé".
std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Characters of a UTF-8 text, for the layout's width estimates: "JOSÉ" is four wide, not five.
double len(const std::string& text) {
    // Every byte that is not a UTF-8 continuation byte (10xxxxxx) counts as one character.
    return static_cast<double>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool exists(const std::string& dataPath) {
    std::error_code ec;
    // An empty path is missing. Errors give false instead of throwing.
    return !dataPath.empty() && std::filesystem::is_regular_file(ProgramPath(dataPath), ec);
}

} // namespace

std::string VueJeu_3D::scoreText(int seat) const {
    // There is no bounds check. Callers pass a seat below playerCount() with a non-null player
    // list.
    const int score = (*game.players)[static_cast<std::size_t>(seat)].score;
    return PointsText(score);
}

// Photos

void VueJeu_3D::SetPlayerPhoto(int seat, const std::string& photo) {
    const std::string base = "joueur_" + std::to_string(seat);
    scene::Material& picture = scene_->Materials().Get(base);
    // The photo stays off unless the file exists and loads.
    picture.SetTextureOn(false);
    if (exists(photo)) {
        picture.SetTransparent(true);
        picture.SetTextureMode(scene::TextureMode::Replace);
        picture.SetWrapRepeat(true);
        picture.SetDiffuseAlpha(kPhotoAlpha);
        if (picture.LoadTexture(ProgramPath(photo), true)) {
            picture.SetTextureOn(true);
        }
    }
    scene::Material& preview = scene_->Materials().Get(base + "_preview");
    preview.SetTransparent(true);
    preview.SetTextureOn(false);
    const std::vector<Joueur>* players = game.players;
    // The preview path comes from the player list, so the seat must be valid.
    if (players != nullptr && seat >= 0 && seat < static_cast<int>(players->size())) {
        const std::string& path = (*players)[static_cast<std::size_t>(seat)].previewPath;
        if (exists(path)) {
            preview.SetDiffuseAlpha(kPhotoAlpha);
            if (preview.LoadTexture(ProgramPath(path))) {
                preview.SetTextureOn(true);
            }
        }
    }
    repaint();
}

// Creation

void VueJeu_3D::createPlayerObjects() {
    const int n = playerCount();
    const bool web = game.webGame != nullptr && *game.webGame != 0;
    for (const PhotoPlacement& p : kPhotos) {
        // Seat 0's photo needs at least 2 players, since max(0, 1) is 1. Seat 2 needs 3 and seat 3
        // needs 4. With two players, only photo_J0 is made.
        if (n <= std::max(p.seat, 1)) {
            continue;
        }
        // Web games use the smaller panels set nearer the table.
        const osg::Vec3d& c = web ? p.webCentre : p.localCentre;
        const osg::Vec3d& s = web ? p.webSize : p.localSize;
        AddBox(Root(), "photo_J" + std::to_string(p.seat), c.x(), c.y(), c.z(), s.x(), s.y(), s.z(), 0, 0, 0,
               "joueur_" + std::to_string(p.seat));
    }
    // Screen texts and sprites are placed in viewer pixels.
    const double w = scene_->Width();
    const double h = scene_->Height();
    const osg::Vec4 normal = scene::WinColorToVec4(theme_->normalTextColor);
    const auto text = [&](const std::string& name, const std::string& content, double x, double y,
                          double scale,
                          bool bold) { scene_->AddText(name, content, x, y, scale, bold).SetColor(normal); };
    const auto preview = [&](int seat, double x, double y) {
        const std::string s = std::to_string(seat);
        scene_->AddSprite("preview_J" + s, x, y, kPreviewSize, kPreviewSize,
                          scene_->Materials().Get("joueur_" + s + "_preview"));
    };
    for (int seat = 0; seat < n; ++seat) {
        const Joueur& player = (*game.players)[static_cast<std::size_t>(seat)];
        const std::string name = upperCase(player.name);
        const std::string score = scoreText(seat);
        const std::string s = std::to_string(seat);
        switch (seat) {
        case 0:
            preview(0, 50, h / 2 - 50);
            text("texte_J0", name, 20, h / 2, kNameScale, true);
            text("score_J0", score, 20, h / 2 + 15, kScoreScale, false);
            break;
        case 1:
            // The name is centred on half its estimated width. A four-character name in an
            // 800-pixel view starts at 400 - 21 = 379.
            text("texte_J1", name, w / 2 - 5.25 * len(name), h - 70, kNameScale, true);
            text("score_J1", score, w / 2 - kPlainCharWidth * len(score), h - 45, kScoreScale, false);
            // RefreshLayout at once moves seat 1's texts to h-130 and h-110 and places the hand.
            layoutDirty = true;
            RefreshLayout();
            break;
        case 2:
            preview(2, w - 55, h / 2 - 50);
            text("texte_J2", name, w - 20 - kBoldCharWidth * len(name), h / 2, kNameScale, true);
            text("score_J2", score, w - kPlainCharWidth * len(score) - 20, h / 2 + 15, kScoreScale, false);
            break;
        case 3:
            preview(3, w / 2 - 60, 45);
            text("texte_J3", name, w / 2 - 20, 20, kNameScale, true);
            text("score_J3", score, w / 2 - 20, 40, kScoreScale, false);
            break;
        // Seats past 3 get no name or score.
        default:
            break;
        }
    }
}

// Scores and results

void VueJeu_3D::RefreshScores() {
    if (!hasPlayers()) {
        return;
    }
    const osg::Vec4 normal = scene::WinColorToVec4(theme_->normalTextColor);
    const osg::Vec4 highlight = scene::WinColorToVec4(theme_->highlightTextColor);
    for (int seat = 0; seat < playerCount(); ++seat) {
        const std::string s = std::to_string(seat);
        if (scene::ScreenText* name = scene::AsScreenText(Root().Find("texte_J" + s))) {
            // With no known current seat, currentSeat() is -1 and no name is highlighted.
            name->SetColor(seat == currentSeat() ? highlight : normal);
        }
        if (scene::ScreenText* score = scene::AsScreenText(Root().Find("score_J" + s))) {
            score->SetText(scoreText(seat));
            score->SetColor(normal);
        }
    }
    // A new score can change width, so the texts are placed again.
    layoutDirty = true;
    RefreshLayout();
    repaint();
}

void VueJeu_3D::ShowRoundEnd(const std::vector<int>& roundWinners, const std::vector<int>& roundLosers,
                             const std::vector<int>& matchWinners, const std::vector<int>& matchLosers) {
    (void)roundLosers;
    (void)matchLosers;
    // The old result lines are deleted first, so only one of each name exists.
    for (const char* line : {"win_round", "win_match"}) {
        if (osg::Node* found = Root().Find(line)) {
            Root().Delete(found);
        }
    }
    if (hasPlayers()) {
        const std::vector<Joueur>& players = *game.players;
        for (int seat = 0; seat < playerCount(); ++seat) {
            const std::size_t shown = players[static_cast<std::size_t>(seat)].hand.size() + 1;
            for (std::size_t k = 0; k < shown; ++k) {
                RemoveFromHand(seat, 0);
            }
        }
        // Every hand is laid out again face up, so all dominoes show at the round's end.
        for (int seat = 0; seat < playerCount(); ++seat) {
            const std::vector<Domino>& dominoes = players[static_cast<std::size_t>(seat)].hand;
            for (std::size_t i = 0; i < dominoes.size(); ++i) {
                AddToHand(seat, static_cast<int>(i), true, dominoes[i]);
            }
        }
        for (int seat = 0; seat < playerCount(); ++seat) {
            // Only the text changes; colours stay as they were.
            if (scene::ScreenText* score =
                    scene::AsScreenText(Root().Find("score_J" + std::to_string(seat)))) {
                score->SetText(scoreText(seat));
            }
        }
        const double w = scene_->Width();
        const double h = scene_->Height();
        const osg::Vec4 normal = scene::WinColorToVec4(theme_->normalTextColor);
        const auto centredLine = [&](const std::string& name, const std::string& content, double y) {
            const std::string line = upperCase(content);
            // The line is centred on its estimated width. A 20-character line in an 800-pixel view
            // gives x = round((800 - 210) / 2) = 295.
            scene_->AddText(name, line, std::round((w - kBoldCharWidth * len(line)) / 2), y, kLineScale, true)
                .SetColor(normal);
        };
        // The round line sits 80 pixels above the middle. The match line sits 20 below, and only
        // when the match has winners.
        centredLine("win_round", RoundResultText(players, roundWinners), h / 2 - 80);
        if (!matchWinners.empty()) {
            centredLine("win_match", MatchResultText(players, matchWinners), h / 2 + 20);
        }
    }
    layoutDirty = true;
    RefreshLayout();
    repaint();
}

// Layout

void VueJeu_3D::placePlayerTexts() {
    // Seat k's items are placed only when n exceeds k. Missing items are skipped by place().
    const int n = playerCount();
    const double w = scene_->Width();
    const double h = scene_->Height();
    const auto place = [&](const std::string& name, double x, double y) {
        if (scene::ScreenItem* item = scene::AsScreenItem(Root().Find(name))) {
            item->SetPosition(x, y);
        }
    };
    const auto textOf = [&](const std::string& name) -> std::string {
        const scene::ScreenText* text = scene::AsScreenText(Root().Find(name));
        return text != nullptr ? text->Text() : std::string();
    };
    if (n >= 1) {
        place("preview_J0", 50, h / 2 - 50);
        // These y values differ from creation's, so after the first layout these win.
        place("texte_J0", 20, h / 2 - 5);
        place("score_J0", 20, h / 2 + 15);
    }
    if (n >= 2) {
        // The texts are centred on half their estimated widths, using the current text.
        place("texte_J1", w / 2 - 5.25 * len(textOf("texte_J1")), h - 130);
        place("score_J1", w / 2 - 3.5 * len(textOf("score_J1")), h - 110);
    }
    if (n >= 3) {
        place("preview_J2", w - 55, h / 2 - 50);
        place("texte_J2", w - 20 - kBoldCharWidth * len(textOf("texte_J2")), h / 2 - 5);
        place("score_J2", w - kPlainCharWidth * len(textOf("score_J2")) - 20, h / 2 + 15);
    }
    if (n >= 4) {
        place("preview_J3", w / 2 - 60, 45);
        place("texte_J3", w / 2 - 20, 20);
        place("score_J3", w / 2 - 20, 40);
    }
}

void VueJeu_3D::RefreshLayout() {
    // Callers set layoutDirty first. The flag is cleared only after both passes run.
    if (!layoutDirty) {
        return;
    }
    placePlayerTexts();
    placeHumanHand();
    layoutDirty = false;
}

} // namespace quenlor

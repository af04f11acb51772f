// A 3D view without a window, with a small game state the tests set up by hand: seats, hands,
// line ends, the seat to play and the Block game's controller.
#pragma once

#include "options/liste_options.h"
#include "variants/jeu_bg.h"
#include "view/scene/names.h"
#include "view/theme.h"
#include "view/vue_jeu_3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quenlor::testing {

// The camera every view test uses: the program's default viewpoint.
inline Observateur DefaultCamera() {
    return Observateur{0, 1.79, -3.39, 15.02, -1.79, "[CAMERA 1]"};
}

// The state a game publishes, owned here.
struct FakeGame {
    bool roundStarted = true;
    bool matchOver = false;
    int webGame = 0;
    std::vector<Joueur> players;
    int currentSeat = 1;
    std::vector<Extremite> ends;
    std::vector<bool> knocked;

    explicit FakeGame(int seats)
        : players(static_cast<std::size_t>(seats)), knocked(static_cast<std::size_t>(seats)) {
        const char* names[] = {"Hiro", "You", "Lise", "Marta"};
        for (int s = 0; s < seats; ++s) {
            players[static_cast<std::size_t>(s)].name = names[s];
            players[static_cast<std::size_t>(s)].seat = s;
        }
        ends.assign(2, Extremite());
        ends[0].direction = 2;
        ends[1].direction = 0;
    }

    void Attach(VueJeu& view) {
        view.game =
            PublishedGame{&roundStarted, &matchOver, &webGame, &players, &currentSeat, &ends, &knocked};
        view.controller = std::make_unique<ControlJeu_bg>();
        view.dropMarkers.assign(ends.size(), false);
        view.gameOn = true;
    }
};

class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        options.ResetDefaults();
        options.cameras.fill(DefaultCamera());
        options.observerIndex = 0;
        options.switchLightOn = true;
        options.displayTextures = false;
    }

    // The view is made on first use, so that a test can change the theme and options first.
    VueJeu_3D& View() {
        if (!view_) {
            view_ = std::make_unique<VueJeu_3D>(options, theme);
            view_->Resize(800, 600);
        }
        return *view_;
    }

    scene::Group& Root() { return View().Root(); }

    osg::Node* Child(const std::string& name) { return Root().Find(name); }
    scene::Group* GroupNamed(const std::string& name) { return scene::AsGroup(Child(name)); }

    // Names of the root's children in list order.
    std::vector<std::string> RootNames() {
        std::vector<std::string> names;
        for (int i = 0; i < Root().ChildCount(); ++i) {
            names.push_back(Root().ChildAt(i)->getName());
        }
        return names;
    }

    ListeOptions options;
    Theme theme;

private:
    std::unique_ptr<VueJeu_3D> view_;
};

} // namespace quenlor::testing

// The 3D view's mouse play: picking a domino of seat 1, dragging it onto a drop marker, playing
// it by double-click where only one value can take it, and turning the camera by dragging.
#include "common/interface_texts.h"
#include "options/liste_options.h"
#include "view/vue_jeu_3d.h"

namespace quenlor {
namespace {

constexpr int kHumanSeat = 1;

} // namespace

// Drops any pick and records the start point from which MouseMove measures its turns.
void VueJeu_3D::startCameraDrag(int x, int y) {
    pickedIndex = -1;
    draggedObject = nullptr;
    cameraDragging = true;
    dragLastX = x;
    dragLastY = y;
    setCursor(CursorShape::Move);
}

void VueJeu_3D::MouseDown(MouseButton button, int x, int y) {
    if (button == MouseButton::Right) {
        if (hooks_.showMenuPanel) {
            hooks_.showMenuPanel(true);
        }
        return;
    }
    if (button != MouseButton::Left) {
        return;
    }
    if (hooks_.showMenuPanel) {
        hooks_.showMenuPanel(false);
    }
    clearHint();
    // A left press becomes a camera drag when input is closed, when a pick is still held
    // (pickedIndex is not -1, including the -2 left by DoubleClick), or when it is not seat 1's
    // turn.
    if (!inputOpen() || pickedIndex != -1 || currentSeat() != kHumanSeat) {
        startCameraDrag(x, y);
        return;
    }
    std::optional<int> picked;
    // Searches a 3 by 3 pixel box and takes the first hit whose parent is one of seat 1's hand
    // dominoes.
    for (const scene::Hit& hit : scene_->Pick(x - 1, y - 1, x + 1, y + 1)) {
        picked = handIndexOf(hit.parent);
        if (picked) {
            break;
        }
    }
    const std::vector<Domino>* dominoes = hand(kHumanSeat);
    if (!picked || dominoes == nullptr || *picked >= static_cast<int>(dominoes->size())) {
        startCameraDrag(x, y);
        return;
    }
    pickedIndex = *picked;
    const Domino& domino = (*dominoes)[static_cast<std::size_t>(*picked)];
    // For each end the domino fits, its marker is shown; the domino is moved to the point on the
    // plane y = 0 under the cursor at scale 1. When no end fits, draggedObject stays empty and the
    // domino does not move.
    for (int e = 0; e < static_cast<int>(game.ends->size()); ++e) {
        if (!canPlayOnEnd(domino, e, kHumanSeat)) {
            continue;
        }
        scene::Group* group = scene::AsGroup(Root().Find("dominoEnMain_1_" + std::to_string(*picked)));
        draggedObject = group;
        dragPoint = scene_->RayPlane(x, y, osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0)).value_or(osg::Vec3d());
        if (group != nullptr) {
            group->SetPosition(dragPoint);
            group->SetScale(1);
        }
        ShowDropTarget(e, true);
    }
    // The picked domino is laid flat on the table plane, so the drop test compares positions at y
    // = 0.
    if (scene::Group* dragged = draggedObject.get()) {
        paintUpperSlab(*dragged, "domino_dep");
        dragged->ResetOrientation();
        dragged->Pitch(0);
        osg::Vec3d at = dragged->Position();
        at.y() = 0;
        dragged->SetPosition(at);
        setCursor(CursorShape::PointingHand);
    }
    repaint();
}

void VueJeu_3D::MouseMove(bool buttonHeld, int x, int y) {
    if (inputOpen() && currentSeat() == kHumanSeat && pickedIndex >= 0) {
        scene::Group* dragged = draggedObject.get();
        osg::Vec3d p;
        if (dragged != nullptr) {
            // The domino moves by the change between the previous and current plane hits, which
            // keeps the offset at which it was grabbed. A zero dragPoint counts as having no
            // previous hit.
            p = scene_->RayPlane(x, y, osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0)).value_or(osg::Vec3d());
            if (dragPoint != osg::Vec3d()) {
                dragged->SetPosition(dragged->Position() + (p - dragPoint));
                repaint();
            }
        }
        dragPoint = p;
    }
    if (cameraDragging) {
        if (buttonHeld) {
            // Dragging over half the view's height turns 45 degrees; for example, 200 pixels in a
            // 600-pixel-high view gives 15 degrees of pitch, before RotateCamera's limits.
            RotateCamera((y - dragLastY) * 90.0 / scene_->Height() / 2,
                         (x - dragLastX) * 90.0 / scene_->Width() / 2);
        }
        dragLastX = x;
        dragLastY = y;
    }
}

void VueJeu_3D::MouseUp(int x, int y) {
    (void)x;
    (void)y;
    cameraDragging = false;
    setCursor(CursorShape::Default);
    if (!inputOpen() || currentSeat() != kHumanSeat) {
        return;
    }
    const std::vector<Domino>* dominoes = hand(kHumanSeat);
    if (pickedIndex >= 0 && dominoes != nullptr && pickedIndex < static_cast<int>(dominoes->size())) {
        const Domino& domino = (*dominoes)[static_cast<std::size_t>(pickedIndex)];
        bool matched = false;
        // The move is only recorded in moveReady, moveHandIndex and moveEndIndex. If the domino
        // lies over several fitting markers, the last end wins.
        for (int e = 0; e < static_cast<int>(game.ends->size()); ++e) {
            if (canPlayOnEnd(domino, e, kHumanSeat) && IsOverDropTarget(e)) {
                moveReady = true;
                moveHandIndex = pickedIndex;
                moveEndIndex = e;
                matched = true;
            }
        }
        // When the domino was dropped away from every marker, it is repainted and the layout pass
        // puts it back in the hand.
        if (!matched && draggedObject.valid()) {
            paintUpperSlab(*draggedObject, "domino_sel");
            layoutDirty = true;
        }
    }
    if (pickedIndex < 0 && draggedObject.valid()) {
        paintUpperSlab(*draggedObject, "domino_sel");
        layoutDirty = true;
    }
    pickedIndex = -1;
    draggedObject = nullptr;
    // keepMarkers_ lets the markers shown by DoubleClick survive one release, after which it is
    // cleared.
    if (!keepMarkers_) {
        for (int e = 0; e < static_cast<int>(game.ends->size()); ++e) {
            ShowDropTarget(e, false);
        }
    }
    keepMarkers_ = false;
    RefreshLayout();
    repaint();
}

void VueJeu_3D::DoubleClick(int x, int y) {
    if (!inputOpen()) {
        return;
    }
    const std::vector<Domino>* dominoes = hand(kHumanSeat);
    // -2 marks that no domino was chosen. The next MouseDown then turns into a camera drag, which
    // resets the pick to -1.
    int chosenDomino = -2;
    if (currentSeat() == kHumanSeat && dominoes != nullptr) {
        for (const scene::Hit& hit : scene_->Pick(x - 1, y - 1, x + 1, y + 1)) {
            const std::optional<int> k = handIndexOf(hit.parent);
            if (k && *k < static_cast<int>(dominoes->size()) &&
                canPlay((*dominoes)[static_cast<std::size_t>(*k)], kHumanSeat)) {
                chosenDomino = *k;
                break;
            }
        }
    }
    pickedIndex = chosenDomino;
    if (chosenDomino < 0) {
        return;
    }
    const Domino& domino = (*dominoes)[static_cast<std::size_t>(chosenDomino)];
    const std::vector<Extremite>& ends = *game.ends;
    int chosen = -1;
    int count = -1;
    // count stays 0 only when every fitting end has the value of the first one. For example, a
    // domino fitting ends of values 3, 5 and 3 gives count 2, while ends of values 3 and 3 give 0,
    // and then the move goes to the first fitting end.
    for (int e = 0; e < static_cast<int>(ends.size()); ++e) {
        if (!canPlayOnEnd(domino, e, kHumanSeat)) {
            continue;
        }
        if (chosen == -1) {
            chosen = e;
            count = 0;
        } else if (ends[static_cast<std::size_t>(chosen)].value != ends[static_cast<std::size_t>(e)].value) {
            chosen = e;
            ++count;
        }
    }
    if (count == 0) {
        moveReady = true;
        moveHandIndex = chosenDomino;
        moveEndIndex = chosen;
        pickedIndex = -2;
        for (int e = 0; e < static_cast<int>(ends.size()); ++e) {
            ShowDropTarget(e, false);
        }
    } else {
        if (options_.masterMute && hooks_.beep) {
            hooks_.beep();
        }
        pickedIndex = -1;
        // The domino fits ends of different values: show them, and say how to choose.
        for (int e = 0; e < static_cast<int>(ends.size()); ++e) {
            ShowDropTarget(e, canPlayOnEnd(domino, e, kHumanSeat));
        }
        // Keeps these markers past the release of this click, as MouseUp would otherwise hide
        // them.
        keepMarkers_ = true;
        if (hooks_.notify) {
            hooks_.notify(Tr("Double click on the domino or drag it where you want to play."));
        }
        repaint();
    }
}

} // namespace quenlor

// The 3D view's dominoes: the line of play on the table, the hands of every seat with seat 1's
// hand floating before the camera, the highlight of playable dominoes, and the drop markers.
#include "view/scene/names.h"
#include "view/vue_jeu_3d.h"

#include <charconv>

namespace quenlor {
namespace {

// The seat whose hand floats before the camera and takes mouse play.
constexpr int kHumanSeat = 1;
// The longest hand a seat can hold, which bounds the renumbering walk.
constexpr int kMaxHandIndex = 28;
// Standing hands of the other seats: distance from the table centre, first place, spacing.
constexpr double kSeatDistance = 1.7;
// Place k of a standing hand lies at k * (handSize / 2 + 0.08) + kHandStart along its side. For
// example, if handSize were 0.1, index 2 would sit at 0.26 - 0.455 = -0.195.
constexpr double kHandStart = -0.455;
// Pixels between the bottom edge and the middle of seat 1's hand; its distance below the camera.
constexpr int kHandAboveBottom = 65;
constexpr double kHandBelowCamera = 0.3;
// Seat 1's hand leans back from the camera by this much.
constexpr double kHandLean = 45;

// Hand nodes are found by this name. RemoveFromHand shifts the index so that a seat's names stay 0
// to n-1, and handIndexOf reads the index back for seat 1.
std::string handName(int seat, int index) {
    return "dominoEnMain_" + std::to_string(seat) + "_" + std::to_string(index);
}

std::string tableName(int number) {
    return "dominoATerre_" + std::to_string(number);
}

// There is one marker node per end of the line of play, named by its index in game.ends.
std::string markerName(int end) {
    return "rect_" + std::to_string(end);
}

} // namespace

// Line of play

void VueJeu_3D::PutOnTable(const Domino& domino, int number) {
    BuildDomino(tableName(number), domino, domino.x, domino.z, domino.direction, true, false, 0, false,
                false);
    repaint();
}

// Only repaints when a node was actually removed; an unknown number does nothing.
void VueJeu_3D::RemoveFromTable(int number) {
    if (osg::Node* found = Root().Find(tableName(number))) {
        Root().Delete(found);
        repaint();
    }
}

// Hands

scene::Group* VueJeu_3D::handDomino(int seat, int index) const {
    return scene::AsGroup(Root().Find(handName(seat, index)));
}

// Seats 0 and 2 stand on opposite sides at x = ±1.7 and seat 3 at z = 1.7. Seat 1's domino is
// built away from the scene and then placed by RefreshLayout, with layoutDirty forcing that pass.
// A seat outside 0 to 3 builds nothing but still repaints.
void VueJeu_3D::AddToHand(int seat, int index, bool faceUp, const Domino& domino) {
    const double step = handSize / 2 + 0.08;
    const double along = step * index + kHandStart;
    switch (seat) {
    case 0:
        BuildDomino(handName(seat, index), domino, kSeatDistance, along, 0, faceUp, true, 0, false, false);
        break;
    case kHumanSeat:
        BuildDomino(handName(seat, index), domino, -30, -30, 1, faceUp, true, 0, true, true);
        layoutDirty = true;
        RefreshLayout();
        break;
    case 2:
        BuildDomino(handName(seat, index), domino, -kSeatDistance, along, 2, faceUp, true, 0, false, false);
        break;
    case 3:
        BuildDomino(handName(seat, index), domino, along, kSeatDistance, 1, faceUp, true, 0, false, false);
        break;
    default:
        break;
    }
    repaint();
}

// The later dominoes are renamed one index down, so that names match positions in the hand. For
// example, removing index 2 of 5 renames 3 to 2 and 4 to 3, and the walk stops when index 5 is not
// found. The walk also stops at kMaxHandIndex.
void VueJeu_3D::RemoveFromHand(int seat, int index) {
    osg::Node* found = Root().Find(handName(seat, index));
    if (found == nullptr) {
        return;
    }
    if (seat == kHumanSeat) {
        hintIndex_ = -1; // the hand is renumbered
    }
    Root().Delete(found);
    for (int k = index + 1; k <= kMaxHandIndex; ++k) {
        osg::Node* next = Root().Find(handName(seat, k));
        if (next == nullptr) {
            break;
        }
        next->setName(handName(seat, k - 1));
    }
    repaint();
}

void VueJeu_3D::placeHumanHand() {
    const std::vector<Domino>* dominoes = hand(kHumanSeat);
    if (dominoes == nullptr) {
        return;
    }
    const scene::ViewCamera& camera = scene_->Camera();
    const scene::Pose& view = camera.GetPose();
    const osg::Vec3d right = view.Right();
    const int n = static_cast<int>(dominoes->size());
    osg::Vec3d up = view.Up();
    up.normalize();
    // The hand's centre is where a ray from the screen point 65 pixels above the bottom, at
    // mid-width, meets the plane 0.3 below the camera facing along its up vector. That point is
    // missing when the ray misses the plane, and then only scale and angles are updated.
    const std::optional<osg::Vec3d> centre =
        scene_->RayPlane(std::round(scene_->Width() / 2.0), scene_->Height() - kHandAboveBottom,
                         camera.Position() - up * kHandBelowCamera, up);
    const double k = handSize / modelUnit;
    const double step = (k / 4 + 0.005) / 2;
    // A long hand in a narrow window is drawn smaller, so that all of it stays on the screen.
    double fit = 1;
    if (centre && n > 0 && scene_->Width() > 0) {
        const osg::Matrixd toClip =
            camera.ViewMatrix() * camera.ProjectionMatrix(scene_->Width(), scene_->Height());
        // Both ends of the hand are projected to clip space, whose x runs -1 to 1, so half the
        // clip difference times Width gives the span in pixels. For example, a 1000-pixel span in
        // an 800-pixel view gives room 752 and fit 0.752.
        const double half = (n / 2.0 + 0.5) * step;
        const double leftX = ((*centre - right * half) * toClip).x();
        const double rightX = ((*centre + right * half) * toClip).x();
        const double span = std::abs(rightX - leftX) / 2 * scene_->Width();
        const double room = 0.94 * scene_->Width();
        if (span > room) {
            fit = room / span;
        }
    }
    // While seat 1 drags a domino it is skipped, so the layout does not pull it back from the
    // mouse.
    const bool dragging = currentSeat() == kHumanSeat && pickedIndex >= 0;
    for (int i = 0; i < n; ++i) {
        if (dragging && i == pickedIndex) {
            continue;
        }
        scene::Group* domino = handDomino(kHumanSeat, i);
        if (domino == nullptr) {
            continue;
        }
        domino->SetScale(k * fit);
        domino->SetAngles(camera.PitchAngle() + kHandLean - 180, 0, camera.TurnAngle());
        if (centre) {
            // Offsets run from -n/2 steps; for example, n = 4 gives -2, -1, 0 and 1 steps along
            // the camera's right vector.
            domino->SetPosition(*centre + right * ((i - n / 2.0) * step * fit));
        }
    }
}

// Highlight

bool VueJeu_3D::paintUpperSlab(scene::Group& domino, const std::string& material) {
    const scene::Material& paint = scene_->Materials().Get(material);
    bool changed = false;
    // Repaints children 7 to 13 of the domino group. SetMaterial is called before the || so no
    // child is skipped once one has changed; the result tells callers whether a repaint is needed.
    for (int c = 7; c <= 13; ++c) {
        if (scene::Shape* part = scene::AsShape(domino.ChildAt(c))) {
            changed = part->SetMaterial(paint) || changed;
        }
    }
    return changed;
}

void VueJeu_3D::HighlightPlayable() {
    const int seat = currentSeat();
    if (const std::vector<Domino>* dominoes = hand(seat)) {
        for (std::size_t i = 0; i < dominoes->size(); ++i) {
            scene::Group* domino = handDomino(seat, static_cast<int>(i));
            // Seat 1's hinted domino keeps the hint material, and the other playable dominoes take
            // the selection material.
            const bool hinted = seat == kHumanSeat && static_cast<int>(i) == hintIndex_;
            if (domino != nullptr && canPlay((*dominoes)[i], seat) &&
                paintUpperSlab(*domino, hinted ? "domino_dep" : "domino_sel")) {
                repaint();
            }
        }
    }
    // Set even when the seat has no hand.
    highlighted = true;
}

void VueJeu_3D::ClearHighlight() {
    if (const std::vector<Domino>* dominoes = hand(kHumanSeat)) {
        for (std::size_t i = 0; i < dominoes->size(); ++i) {
            scene::Group* domino = handDomino(kHumanSeat, static_cast<int>(i));
            // Only dominoes playable by the current seat are reset, matching those
            // HighlightPlayable painted.
            if (domino != nullptr && canPlay((*dominoes)[i], currentSeat()) &&
                paintUpperSlab(*domino, "face_dominos")) {
                repaint();
            }
        }
    }
    highlighted = false;
    hintIndex_ = -1;
}

void VueJeu_3D::ShowHint(int handIndex, int endIndex) {
    // Restores any earlier hinted domino first, since hintIndex_ is then overwritten.
    clearHint();
    const std::vector<Domino>* dominoes = hand(kHumanSeat);
    scene::Group* domino = handDomino(kHumanSeat, handIndex);
    if (dominoes == nullptr || domino == nullptr || handIndex >= static_cast<int>(dominoes->size())) {
        return;
    }
    hintIndex_ = handIndex;
    paintUpperSlab(*domino, "domino_dep");
    // Shows the marker for endIndex and hides every other one.
    for (int e = 0; game.ends != nullptr && e < static_cast<int>(game.ends->size()); ++e) {
        ShowDropTarget(e, e == endIndex);
    }
    // The player's next click takes the marker away with the mark.
    keepMarkers_ = false;
    repaint();
}

void VueJeu_3D::clearHint() {
    if (hintIndex_ < 0) {
        return;
    }
    const std::vector<Domino>* dominoes = hand(kHumanSeat);
    scene::Group* domino = handDomino(kHumanSeat, hintIndex_);
    if (dominoes != nullptr && domino != nullptr && hintIndex_ < static_cast<int>(dominoes->size())) {
        // A domino still playable on seat 1's turn goes back to the selection material, and
        // otherwise to the plain face.
        const bool playable = currentSeat() == kHumanSeat &&
                              canPlay((*dominoes)[static_cast<std::size_t>(hintIndex_)], kHumanSeat);
        if (paintUpperSlab(*domino, playable ? "domino_sel" : "face_dominos")) {
            repaint();
        }
    }
    hintIndex_ = -1;
}

// Drop markers

void VueJeu_3D::ShowDropTarget(int endIndex, bool visible) {
    if (endIndex < 0 || game.ends == nullptr || endIndex >= static_cast<int>(game.ends->size())) {
        return;
    }
    // dropMarkers is written only when it is long enough; the scene node is handled either way.
    if (static_cast<std::size_t>(endIndex) < dropMarkers.size()) {
        dropMarkers[static_cast<std::size_t>(endIndex)] = visible;
    }
    osg::Node* existing = Root().Find(markerName(endIndex));
    if (visible) {
        // A marker is created once and left as it is while it stays visible.
        if (existing == nullptr) {
            const Extremite& end = (*game.ends)[static_cast<std::size_t>(endIndex)];
            AddCylinder(Root(), markerName(endIndex), end.x, 0.005, end.z, 5 * modelUnit / 6, 0.0025, 90, 0,
                        0, "domino_dep");
            repaint();
        }
    } else if (existing != nullptr) {
        Root().Delete(existing);
        repaint();
    }
}

// Uses a square test on x and z, with the marker's Size().x as the half-width. For example, with
// 0.05, an offset of (0.03, 0.04) is inside, while (0.06, 0) is outside.
bool VueJeu_3D::IsOverDropTarget(int endIndex) {
    const scene::Shape* marker = scene::AsShape(Root().Find(markerName(endIndex)));
    const scene::Group* dragged = draggedObject.get();
    if (marker == nullptr || dragged == nullptr) {
        return false;
    }
    const osg::Vec3d d = dragged->Position() - marker->Position();
    const double radius = marker->Size().x();
    return std::abs(d.x()) <= radius && std::abs(d.z()) <= radius;
}

std::optional<int> VueJeu_3D::handIndexOf(const osg::Node* group) const {
    const std::string prefix = "dominoEnMain_1_";
    if (group == nullptr || !scene::NameStartsWith(group->getName(), prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(group->getName()).substr(prefix.size());
    int k = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), k);
    // Accepts only digits that fill the rest of the name. "dominoEnMain_1_12" gives 12;
    // "dominoEnMain_1_3x" gives nullopt; "dominoEnMain_12_0" already fails the prefix test.
    if (rest.empty() || result.ec != std::errc() || result.ptr != rest.data() + rest.size() || k < 0) {
        return std::nullopt;
    }
    return k;
}

} // namespace quenlor

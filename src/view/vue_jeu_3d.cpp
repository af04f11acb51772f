// The 3D view: construction, the room, rebuilding the scene and applying the theme.
#include "view/vue_jeu_3d.h"

#include "common/program_path.h"
#include "view/scene/names.h"
#include "view/theme.h"

#include <system_error>

namespace quenlor {
namespace {

// Lens values passed once to the camera in the constructor, before the first preset pose is
// applied.
constexpr double kFocalLength = 90;
constexpr double kDepthOfView = 1000;
constexpr double kScreenDpi = 96;

// Materials of the library; the photo and preview ones blend.
constexpr const char* kOpaqueMaterials[] = {"table",      "sol",          "mur_gauche",  "mur_face",
                                            "mur_droite", "face_dominos", "dos_dominos", "pts_dominos",
                                            "pt_central", "domino_sel",   "domino_dep"};
// Only seats 0, 2 and 3 get photo materials here. The constructor marks each of them and its
// preview as transparent.
constexpr const char* kPhotoMaterials[] = {"joueur_0",         "joueur_2",         "joueur_3",
                                           "joueur_0_preview", "joueur_2_preview", "joueur_3_preview"};

// An empty path is rejected without touching the filesystem. The error_code overload makes an
// unreadable path count as missing instead of throwing.
bool fileExists(const std::string& dataPath) {
    std::error_code ec;
    return !dataPath.empty() && std::filesystem::is_regular_file(ProgramPath(dataPath), ec);
}

} // namespace

// Construction

VueJeu_3D::VueJeu_3D(ListeOptions& options, const Theme& theme)
    : scene_(std::make_unique<scene::Scene>()), options_(options), theme_(&theme) {
    // The lens is set first so the preset pose that follows is applied with the final lens.
    scene_->Camera().SetLens(kFocalLength, kDepthOfView, kScreenDpi);
    ApplyCameraPreset();
    // The returned materials are not used here; only the lookup itself is wanted.
    for (const char* name : kOpaqueMaterials) {
        scene_->Materials().Get(name);
    }
    for (const char* name : kPhotoMaterials) {
        scene::Material& photo = scene_->Materials().Get(name);
        photo.SetTransparent(true);
    }
    // Always drawn larger than their pictures.
    for (const char* name :
         {"table", "sol", "mur_gauche", "mur_droite", "mur_face", "joueur_0", "joueur_2", "joueur_3"}) {
        scene_->Materials().Get(name).SetMipmapped(false);
    }
    for (const char* name : {"sol", "mur_gauche", "mur_droite", "mur_face"}) {
        scene_->Materials().Get(name).SetBackdrop(true);
    }
    // AddBox and AddCylinder offset every shape by modelUnit/8, which is 0.03 with this value.
    dominoUnit = modelUnit = 0.24;
    handSize = 0.1;
    cameraStep = 1.0;
    // -1 means no domino is picked.
    pickedIndex = -1;
    // The theme colours and textures go onto the materials before the room that uses them is
    // built.
    ApplyTheme();
    RebuildScene(false);
}

VueJeu_3D::~VueJeu_3D() = default;

// Game links

int VueJeu_3D::playerCount() const {
    // With no player list the count is 0, so loops over seats do not run and hand() returns null.
    return hasPlayers() ? static_cast<int>(game.players->size()) : 0;
}

// An out-of-range seat, or any seat when there are no players, gives null rather than an index
// error.
const std::vector<Domino>* VueJeu_3D::hand(int seat) const {
    if (seat < 0 || seat >= playerCount()) {
        return nullptr;
    }
    return &(*game.players)[static_cast<std::size_t>(seat)].hand;
}

// The checks short-circuit, so every game pointer is known to be non-null before it is
// dereferenced.
bool VueJeu_3D::inputOpen() const {
    return !paused_ && gameOn && game.roundStarted != nullptr && *game.roundStarted &&
           game.matchOver != nullptr && !*game.matchOver && controller != nullptr && game.ends != nullptr &&
           game.knocked != nullptr;
}

// This returns false when the controller or any game link is missing, without asking the
// controller.
bool VueJeu_3D::canPlay(const Domino& domino, int seat) const {
    return controller != nullptr && game.ends != nullptr && game.knocked != nullptr &&
           controller->CanPlay(domino, *game.ends, *game.knocked, seat);
}

// Same guards as canPlay, for one given end of the line.
bool VueJeu_3D::canPlayOnEnd(const Domino& domino, int end, int seat) const {
    return controller != nullptr && game.ends != nullptr && game.knocked != nullptr &&
           controller->CanPlayOnEnd(domino, end, *game.ends, *game.knocked, seat);
}

// Building blocks

scene::Shape& VueJeu_3D::AddBox(scene::Group& parent, const std::string& name, double x, double y, double z,
                                double width, double height, double depth, double turn, double pitch,
                                double roll, const std::string& material) {
    scene::Pose pose;
    // Only z is offset. With modelUnit 0.24, a box asked for at z 11 is centred at 10.97.
    pose.position = osg::Vec3d(x, y, z - modelUnit / 8);
    // Turn, then pitch, then roll, in this order, for every shape.
    pose.Turn(turn);
    pose.Pitch(pitch);
    pose.Roll(roll);
    return parent.AddBox(name, pose, osg::Vec3d(width, height, depth), scene_->Materials().Get(material));
}

scene::Shape& VueJeu_3D::AddCylinder(scene::Group& parent, const std::string& name, double x, double y,
                                     double z, double radius, double height, double turn, double pitch,
                                     double roll, const std::string& material) {
    scene::Pose pose;
    // Same z offset and rotation order as AddBox, so boxes and cylinders line up.
    pose.position = osg::Vec3d(x, y, z - modelUnit / 8);
    pose.Turn(turn);
    pose.Pitch(pitch);
    pose.Roll(roll);
    return parent.AddCylinder(name, pose, radius, height, scene_->Materials().Get(material));
}

// Room

void VueJeu_3D::BuildRoom() {
    scene::Group& root = Root();
    // This removes the room, the table and the earlier theme objects first, so repeated calls do
    // not stack duplicates.
    root.DeleteWhere([](const std::string& name) {
        return scene::NameStartsWith(name, "divers_") || scene::SameName(name, "table") ||
               scene::SameName(name, "fond");
    });

    scene::Group& room = root.AddGroup("fond");
    // The floor is a 22 by 22 plane at y -2.5. Each 12-high wall is centred at y 3.5, so it spans
    // -2.5 to 9.5 and stands on the floor. The side walls run from z 0 to 11, which meets the
    // front wall at z 11.
    AddBox(room, "", 0, -2.5, 0, 22, 0, 22, 0, 0, 0, "sol");
    AddBox(room, "", -11, 3.5, 5.5, 0, 12, 11, 0, 0, 0, "mur_droite");
    AddBox(room, "", 11, 3.5, 5.5, 0, 12, 11, 0, 0, 0, "mur_gauche");
    AddBox(room, "", 0, 3.5, 11, 22, 12, 0, 0, 0, 0, "mur_face");

    if (theme_->displayTable) {
        scene::Group& table = root.AddGroup("table");
        // Top of the table: -0.11 + 0.2/2 = -0.01.
        AddBox(table, "", 0, -0.11, 0, 4.5, 0.2, 4.5, 0, 0, 0, "table");
    }

    // Objects are named divers_0, divers_1 and so on by theme index. ApplyTheme later pairs them
    // with theme entries by their order among the root's children.
    for (std::size_t i = 0; i < theme_->objects.size(); ++i) {
        const Objet3D& entry = theme_->objects[i];
        scene::Mesh* mesh =
            root.AddMesh("divers_" + std::to_string(i), ProgramPath("themes\\objects\\" + entry.file));
        // A mesh that fails to load is skipped; its index is not reused.
        if (mesh == nullptr) {
            continue;
        }
        scene::Pose& pose = mesh->EditPose();
        // Theme positions and scale are in hundredths. For example, x 250 places the object at
        // 2.5, and scale 100 gives size 1.
        pose.position = osg::Vec3d(entry.x / 100, entry.y / 100, entry.z / 100);
        pose.scale = osg::Vec3d(1, 1, 1) * (entry.scale / 100);
        pose.Turn(entry.turn);
        pose.Pitch(entry.pitch);
        pose.Roll(entry.roll);
        // The edited pose takes effect only after ApplyPose.
        mesh->ApplyPose();
        scene::Material& material = mesh->GetMaterial();
        material.SetBackdrop(true);
        material.SetEmissive(scene::WinColorToVec4(entry.color));
        // Texture is switched off first, so a missing file or a failed load leaves only the
        // emissive colour.
        material.SetTextureOn(false);
        if (options_.displayTextures && fileExists(entry.texture) &&
            material.LoadTexture(ProgramPath(entry.texture))) {
            material.SetTextureOn(true);
        }
    }
    highlighted = false;
    repaint();
}

void VueJeu_3D::RebuildScene(bool keepDominoes) {
    // No drag survives a rebuild.
    draggedObject = nullptr;
    highlighted = false;
    // Names starting with "table", and "fond", are left for BuildRoom, which deletes and remakes
    // them itself. Hand and line dominoes are kept only when keepDominoes is set. Photos, texts
    // and result lines always go.
    Root().DeleteWhere([keepDominoes](const std::string& name) {
        if (scene::NameStartsWith(name, "table") || scene::SameName(name, "fond")) {
            return false;
        }
        return !(keepDominoes && (scene::NameStartsWith(name, "dominoEnMain_") ||
                                  scene::NameStartsWith(name, "dominoATerre_")));
    });
    BuildRoom();
    highlighted = false;
    // Photos and screen texts come back only when a player list exists.
    if (hasPlayers()) {
        createPlayerObjects();
    }
    repaint();
}

// Theme

void VueJeu_3D::themeMaterial(const std::string& name, int color, const std::string& texture,
                              bool texturesAllowed, bool setMode) {
    scene::Material& material = scene_->Materials().Get(name);
    material.SetEmissive(scene::WinColorToVec4(color));
    // Texture is off until a load succeeds, so a failed load falls back to the flat colour.
    material.SetTextureOn(false);
    if (texturesAllowed && fileExists(texture) && material.LoadTexture(ProgramPath(texture))) {
        material.SetTextureOn(true);
    }
    // dos_dominos is the only call that passes false, so its texture mode stays unchanged.
    if (setMode) {
        // With the lamp on, the texture is modulated. With it off, decal mode is used.
        material.SetTextureMode(options_.switchLightOn ? scene::TextureMode::Modulate
                                                       : scene::TextureMode::Decal);
    }
}

void VueJeu_3D::ApplyTheme() {
    const Theme& t = *theme_;
    const ListeOptions& o = options_;
    scene_->GetLamp().SetOn(o.switchLightOn);

    // The scores are refreshed, and playable dominoes are highlighted only when seat 1 is to move.
    if (hasPlayers() && game.currentSeat != nullptr) {
        RefreshScores();
        if (currentSeat() == 1) {
            HighlightPlayable();
        }
    }
    // Result lines are recoloured only if a round end is currently shown.
    for (const char* line : {"win_round", "win_match"}) {
        if (scene::ScreenText* text = scene::AsScreenText(Root().Find(line))) {
            text->SetColor(scene::WinColorToVec4(t.normalTextColor));
        }
    }

    // Domino textures need both the general and the domino texture options.
    const bool dominoTextures = o.displayTextures && o.displayDominoesTexture;
    themeMaterial("face_dominos", t.markedFaceColor, t.markedFaceTexture, dominoTextures, true);

    // k counts divers_ children in child order, including ones that are not meshes. The k-th such
    // child takes theme object k.
    int k = 0;
    for (int i = 0; i < Root().ChildCount(); ++i) {
        osg::Node* child = Root().ChildAt(i);
        if (!scene::NameStartsWith(child->getName(), "divers_")) {
            continue;
        }
        auto* mesh = dynamic_cast<scene::Mesh*>(child);
        const std::size_t entry = static_cast<std::size_t>(k++);
        // A theme with fewer objects than the scene holds, for example after SetTheme before a
        // rebuild, leaves the extra meshes untouched.
        if (mesh == nullptr || entry >= t.objects.size()) {
            continue;
        }
        scene::Material& material = mesh->GetMaterial();
        material.SetEmissive(scene::WinColorToVec4(t.objects[entry].color));
        material.SetTextureOn(false);
        if (o.displayTextures && fileExists(t.objects[entry].texture) &&
            material.LoadTexture(ProgramPath(t.objects[entry].texture))) {
            material.SetTextureOn(true);
        }
        material.SetTextureMode(o.switchLightOn ? scene::TextureMode::Modulate : scene::TextureMode::Decal);
    }

    themeMaterial("dos_dominos", t.backColor, t.backTexture, dominoTextures, false);
    themeMaterial("pts_dominos", t.dotsColor, t.dotsTexture, dominoTextures, true);
    // The central point material is recoloured only when the theme shows the point.
    if (t.displayCentralPoint) {
        themeMaterial("pt_central", t.centralPointColor, t.centralPointTexture, dominoTextures, true);
    }
    // An empty path and false mean colour only.
    themeMaterial("domino_sel", t.selectedDominoColor, "", false, true);
    themeMaterial("domino_dep", t.movedDominoColor, "", false, true);
    const bool roomTextures = o.displayTextures && o.displayBackgroundTexture;
    if (t.displayTable) {
        // The table has its own texture option instead of the room one.
        themeMaterial("table", t.tableColor, t.tableTexture, o.displayTextures && o.displayTableTexture,
                      true);
    }
    themeMaterial("sol", t.floorColor, t.floorTexture, roomTextures, true);
    themeMaterial("mur_gauche", t.leftWallColor, t.leftWallTexture, roomTextures, true);
    themeMaterial("mur_droite", t.rightWallColor, t.rightWallTexture, roomTextures, true);
    themeMaterial("mur_face", t.frontWallColor, t.frontWallTexture, roomTextures, true);
    repaint();
}

// Window

void VueJeu_3D::setCursor(CursorShape shape) {
    // An empty hook makes this a no-op, as in repaint().
    if (hooks_.setCursor) {
        hooks_.setCursor(shape);
    }
}

void VueJeu_3D::repaint() {
    if (hooks_.repaint) {
        hooks_.repaint();
    }
}

void VueJeu_3D::Resize(int width, int height) {
    scene_->SetViewport(width, height);
    // The flag is set so that RefreshLayout repositions the texts and seat 1's hand for the new
    // size now, not after the next frame.
    layoutDirty = true;
    RefreshLayout();
    repaint();
}

} // namespace quenlor

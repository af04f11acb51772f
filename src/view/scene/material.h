// Named materials: one osg::StateSet per material, shared by every part that names it, so that
// changing a material's colour or texture changes every object drawn with it at once.
#pragma once

#include <osg/AlphaFunc>
#include <osg/BlendFunc>
#include <osg/Material>
#include <osg/StateSet>
#include <osg/TexEnv>
#include <osg/Texture2D>
#include <osg/ref_ptr>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace quenlor::scene {

enum class TextureMode { Modulate, Decal, Replace };

class Material {
public:
    explicit Material(std::string name);

    const std::string& Name() const { return name_; }
    osg::StateSet* StateSet() const { return stateSet_.get(); }

    // Colour
    void SetEmissive(const osg::Vec4& color);
    osg::Vec4 Emissive() const;
    void SetDiffuseAlpha(double alpha);
    // Transparent blending (drawn after the opaque objects, back to front) or opaque.
    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }
    // An opaque backdrop (room, scenery) is drawn after the other objects of the scene (the
    // screen items excepted), nearest first, so that the table, the dominoes and the photos in
    // front of it hide it before it is shaded.
    void SetBackdrop(bool backdrop);
    bool Backdrop() const { return backdrop_; }

    // Texture

    // Loads a picture; in black-transparent mode pure black pixels get alpha 0. On failure the
    // texture is switched off and false returned. A successful load does not switch it on.
    bool LoadTexture(const std::filesystem::path& file, bool blackTransparent = false);
    void SetTextureOn(bool on);
    bool TextureOn() const { return textureOn_; }
    void SetTextureMode(TextureMode mode);
    TextureMode GetTextureMode() const { return mode_; }
    void SetWrapRepeat(bool repeat);
    // Mipmaps (the default) keep a picture drawn smaller than its size from shimmering. A
    // surface always drawn larger than its picture (floor, walls, table top, photos) looks the
    // same without them and is shaded markedly faster by a software renderer, which then has no
    // level of detail to work out per pixel.
    void SetMipmapped(bool mipmapped);
    bool Mipmapped() const { return mipmapped_; }
    bool HasImage() const { return texture_->getImage() != nullptr; }

    // Makes the material win over the materials of loaded meshes below it.
    void SetOverride(bool override);

private:
    void apply();

    std::string name_;
    osg::ref_ptr<osg::StateSet> stateSet_;
    osg::ref_ptr<osg::Material> material_;
    osg::ref_ptr<osg::Texture2D> texture_;
    osg::ref_ptr<osg::TexEnv> texEnv_;
    osg::ref_ptr<osg::BlendFunc> blend_;
    osg::ref_ptr<osg::AlphaFunc> alphaTest_;
    bool transparent_ = false;
    bool backdrop_ = false;
    bool textureOn_ = false;
    bool override_ = false;
    bool mipmapped_ = true;
    TextureMode mode_ = TextureMode::Modulate;
};

// The library: materials by name, letter case ignored.
class MaterialLibrary {
public:
    // The material of that name, created (white, opaque, no texture) when missing.
    Material& Get(std::string_view name);
    // Nothing when the library has no such material.
    Material* Find(std::string_view name);
    const Material* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

// A Windows colour value 0x00BBGGRR as an opaque colour.
osg::Vec4 WinColorToVec4(int color);

} // namespace quenlor::scene

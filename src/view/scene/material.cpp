// Named materials and the library that holds them.
#include "view/scene/material.h"

#include "view/scene/names.h"

#include <osg/Image>
#include <osgDB/ReadFile>
#include <osgUtil/RenderBin>

#include <system_error>

namespace quenlor::scene {
namespace {

// Lamp light that the emissive colours leave room for: the lamp only adds a weak shading.
constexpr double kDiffuse = 0.55;

// Copies any source format into RGBA bytes through getColor, rounding each channel to the nearest
// byte (0.5 gives 128). The source alpha is dropped: a pixel whose three bytes are all 0 gets
// alpha 0 and every other pixel gets 255, so a near-black 0.001 (rounded to 0) also turns
// transparent.
osg::ref_ptr<osg::Image> blackToTransparent(const osg::Image& source) {
    osg::ref_ptr<osg::Image> image = new osg::Image;
    const int w = source.s();
    const int h = source.t();
    image->allocateImage(w, h, 1, GL_RGBA, GL_UNSIGNED_BYTE);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const osg::Vec4 c = source.getColor(static_cast<unsigned>(x), static_cast<unsigned>(y));
            unsigned char* p = image->data(static_cast<unsigned>(x), static_cast<unsigned>(y));
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            p[0] = byte(c.r());
            p[1] = byte(c.g());
            p[2] = byte(c.b());
            p[3] = (p[0] == 0 && p[1] == 0 && p[2] == 0) ? 0 : 255;
        }
    }
    return image;
}

// After the opaque (0) and the transparent (10) objects; the screen items come last (100).
constexpr int kBackdropBin = 20;

// The bin of the backdrop, drawn nearest first so that the depth test spares hidden pixels.
const char* backdropBin() {
    // The function-local static registers the bin prototype only on the first call; later calls
    // return the same name.
    static const char* const name = [] {
        const char* binName = "QuenlorBackdrop";
        osgUtil::RenderBin::addRenderBinPrototype(
            binName, new osgUtil::RenderBin(osgUtil::RenderBin::SORT_FRONT_TO_BACK));
        return binName;
    }();
    return name;
}

} // namespace

// A new material is white, because a full white emission lies over the 0.55 diffuse. Colour mode
// OFF keeps vertex colours from replacing the material colours, and the alpha test drops pixels
// with alpha at or below 0.01.
Material::Material(std::string name)
    : name_(std::move(name)), stateSet_(new osg::StateSet), material_(new osg::Material),
      texture_(new osg::Texture2D), texEnv_(new osg::TexEnv(osg::TexEnv::MODULATE)),
      blend_(new osg::BlendFunc), alphaTest_(new osg::AlphaFunc(osg::AlphaFunc::GREATER, 0.01f)) {
    stateSet_->setName(name_);
    material_->setColorMode(osg::Material::OFF);
    material_->setAmbient(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    material_->setDiffuse(osg::Material::FRONT_AND_BACK, osg::Vec4(kDiffuse, kDiffuse, kDiffuse, 1));
    material_->setSpecular(osg::Material::FRONT_AND_BACK, osg::Vec4(0, 0, 0, 1));
    material_->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(1, 1, 1, 1));
    texture_->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture_->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    texture_->setResizeNonPowerOfTwoHint(false);
    texture_->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
    SetMipmapped(true);
    apply();
}

void Material::apply() {
    // Every attribute carries the same override flag, so with override on the whole state set wins
    // over the state set below, such as a loaded mesh's own materials.
    const osg::StateAttribute::OverrideValue over = override_ ? osg::StateAttribute::OVERRIDE : 0;
    stateSet_->setAttributeAndModes(material_.get(), osg::StateAttribute::ON | over);
    if (transparent_) {
        stateSet_->setAttributeAndModes(blend_.get(), osg::StateAttribute::ON | over);
        // Fully transparent pixels leave the depth buffer alone, so that what lies behind and is
        // drawn later still shows through them.
        stateSet_->setAttributeAndModes(alphaTest_.get(), osg::StateAttribute::ON | over);
        stateSet_->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    } else {
        // Removing blending and the alpha test and forcing GL_BLEND off makes a switch from
        // transparent back to opaque leave nothing behind.
        stateSet_->removeAttribute(blend_.get());
        stateSet_->removeAttribute(alphaTest_.get());
        stateSet_->setMode(GL_BLEND, osg::StateAttribute::OFF | over);
        stateSet_->setRenderingHint(osg::StateSet::OPAQUE_BIN);
        // The backdrop bin is used only while the material is opaque; a transparent backdrop stays
        // in the transparent bin.
        if (backdrop_) {
            stateSet_->setRenderBinDetails(kBackdropBin, backdropBin());
        }
    }
    // A texture is bound only when it is switched on and has an image. Otherwise texturing on unit
    // 0 is forced off, so SetTextureOn(true) without a loaded image draws untextured.
    if (textureOn_ && texture_->getImage() != nullptr) {
        stateSet_->setTextureAttributeAndModes(0, texture_.get(), osg::StateAttribute::ON | over);
        stateSet_->setTextureAttribute(0, texEnv_.get(), osg::StateAttribute::ON | over);
    } else {
        stateSet_->removeTextureAttribute(0, texture_.get());
        stateSet_->removeTextureAttribute(0, texEnv_.get());
        stateSet_->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | over);
    }
}

void Material::SetEmissive(const osg::Vec4& color) {
    osg::Vec4 c = color;
    // The emission takes the diffuse alpha, and the given colour's alpha is ignored, so a colour
    // change keeps the current transparency.
    c.a() = material_->getDiffuse(osg::Material::FRONT).a();
    material_->setEmission(osg::Material::FRONT_AND_BACK, c);
}

osg::Vec4 Material::Emissive() const {
    return material_->getEmission(osg::Material::FRONT);
}

void Material::SetDiffuseAlpha(double alpha) {
    // osg::Material::setAlpha sets the alpha of all four colours. Blending stays off until
    // SetTransparent(true).
    material_->setAlpha(osg::Material::FRONT_AND_BACK, static_cast<float>(alpha));
}

void Material::SetTransparent(bool transparent) {
    transparent_ = transparent;
    apply();
}

bool Material::LoadTexture(const std::filesystem::path& file, bool blackTransparent) {
    std::error_code ec;
    osg::ref_ptr<osg::Image> image;
    // The error_code overload does not throw: a missing path or a file-system error leaves the
    // image null, which takes the failure branch.
    if (std::filesystem::is_regular_file(file, ec)) {
        image = osgDB::readRefImageFile(file.string());
    }
    if (!image || image->s() <= 0 || image->t() <= 0) {
        texture_->setImage(nullptr);
        SetTextureOn(false);
        return false;
    }
    if (blackTransparent) {
        // The conversion happens before setImage, so the texture only ever holds the RGBA copy.
        image = blackToTransparent(*image);
    }
    texture_->setImage(image.get());
    apply();
    return true;
}

void Material::SetTextureOn(bool on) {
    textureOn_ = on;
    apply();
}

void Material::SetTextureMode(TextureMode mode) {
    mode_ = mode;
    // The TexEnv is already attached, so no apply() is needed. MODULATE multiplies the texture by
    // the lit colour, DECAL lays it over by its alpha, and REPLACE uses the texture colour alone.
    texEnv_->setMode(mode == TextureMode::Modulate ? osg::TexEnv::MODULATE
                     : mode == TextureMode::Decal  ? osg::TexEnv::DECAL
                                                   : osg::TexEnv::REPLACE);
}

void Material::SetWrapRepeat(bool repeat) {
    const osg::Texture::WrapMode wrap = repeat ? osg::Texture::REPEAT : osg::Texture::CLAMP_TO_EDGE;
    texture_->setWrap(osg::Texture::WRAP_S, wrap);
    texture_->setWrap(osg::Texture::WRAP_T, wrap);
}

void Material::SetBackdrop(bool backdrop) {
    backdrop_ = backdrop;
    apply();
}

void Material::SetMipmapped(bool mipmapped) {
    mipmapped_ = mipmapped;
    // LINEAR_MIPMAP_NEAREST picks the nearest mipmap level and filters within it; plain LINEAR
    // needs no mipmaps at all.
    texture_->setFilter(osg::Texture::MIN_FILTER,
                        mipmapped ? osg::Texture::LINEAR_MIPMAP_NEAREST : osg::Texture::LINEAR);
}

void Material::SetOverride(bool override) {
    override_ = override;
    apply();
}

Material& MaterialLibrary::Get(std::string_view name) {
    // Lookups lower-case the name, so "Table" and "TABLE" give the same material. The material
    // keeps the case first given as its name and as its state set's name.
    if (Material* found = Find(name)) {
        return *found;
    }
    auto material = std::make_unique<Material>(std::string(name));
    Material& result = *material;
    materials_.emplace(LowerCase(name), std::move(material));
    return result;
}

Material* MaterialLibrary::Find(std::string_view name) {
    const auto it = materials_.find(LowerCase(name));
    return it == materials_.end() ? nullptr : it->second.get();
}

const Material* MaterialLibrary::Find(std::string_view name) const {
    const auto it = materials_.find(LowerCase(name));
    return it == materials_.end() ? nullptr : it->second.get();
}

osg::Vec4 WinColorToVec4(int color) {
    // The lowest byte is red, the next green and the third blue; the top byte is ignored. For
    // example, 0x000080FF gives (1, 0.502, 0, 1).
    const auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
    return osg::Vec4(channel(0), channel(8), channel(16), 1.0f);
}

} // namespace quenlor::scene

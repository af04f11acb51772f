// Screen-fixed texts and sprites.
#include "view/scene/screen_items.h"

#include "view/scene/objects.h"

#include <osg/Geometry>
#include <osgText/Font>

#include <array>
#include <filesystem>

namespace quenlor::scene {
namespace {

// Drawn after everything else of the scene, whatever their place in the list.
constexpr int kScreenBin = 100;

// Sans-serif fonts of the system, bold or regular; the first that exists is used. Without any,
// osgText's built-in font stands in.
osg::ref_ptr<osgText::Font> systemFont(bool bold) {
    // Slot 0 holds the regular font and slot 1 the bold one; each is looked up on the first call
    // and kept for the rest of the process.
    static osg::ref_ptr<osgText::Font> fonts[2];
    osg::ref_ptr<osgText::Font>& font = fonts[bold ? 1 : 0];
    // The cached font, including the fallback, is returned so the file search runs only once per
    // weight.
    if (font) {
        return font;
    }
    const std::array<const char*, 3> regular = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf"};
    const std::array<const char*, 3> heavy = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                              "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
                                              "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"};
    // The error_code overload makes a missing directory count as a missing file instead of
    // throwing.
    for (const char* file : bold ? heavy : regular) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            font = osgText::readRefFontFile(file);
            // A file that exists but fails to load passes the search on to the next path.
            if (font) {
                return font;
            }
        }
    }
    font = osgText::Font::getDefaultFont();
    return font;
}

} // namespace

ScreenItem::ScreenItem(std::string name) {
    setName(std::move(name));
    // As a camera in the absolute frame, the item ignores the parent's view and projection; nested
    // rendering draws it within the parent's pass, and a zero clear mask keeps the scene's pixels.
    setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    setRenderOrder(osg::Camera::NESTED_RENDER);
    setClearMask(0);
    setAllowEventFocus(false);
    setViewMatrix(osg::Matrix::identity());
    setNodeMask(kScreenMask);
    osg::StateSet* state = getOrCreateStateSet();
    // OVERRIDE stops anything below from switching depth testing or face culling back on, so the
    // overlay always draws over the scene and no face is dropped for its winding.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    state->setMode(GL_CULL_FACE, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    // A bin number above the default ones places these items after the scene's ordinary geometry.
    state->setRenderBinDetails(kScreenBin, "RenderBin");
    // This default holds until Scene passes the real viewport size.
    SetViewportSize(800, 600);
}

void ScreenItem::SetViewportSize(int width, int height) {
    // Bottom = height and top = 0 make y grow downwards; in an 800x600 view, (400,300) is the
    // centre.
    setProjectionMatrix(osg::Matrix::ortho2D(0, width, height, 0));
}

ScreenText::ScreenText(std::string name, const std::string& text, double x, double y, double scale, bool bold)
    : ScreenItem(std::move(name)), place_(new osg::MatrixTransform), label_(new osgText::Text),
      scale_(scale) {
    label_->setFont(systemFont(bold));
    // The size is in overlay pixels; scale 2 gives a 22-pixel character size.
    label_->setCharacterSize(static_cast<float>(kBaseHeight * scale));
    label_->setAlignment(osgText::Text::LEFT_CENTER);
    label_->setAxisAlignment(osgText::Text::XY_PLANE);
    // Marking the text dynamic lets SetText and SetColor change it between frames while it is
    // being drawn.
    label_->setDataVariance(osg::Object::DYNAMIC);
    // A soft shadow keeps light text readable over the photos and the walls.
    label_->setBackdropType(osgText::Text::DROP_SHADOW_BOTTOM_RIGHT);
    label_->setBackdropColor(osg::Vec4(0, 0, 0, 0.75f));
    // In osgText the backdrop offset is a fraction of the character size.
    label_->setBackdropOffset(0.08f);
    // With lighting forced off, the text shows exactly the colour set on it, whatever lit state is
    // inherited from above.
    label_->getOrCreateStateSet()->setMode(GL_LIGHTING,
                                           osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    place_->addChild(label_.get());
    addChild(place_.get());
    // Both setters also store text_, x_ and y_ for the getters.
    SetText(text);
    SetPosition(x, y);
}

void ScreenText::SetPosition(double x, double y) {
    x_ = x;
    y_ = y;
    // The overlay's y grows downwards; the text is mirrored back so it reads upright.
    place_->setMatrix(osg::Matrix::scale(1, -1, 1) * osg::Matrix::translate(x, y, 0));
}

void ScreenText::SetText(const std::string& text) {
    text_ = text;
    label_->setText(text, osgText::String::ENCODING_UTF8);
}

void ScreenText::SetColor(const osg::Vec4& color) {
    label_->setColor(color);
}

ScreenSprite::ScreenSprite(std::string name, double x, double y, double width, double height,
                           const Material& material)
    : ScreenItem(std::move(name)), place_(new osg::MatrixTransform), width_(width), height_(height) {
    // With corner (-w/2, h/2), a width vector along +x and a height vector along -y, the quad is
    // centred on the origin; a 64x32 sprite spans x from -32 to 32 and y from 16 to -16, so
    // texture row 0 lands at the lower screen edge and the picture stays upright.
    osg::ref_ptr<osg::Geometry> quad = osg::createTexturedQuadGeometry(
        osg::Vec3(static_cast<float>(-width / 2), static_cast<float>(height / 2), 0),
        osg::Vec3(static_cast<float>(width), 0, 0), osg::Vec3(0, static_cast<float>(-height), 0));
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array(1);
    (*normals)[0] = osg::Vec3(0, 0, 1);
    // One normal facing the viewer, bound to the whole quad.
    quad->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    // The sprite is drawn with the material's state set.
    quad->setStateSet(material.StateSet());
    place_->addChild(quad.get());
    addChild(place_.get());
    SetPosition(x, y);
}

void ScreenSprite::SetPosition(double x, double y) {
    x_ = x;
    y_ = y;
    // Because the quad is centred, this places the sprite's centre at (x, y).
    place_->setMatrix(osg::Matrix::translate(x, y, 0));
}

ScreenItem* AsScreenItem(osg::Node* node) {
    // Returns null for any node that is not a screen item, which SetViewport uses to skip ordinary
    // children.
    return dynamic_cast<ScreenItem*>(node);
}

ScreenText* AsScreenText(osg::Node* node) {
    return dynamic_cast<ScreenText*>(node);
}

} // namespace quenlor::scene

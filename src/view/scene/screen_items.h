// Screen-fixed items: texts and picture sprites placed in viewer pixels from the top-left
// corner, drawn over the scene.
#pragma once

#include "view/scene/material.h"

#include <osg/Camera>
#include <osg/MatrixTransform>
#include <osgText/Text>

#include <string>

namespace quenlor::scene {

// Base: an orthographic overlay whose units are pixels, y growing downwards.
class ScreenItem : public osg::Camera {
public:
    explicit ScreenItem(std::string name);

    void SetViewportSize(int width, int height);
    virtual void SetPosition(double x, double y) = 0;
    double X() const { return x_; }
    double Y() const { return y_; }

protected:
    double x_ = 0;
    double y_ = 0;
};

// A line of text; x is its left end, y its vertical middle.
class ScreenText : public ScreenItem {
public:
    ScreenText(std::string name, const std::string& text, double x, double y, double scale, bool bold);

    void SetPosition(double x, double y) override;
    void SetText(const std::string& text);
    const std::string& Text() const { return text_; }
    void SetColor(const osg::Vec4& color);
    osg::Vec4 Color() const { return label_->getColor(); }
    double Scale() const { return scale_; }

    // Height in pixels of a text at scale 1.
    static constexpr double kBaseHeight = 11.0;

private:
    osg::ref_ptr<osg::MatrixTransform> place_;
    osg::ref_ptr<osgText::Text> label_;
    std::string text_;
    double scale_;
};

// A picture of a given size in pixels, centred on its position, drawn with a material.
class ScreenSprite : public ScreenItem {
public:
    ScreenSprite(std::string name, double x, double y, double width, double height, const Material& material);

    void SetPosition(double x, double y) override;
    double Width() const { return width_; }
    double Height() const { return height_; }

private:
    osg::ref_ptr<osg::MatrixTransform> place_;
    double width_;
    double height_;
};

ScreenItem* AsScreenItem(osg::Node* node);
ScreenText* AsScreenText(osg::Node* node);

} // namespace quenlor::scene

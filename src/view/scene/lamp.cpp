// The omni lamp: a white point light, strongly attenuated, switched on the lit state set.
#include "view/scene/lamp.h"

namespace quenlor::scene {

Lamp::Lamp(osg::StateSet* litState) : source_(new osg::LightSource), litState_(litState) {
    osg::Light* light = source_->getLight();
    light->setLightNum(0);
    light->setAmbient(osg::Vec4(0, 0, 0, 1));
    light->setDiffuse(osg::Vec4(1, 1, 1, 1));
    light->setSpecular(osg::Vec4(0, 0, 0, 1));
    light->setConstantAttenuation(3.7f);
    light->setLinearAttenuation(0);
    light->setPosition(osg::Vec4(0, 4.6f, 0, 1));
    // The spot cut-off stays at 180: an omni lamp lights every way.
    light->setDirection(osg::Vec3(0, -1, 0));
    source_->setReferenceFrame(osg::LightSource::ABSOLUTE_RF);
    SetOn(true);
}

void Lamp::SetOn(bool on) {
    on_ = on;
    litState_->setMode(GL_LIGHT0, on ? osg::StateAttribute::ON : osg::StateAttribute::OFF);
}

} // namespace quenlor::scene

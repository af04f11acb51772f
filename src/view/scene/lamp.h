// The single omni lamp of the scene.
#pragma once

#include <osg/LightSource>
#include <osg/StateSet>

namespace quenlor::scene {

class Lamp {
public:
    // `litState` is the state set under which the lamp lights (switched on or off there).
    explicit Lamp(osg::StateSet* litState);

    osg::LightSource* Node() const { return source_.get(); }
    osg::Light* Light() const { return source_->getLight(); }
    void SetOn(bool on);
    bool On() const { return on_; }

private:
    osg::ref_ptr<osg::LightSource> source_;
    osg::ref_ptr<osg::StateSet> litState_;
    bool on_ = true;
};

} // namespace quenlor::scene

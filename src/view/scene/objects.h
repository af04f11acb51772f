// The objects of the scene tree: named groups that hold and order their children, boxes and
// cylinders (one drawable each, placed in their parent's frame), and meshes loaded from files.
#pragma once

#include "view/scene/material.h"
#include "view/scene/pose.h"

#include <osg/Geometry>
#include <osg/MatrixTransform>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlor::scene {

// Node masks: screen-fixed items are never picked.
constexpr unsigned kPickableMask = 0x1;
constexpr unsigned kScreenMask = 0x2;

// A box or a cylinder. Its vertices are computed once in the parent's frame from the pose it
// was given, so a part costs one drawable and no transform.
class Shape : public osg::Geometry {
public:
    enum class Kind { Box, Cylinder };

    Shape(Kind kind, std::string name, const Pose& pose, const osg::Vec3d& size);

    Kind GetKind() const { return kind_; }
    const Pose& GetPose() const { return pose_; }
    osg::Vec3d Position() const { return pose_.position; }
    // Width, height, depth of a box; radius, height, radius of a cylinder.
    const osg::Vec3d& Size() const { return size_; }

    // Whether the shape changed: setting the material it already has costs nothing.
    bool SetMaterial(const Material& material);
    // The name of the material it is drawn with.
    std::string MaterialName() const;

private:
    Kind kind_;
    Pose pose_;
    osg::Vec3d size_;
};

// A mesh read from a file (3DS); it carries its own material, which wins over the file's.
class Mesh : public osg::MatrixTransform {
public:
    Mesh(std::string name, osg::ref_ptr<osg::Node> content);

    Pose& EditPose() { return pose_; }
    void ApplyPose() { setMatrix(pose_.Matrix()); }
    Material& GetMaterial() { return material_; }

private:
    Pose pose_;
    Material material_;
};

// A named group with a pose; its children are drawn in list order and found by name.
//
// Drawing: the boxes and cylinders among its children are drawn merged, one drawable per
// material, rebuilt whenever a child comes, goes or changes material. The children stay as they
// are for everything else (names, order, picking), so a domino of some thirty parts costs a few
// draw calls instead of thirty.
class Group : public osg::MatrixTransform {
public:
    explicit Group(std::string name);

    void traverse(osg::NodeVisitor& visitor) override;

    // A child changed its material: the merged drawables are out of date.
    void InvalidateBatches() {
        batches_.clear();
        batchesBuilt_ = false;
    }

    // Placement
    const Pose& GetPose() const { return pose_; }
    osg::Vec3d Position() const { return pose_.position; }
    void SetPosition(const osg::Vec3d& position);
    void SetScale(double scale);
    void ResetOrientation();
    void Turn(double a);
    void Pitch(double a);
    void Roll(double a);
    void SetAngles(double pitch, double turn, double roll);

    // Children
    int ChildCount() const { return static_cast<int>(getNumChildren()); }
    osg::Node* ChildAt(int index) const;
    // The first direct child of that name, letter case ignored; none when missing.
    osg::Node* Find(std::string_view name) const;
    int IndexOf(const osg::Node* child) const;
    // Moves a child `places` places towards the front of the list (drawn earlier), stopping at
    // the front.
    void MoveUp(const osg::Node* child, int places);
    bool Delete(const osg::Node* child);
    // Deletes every child whose name satisfies `remove`; returns how many went.
    int DeleteWhere(const std::function<bool(const std::string&)>& remove);

    // Adding children at the end of the list
    Group& AddGroup(const std::string& name);
    Shape& AddBox(const std::string& name, const Pose& pose, const osg::Vec3d& size,
                  const Material& material);
    Shape& AddCylinder(const std::string& name, const Pose& pose, double radius, double height,
                       const Material& material);
    // Loads a mesh file; none (and nothing added) when it cannot be read.
    Mesh* AddMesh(const std::string& name, const std::filesystem::path& file);

protected:
    void childRemoved(unsigned int pos, unsigned int numChildrenToRemove) override;
    void childInserted(unsigned int pos) override;

private:
    void applyPose() { setMatrix(pose_.Matrix()); }
    void buildBatches();

    Pose pose_;
    std::vector<osg::ref_ptr<osg::Geometry>> batches_;
    bool batchesBuilt_ = false;
};

// Typed views of a child; none when the node is of another kind.
Group* AsGroup(osg::Node* node);
Shape* AsShape(osg::Node* node);

} // namespace quenlor::scene

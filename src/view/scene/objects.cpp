// Groups, boxes, cylinders and meshes of the scene tree.
#include "view/scene/objects.h"

#include "view/scene/names.h"

#include <osgDB/ReadFile>

#include <cmath>
#include <map>
#include <system_error>

namespace quenlor::scene {
namespace {

// A cylinder less high than this share of its radius is drawn as a disc.
constexpr double kDiscRatio = 0.25;

// Cylinders: enough sides for a round look at the sizes a domino table shows. A thin column
// (the rounded corner of a slab) shows a quarter of its round, a few pixels across even in the
// hand, where a four-sided bevel looks the same and saves a fifth of a domino's triangles.
int cylinderSides(double radius, double height) {
    // At radius 0.01 or less, a column at least as high as its diameter gets 4 sides and a flatter
    // one 6. Otherwise, below 0.05 gives 8 and anything larger 32. For example, r 0.005 and h 0.02
    // give 4, and r 0.03 gives 8.
    if (radius <= 0.01) {
        return height >= 2 * radius ? 4 : 6;
    }
    return radius < 0.05 ? 8 : 32;
}

// Vertices shared by the triangles of a face, so that the renderer shades each once.
struct Builder {
    // A reference: the Builder must not outlive the pose it was made with, here the Shape's own
    // pose_.
    const Pose& pose;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec2Array> texCoords = new osg::Vec2Array;
    osg::ref_ptr<osg::DrawElementsUInt> triangles = new osg::DrawElementsUInt(GL_TRIANGLES);

    // The position and normal go through the pose into the parent's frame. The normal is
    // renormalised because a scaled pose changes its length. The result is the new vertex's index.
    unsigned add(const osg::Vec3d& local, const osg::Vec3d& normal, const osg::Vec2& uv) {
        vertices->push_back(osg::Vec3(pose.Apply(local)));
        osg::Vec3d n = pose.ApplyDirection(normal);
        n.normalize();
        normals->push_back(osg::Vec3(n));
        texCoords->push_back(uv);
        return static_cast<unsigned>(vertices->size() - 1);
    }

    void triangle(unsigned a, unsigned b, unsigned c) {
        triangles->push_back(a);
        triangles->push_back(b);
        triangles->push_back(c);
    }

    // A quad given counter-clockwise as seen from outside.
    void quad(const osg::Vec3d& a, const osg::Vec3d& b, const osg::Vec3d& c, const osg::Vec3d& d,
              const osg::Vec3d& normal) {
        // Each quad has four vertices of its own, so faces share no vertices and box edges stay
        // sharp. The uv corners stretch the whole picture over each face.
        const unsigned ia = add(a, normal, {0, 0});
        const unsigned ib = add(b, normal, {1, 0});
        const unsigned ic = add(c, normal, {1, 1});
        const unsigned id = add(d, normal, {0, 1});
        triangle(ia, ib, ic);
        triangle(ia, ic, id);
    }

    void box(const osg::Vec3d& size) {
        // The box is centred on the pose's origin; `size` holds the full extents, so each face
        // lies half a size out.
        const double x = size.x() / 2;
        const double y = size.y() / 2;
        const double z = size.z() / 2;
        quad({-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 1, 0});      // top
        quad({-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0}); // bottom
        quad({x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {1, 0, 0});
        quad({-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});
        quad({-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
        quad({x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {0, 0, -1});
    }

    void cylinder(double radius, double height) {
        const int sides = cylinderSides(radius, height);
        const double h = height / 2;
        const auto rim = [&](int i) {
            // The angle runs from +z towards +x. i equal to `sides` gives the same point as 0,
            // which closes the side strip with its own u = 1 vertices.
            const double a = 2 * osg::PI * i / sides;
            return osg::Vec3d(std::sin(a), 0, std::cos(a));
        };
        // A disc (pips, drop markers) always lies on a surface: its rim is thinner than a pixel
        // and its bottom faces into what it lies on, so only its top is drawn. That keeps a
        // face-up double-nine's pips from tripling its vertices.
        const bool disc = height < radius * kDiscRatio;
        if (!disc) {
            // Side: a strip of quads whose normals follow the round.
            const unsigned side = static_cast<unsigned>(vertices->size());
            for (int i = 0; i <= sides; ++i) {
                const osg::Vec3d p = rim(i);
                const float u = static_cast<float>(i) / static_cast<float>(sides);
                add(p * radius + osg::Vec3d(0, -h, 0), p, {u, 0});
                add(p * radius + osg::Vec3d(0, h, 0), p, {u, 1});
            }
            for (unsigned i = 0; i < static_cast<unsigned>(sides); ++i) {
                const unsigned b0 = side + 2 * i;
                // b0 and b0+1 are the bottom and top at rim i, and b0+2 and b0+3 the same at rim i
                // + 1.
                triangle(b0, b0 + 2, b0 + 3);
                triangle(b0, b0 + 3, b0 + 1);
            }
        }
        // Caps: fans around their centres.
        for (const double y : {h, -h}) {
            // A disc draws only its top cap.
            if (disc && y < 0) {
                continue;
            }
            const osg::Vec3d normal(0, y > 0 ? 1 : -1, 0);
            // The centre index comes first, then the rim vertices at centre + 1 to centre + sides;
            // the modulo joins the last rim vertex back to the first. The uv maps the unit circle
            // into the square around (0.5, 0.5).
            const unsigned centre = add({0, y, 0}, normal, {0.5f, 0.5f});
            for (int i = 0; i < sides; ++i) {
                const osg::Vec3d p = rim(i);
                add(p * radius + osg::Vec3d(0, y, 0), normal,
                    {static_cast<float>(0.5 + p.x() / 2), static_cast<float>(0.5 + p.z() / 2)});
            }
            for (unsigned i = 0; i < static_cast<unsigned>(sides); ++i) {
                const unsigned a = centre + 1 + i;
                const unsigned b = centre + 1 + (i + 1) % static_cast<unsigned>(sides);
                // The winding is reversed on the bottom cap so that both caps face outward:
                // centre, rim 0 (0,0,1), rim 1 (towards +x) turns counter-clockwise seen from +y.
                if (y > 0) {
                    triangle(centre, a, b);
                } else {
                    triangle(centre, b, a);
                }
            }
        }
    }
};

} // namespace

// Shape

Shape::Shape(Kind kind, std::string name, const Pose& pose, const osg::Vec3d& size)
    : kind_(kind), pose_(pose), size_(size) {
    setName(std::move(name));
    // The geometry is built once here from the pose. The stored pose_ is read but never rebuilds
    // the vertices.
    Builder builder{pose_};
    if (kind == Kind::Box) {
        builder.box(size);
    } else {
        builder.cylinder(size.x(), size.y());
    }
    setVertexArray(builder.vertices.get());
    setNormalArray(builder.normals.get(), osg::Array::BIND_PER_VERTEX);
    setTexCoordArray(0, builder.texCoords.get(), osg::Array::BIND_PER_VERTEX);
    addPrimitiveSet(builder.triangles.get());
    setUseDisplayList(false);
    setUseVertexBufferObjects(true);
    // Shapes are pickable only; groups also carry the screen bit.
    setNodeMask(kPickableMask);
}

bool Shape::SetMaterial(const Material& material) {
    // Each Material owns one state set, so a pointer match means the same material, and the
    // parents' batches are kept.
    if (getStateSet() == material.StateSet()) {
        return false;
    }
    setStateSet(material.StateSet());
    // Every parent Group must rebuild, because its merged drawables are grouped by state set.
    for (unsigned i = 0; i < getNumParents(); ++i) {
        if (auto* group = dynamic_cast<Group*>(getParent(i))) {
            group->InvalidateBatches();
        }
    }
    return true;
}

std::string Shape::MaterialName() const {
    // Material names its state set after itself, so this is the material's name; it is empty for a
    // shape with no state set.
    return getStateSet() != nullptr ? getStateSet()->getName() : std::string();
}

// Mesh

Mesh::Mesh(std::string name, osg::ref_ptr<osg::Node> content) : material_(name) {
    // material_ has already copied the name in the initialiser list, so moving it away here is
    // harmless. The override makes this state set win over the loaded file's own materials.
    setName(std::move(name));
    addChild(content.get());
    material_.SetOverride(true);
    setStateSet(material_.StateSet());
    setNodeMask(kPickableMask);
}

// Group

Group::Group(std::string name) {
    setName(std::move(name));
    // A node is entered when the traversal mask shares a bit with its own, so groups carry both
    // bits and traversals for either kind still reach their children.
    setNodeMask(kPickableMask | kScreenMask);
}

void Group::childRemoved(unsigned int pos, unsigned int numChildrenToRemove) {
    (void)pos;
    (void)numChildrenToRemove;
    // OSG calls these after children are added, inserted or removed; any change makes the merged
    // drawables stale.
    InvalidateBatches();
}

void Group::childInserted(unsigned int pos) {
    (void)pos;
    InvalidateBatches();
}

void Group::buildBatches() {
    // Shapes are grouped by state set pointer, and batches_ keeps the order in which each material
    // first appears among the children. Children that are not Shapes are skipped here and drawn
    // one by one in traverse.
    batches_.clear();
    std::map<const osg::StateSet*, osg::ref_ptr<osg::Geometry>> byMaterial;
    for (unsigned i = 0; i < getNumChildren(); ++i) {
        const auto* shape = dynamic_cast<const Shape*>(getChild(i));
        if (shape == nullptr) {
            continue;
        }
        osg::ref_ptr<osg::Geometry>& batch = byMaterial[shape->getStateSet()];
        if (!batch) {
            batch = new osg::Geometry;
            batch->setVertexArray(new osg::Vec3Array);
            batch->setNormalArray(new osg::Vec3Array, osg::Array::BIND_PER_VERTEX);
            batch->setTexCoordArray(0, new osg::Vec2Array, osg::Array::BIND_PER_VERTEX);
            // getStateSet on a const shape returns const. The batch shares the material's own
            // state set, so colour or texture changes reach it without a rebuild.
            batch->setStateSet(const_cast<osg::StateSet*>(shape->getStateSet()));
            batch->addPrimitiveSet(new osg::DrawElementsUInt(GL_TRIANGLES));
            batch->setUseDisplayList(false);
            batch->setUseVertexBufferObjects(true);
            batches_.push_back(batch);
        }
        // Each array is appended onto the array of the same type; shapes built here only have Vec3
        // and Vec2 arrays.
        const auto append = [](osg::Array* to, const osg::Array* from) {
            if (auto* v3 = dynamic_cast<osg::Vec3Array*>(to)) {
                const auto* src = static_cast<const osg::Vec3Array*>(from);
                v3->insert(v3->end(), src->begin(), src->end());
            } else if (auto* v2 = dynamic_cast<osg::Vec2Array*>(to)) {
                const auto* src = static_cast<const osg::Vec2Array*>(from);
                v2->insert(v2->end(), src->begin(), src->end());
            }
        };
        auto* indices = static_cast<osg::DrawElementsUInt*>(batch->getPrimitiveSet(0));
        // Read before the vertices are appended: the shape's indices shift by the batch's current
        // vertex count, so with 24 vertices already in the batch, the shape's index 0 becomes 24.
        const auto offset = static_cast<unsigned>(batch->getVertexArray()->getNumElements());
        for (unsigned p = 0; p < shape->getNumPrimitiveSets(); ++p) {
            const osg::PrimitiveSet* triangles = shape->getPrimitiveSet(p);
            for (unsigned k = 0; k < triangles->getNumIndices(); ++k) {
                indices->push_back(offset + triangles->index(k));
            }
        }
        append(batch->getVertexArray(), shape->getVertexArray());
        append(batch->getNormalArray(), shape->getNormalArray());
        append(batch->getTexCoordArray(0), shape->getTexCoordArray(0));
    }
    for (osg::ref_ptr<osg::Geometry>& batch : batches_) {
        // The bounds must be recomputed because the arrays grew after the batches were made.
        batch->dirtyBound();
    }
    batchesBuilt_ = true;
}

void Group::traverse(osg::NodeVisitor& visitor) {
    // Only culling sees the batches. Update, intersection and other visitors walk the real
    // children, so picking still hits individual Shapes.
    if (visitor.getVisitorType() != osg::NodeVisitor::CULL_VISITOR) {
        osg::MatrixTransform::traverse(visitor);
        return;
    }
    // The merged drawables are rebuilt lazily on the first cull after an invalidation.
    if (!batchesBuilt_) {
        buildBatches();
    }
    // The cull visitor calls this while handling the group's transform, so the batches are placed
    // in the group's frame like the shapes they copy. The batches go first, then the other
    // children in list order.
    for (const osg::ref_ptr<osg::Geometry>& batch : batches_) {
        batch->accept(visitor);
    }
    for (unsigned i = 0; i < getNumChildren(); ++i) {
        osg::Node* child = getChild(i);
        if (dynamic_cast<Shape*>(child) == nullptr) {
            child->accept(visitor);
        }
    }
}

void Group::SetPosition(const osg::Vec3d& position) {
    // Only the group's matrix changes; the shapes' vertices are already in the group's frame and
    // need no rebuild.
    pose_.position = position;
    applyPose();
}

void Group::SetScale(double scale) {
    pose_.scale = osg::Vec3d(scale, scale, scale);
    applyPose();
}

void Group::ResetOrientation() {
    pose_.ResetOrientation();
    applyPose();
}

void Group::Turn(double a) {
    pose_.Turn(a);
    applyPose();
}

void Group::Pitch(double a) {
    pose_.Pitch(a);
    applyPose();
}

void Group::Roll(double a) {
    pose_.Roll(a);
    applyPose();
}

void Group::SetAngles(double pitch, double turn, double roll) {
    pose_.SetAngles(pitch, turn, roll);
    applyPose();
}

osg::Node* Group::ChildAt(int index) const {
    // A negative or out-of-range index gives null instead of reaching the child list.
    return index >= 0 && index < ChildCount() ? const_cast<osg::Node*>(getChild(static_cast<unsigned>(index)))
                                              : nullptr;
}

osg::Node* Group::Find(std::string_view name) const {
    for (unsigned i = 0; i < getNumChildren(); ++i) {
        // With duplicate names, the earliest child in the list wins.
        if (SameName(getChild(i)->getName(), name)) {
            return const_cast<osg::Node*>(getChild(i));
        }
    }
    return nullptr;
}

int Group::IndexOf(const osg::Node* child) const {
    // getChildIndex returns the child count when the node is not a child, which becomes -1 here.
    const unsigned index = getChildIndex(child);
    return index < getNumChildren() ? static_cast<int>(index) : -1;
}

void Group::MoveUp(const osg::Node* child, int places) {
    const int from = IndexOf(child);
    if (from < 0 || places <= 0) {
        return;
    }
    // Clamped at the front: a child at 3 moved up 5 places ends at 0.
    const int to = std::max(0, from - places);
    // removeChildren drops the group's reference, so this ref_ptr keeps the child alive until it
    // is inserted again.
    const osg::ref_ptr<osg::Node> keep = const_cast<osg::Node*>(child);
    removeChildren(static_cast<unsigned>(from), 1);
    insertChild(static_cast<unsigned>(to), keep.get());
}

bool Group::Delete(const osg::Node* child) {
    const int index = IndexOf(child);
    if (index < 0) {
        return false;
    }
    removeChildren(static_cast<unsigned>(index), 1);
    return true;
}

int Group::DeleteWhere(const std::function<bool(const std::string&)>& remove) {
    int removed = 0;
    // Walking backwards means a removal never shifts the indices still to be visited.
    for (unsigned i = getNumChildren(); i-- > 0;) {
        if (remove(getChild(i)->getName())) {
            removeChildren(i, 1);
            ++removed;
        }
    }
    return removed;
}

Group& Group::AddGroup(const std::string& name) {
    osg::ref_ptr<Group> group = new Group(name);
    addChild(group.get());
    // The reference stays valid while the group remains a child, because the parent holds the only
    // lasting reference.
    return *group;
}

Shape& Group::AddBox(const std::string& name, const Pose& pose, const osg::Vec3d& size,
                     const Material& material) {
    osg::ref_ptr<Shape> shape = new Shape(Shape::Kind::Box, name, pose, size);
    // The material is set before addChild, so there are no parents to invalidate yet;
    // childInserted then invalidates the batches anyway.
    shape->SetMaterial(material);
    addChild(shape.get());
    return *shape;
}

Shape& Group::AddCylinder(const std::string& name, const Pose& pose, double radius, double height,
                          const Material& material) {
    osg::ref_ptr<Shape> shape =
        new Shape(Shape::Kind::Cylinder, name, pose, osg::Vec3d(radius, height, radius));
    shape->SetMaterial(material);
    addChild(shape.get());
    return *shape;
}

Mesh* Group::AddMesh(const std::string& name, const std::filesystem::path& file) {
    std::error_code ec;
    // A missing or unreadable file gives null and adds nothing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return nullptr;
    }
    osg::ref_ptr<osg::Node> content = osgDB::readRefNodeFile(file.string());
    if (!content) {
        return nullptr;
    }
    osg::ref_ptr<Mesh> mesh = new Mesh(name, content);
    addChild(mesh.get());
    return mesh.get();
}

Group* AsGroup(osg::Node* node) {
    return dynamic_cast<Group*>(node);
}

Shape* AsShape(osg::Node* node) {
    return dynamic_cast<Shape*>(node);
}

} // namespace quenlor::scene

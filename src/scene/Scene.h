#pragma once
// The scene graph: groups and objects placed relative to their parent group,
// objects made of triangle meshes with a material, and the space (the
// contents of a 3D view: its top-level group, camera, light and background).
// Everything here is headless; the OpenGL view draws a Space3D.
#include "scene/Math3D.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace scene {

struct Color {
    int red = 0, green = 0, blue = 0;
    bool operator==(const Color&) const = default;
};

// Axis-aligned box; an empty box overlaps nothing.
struct Bounds3D {
    Vector3D Min, Max;
    bool Empty = true;

    void Add(const Vector3D& p);
    void Add(const Bounds3D& b);
    // Boxes that only touch (share a face, edge or corner) do not overlap.
    bool Intersects(const Bounds3D& b) const;
    Vector3D Center() const { return Min.Plus(Max).Scaled(0.5); }
};

struct Material {
    bool HasDiffuseColor = false;
    Color DiffuseColor{204, 204, 204};
};

// Shared, never changed after parsing: many objects show the same part.
struct MeshGeometry {
    std::vector<float> points;     // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per vertex
    std::vector<float> texcoords;  // u, v per vertex of a picture shape; u right, v down the picture
    std::vector<uint32_t> indices; // three per triangle
    Bounds3D bounds;               // of the points, in the mesh's frame
    size_t VertexCount() const { return points.size() / 3; }
    size_t TriangleCount() const { return indices.size() / 3; }
};

struct TriMesh {
    std::shared_ptr<const MeshGeometry> geometry;
    std::shared_ptr<Material> material;  // none when the shape carried no attributes
    // A picture shape's picture, its mask already in the alpha channel; the
    // mesh is then drawn with it instead of a colour, unlit.
    std::shared_ptr<const QImage> picture;
};

class Group3D;

class Element3D {
public:
    virtual ~Element3D();
    Element3D() = default;
    Element3D(const Element3D&) = delete;
    Element3D& operator=(const Element3D&) = delete;

    // Placement relative to the parent group: scale first, then the
    // orientation, then the position.
    Vector3D& Position() { return mPosition; }
    const Vector3D& Position() const { return mPosition; }
    void SetPosition(const Vector3D& p) { mPosition = p; }
    Quaternion& Orientation() { return mOrientation; }
    const Quaternion& Orientation() const { return mOrientation; }
    void SetOrientation(const Quaternion& q) { mOrientation = q; }
    Vector3D& ScaleVector() { return mScale; }
    const Vector3D& ScaleVector() const { return mScale; }
    bool Visible = true;

    // Relative turns about the element's own x, y and z axes.
    void Pitch(double radians);
    void Yaw(double radians);
    void Roll(double radians);
    // The box of the element with everything it holds, in the frame of the
    // top-level group (the view's frame); computed when asked for, so no
    // change needs to announce itself.
    Bounds3D ComputeBounds() const;

    Matrix4 LocalMatrix() const { return Matrix4::FromTRS(mPosition, mOrientation, mScale); }
    Matrix4 WorldMatrix() const;
    Group3D* Parent() const { return mParent; }
    virtual bool IsGroup() const { return false; }

protected:
    virtual void AddBounds(const Matrix4& world, Bounds3D& box) const = 0;
    friend class Group3D;
    Group3D* mParent = nullptr;
    Vector3D mPosition;
    Quaternion mOrientation;
    Vector3D mScale{1, 1, 1};
};

class Group3D : public Element3D {
public:
    ~Group3D() override;
    int Count() const { return int(mItems.size()); }
    // Out-of-range indexes give none.
    std::shared_ptr<Element3D> Item(int i) const;
    // An element lives in one group at a time: appending takes it out of
    // its previous group.
    void Append(std::shared_ptr<Element3D> e);
    void Remove(int i);
    void SetItem(int i, std::shared_ptr<Element3D> e);
    void RemoveAll();
    bool IsGroup() const override { return true; }
    const std::vector<std::shared_ptr<Element3D>>& Items() const { return mItems; }

protected:
    void AddBounds(const Matrix4& world, Bounds3D& box) const override;

private:
    void Detach(const Element3D* e);
    bool IsSelfOrAncestor(const Element3D* e) const;
    std::vector<std::shared_ptr<Element3D>> mItems;
};

class Object3D : public Element3D {
public:
    // Adds the shapes of a 3DMF text; a text that cannot be read adds
    // nothing. `index` is kept for callers that pass -1 (append).
    void AddShapeFromString(const QString& text, int index = -1);
    // Adds a flat picture: a quad of the picture's pixel size times `size`,
    // centred on the origin in the x-y plane, its top at +y and its left at
    // -x. Turned half about y it reads unmirrored to a camera looking along
    // +z (the robot view's camera at pan 0, tilt 0). The mask's black is
    // opaque and white transparent; no mask, or one of another size, makes
    // all of it opaque. A null picture adds nothing. `index` as above.
    void AddShapePictureWithMask(const QImage& picture, const QImage& mask, double size = 1.0, int index = -1);
    int MeshCount() const { return int(mMeshes.size()); }
    // Mesh i or none.
    TriMesh* Trimesh(int i);
    const TriMesh* Trimesh(int i) const;
    std::vector<TriMesh>& Meshes() { return mMeshes; }
    const std::vector<TriMesh>& Meshes() const { return mMeshes; }

protected:
    void AddBounds(const Matrix4& world, Bounds3D& box) const override;

private:
    std::vector<TriMesh> mMeshes;
};

// What a 3D view shows. The camera looks along its own +z axis with +y up.
class Space3D {
public:
    Space3D();
    std::shared_ptr<Group3D> Objects() const { return mObjects; }
    std::shared_ptr<Object3D> Camera() const { return mCamera; }
    int AmbientLight = 30;                     // 0..100
    Color BackgroundColor{255, 255, 255};
    double FieldOfViewDegrees = 45;            // vertical
    double NearPlane = 0.5, FarPlane = 1000;
    // A backdrop (a picture plane behind the robot): none until set. It is
    // drawn before the objects and writes no depth, so everything else stays
    // in front of it; picking does not see it.
    std::shared_ptr<Object3D> Background;

    // Asks for a redraw; the view draws at most once per display refresh
    // however often this is called.
    void Update();
    uint64_t Revision() const { return mRevision; }
    void SetUpdateHandler(std::function<void()> handler) { mOnUpdate = std::move(handler); }

    // The transform from the view's frame to the camera's eye frame as
    // OpenGL wants it (looking along -z).
    Matrix4 ViewMatrix() const;

private:
    std::shared_ptr<Group3D> mObjects;
    std::shared_ptr<Object3D> mCamera;
    uint64_t mRevision = 0;
    std::function<void()> mOnUpdate;
};

}  // namespace scene

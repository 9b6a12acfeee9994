/*
 * Keeps the scene graph consistent and answers where things are. Groups own their elements through
 * shared pointers, while each element points back to its group with a plain pointer that the group
 * methods must keep in step. World matrices and bounds are computed on request by walking those
 * links up or down, so nothing is cached. Objects gather meshes from shape texts or pictures, and
 * the space ties the top group to a camera and a redraw callback.
 */
#include "scene/Scene.h"

#include "scene/Shape3DMF.h"

#include <algorithm>

namespace scene {

void Bounds3D::Add(const Vector3D& p) {
    // The first point replaces the default corners; otherwise the origin would be part of each
    // box.
    if (Empty) {
        Min = Max = p;
        Empty = false;
        return;
    }
    Min = {std::min(Min.X, p.X), std::min(Min.Y, p.Y), std::min(Min.Z, p.Z)};
    Max = {std::max(Max.X, p.X), std::max(Max.Y, p.Y), std::max(Max.Z, p.Z)};
}

void Bounds3D::Add(const Bounds3D& b) {
    // An empty box still has corners at zero, which must not be added.
    if (b.Empty) return;
    Add(b.Min);
    Add(b.Max);
}

bool Bounds3D::Intersects(const Bounds3D& b) const {
    if (Empty || b.Empty) return false;
    // Strict comparisons keep touching boxes apart. Two flat boxes in the same plane z = 0
    // therefore do not overlap either, since 0 < 0 fails.
    return Min.X < b.Max.X && b.Min.X < Max.X && Min.Y < b.Max.Y && b.Min.Y < Max.Y && Min.Z < b.Max.Z &&
           b.Min.Z < Max.Z;
}

Element3D::~Element3D() = default;

// Multiplying on the right applies the new turn before the existing orientation, which makes it a
// turn about the element's own axis.
void Element3D::Pitch(double r) { mOrientation = mOrientation.Times(Quaternion::AboutAxis(1, 0, 0, r)); }
void Element3D::Yaw(double r) { mOrientation = mOrientation.Times(Quaternion::AboutAxis(0, 1, 0, r)); }
void Element3D::Roll(double r) { mOrientation = mOrientation.Times(Quaternion::AboutAxis(0, 0, 1, r)); }

Matrix4 Element3D::WorldMatrix() const {
    Matrix4 m = LocalMatrix();
    // Each outer group goes on the left, so its placement is applied after those inside it.
    for (const Group3D* p = mParent; p; p = p->Parent()) m = p->LocalMatrix() * m;
    return m;
}

Bounds3D Element3D::ComputeBounds() const {
    Bounds3D box;
    // AddBounds expects a matrix that already includes the element's own placement. Visible is not
    // consulted, so hidden elements count as well.
    AddBounds(WorldMatrix(), box);
    return box;
}

Group3D::~Group3D() {
    // Children can outlive the group through other shared pointers and must not keep a pointer to
    // it.
    for (auto& e : mItems)
        if (e && e->mParent == this) e->mParent = nullptr;
}

std::shared_ptr<Element3D> Group3D::Item(int i) const {
    if (i < 0 || i >= Count()) return nullptr;
    return mItems[size_t(i)];
}

void Group3D::Detach(const Element3D* e) {
    if (!e || !e->mParent) return;
    Group3D* old = e->mParent;
    auto& v = old->mItems;
    // Works on the element's old group, not on this one. The erase drops that group's reference,
    // so the caller must hold its own or e would be gone before the next line.
    v.erase(std::remove_if(v.begin(), v.end(), [e](const auto& p) { return p.get() == e; }), v.end());
    const_cast<Element3D*>(e)->mParent = nullptr;
}

// Guards against cycles, on which the parent walk in WorldMatrix would never end and the shared
// pointers would never be released.
bool Group3D::IsSelfOrAncestor(const Element3D* e) const {
    for (const Group3D* p = this; p; p = p->Parent())
        if (p == e) return true;
    return false;
}

void Group3D::Append(std::shared_ptr<Element3D> e) {
    if (!e || IsSelfOrAncestor(e.get())) return;  // a group cannot hold itself or its ancestor
    // Appending an element the group already holds moves it to the end: a, b, c with a appended
    // becomes b, c, a.
    Detach(e.get());
    e->mParent = this;
    mItems.push_back(std::move(e));
}

void Group3D::Remove(int i) {
    if (i < 0 || i >= Count()) return;
    // Must come before the erase, which may destroy the element.
    if (mItems[size_t(i)]) mItems[size_t(i)]->mParent = nullptr;
    mItems.erase(mItems.begin() + i);
}

void Group3D::SetItem(int i, std::shared_ptr<Element3D> e) {
    if (i < 0 || i >= Count() || !e) return;
    if (mItems[size_t(i)] == e || IsSelfOrAncestor(e.get())) return;
    std::shared_ptr<Element3D> keep = mItems[size_t(i)];
    if (keep) keep->mParent = nullptr;
    Element3D* raw = e.get();
    // The group shrinks by one here: putting c on index 0 of a, b, c gives c, b, c and then, with
    // the old place erased, c, b.
    if (raw->mParent == this) {
        // Moving an element of this group onto another index.
        auto it = std::find(mItems.begin(), mItems.end(), e);
        // Looked up before the assignment below, after which e would be in the list twice.
        const auto at = it - mItems.begin();
        mItems[size_t(i)] = e;
        mItems.erase(mItems.begin() + at);
        return;
    }
    Detach(raw);
    raw->mParent = this;
    mItems[size_t(i)] = std::move(e);
}

void Group3D::RemoveAll() {
    while (Count() > 0) Remove(Count() - 1);
}

void Group3D::AddBounds(const Matrix4& world, Bounds3D& box) const {
    for (const auto& e : mItems)
        if (e) e->AddBounds(world * e->LocalMatrix(), box);
}

void Object3D::AddShapeFromString(const QString& text, int) {
    const auto shape = ShapeCache::Get(text);
    for (const ParsedMesh& pm : shape->meshes) {
        TriMesh mesh;
        mesh.geometry = pm.geometry;
        // The geometry is shared, but each mesh gets its own copy of the material, so recolouring
        // one object leaves the others alone.
        if (pm.hasMaterial) mesh.material = std::make_shared<Material>(pm.material);
        mMeshes.push_back(std::move(mesh));
    }
}

void Object3D::AddShapePictureWithMask(const QImage& picture, const QImage& mask, double size, int) {
    if (picture.isNull()) return;
    QImage pic = picture.convertToFormat(QImage::Format_RGBA8888);
    if (!mask.isNull() && mask.size() == pic.size()) {
        const QImage m = mask.convertToFormat(QImage::Format_Grayscale8);
        for (int y = 0; y < pic.height(); ++y) {
            uchar* row = pic.scanLine(y);
            const uchar* mrow = m.constScanLine(y);
            // In this format the fourth byte of a pixel is alpha; a mask grey of 100 gives 155.
            for (int x = 0; x < pic.width(); ++x) row[4 * x + 3] = uchar(255 - mrow[x]);
        }
    }
    const float hw = float(picture.width() * size / 2), hh = float(picture.height() * size / 2);
    auto g = std::make_shared<MeshGeometry>();
    // Corners run counter-clockwise from the bottom left as seen from +z, matching the normals. A
    // 40 x 20 picture at size 0.5 spans -10 to 10 by -5 to 5.
    g->points = {-hw, -hh, 0, hw, -hh, 0, hw, hh, 0, -hw, hh, 0};
    g->normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    g->texcoords = {0, 1, 1, 1, 1, 0, 0, 0};
    g->indices = {0, 1, 2, 0, 2, 3};
    for (size_t k = 0; k + 2 < g->points.size(); k += 3) g->bounds.Add({g->points[k], g->points[k + 1], g->points[k + 2]});
    TriMesh mesh;
    mesh.geometry = std::move(g);
    mesh.picture = std::make_shared<const QImage>(std::move(pic));
    mMeshes.push_back(std::move(mesh));
}

// The pointer goes into the vector, so adding another shape may invalidate it.
TriMesh* Object3D::Trimesh(int i) { return i >= 0 && i < MeshCount() ? &mMeshes[size_t(i)] : nullptr; }
const TriMesh* Object3D::Trimesh(int i) const { return i >= 0 && i < MeshCount() ? &mMeshes[size_t(i)] : nullptr; }

void Object3D::AddBounds(const Matrix4& world, Bounds3D& box) const {
    for (const TriMesh& mesh : mMeshes) {
        const auto& pts = mesh.geometry->points;
        // Maps each vertex rather than the corners of the stored bounds, which would give too
        // large a box once the mesh is turned.
        for (size_t k = 0; k + 2 < pts.size(); k += 3) box.Add(world.MapPoint({pts[k], pts[k + 1], pts[k + 2]}));
    }
}

Space3D::Space3D() : mObjects(std::make_shared<Group3D>()), mCamera(std::make_shared<Object3D>()) {}

void Space3D::Update() {
    // Counted before the handler runs, so the handler already sees the new revision.
    ++mRevision;
    if (mOnUpdate) mOnUpdate();
}

Matrix4 Space3D::ViewMatrix() const {
    // The camera looks along its own +z; OpenGL's eye looks along -z. A half
    // turn about y (not a mirror) takes one to the other.
    Matrix4 turn;
    // Negates x and z: a point 5 ahead of the camera lands at z = -5. The flipped x is why
    // CameraRay negates its horizontal part.
    turn.m = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    return turn * mCamera->WorldMatrix().AffineInverse();
}

}  // namespace scene

/*
 * Draws a Space3D with OpenGL: first the clear colour and backdrop picture, then the optional
 * background element, then the tree of objects. drawElement walks the tree and sends each mesh
 * either to the lit program or, if it carries a picture, to drawPicture. Vertex buffers and
 * textures are cached by the address of their source, marked when used and swept at the end of
 * each frame. Drawing and release need the same OpenGL context to be current, and release must
 * come before destruction.
 */
#include "scene/gl/SceneRenderer.h"

#include <QMatrix4x4>

namespace scene {
namespace {

const char* kVertex = R"(
attribute highp vec3 aPos;
attribute highp vec3 aNormal;
uniform highp mat4 uModelView;
uniform highp mat4 uProjection;
uniform highp mat3 uNormalMatrix;
varying highp vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uProjection * (uModelView * vec4(aPos, 1.0));
}
)";

// The normal is in eye space, so the light stays fixed to the viewer. abs() lights both sides of a
// triangle alike, which suits drawing without face culling. With ambient 0.4 and diffuse 0.5 the
// factor is 0.4 + 0.8 * 0.5 = 0.8; full ambient and diffuse give 1.5, hence the min.
const char* kFragment = R"(
varying highp vec3 vNormal;
uniform highp vec3 uColor;
uniform highp float uAmbient;
void main() {
    highp vec3 n = normalize(vNormal);
    highp vec3 light = normalize(vec3(0.35, 0.55, 1.0));
    highp float diffuse = abs(dot(n, light));
    highp vec3 c = uColor * (uAmbient + (1.0 - 0.5 * uAmbient) * diffuse);
    gl_FragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Maps clip coordinates to texture coordinates and turns y over, because the picture's first row
// is its top: the corner (-1, 1) gets (0, 0) and (1, -1) gets (1, 1).
const char* kBackgroundVertex = R"(
attribute highp vec2 aPos;
varying highp vec2 vUv;
void main() {
    vUv = vec2((aPos.x + 1.0) * 0.5, (1.0 - aPos.y) * 0.5);
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// The backdrop and the picture shapes share it: both only look their picture up.
const char* kPictureFragment = R"(
uniform sampler2D uPicture;
varying highp vec2 vUv;
void main() { gl_FragColor = texture2D(uPicture, vUv); }
)";

// Picture shapes: unlit, the picture's alpha blended over what lies behind.
const char* kPictureVertex = R"(
attribute highp vec3 aPos;
attribute highp vec2 aUv;
uniform highp mat4 uModelView;
uniform highp mat4 uProjection;
varying highp vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uProjection * (uModelView * vec4(aPos, 1.0));
}
)";

// A program from its two shaders, the attributes at locations 0, 1, ...;
// none when it does not link.
QOpenGLShaderProgram* LinkedProgram(const char* vertex, const char* fragment,
                                    std::initializer_list<const char*> attributes) {
    auto* program = new QOpenGLShaderProgram;
    program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex);
    program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment);
    int location = 0;
    // Locations take effect at linking, so they must be bound before it. The drawing code relies
    // on them and uses the bare numbers 0 and 1.
    for (const char* a : attributes) program->bindAttributeLocation(a, location++);
    if (!program->link()) {
        delete program;
        return nullptr;
    }
    return program;
}

// Copies by row and column through the accessors, so the storage order of the two types does not
// matter.
QMatrix4x4 ToQt(const Matrix4& m) {
    QMatrix4x4 q;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) q(r, c) = float(m(r, c));
    return q;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    // The owner releases with its context current; what is left here can
    // only be freed without GL calls.
    qDeleteAll(mBuffers);
    qDeleteAll(mTextures);
}

// Needs a current context. Only the mesh program decides success, and its pointer also serves as
// the sign that setup is done: release sets it to null, so a later render sets up again.
bool SceneRenderer::initialize() {
    if (mProgram) return true;
    initializeOpenGLFunctions();
    mProgram = LinkedProgram(kVertex, kFragment, {"aPos", "aNormal"});
    if (!mProgram) return false;
    // Without these the scene is still drawn, only without pictures.
    mBackgroundProgram = LinkedProgram(kBackgroundVertex, kPictureFragment, {"aPos"});
    mPictureProgram = LinkedProgram(kPictureVertex, kPictureFragment, {"aPos", "aUv"});
    return true;
}

// Needs the context current, since it frees the GL buffers before the entry itself.
void SceneRenderer::destroy(MeshBuffers* b) {
    b->vertices.destroy();
    b->indices.destroy();
    delete b;
}

void SceneRenderer::release() {
    for (MeshBuffers* b : std::as_const(mBuffers)) destroy(b);
    mBuffers.clear();
    delete mBackgroundTexture;
    mBackgroundTexture = nullptr;
    delete mProgram;
    mProgram = nullptr;
    delete mBackgroundProgram;
    mBackgroundProgram = nullptr;
    // The entries hold plain pointers to their textures, so the textures go first, while the
    // entries can still be read.
    for (PictureTexture* t : std::as_const(mTextures)) delete t->texture;
    qDeleteAll(mTextures);
    mTextures.clear();
    delete mPictureProgram;
    mPictureProgram = nullptr;
}

// The address of the picture is the key: the same QImage object is uploaded once and reused, so a
// changed picture has to arrive as a new object. The mark saves the texture from the sweep at the
// end of render.
QOpenGLTexture* SceneRenderer::textureFor(const std::shared_ptr<const QImage>& picture) {
    PictureTexture* t = mTextures.value(picture.get());
    if (!t) {
        t = new PictureTexture;
        t->picture = picture;
        t->texture = new QOpenGLTexture(*picture);
        t->texture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
        t->texture->setWrapMode(QOpenGLTexture::ClampToEdge);
        mTextures.insert(picture.get(), t);
    }
    t->used = true;
    return t->texture;
}

void SceneRenderer::drawPicture(const TriMesh& mesh, const QMatrix4x4& modelView, const float* projection) {
    const MeshGeometry& g = *mesh.geometry;
    // Each point needs one texture coordinate pair: four points mean 12 floats in points and 8 in
    // texcoords. On a mismatch the mesh is left out, as the draw would read past the shorter
    // array.
    if (!mPictureProgram || g.texcoords.size() / 2 != g.points.size() / 3) return;
    QOpenGLTexture* texture = textureFor(mesh.picture);
    mPictureProgram->bind();
    // Uniforms belong to a program, so the projection set on mProgram does not reach this one.
    glUniformMatrix4fv(mPictureProgram->uniformLocation("uProjection"), 1, GL_FALSE, projection);
    mPictureProgram->setUniformValue("uModelView", modelView);
    texture->bind(0);
    mPictureProgram->setUniformValue("uPicture", 0);
    // The arrays below are read straight from memory. With a buffer still bound, their pointers
    // would be taken as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnable(GL_BLEND);
    // Blending mixes with what is already in the frame, so only elements drawn earlier can show
    // through a picture.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mPictureProgram->enableAttributeArray(0);
    mPictureProgram->enableAttributeArray(1);
    mPictureProgram->setAttributeArray(0, GL_FLOAT, g.points.data(), 3);
    mPictureProgram->setAttributeArray(1, GL_FLOAT, g.texcoords.data(), 2);
    glDrawElements(GL_TRIANGLES, GLsizei(g.indices.size()), GL_UNSIGNED_INT, g.indices.data());
    mPictureProgram->disableAttributeArray(0);
    mPictureProgram->disableAttributeArray(1);
    glDisable(GL_BLEND);
    texture->release();
    // drawElement goes on setting mesh uniforms after this call and expects its own program to be
    // bound.
    mProgram->bind();
}

// Makes no GL call, so no context is needed here; the texture follows in the next drawBackground.
// A null picture removes the backdrop.
void SceneRenderer::setBackgroundPicture(const QImage& picture) {
    mBackgroundPicture = picture;
    mBackgroundDirty = true;
}

// Returns the vertex and index buffers of a mesh, uploading them the first time it is seen. Later
// changes to the same geometry object would not be noticed.
SceneRenderer::MeshBuffers* SceneRenderer::buffersFor(const std::shared_ptr<const MeshGeometry>& g) {
    MeshBuffers* b = mBuffers.value(g.get());
    if (b) {
        b->used = true;
        return b;
    }
    b = new MeshBuffers;
    // Holding the geometry keeps its address from being reused by another mesh while it is the key
    // in mBuffers.
    b->geometry = g;
    b->used = true;
    std::vector<float> interleaved;
    interleaved.reserve(g->points.size() * 2);
    // A mesh made in code may come without normals: it is drawn with one
    // flat normal rather than read past the end of its normals.
    const bool hasNormals = g->normals.size() == g->points.size();
    // Six floats per vertex, position then normal: a mesh of 3 points gives 18 floats. drawElement
    // depends on this layout for its offsets and stride.
    for (size_t i = 0; i + 2 < g->points.size(); i += 3) {
        interleaved.insert(interleaved.end(), {g->points[i], g->points[i + 1], g->points[i + 2]});
        if (hasNormals) interleaved.insert(interleaved.end(), {g->normals[i], g->normals[i + 1], g->normals[i + 2]});
        else interleaved.insert(interleaved.end(), {0.0f, 0.0f, 1.0f});
    }
    b->vertices.create();
    b->vertices.bind();
    b->vertices.allocate(interleaved.data(), int(interleaved.size() * sizeof(float)));
    b->indices.create();
    b->indices.bind();
    b->indices.allocate(g->indices.data(), int(g->indices.size() * sizeof(uint32_t)));
    b->indexCount = int(g->indices.size());
    mBuffers.insert(g.get(), b);
    return b;
}

void SceneRenderer::drawBackground() {
    if (mBackgroundDirty) {
        delete mBackgroundTexture;
        mBackgroundTexture = nullptr;
        if (!mBackgroundPicture.isNull()) {
            mBackgroundTexture = new QOpenGLTexture(mBackgroundPicture.convertToFormat(QImage::Format_RGBA8888));
            mBackgroundTexture->setMinMagFilters(QOpenGLTexture::Linear, QOpenGLTexture::Linear);
            mBackgroundTexture->setWrapMode(QOpenGLTexture::ClampToEdge);
        }
        mBackgroundDirty = false;
    }
    if (!mBackgroundTexture || !mBackgroundProgram) return;
    static const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    // With the depth test off nothing is written to the depth buffer either, so the whole scene
    // lands in front of the backdrop. render turns the test on again right after.
    glDisable(GL_DEPTH_TEST);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    mBackgroundProgram->bind();
    mBackgroundTexture->bind(0);
    mBackgroundProgram->setUniformValue("uPicture", 0);
    mBackgroundProgram->enableAttributeArray(0);
    mBackgroundProgram->setAttributeArray(0, GL_FLOAT, quad, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    mBackgroundProgram->disableAttributeArray(0);
    mBackgroundTexture->release();
    mBackgroundProgram->release();
}

void SceneRenderer::render(const Space3D& space, int width, int height) {
    if (!mProgram && !initialize()) return;
    glViewport(0, 0, width, height);
    const Color bg = space.BackgroundColor;
    glClearColor(bg.red / 255.0f, bg.green / 255.0f, bg.blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawBackground();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // A zero height would divide by zero, so the aspect falls back to 1.
    const double aspect = height > 0 ? double(width) / height : 1.0;
    const Matrix4 proj =
        Matrix4::Perspective(space.FieldOfViewDegrees * M_PI / 180.0, aspect, space.NearPlane, space.FarPlane);
    float projection[16];
    for (int i = 0; i < 16; ++i) projection[i] = float(proj.m[size_t(i)]);

    // All marks are cleared before drawing, so that afterwards they tell exactly what this frame
    // used.
    for (MeshBuffers* b : std::as_const(mBuffers)) b->used = false;
    for (PictureTexture* t : std::as_const(mTextures)) t->used = false;
    mProgram->bind();
    // The ambient light is a percentage: 40 becomes 0.4, and 150 is held at 1.
    mProgram->setUniformValue("uAmbient", float(std::clamp(space.AmbientLight, 0, 100)) / 100.0f);
    glUniformMatrix4fv(mProgram->uniformLocation("uProjection"), 1, GL_FALSE, projection);
    if (space.Background && space.Background->Visible) {
        // Background elements leave no depth behind, so they cannot hide the objects drawn next,
        // however near they are. Writing must be on again afterwards, also because glClear obeys
        // the mask and would leave the old depths in the next frame.
        glDepthMask(GL_FALSE);
        drawElement(*space.Background, Matrix4::Identity(), space.ViewMatrix(), projection);
        glDepthMask(GL_TRUE);
    }
    drawElement(*space.Objects(), Matrix4::Identity(), space.ViewMatrix(), projection);
    mProgram->release();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    // Drop the buffers of meshes that no element shows any more.
    for (auto it = mBuffers.begin(); it != mBuffers.end();) {
        // A count of 1 means that the cache is the last holder. The geometry of a merely hidden
        // element still has another owner, so its buffers stay and need no new upload when it is
        // shown again.
        if (!it.value()->used && it.value()->geometry.use_count() == 1) {
            destroy(it.value());
            it = mBuffers.erase(it);
        } else {
            ++it;
        }
    }
    // A movie background brings a new picture each frame: drop the old ones.
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // Unlike mesh buffers, a texture goes after a single frame without use, even if its
        // picture is still held elsewhere; showing it again uploads it again.
        if (!it.value()->used) {
            delete it.value()->texture;
            delete it.value();
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

// Expects mProgram to be bound. An invisible group hides everything below it, since the walk stops
// there.
void SceneRenderer::drawElement(const Element3D& e, const Matrix4& parentWorld, const Matrix4& view,
                                const float* projection) {
    if (!e.Visible) return;
    // The local matrix stands on the right, so a point is placed within its parent first and then
    // moved along with the parent.
    const Matrix4 world = parentWorld * e.LocalMatrix();
    if (e.IsGroup()) {
        for (const auto& child : static_cast<const Group3D&>(e).Items())
            if (child) drawElement(*child, world, view, projection);
        return;
    }
    // The cast is unchecked: whatever is not a group must be an Object3D.
    const auto& obj = static_cast<const Object3D&>(e);
    if (obj.Meshes().empty()) return;
    const QMatrix4x4 modelView = ToQt(view * world);
    mProgram->setUniformValue("uModelView", modelView);
    // The normal matrix is the inverse transpose of the upper 3x3 part, which keeps normals at
    // right angles to the surface under uneven scaling.
    mProgram->setUniformValue("uNormalMatrix", modelView.normalMatrix());
    for (const TriMesh& mesh : obj.Meshes()) {
        if (!mesh.geometry || mesh.geometry->indices.empty()) continue;
        if (mesh.picture) {
            drawPicture(mesh, modelView, projection);
            continue;
        }
        MeshBuffers* b = buffersFor(mesh.geometry);
        // Without a diffuse colour the mesh is drawn in light grey, 204 / 255 = 0.8.
        const Color c = mesh.material && mesh.material->HasDiffuseColor ? mesh.material->DiffuseColor
                                                                         : Color{204, 204, 204};
        mProgram->setUniformValue("uColor", QVector3D(c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f));
        b->vertices.bind();
        b->indices.bind();
        mProgram->enableAttributeArray(0);
        mProgram->enableAttributeArray(1);
        // These calls refer to the vertex buffer bound just above. The stride is 6 floats, 24
        // bytes; positions start at byte 0 and normals at byte 12.
        mProgram->setAttributeBuffer(0, GL_FLOAT, 0, 3, 6 * sizeof(float));
        mProgram->setAttributeBuffer(1, GL_FLOAT, 3 * sizeof(float), 3, 6 * sizeof(float));
        // The null pointer is an offset: indices are read from the start of the bound index
        // buffer.
        glDrawElements(GL_TRIANGLES, b->indexCount, GL_UNSIGNED_INT, nullptr);
    }
}

}  // namespace scene

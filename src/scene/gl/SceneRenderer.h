#pragma once
// Draws a Space3D with the OpenGL context that is current: background colour
// or picture, the space's backdrop object, then every visible object's
// meshes in their diffuse colours (picture shapes with their picture), lit by the space's ambient light and one
// light from the viewer.
#include "scene/Scene.h"

#include <QHash>
#include <QImage>
#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <memory>

namespace scene {

class SceneRenderer : protected QOpenGLFunctions {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Both need the context current.
    bool initialize();
    void release();
    // Renders into the bound framebuffer of the given size in pixels.
    void render(const Space3D& space, int width, int height);
    // An empty picture shows the background colour.
    void setBackgroundPicture(const QImage& picture);
    bool isInitialized() const { return mProgram != nullptr; }

private:
    struct MeshBuffers {
        std::shared_ptr<const MeshGeometry> geometry;  // keeps the key alive
        QOpenGLBuffer vertices{QOpenGLBuffer::VertexBuffer};
        QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};
        int indexCount = 0;
        bool used = false;
    };
    MeshBuffers* buffersFor(const std::shared_ptr<const MeshGeometry>& g);
    static void destroy(MeshBuffers* b);
    void drawElement(const Element3D& e, const Matrix4& parentWorld, const Matrix4& view, const float* projection);
    void drawBackground();
    struct PictureTexture {
        std::shared_ptr<const QImage> picture;  // keeps the key alive
        QOpenGLTexture* texture = nullptr;
        bool used = false;
    };
    QOpenGLTexture* textureFor(const std::shared_ptr<const QImage>& picture);
    void drawPicture(const TriMesh& mesh, const QMatrix4x4& modelView, const float* projection);

    QOpenGLShaderProgram* mProgram = nullptr;
    QOpenGLShaderProgram* mBackgroundProgram = nullptr;
    QOpenGLTexture* mBackgroundTexture = nullptr;
    QImage mBackgroundPicture;
    bool mBackgroundDirty = false;
    QHash<const MeshGeometry*, MeshBuffers*> mBuffers;
    QOpenGLShaderProgram* mPictureProgram = nullptr;
    QHash<const QImage*, PictureTexture*> mTextures;
};

}  // namespace scene

#pragma once
// Reader of the 3DMF text subset the part models use:
//   3DMetafile ( 1 6 Normal toc> )           header, must come first
//   Container ( TriMesh ( ... ) Container ( AttributeSet ( ) DiffuseColor ( r g b ) ) )
//   TriMesh ( nTri nTriAttr nEdge nEdgeAttr nPoints nVertAttr
//             triangles edges points boundingBox [emptyFlag] )
//   DiffuseColor ( r g b )                   also as a state for later meshes
//   BeginGroup ( ... ) / EndGroup ( )        read through
// Comments run from '#' to the end of the line. Unknown objects are skipped.
// Any error (bad number, index out of range, counts that do not fit,
// unbalanced parentheses, nesting deeper than 32) gives an empty shape.
#include "scene/Scene.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

namespace scene {

struct ParsedMesh {
    std::shared_ptr<const MeshGeometry> geometry;
    bool hasMaterial = false;
    Material material;
};

struct ParsedShape {
    std::vector<ParsedMesh> meshes;
    QString error;  // why the text gave nothing; empty when it parsed
};

ParsedShape Parse3DMF(std::string_view text);

// Parsed shapes by text, so that a model rebuilt many times parses each
// part once.
class ShapeCache {
public:
    static std::shared_ptr<const ParsedShape> Get(const QString& text);
    static void Clear();
};

}  // namespace scene

// The 3DMF text reader and the part models written by the generator.
#include "scene/Scene.h"
#include "scene/Shape3DMF.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace scene;

namespace {
// Feeds 3DMF text to the parser and checks the meshes, colours and error text that come back. The
// reader tests use short texts held here or damaged copies of one model, while the PartModels
// tests load model files by name from the source resources. PartNames is the shared list for those
// tests, so a model missing from it goes unchecked there. ReadFile gives empty text for a file it
// can't open, so a missing model shows up as a failed size or mesh check.
const QString kModels = QStringLiteral(KV7_SOURCE_RESOURCES "/models");

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The length is passed explicitly, so a zero byte put in by the damage loop stays part of the
// input instead of ending it. The view borrows the buffer, and callers keep the result after a
// temporary buffer is gone, so a ParsedShape must not point back into the text.
ParsedShape Parse(const QByteArray& b) { return Parse3DMF(std::string_view(b.constData(), size_t(b.size()))); }

// Gives 38 names: 4 single parts, 15 parts in a Left and a Right form, and 4 rectangles. The
// mirror test relies on the Left prefix and on a Right twin of the same name.
QStringList PartNames() {
    QStringList names = {"BodyBracket", "BodyCover", "HeadCover", "Goggle"};
    for (const char* p : {"FootBracket", "FootCoverN", "AnkleBracketN", "CrurisServo", "CrurisBracket", "FemuraServo",
                          "FemuraBracket", "HipBracket", "HipBracketA", "HipBracketB", "ShoulderBracket",
                          "UpperArmServo", "UpperArmBracket", "ForeArmServo", "ForeArmBracket"})
        for (const char* side : {"Left", "Right"}) names << QString::fromLatin1(side) + QString::fromLatin1(p);
    for (int s : {20, 50, 100, 200}) names << QStringLiteral("GreenRect%1").arg(s);
    return names;
}

// In a TriMesh the first number is the triangle count and the fifth the point count: 1 and 3 here,
// so three indices and nine coordinates follow. The first mesh takes red from its own Container;
// the second has no attributes and takes the blue set before it. The unknown object at the end
// must be skipped without losing the meshes.
const char* kTwoMeshes = R"(3DMetafile ( 1 6 Normal toc> )
# a triangle in red, then a triangle that takes the colour state (blue)
Container (
  TriMesh ( 1 0 0 0 3 0
    0 1 2
    0 0 0  1 0 0  0 1 0
    0 0 0 1 1 0 False )
  Container ( AttributeSet ( ) DiffuseColor ( 1 0 0 ) )
)
DiffuseColor ( 0 0 1 )
BeginGroup ( DisplayGroup ( ) )
TriMesh ( 1 0 0 0 3 0  0 2 1  0 0 1  1 0 1  0 1 1  0 0 1 1 1 1 )
EndGroup ( )
Unknown ( 1 2 3 Nested ( 4 ) )
)";
}  // namespace

TEST(Shape3DMF, ReadsMeshesColoursAndColourState) {
    const ParsedShape s = Parse(kTwoMeshes);
    ASSERT_EQ(s.meshes.size(), 2u) << s.error.toStdString();
    EXPECT_TRUE(s.meshes[0].hasMaterial);
    EXPECT_EQ(s.meshes[0].material.DiffuseColor, (Color{255, 0, 0}));
    EXPECT_EQ(s.meshes[1].material.DiffuseColor, (Color{0, 0, 255}));
    EXPECT_EQ(s.meshes[1].geometry->indices, (std::vector<uint32_t>{0, 2, 1}));
    EXPECT_FLOAT_EQ(s.meshes[1].geometry->points[2], 1.0f);
    // Flat triangle: the normals are its face normal.
    EXPECT_FLOAT_EQ(s.meshes[0].geometry->normals[2], 1.0f);
}

TEST(Shape3DMF, MeshWithoutAttributesHasNoMaterial) {
    const ParsedShape s = Parse("3DMetafile ( 1 6 Normal toc> ) TriMesh ( 1 0 0 0 3 0 0 1 2 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 )");
    ASSERT_EQ(s.meshes.size(), 1u);
    EXPECT_FALSE(s.meshes[0].hasMaterial);
    Object3D o;
    // The same text through Object3D: a mesh without a material leaves a null material pointer,
    // and an index past the last mesh gives null.
    o.AddShapeFromString(QString::fromLatin1(
        "3DMetafile ( 1 6 Normal toc> ) TriMesh ( 1 0 0 0 3 0 0 1 2 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 )"));
    ASSERT_NE(o.Trimesh(0), nullptr);
    EXPECT_EQ(o.Trimesh(0)->material, nullptr);
    EXPECT_EQ(o.Trimesh(1), nullptr);
}

TEST(Shape3DMF, CommasTabsFormFeedsAndCommentsSeparateValues) {
    // Every separator at once; the points must come out as the plain text gives them.
    const ParsedShape s = Parse(
        "3DMetafile(1 6 Normal toc>)\fTriMesh(1,0,0,0,3,0,\t0,1,2#the triangle\r0,0,0,\v2,0,0,0,3,0\n0,0,0,2,3,0)");
    ASSERT_TRUE(s.error.isEmpty()) << s.error.toStdString();
    ASSERT_EQ(s.meshes.size(), 1u);
    const MeshGeometry& g = *s.meshes[0].geometry;
    // The carriage return has to end the # comment. If only the line feed did, the nine
    // coordinates would be swallowed with it.
    EXPECT_EQ(g.indices, (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(g.points, (std::vector<float>{0, 0, 0, 2, 0, 0, 0, 3, 0}));
}

TEST(Shape3DMF, BadInputGivesAnEmptyShape) {
    struct Row {
        const char* what;
        const char* text;
    };
    // Three points make 0 to 2 the valid indices, so index 3 is just out of range. The row with
    // 99999999 triangles has a single triple of indices behind its count.
    const Row rows[] = {
        {"empty", ""},
        {"no header", "TriMesh ( 1 0 0 0 3 0 0 1 2 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 )"},
        {"index out of range", "3DMetafile ( 1 6 Normal toc> ) TriMesh ( 1 0 0 0 3 0 0 1 3 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 )"},
        {"counts larger than the data", "3DMetafile ( ) TriMesh ( 99999999 0 0 0 3 0 0 1 2 )"},
        {"negative count", "3DMetafile ( ) TriMesh ( -1 0 0 0 3 0 0 1 2 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 )"},
        {"fractional index", "3DMetafile ( ) TriMesh ( 1 0 0 0 3 0 0 1.5 2 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 )"},
        {"word as coordinate", "3DMetafile ( ) TriMesh ( 1 0 0 0 3 0 0 1 2 0 0 x 1 0 0 0 1 0 0 0 0 1 1 0 )"},
        {"infinite coordinate", "3DMetafile ( ) TriMesh ( 1 0 0 0 3 0 0 1 2 0 0 inf 1 0 0 0 1 0 0 0 0 1 1 0 )"},
        {"missing ')'", "3DMetafile ( 1 6 Normal toc> ) Container ( TriMesh ( 1 0 0 0 3 0 0 1 2"},
        {"stray ')'", "3DMetafile ( ) )"},
        {"colour with two values", "3DMetafile ( ) DiffuseColor ( 1 0 )"},
        {"word without '('", "3DMetafile ( ) TriMesh"},
    };
    for (const Row& r : rows) {
        const ParsedShape s = Parse(r.text);
        EXPECT_TRUE(s.meshes.empty()) << r.what;
        EXPECT_FALSE(s.error.isEmpty()) << r.what;
    }
    std::string deep = "3DMetafile ( ) ";
    for (int i = 0; i < 100; ++i) deep += "Container ( ";
    EXPECT_TRUE(Parse(QByteArray::fromStdString(deep)).meshes.empty());
}

TEST(Shape3DMF, TruncatedAndDamagedInputIsReadSafely) {
    const QByteArray whole = ReadFile(kModels + "/LeftUpperArmBracket.3dmf");
    ASSERT_FALSE(whole.isEmpty());
    const size_t full = Parse(whole).meshes.size();
    ASSERT_GT(full, 0u);
    // A cut inside a mesh drops the whole text; a cut between meshes may keep
    // the complete ones before it.
    for (int cut = 0; cut < whole.size() - 2; cut += 7) {
        // Even the longest cut removes at least three bytes. Losing only trailing white space
        // could leave every mesh readable, and the strict less-than would fail.
        const ParsedShape s = Parse(whole.left(cut));
        EXPECT_LT(s.meshes.size(), full) << "cut at " << cut;
    }
    // The fixed seed makes the 300 damaged copies the same on each run. Each starts from the whole
    // text, so damage doesn't add up. A changed digit can leave a valid file, hence the check only
    // forbids extra meshes.
    QRandomGenerator rng(7);
    for (int i = 0; i < 300; ++i) {
        QByteArray b = whole;
        for (int k = 0; k < 5; ++k) b[int(rng.bounded(b.size()))] = char(rng.bounded(256));
        const ParsedShape s = Parse(b);
        EXPECT_LE(s.meshes.size(), full);
    }
}

TEST(PartModels, EveryModelParsesWithAMaterialOnItsFirstMesh) {
    for (const QString& name : PartNames()) {
        const QByteArray text = ReadFile(kModels + "/" + name + ".3dmf");
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        const ParsedShape s = Parse(text);
        ASSERT_FALSE(s.meshes.empty()) << name.toStdString() << ": " << s.error.toStdString();
        EXPECT_TRUE(s.meshes[0].hasMaterial) << name.toStdString();
        for (const ParsedMesh& m : s.meshes) EXPECT_GT(m.geometry->TriangleCount(), 0u) << name.toStdString();
    }
}

TEST(PartModels, RightPartsMirrorTheLeft) {
    for (const QString& name : PartNames()) {
        if (!name.startsWith("Left")) continue;
        const ParsedShape l = Parse(ReadFile(kModels + "/" + name + ".3dmf"));
        const ParsedShape r = Parse(ReadFile(kModels + "/Right" + name.mid(4) + ".3dmf"));
        ASSERT_EQ(l.meshes.size(), r.meshes.size()) << name.toStdString();
        for (size_t m = 0; m < l.meshes.size(); ++m) {
            const Bounds3D& lb = l.meshes[m].geometry->bounds;
            const Bounds3D& rb = r.meshes[m].geometry->bounds;
            // Mirroring in x swaps and negates the ends: a left part from 0.02 to 0.05 needs a
            // right part from -0.05 to -0.02. Y and Z keep their values.
            EXPECT_NEAR(lb.Min.X, -rb.Max.X, 1e-4) << name.toStdString();
            EXPECT_NEAR(lb.Max.X, -rb.Min.X, 1e-4) << name.toStdString();
            EXPECT_NEAR(lb.Min.Y, rb.Min.Y, 1e-4) << name.toStdString();
            EXPECT_NEAR(lb.Max.Z, rb.Max.Z, 1e-4) << name.toStdString();
            EXPECT_GT(lb.Center().X, 0) << name.toStdString() << " lies on the robot's left (+x)";
        }
    }
}

TEST(PartModels, GeneratorRewritesTheSameBytes) {
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty()) GTEST_SKIP() << "python3 not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess p;
    p.start(python, {kModels + "/generate.py", dir.path()});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    for (const QString& name : PartNames())
        EXPECT_EQ(ReadFile(dir.path() + "/" + name + ".3dmf"), ReadFile(kModels + "/" + name + ".3dmf"))
            << name.toStdString();
}

// At the top level a bad DiffuseColor fails the whole text, as the row with two values shows.
// Inside a mesh's attributes it costs only the colour.
TEST(Shape3DMF, UnreadableAttributeColourIsPassedOverWithoutAnError) {
    // Found by fuzzing: the reader used to keep an error text for a mesh it
    // had read, as if the shape were broken.
    const ParsedShape s = Parse("3DMetafile ( ) Container ( TriMesh ( 1 0 0 0 3 0 0 1 2 0 0 0 1 0 0 0 1 0 0 0 0 1 1 0 ) "
                                "Container ( AttributeSet ( ) DiffuseColor ( x 0 0 ) ) )");
    ASSERT_EQ(s.meshes.size(), 1u);
    EXPECT_FALSE(s.meshes[0].hasMaterial);
    EXPECT_TRUE(s.error.isEmpty());
}

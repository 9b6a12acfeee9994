/*
 * Turns 3DMF text into meshes ready to draw and remembers the results. Reader splits the text into
 * a tree of Node objects, then Builder walks that tree, carries the current colour along and
 * checks each mesh before adding it to its shape. Parse3DMF runs the two in turn and hands out
 * either the finished shape or just an error. ShapeCache puts a process-wide table in front of it,
 * keyed by the full text. The tree holds views into the text, so the text must stay alive until
 * Builder is done; the finished shape holds no such views.
 */
#include "scene/Shape3DMF.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace scene {
namespace {

constexpr int kMaxDepth = 32;
constexpr double kMaxCoordinate = 1e6;

// The comma is a blank too: some writers separate values with it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == ','; }

// One object, "name ( ... )". Plain words and nested objects go to separate lists, so their order
// relative to each other is lost: "A ( 1 B ( ) 2 )" has the values 1 and 2 and the child B. The
// views point into the text given to Reader.
struct Node {
    std::string_view name;
    std::vector<std::string_view> values;
    std::vector<Node> children;
};

class Reader {
public:
    explicit Reader(std::string_view t) : mText(t) {}

    // Reads every top-level object; false on a syntax error.
    bool ReadAll(std::vector<Node>& out) {
        while (true) {
            std::string_view tok = Next();
            if (tok.empty()) return !mFailed;
            if (tok == "(" || tok == ")") return Fail("unexpected parenthesis");
            Node n;
            n.name = tok;
            if (!ReadBody(n, 1)) return false;
            out.push_back(std::move(n));
        }
    }
    QString error;

private:
    // Keeps the first message, and returns false so that callers can write "return Fail(...)".
    bool Fail(const char* why) {
        mFailed = true;
        if (error.isEmpty()) error = QString::fromLatin1(why);
        return false;
    }

    // Reads from the opening to the matching closing parenthesis and calls itself for nested
    // objects. A top-level body has depth 1, so 32 nested bodies pass and the 33rd is refused,
    // which bounds the recursion.
    bool ReadBody(Node& n, int depth) {
        if (depth > kMaxDepth) return Fail("nesting too deep");
        if (Next() != "(") return Fail("object without '('");
        while (true) {
            std::string_view tok = Next();
            if (tok.empty()) return Fail("missing ')'");
            if (tok == ")") return true;
            if (tok == "(") return Fail("unexpected '('");
            // A word is a child's name only if '(' comes next; otherwise it is a value. In
            // "DiffuseColor ( 1 0 0 )" the 1 is followed by 0, so it is a value. The peek leaves
            // the parenthesis for the nested ReadBody to consume.
            if (PeekIsOpen()) {
                Node child;
                child.name = tok;
                if (!ReadBody(child, depth + 1)) return false;
                n.children.push_back(std::move(child));
            } else {
                n.values.push_back(tok);
            }
        }
    }

    void SkipBlanks() {
        while (mPos < mText.size()) {
            const char c = mText[mPos];
            if (c == '#') {
                while (mPos < mText.size() && mText[mPos] != '\n' && mText[mPos] != '\r') ++mPos;
            } else if (IsBlank(c)) {
                ++mPos;
            } else {
                return;
            }
        }
    }

    bool PeekIsOpen() {
        SkipBlanks();
        return mPos < mText.size() && mText[mPos] == '(';
    }

    // An empty token means the end of the text and nothing else: after SkipBlanks at least one
    // character is taken. A quoted string keeps its quotes, so even "" is not mistaken for the
    // end.
    std::string_view Next() {
        SkipBlanks();
        if (mPos >= mText.size()) return {};
        const size_t start = mPos;
        const char c = mText[mPos];
        if (c == '(' || c == ')') {
            ++mPos;
            return mText.substr(start, 1);
        }
        if (c == '"') {
            ++mPos;
            while (mPos < mText.size() && mText[mPos] != '"') ++mPos;
            if (mPos < mText.size()) ++mPos;
            return mText.substr(start, mPos - start);
        }
        while (mPos < mText.size()) {
            const char d = mText[mPos];
            if (d == '(' || d == ')' || d == '#' || IsBlank(d)) break;
            ++mPos;
        }
        return mText.substr(start, mPos - start);
    }

    std::string_view mText;
    size_t mPos = 0;
    bool mFailed = false;
};

// Folds only the ASCII letters, so the result does not depend on the locale.
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The whole word must be a number: "1.5x" gives nothing. from_chars does not accept a leading '+',
// so it is cut off first. It does accept "inf" and "nan", which the isfinite test turns away.
std::optional<double> Number(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number from 0 to limit, both included. It is read as a double, so "3.0" passes as 3,
// while "2.5" and "-1" give nothing. The range test comes before the cast, which would be
// undefined for a value outside uint32_t.
std::optional<uint32_t> Count(std::string_view s, uint32_t limit) {
    const auto v = Number(s);
    if (!v || *v < 0 || *v > double(limit) || std::floor(*v) != *v) return std::nullopt;
    return uint32_t(*v);
}

class Builder {
public:
    ParsedShape shape;

    // Walks sibling objects in order. The state is passed by value: a DiffuseColor applies to the
    // siblings after it and to what they contain, but a colour set inside a nested list ends with
    // that list.
    bool List(const std::vector<Node>& nodes, std::optional<Material> state) {
        for (const Node& n : nodes) {
            if (SameWord(n.name, "Container")) {
                if (!n.children.empty() && SameWord(n.children.front().name, "TriMesh")) {
                    // The search starts from the inherited colour and writes to a copy, so the
                    // colour found here serves this mesh alone. The other children are searched
                    // for colours only, and the last readable one wins.
                    std::optional<Material> own = state;
                    for (size_t i = 1; i < n.children.size(); ++i) FindColor(n.children[i], own, 0);
                    if (!Mesh(n.children.front(), own)) return false;
                } else if (!List(n.children, state)) {
                    return false;
                }
            } else if (SameWord(n.name, "TriMesh")) {
                if (!Mesh(n, state)) return false;
            } else if (SameWord(n.name, "DiffuseColor")) {
                std::optional<Material> m;
                if (!Diffuse(n, m)) return false;
                state = m;
            } else if (SameWord(n.name, "BeginGroup") || SameWord(n.name, "EndGroup")) {
                if (!List(n.children, state)) return false;
            }
            // anything else is skipped
        }
        return true;
    }

    bool Fail(const char* why) {
        if (shape.error.isEmpty()) shape.error = QString::fromLatin1(why);
        return false;
    }

private:
    bool Diffuse(const Node& n, std::optional<Material>& out) {
        if (n.values.size() < 3) return Fail("DiffuseColor needs three values");
        Material m;
        m.HasDiffuseColor = true;
        int c[3];
        for (int i = 0; i < 3; ++i) {
            const auto v = Number(n.values[size_t(i)]);
            if (!v) return Fail("bad colour value");
            // Clamped before scaling, so 1.2 gives 255 and 0.5 gives 127.5, rounded to 128.
            c[i] = int(std::lround(std::clamp(*v, 0.0, 1.0) * 255.0));
        }
        m.DiffuseColor = {c[0], c[1], c[2]};
        out = m;
        return true;
    }

    void FindColor(const Node& n, std::optional<Material>& out, int depth) {
        // The container's own children have depth 0, so Container, AttributeSet, DiffuseColor at
        // depths 0, 1 and 2 is still reached; anything deeper is ignored.
        if (depth > 2) return;
        if (SameWord(n.name, "DiffuseColor")) {
            // A colour that cannot be read is passed over: the mesh keeps the
            // colour it had.
            const QString keep = shape.error;
            std::optional<Material> m;
            if (Diffuse(n, m)) out = m;
            shape.error = keep;
            return;
        }
        if (SameWord(n.name, "Container") || SameWord(n.name, "AttributeSet"))
            for (const Node& c : n.children) FindColor(c, out, depth + 1);
    }

    bool Mesh(const Node& n, const std::optional<Material>& material) {
        const auto& v = n.values;
        if (v.size() < 6) return Fail("TriMesh header too short");
        // Limits keep the arithmetic below far from overflow; the real bound
        // is the number of values present.
        const uint32_t limit = uint32_t(std::min<size_t>(v.size(), 50'000'000));
        const auto nTri = Count(v[0], limit), nTriAttr = Count(v[1], 1000), nEdge = Count(v[2], limit),
                   nEdgeAttr = Count(v[3], 1000), nPts = Count(v[4], limit), nVertAttr = Count(v[5], 1000);
        if (!nTri || !nTriAttr || !nEdge || !nEdgeAttr || !nPts || !nVertAttr) return Fail("bad TriMesh counts");
        // Six header values, three per triangle, four per edge, three per point and six for the
        // bounding box. One triangle with three points and no edges needs 6 + 3 + 0 + 9 + 6 = 24.
        // Once this holds, the reads through k below stay inside v.
        const uint64_t need = 6 + uint64_t(*nTri) * 3 + uint64_t(*nEdge) * 4 + uint64_t(*nPts) * 3 + 6;
        if (need > v.size()) return Fail("TriMesh shorter than its counts");
        auto geo = std::make_shared<MeshGeometry>();
        size_t k = 6;
        geo->indices.reserve(size_t(*nTri) * 3);
        for (uint32_t t = 0; t < *nTri * 3; ++t) {
            // The largest index is nPts - 1. Zero points are handled apart because 0 - 1 would
            // wrap round to a huge limit.
            const auto idx = Count(v[k++], *nPts == 0 ? 0 : *nPts - 1);
            if (!idx || *nPts == 0) return Fail("triangle index out of range");
            geo->indices.push_back(*idx);
        }
        k += size_t(*nEdge) * 4;  // edges are not needed for drawing
        geo->points.reserve(size_t(*nPts) * 3);
        for (uint32_t p = 0; p < *nPts * 3; ++p) {
            const auto x = Number(v[k++]);
            if (!x || std::fabs(*x) > kMaxCoordinate) return Fail("bad point coordinate");
            geo->points.push_back(float(*x));
        }
        // The bounds come from the points themselves; the box in the text is not read.
        for (size_t p = 0; p + 2 < geo->points.size(); p += 3)
            geo->bounds.Add(Vector3D{geo->points[p], geo->points[p + 1], geo->points[p + 2]});
        ComputeNormals(*geo);
        ParsedMesh pm;
        pm.geometry = std::move(geo);
        if (material) {
            pm.hasMaterial = true;
            pm.material = *material;
        }
        shape.meshes.push_back(std::move(pm));
        return true;
    }

    // Gives each point the normalized sum of the normals of its triangles. It indexes points
    // without checks, so Mesh must have verified the indices first.
    static void ComputeNormals(MeshGeometry& g) {
        g.normals.assign(g.points.size(), 0.0f);
        for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
            const uint32_t a = g.indices[t], b = g.indices[t + 1], c = g.indices[t + 2];
            const Vector3D pa{g.points[a * 3], g.points[a * 3 + 1], g.points[a * 3 + 2]};
            const Vector3D pb{g.points[b * 3], g.points[b * 3 + 1], g.points[b * 3 + 2]};
            const Vector3D pc{g.points[c * 3], g.points[c * 3 + 1], g.points[c * 3 + 2]};
            // The cross product is twice as long as the triangle's area, so larger triangles count
            // for more in the sum.
            const Vector3D n = pb.Minus(pa).Cross(pc.Minus(pa));  // area-weighted
            for (uint32_t i : {a, b, c}) {
                g.normals[i * 3] += float(n.X);
                g.normals[i * 3 + 1] += float(n.Y);
                g.normals[i * 3 + 2] += float(n.Z);
            }
        }
        for (size_t i = 0; i + 2 < g.normals.size(); i += 3) {
            Vector3D n{g.normals[i], g.normals[i + 1], g.normals[i + 2]};
            n.Normalize();
            g.normals[i] = float(n.X);
            g.normals[i + 1] = float(n.Y);
            g.normals[i + 2] = float(n.Z);
        }
    }
};

}  // namespace

ParsedShape Parse3DMF(std::string_view text) {
    ParsedShape empty;
    Reader reader(text);
    std::vector<Node> nodes;
    if (!reader.ReadAll(nodes)) {
        empty.error = reader.error;
        return empty;
    }
    if (nodes.empty() || !SameWord(nodes.front().name, "3DMetafile")) {
        empty.error = QStringLiteral("not a 3DMF text");
        return empty;
    }
    Builder b;
    if (!b.List(nodes, std::nullopt)) {
        // Only the message is passed on; meshes built before the error are dropped with b.
        empty.error = b.shape.error;
        return empty;
    }
    // b.shape is a member, so without std::move it would be copied.
    return std::move(b.shape);
}

namespace {
QHash<QString, std::shared_ptr<const ParsedShape>>& cache() {
    static QHash<QString, std::shared_ptr<const ParsedShape>> c;
    return c;
}
}  // namespace

std::shared_ptr<const ParsedShape> ShapeCache::Get(const QString& text) {
    auto& c = cache();
    const auto it = c.constFind(text);
    if (it != c.constEnd()) return it.value();
    const QByteArray bytes = text.toUtf8();
    // The views made while parsing point into bytes, which lives until the function returns. A
    // failed parse is stored too, error included, so bad text is also parsed only once.
    auto shape = std::make_shared<const ParsedShape>(Parse3DMF(std::string_view(bytes.constData(), size_t(bytes.size()))));
    c.insert(text, shape);
    return shape;
}

// Shapes already handed out stay alive through their shared pointers.
void ShapeCache::Clear() { cache().clear(); }

}  // namespace scene

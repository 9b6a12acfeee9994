#pragma once
// Shared by the model tests: the configuration reset to its defaults, part
// names of objects, world boxes of parts and a dump of the joint tree.
#include "model3d/ModelFactory.h"
#include "model3d/ModelResources.h"
#include "model3d/robo3D.h"
#include "scene/Shape3DMF.h"

#include <QHash>
#include <QStringList>
#include <map>

namespace modeltest {

inline QStringList AllPartNames() {
    QStringList names = {"BodyBracket", "BodyCover", "HeadCover", "Goggle"};
    for (const char* p : {"FootBracket", "FootCoverN", "AnkleBracketN", "CrurisServo", "CrurisBracket", "FemuraServo",
                          "FemuraBracket", "HipBracket", "HipBracketA", "HipBracketB", "ShoulderBracket",
                          "UpperArmServo", "UpperArmBracket", "ForeArmServo", "ForeArmBracket"})
        for (const char* side : {"Left", "Right"}) names << QString::fromLatin1(side) + QString::fromLatin1(p);
    return names;
}

// Defaults of the configuration, with the floor of the resources.
inline void ResetConfiguration() {
    robo3D::Init();
    // Init leaves these flags alone (they start false with the program).
    robo3D::gHasBracketColor = false;
    for (int t = 0; t < robo3D::kRoboTypeCount; ++t) {
        robo3D::gHeadMotorUse[size_t(t)] = false;
        robo3D::gHeadMotorReverse[size_t(t)] = false;
        robo3D::gHipYawUse[size_t(t)] = t == 1 || t == 3;
    }
    robo3D::gFloor3D = robo3D::PartModelText(QStringLiteral("GreenRect20.3dmf"));
}

// The part an object shows, found by the shared geometry of its first mesh.
inline QString PartName(const scene::Element3D& e) {
    static QHash<const scene::MeshGeometry*, QString> byGeometry;
    if (byGeometry.isEmpty())
        for (const QString& n : AllPartNames()) {
            const auto shape = scene::ShapeCache::Get(robo3D::PartModelText(n + ".3dmf"));
            if (!shape->meshes.empty()) byGeometry.insert(shape->meshes[0].geometry.get(), n);
        }
    if (e.IsGroup()) return {};
    const auto* mesh = static_cast<const scene::Object3D&>(e).Trimesh(0);
    return mesh ? byGeometry.value(mesh->geometry.get(), QStringLiteral("?")) : QStringLiteral("(empty)");
}

// "24: BodyBracket BodyCover | 6 12 4 22" for every group reachable from
// the root, depth first; a group is named by the joint that owns it.
inline QString TreeDump(const roboMODEL& m) {
    std::map<const scene::Group3D*, int> owner;
    for (int i = 0; i < roboMODEL::kJointCount; ++i)
        if (m.mMotor[size_t(i)]->mModel) owner[m.mMotor[size_t(i)]->mModel.get()] = i;
    QString out;
    std::function<void(const scene::Group3D&)> walk = [&](const scene::Group3D& g) {
        QStringList parts, children;
        std::vector<const scene::Group3D*> sub;
        for (const auto& e : g.Items()) {
            if (e->IsGroup()) {
                const auto* cg = static_cast<const scene::Group3D*>(e.get());
                children << (owner.count(cg) ? QString::number(owner[cg]) : QStringLiteral("?"));
                sub.push_back(cg);
            } else {
                parts << PartName(*e);
            }
        }
        out += QString::number(owner.count(&g) ? owner[&g] : -1) + ": " + parts.join(' ') + " | " + children.join(' ') + "\n";
        for (const auto* c : sub) walk(*c);
    };
    if (m.ROBOT()) walk(*m.ROBOT());
    return out;
}

// Calls visit(part name, object) for every part object of the model.
inline void ForEachPart(const roboMODEL& m, const std::function<void(const QString&, const scene::Element3D&)>& visit) {
    std::function<void(const scene::Group3D&)> walk = [&](const scene::Group3D& g) {
        for (const auto& e : g.Items()) {
            if (e->IsGroup()) walk(static_cast<const scene::Group3D&>(*e));
            else visit(PartName(*e), *e);
        }
    };
    if (m.ROBOT()) walk(*m.ROBOT());
}

// World box of every part object of the model, by part name.
inline std::map<QString, scene::Bounds3D> PartBoxes(const roboMODEL& m) {
    std::map<QString, scene::Bounds3D> boxes;
    ForEachPart(m, [&](const QString& name, const scene::Element3D& e) { boxes[name] = e.ComputeBounds(); });
    return boxes;
}

inline std::shared_ptr<roboMODEL> NewModel(int type = 0, std::shared_ptr<scene::Space3D> space = nullptr) {
    return robo3D::NewRoboMODEL(space ? space : std::make_shared<scene::Space3D>(), type);
}

inline QString StandardPoseText(int type = 0) {
    QString s = QStringLiteral("MOVE G24");
    for (int c = 0; c < 24; ++c) s += "," + QString::number(robo3D::gDefaultPose[type][c]);
    return s;
}

}  // namespace modeltest

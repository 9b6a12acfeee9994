/*
 * Loads model texts by file name through one cache that is created on first use and shared by
 * lookup and clearing.
 */
#include "model3d/ModelResources.h"

#include "platform/Log.h"
#include "platform/SpecialFolders.h"

#include <QFile>
#include <QHash>

namespace robo3D {
namespace {
QHash<QString, QString>& texts() {
    static QHash<QString, QString> t;
    return t;
}
}  // namespace

QString PartModelText(const QString& fileName) {
    auto& t = texts();
    const auto it = t.constFind(fileName);
    if (it != t.constEnd()) return it.value();
    QFile f(platform::SpecialFolders::resource(QStringLiteral("models/") + fileName));
    QString text;
    if (f.open(QIODevice::ReadOnly)) text = QString::fromUtf8(f.readAll());
    else platform::Log::SetLog(QStringLiteral("Missing model resource ") + fileName);
    // Failed opens are stored too, so a name is logged once until the cache is cleared.
    t.insert(fileName, text);
    return text;
}

void ClearPartModelTexts() { texts().clear(); }

}  // namespace robo3D

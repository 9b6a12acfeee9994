/*
 * Builds document names and size texts by plain string work, holding no state of its own. The one
 * lasting effect is on the caller's counter, which the untitled naming moves forward; localized
 * words are fetched from CodeWindowText on each call.
 */
#include "codewindow/document/DocumentNaming.h"

#include "codewindow/document/CodeWindowTexts.h"

namespace DocumentNaming {

QString MakeUntitledName(int& counter, const QStringList& openTitles, const QString& base) {
    // Two is a minimum width: 3 gives "Untitled03.bas", 120 gives "Untitled120.bas".
    auto nameFor = [&](int n) {
        return base + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) + QStringLiteral(".bas");
    };
    QString name = nameFor(counter);
    // The counter is tried as passed in, then raised in place. With 2 and "untitled02.bas" open,
    // the result is "Untitled03.bas" and the caller's counter stays at 3.
    while (openTitles.contains(name, Qt::CaseInsensitive)) {
        ++counter;
        name = nameFor(counter);
    }
    return name;
}

QString ObjectBaseName(const QString& name) {
    QString base = name;
    // Longer parts must precede their own beginnings: removing ".b" first would turn "walk.bas"
    // into "walkas".
    for (const char* part : {".bas", ".ba", ".b", ".obj", ".ob", ".o", "."}) {
        const qsizetype at = base.indexOf(QLatin1String(part), 0, Qt::CaseInsensitive);
        if (at >= 0) base.remove(at, static_cast<qsizetype>(qstrlen(part)));
    }
    return base;
}

std::optional<SaveAsProposal> SaveAsDefaultName(const QString& title) {
    const QString tail = title.right(4);
    if (tail.compare(QLatin1String(".bas"), Qt::CaseInsensitive) == 0) {
        QString n = title;
        n.replace(n.indexOf(QLatin1String(".bas"), 0, Qt::CaseInsensitive), 4, CodeWindowText::kのコピーbas());
        return SaveAsProposal{n, false};
    }
    if (tail.compare(QLatin1String(".rsf"), Qt::CaseInsensitive) == 0) {
        QString n = title;
        n.replace(n.indexOf(QLatin1String(".rsf"), 0, Qt::CaseInsensitive), 4, CodeWindowText::kのコピーrsf());
        return SaveAsProposal{n, true};
    }
    // An empty result makes SaveSourceCode return false before its dialog opens.
    return std::nullopt;
}

QString ProgramNameOfTitle(const QString& title) {
    const qsizetype dot = title.indexOf(QLatin1Char('.'));
    // A title without a dot is returned whole.
    return dot < 0 ? title : title.left(dot);
}

QString SendConfirmMessage(const QString& name, qsizetype bytes) {
    return CodeWindowText::kプログラム() + QStringLiteral(":") + ProgramNameOfTitle(name) + QStringLiteral("(") +
           CodeWindowText::kサイズ() + QStringLiteral(":") + QString::number(bytes) + CodeWindowText::kSバイト() +
           QStringLiteral("\uFF09");
}

QString ObjectSizeText(qsizetype bytes) {
    return QStringLiteral("[") + CodeWindowText::k合計() + QStringLiteral(": ") + QString::number(bytes) +
           CodeWindowText::kSバイト() + QStringLiteral("]");
}

}  // namespace DocumentNaming

#pragma once
// A generated dazaRORIR source of n lines in the mix a robot program has:
// labels, MOVE lines, loops, conditions, strings and comments.
#include <QString>
#include <QStringList>

inline QString SampleSource(int lines) {
    static const char* const kLines[] = {
        "MAIN%1:",
        "\tSPEED 5",
        "\tMOVE G6A,100,76,145,93,100,100",
        "\tMOVE G6D,100,76,145,93,100,100 'right leg",
        "\tMOVE G6B,100,30,80,0,0,0",
        "\tFOR I = 1 TO 3",
        "\t\tPRINT \"it's step \", I",
        "\t\tIF I > 2 THEN BEEP",
        "\tNEXT I",
        "\tWAIT",
        "\tDELAY 100",
        "\tON I GOTO MAIN%1,MAIN%1",
        "\tGOSUB MAIN%1",
        "\tREMARK end of block",
        "",
        "'---- next motion",
    };
    constexpr int kCount = int(std::size(kLines));
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i) {
        QString l = QString::fromLatin1(kLines[i % kCount]);
        out << l.replace(QLatin1String("%1"), QString::number(i / kCount));
    }
    return out.join(u'\r');
}

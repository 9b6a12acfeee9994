#pragma once
// The hex listing of the object-code view: rows of 16 bytes as
// "[OFFSET] HHHHHHHH HHHHHHHH HHHHHHHH HHHHHHHH   TEXT", the offset in
// decimal (eight digits), rows separated by CR, none after the last.
#include <QByteArray>
#include <QString>

QString MakeObjectHexString(const QByteArray& code);

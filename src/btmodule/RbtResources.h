#pragma once
// The module terminal's four text resources, each read from the resources
// folder at most once per run and kept as its raw bytes. A file that cannot
// be read gives an empty text and one line in the error log.
#include <QByteArray>

namespace btmodule {

QByteArray RbtCmdRef2();
QByteArray RbtOpcode();
QByteArray RbtGenericErrorCodes();
QByteArray RbtACLErrorCodes();

}  // namespace btmodule

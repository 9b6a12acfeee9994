#pragma once
// The web pages of the Help menu: the program's manual, the web log and the
// software pages, each in Japanese and through a web translation in eight
// more languages. The addresses are settings: built-in defaults, replaced
// by the lines of "HelpLinks.Pref" in the program's settings folder (an item
// name line, then its address line). Only https:// addresses are accepted.
#include <QString>
#include <QStringList>

namespace dazaRorirUtil {

// The 27 link items, in menu order.
QStringList HelpLinkItems();
// The built-in address of an item; empty for no link item.
QString DefaultHelpLinkAddress(const QString& item);
// The address to open for an item: the settings' address when it is an
// acceptable https:// address (a rejected one is logged), else the default.
QString HelpLinkAddress(const QString& item);
// An absolute https:// address with a host and nothing else.
bool IsAcceptedHelpAddress(const QString& address);

}  // namespace dazaRorirUtil

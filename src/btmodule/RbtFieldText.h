#pragma once
// The words of the decoded packet view: renderers that show one field of a
// packet's data under a label, and decoders that turn the module's codes and
// bit fields into named lines. Every result is whole lines ending in CR LF
// (the port-status decoder may give no line at all).
//
// Data texts are hex digits without blanks; positions count digits from 1
// and lengths count digits, so byte k is at position 2k+1. A slice past the
// end of the data holds only the digits that are there.
#include <QString>
#include <QStringList>

namespace btmodule {

// The digits of a field; empty for a length of 0 or less or a start past the end.
QString RbtFieldSlice(const QString& data, int position, int length);
// The value of the byte at the position, low byte first; 0 when it is missing.
int RbtByteAt(const QString& data, int position);

// --- field renderers ---
QString RbtResValStr(const QString& label, const QString& data, int position, int length);
QString RbtResHex(const QString& label, const QString& data, int position, int length);
QString RbtResStr(const QString& label, const QString& data, int position, int length);  // Latin-1
QString RbtResBool(const QString& label, const QString& data, int position);
// statusTable: line k is the text of status code k.
QString RbtGetStatus(const QStringList& statusTable, const QString& data, int position);

// --- decoders that read text ---
QString RbtResSecurityMode(const QString& data, int position);
QString RbtResSCANMODE(const QString& data);
QString RbtResPOWERSAVEMODECHANGED(const QString& text);
// aclTable: the lines of the ACL error resource; line 0 is its heading.
QString RbtResACLErrorCode(const QStringList& aclTable, const QString& text);
QString RbtResRfTestMode(const QString& data);

// --- decoders that take the field's value ---
QString RbtResLINKPOLICY(int value);
QString RbtResBaudrate(int value);
QString RbtResPortsettings(int value);
QString RbtResFlowControl(int value);
QString RbtResPortStatus(int value);
QString RbtResRFCOMMReleaseReasons(int value);
QString RbtResEntryStatus(int value);
QString RbtResLinkTimeout(int value);
QString RbtResParityBit(int value);
QString RbtResStopBit(int value);
QString RbtResOPERATIONMODE(int value);
QString RbtResPORTSTOOPEN(int value);
QString RbtResForceMasterRole(int value);
QString RbtResEventFilter(int value);
QString RbtResLinkLatency(int value);
QString RbtResSdpRecode(int value);
QString RbtResAuthentication(int value);
QString RbtResEncryption(int value);
QString RbtResTestMode(int value);
QString RbtResInquiry(int value);
QString RbtResRSSI(int value);

}  // namespace btmodule

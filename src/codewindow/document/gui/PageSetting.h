#pragma once
// The page set-up kept in the settings: our own small text form
// "KV7PAGE1;<page size id>;<orientation>;<left>;<top>;<right>;<bottom>"
// (margins in points), parsed strictly; anything else is ignored.
#include <QByteArray>
#include <QPageLayout>
#include <optional>

class QPrinter;

namespace PageSetting {
QByteArray From(const QPageLayout& layout);
std::optional<QPageLayout> Parse(const QByteArray& text);
// Applies a stored set-up to the printer; false when the text is not one.
bool Apply(const QByteArray& text, QPrinter& printer);
}  // namespace PageSetting

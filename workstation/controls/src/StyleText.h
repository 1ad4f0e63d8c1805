// Style texts of the layouts ("inset='5,0,5,0' colorBkgnd='#FFFFFF'"): attribute lists that a
// control applies to a child it creates itself.
#pragma once

#include <QList>
#include <QMargins>
#include <QPair>
#include <QString>

class QWidget;

namespace workstation {

// Whether a layout attribute's name is `attribute` (names compare without regard to case).
bool IsAttribute(const QString& name, const char* attribute);

// The name/value pairs of a style text, in order. Values are quoted with ' or "; a pair
// without a closing quote ends the list (what came before is kept).
QList<QPair<QString, QString>> ParseStyleText(const QString& style);

// Four integers "l,t,r,b" (fewer repeat: one for all, two for horizontal and vertical);
// zero margins for anything else.
QMargins ParseMarginsText(const QString& text);

// Applies the style attributes a plain child understands: margin-x, margin-y (content
// margins) and cursor='hand'. Returns whether it knew the attribute.
bool ApplyPlainStyleAttribute(QWidget* widget, const QString& name, const QString& value);

}  // namespace workstation

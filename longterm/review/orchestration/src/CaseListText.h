// What the case list and the about box share: language texts, "%d"/"%s" filled in order, and
// the registration of the layout classes of template 1292.
#pragma once

#include <HolterWidgets/UiText.h>

#include <QString>
#include <QStringList>

namespace caselist {

using holter_ui::Text;

// `pattern` with its "%d" and "%s" conversions replaced in order by `values`; conversions
// beyond the values become empty.
QString FillIn(const QString& pattern, const QStringList& values);

// `templateId`, with the case list's layout classes (list, label) registered first.
unsigned RegisteredTemplate(unsigned templateId);

}  // namespace caselist

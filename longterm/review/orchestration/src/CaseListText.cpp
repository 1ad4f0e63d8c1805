/*
 * Fills message patterns with ready-made strings and makes sure the two control classes a dialog
 * template needs are registered before its id is used.
 */
#include "CaseListText.h"

#include <HolterWidgets/ListCtrlCl.h>
#include <HolterWidgets/VelmoraListWnd.h>
#include <platform/ui/Layout.h>

namespace caselist {

QString FillIn(const QString& pattern, const QStringList& values)
{
    QString out;
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        // There is no escape and no width: "%%d" with "7" gives "%7", while "%5d" is copied as it
        // stands.
        if (pattern[i] == QLatin1Char('%') && i + 1 < pattern.size() &&
            (pattern[i + 1] == QLatin1Char('d') || pattern[i + 1] == QLatin1Char('s'))) {
            if (next < values.size())
                out += values[next];
            ++next;
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

unsigned RegisteredTemplate(unsigned templateId)
{
    // Asking first lets this run before each dialog without registering a class twice.
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CListCtrlCl")))
        platform::ui::RegisterControlClass(QStringLiteral("CListCtrlCl"),
                                           [](QWidget* parent) { return new CListCtrlCl(parent); });
    if (!platform::ui::IsControlClassRegistered(QStringLiteral("CVelmoraStatic")))
        platform::ui::RegisterControlClass(QStringLiteral("CVelmoraStatic"),
                                           [](QWidget* parent) { return new CVelmoraStatic(parent); });
    return templateId;
}

}  // namespace caselist

// Style texts: attribute lists inside one layout attribute.
#include "StyleText.h"

#include <platform/ui/Values.h>

#include <QStringList>
#include <QWidget>

namespace workstation {

// Reads the text of layout attributes into name/value pairs, margins and widget settings.
// Malformed text raises no error: a pair list stops early, margins become zero and an attribute is
// refused through the return value.
bool IsAttribute(const QString& name, const char* attribute)
{
    return name.compare(QLatin1String(attribute), Qt::CaseInsensitive) == 0;
}

// A single index walks the text, and a malformed pair ends the loop with the earlier pairs kept.
// From "margin-x='4' cursor=hand" comes the one pair margin-x/4, because the second value has no
// quote.
QList<QPair<QString, QString>> ParseStyleText(const QString& style)
{
    QList<QPair<QString, QString>> pairs;
    qsizetype i = 0;
    const qsizetype n = style.size();
    while (i < n) {
        while (i < n && style.at(i).isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < n && style.at(i) != QLatin1Char('=') && !style.at(i).isSpace())
            ++i;
        const QString name = style.mid(nameStart, i - nameStart);
        while (i < n && style.at(i).isSpace())
            ++i;
        if (name.isEmpty() || i >= n || style.at(i) != QLatin1Char('='))
            break;
        ++i;
        while (i < n && style.at(i).isSpace())
            ++i;
        if (i >= n || (style.at(i) != QLatin1Char('\'') && style.at(i) != QLatin1Char('"')))
            break;
        const QChar quote = style.at(i++);
        // The value runs to the next quote of the kind that opened it, so the other kind may stand
        // inside; there is no escape character.
        const qsizetype valueEnd = style.indexOf(quote, i);
        if (valueEnd < 0)
            break;
        pairs.append({name, style.mid(i, valueEnd - i)});
        i = valueEnd + 1;
    }
    return pairs;
}

QMargins ParseMarginsText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    int v[4] = {0, 0, 0, 0};
    for (int k = 0; k < parts.size() && k < 4; ++k) {
        bool ok = false;
        v[k] = platform::ui::ParseAttributeInt(parts.at(k), &ok);
        if (!ok)
            return {};
    }
    // The switch sees the real number of parts, so three or five give zero margins. "5,2" gives
    // left and right 5, top and bottom 2.
    switch (parts.size()) {
    case 1:
        return QMargins(v[0], v[0], v[0], v[0]);
    case 2:
        return QMargins(v[0], v[1], v[0], v[1]);
    case 4:
        return QMargins(v[0], v[1], v[2], v[3]);
    default:
        return {};
    }
}

bool ApplyPlainStyleAttribute(QWidget* widget, const QString& name, const QString& value)
{
    bool ok = false;
    const int number = platform::ui::ParseAttributeInt(value, &ok);
    // Starting from the current margins lets margin-x and margin-y be applied in either order
    // without undoing each other.
    QMargins m = widget->contentsMargins();
    if (name.compare(QLatin1String("margin-x"), Qt::CaseInsensitive) == 0 && ok) {
        m.setLeft(number);
        m.setRight(number);
        widget->setContentsMargins(m);
        return true;
    }
    if (name.compare(QLatin1String("margin-y"), Qt::CaseInsensitive) == 0 && ok) {
        m.setTop(number);
        m.setBottom(number);
        widget->setContentsMargins(m);
        return true;
    }
    // Any value but "hand" removes the widget's own cursor and still counts as known.
    if (name.compare(QLatin1String("cursor"), Qt::CaseInsensitive) == 0) {
        if (value.compare(QLatin1String("hand"), Qt::CaseInsensitive) == 0)
            widget->setCursor(Qt::PointingHandCursor);
        else
            widget->unsetCursor();
        return true;
    }
    return false;
}

}  // namespace workstation

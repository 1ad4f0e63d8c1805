/*
 * Bundles title and text fonts with a colour, and draws single-line text cut to fit its box.
 * DrawString picks the font and has Trimmed shorten the text with that same font, so measured and
 * drawn widths agree.
 */
#include <HolterPageParts/FcgTextStyle.h>
#include <HolterWidgets/ReviewFace.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/FontFaces.h>

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>

namespace {

const QChar kEllipsis(0x2026);

QFont FaceFont(float points, bool bold)
{
    QFont font;
    QStringList families = platform::ui::FontFamiliesFor(holterwidgets::ReviewFace());
    if (families.isEmpty())
        families << platform::ui::GenericSansSerifFace();
    font.setFamilies(families);
    // Qt rejects point sizes of zero or less, so those become 1.
    font.setPointSizeF(points > 0.0f ? points : 1.0);
    font.setBold(bold);
    return font;
}

}  // namespace

SFcgTextStyle::SFcgTextStyle(float titleSize, float textSize, uint32_t argb)
    : TitleFont(FaceFont(titleSize, true)), TextFont(FaceFont(textSize, false)),
      Brush(QColor::fromRgba(static_cast<QRgb>(argb)))
{
}

QString SFcgTextStyle::Trimmed(const QString& text, const QFont& font, qreal width)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Drops whole words from the end until the rest fits with an ellipsis: "a b c" tries "a b…",
    // then "a…".
    for (qsizetype n = words.size() - 1; n >= 1; --n) {
        const QString candidate = QStringList(words.mid(0, n)).join(QLatin1Char(' ')) + kEllipsis;
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // Not even the first word fits, or there is only one, so the cut falls inside a word.
    return metrics.elidedText(text, Qt::ElideRight, width);
}

void SFcgTextStyle::DrawString(platform::ui::DeviceContext& dc, const QString& text, const QRectF& box, bool title) const
{
    QPainter* painter = dc.Painter();
    if (painter == nullptr)
        return;
    const QFont& font = title ? TitleFont : TextFont;
    // Gives the caller's painter its font and pen back afterwards.
    painter->save();
    painter->setFont(font);
    painter->setPen(Brush);
    painter->drawText(box, static_cast<int>(Alignment) | Qt::TextSingleLine, Trimmed(text, font, box.width()));
    painter->restore();
}

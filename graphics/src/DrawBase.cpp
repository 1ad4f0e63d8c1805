// Shared drawing state of the painter: surface, scale, fonts and the text layout of DrawText.
#include "DrawBase.h"

#include <platform/ui/DeviceContext.h>
#include <platform/ui/FontFaces.h>

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <cstdio>

namespace ecgcanvas {

// Hands the result back unchanged, so a caller can log and leave in one statement: return
// Refuse(...).
int Refuse(const char* entry, int result, const char* check) {
    std::fprintf(stderr, "EcgCanvas: %s refused (%d): %s\n", entry, result, check);
    return result;
}

// Ends painting while the bitmap it draws into still exists. A device context is left alone, since
// it belongs to the caller.
CDrawBase::~CDrawBase() {
    if (ownPainter_ && ownPainter_->isActive()) ownPainter_->end();
}

// The context must not be null and must outlive this object, as only the pointer is kept. The
// horizontal resolution sets the scale, for example 254 dpi gives one pixel per tenth of a
// millimetre; the vertical one is kept apart for font sizes in MakeFont.
void CDrawBase::InitOnDc(platform::ui::DeviceContext* dc) {
    dc_ = dc;
    dpi_ = dc->GetDeviceCaps(platform::ui::LOGPIXELSX);
    surfaceDpiY_ = dc->Device() ? dc->Device()->logicalDpiY() : dpi_;
    s_ = float(dpi_) / 254.0f;
}

// The caller's image stays unchanged, because all drawing goes to the converted copy. A dpi of
// zero or less counts as 96. The resolution is written before the painter begins, so that the
// painter and surfaceDpiY_ both see it.
void CDrawBase::InitOnBitmap(const QImage& bitmap, int dpi) {
    bitmap_ = std::make_unique<QImage>(bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    dpi_ = dpi > 0 ? dpi : 96;
    bitmap_->setDotsPerMeterX(int(std::lround(dpi_ / 0.0254)));
    bitmap_->setDotsPerMeterY(int(std::lround(dpi_ / 0.0254)));
    surfaceDpiY_ = bitmap_->logicalDpiY();
    s_ = float(dpi_) / 254.0f;
    ownPainter_ = std::make_unique<QPainter>();
    ownPainter_->begin(bitmap_.get());
}

// An own painter takes precedence over the device context. With neither usable the guard is empty,
// and callers must test it before dereferencing. The save here is paired with the restore in the
// destructor, so guards have to end in reverse order of creation, as scopes do.
CDrawBase::Paint::Paint(CDrawBase& base) : p_(nullptr) {
    if (base.ownPainter_ && base.ownPainter_->isActive()) {
        p_ = base.ownPainter_.get();
    } else if (base.dc_ && base.dc_->IsValid()) {
        p_ = base.dc_->Painter();
    }
    if (!p_) return;
    p_->save();
    // Surface pixels, whatever mapping the device context uses; high-quality image scaling,
    // no smoothing of lines unless an operation asks for it.
    p_->setWorldTransform(QTransform());
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_->setRenderHint(QPainter::Antialiasing, false);
    p_->setRenderHint(QPainter::TextAntialiasing, true);
    p_->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_->setBackgroundMode(Qt::TransparentMode);
}

CDrawBase::Paint::~Paint() {
    if (p_) p_->restore();
}

// Without a spec the result is the generic sans serif face at 9 points, normal weight.
QFont CDrawBase::MakeFont(const SFontSpec* spec) const {
    QFont font;
    QStringList families;
    float size = 9.0f;
    bool bold = false;
    if (spec) {
        // Face may fill all 32 characters with no terminator, so the length is counted with a
        // bound.
        size_t n = 0;
        while (n < 32 && spec->Face[n]) ++n;
        families = platform::ui::FontFamiliesFor(QString::fromUtf16(spec->Face, qsizetype(n)));
        size = spec->Size;
        bold = spec->Bold != 0;
    }
    if (families.isEmpty()) families << platform::ui::GenericSansSerifFace();
    font.setFamilies(families);
    // spec size x the painter's dots per inch / the surface's vertical dots per inch, in points
    // of the surface: size x dpi / 72 pixels.
    const double pointSize = double(size) * dpi_ / double(surfaceDpiY_ > 0 ? surfaceDpiY_ : dpi_);
    // A 9 point spec with dpi_ 300 on a 150 dpi surface becomes 18 points, which is 37.5 pixels
    // there, the same as 9 * 300 / 72. Qt does not accept sizes of zero or below, so those become
    // 1 point.
    font.setPointSizeF(pointSize > 0 ? pointSize : 1.0);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// Returns 1 when there is nothing to do, leaving measured untouched, and 0 otherwise. The colour
// COLORREF(-1) means measure only, and a null painter has the same effect.
int CDrawBase::TextInRect(QPainter* p, const RECT& rect, const char16_t* text, const SFontSpec* spec,
                          uint32_t format, COLORREF colour, RECT* measured) {
    if (!text || !text[0]) return 1;
    if (!measured && colour == COLORREF(-1)) return 1;
    const QString str = QString::fromUtf16(text);
    const QFont font = MakeFont(spec);
    const QFontMetricsF fm(font, p ? p->device() : nullptr);
    const double width = rect.right - rect.left;
    const double height = rect.bottom - rect.top;
    const bool noWrap = format & kTextNoWrap;
    const double lineHeight = fm.height();

    // Whole lines only, the last one trimmed with an ellipsis when text is left over.
    struct Line {
        QString text;
        double width;
    };
    std::vector<Line> lines;
    const QStringList paragraphs = str.split(u'\n');
    bool truncated = false;
    // A height of 50 with lines of 20 allows 2 lines. The small addend keeps a rectangle exactly
    // three lines high from losing one to rounding. A height of zero or less sets no practical
    // limit.
    const double maxLines = height > 0 ? std::floor(height / lineHeight + 1e-6) : 1e9;
    for (qsizetype pi = 0; pi < paragraphs.size() && !truncated; ++pi) {
        QString para = paragraphs[pi];
        para.remove(u'\r');
        if (noWrap || width <= 0) {
            if (double(lines.size()) >= maxLines) {
                truncated = true;
                break;
            }
            lines.push_back({para, fm.horizontalAdvance(para)});
            continue;
        }
        QTextLayout layout(para, font, p ? p->device() : nullptr);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width);
            // Tested after a valid line was created, so truncated is set only when text really
            // remains.
            if (double(lines.size()) >= maxLines) {
                truncated = true;
                break;
            }
            const QString part = para.mid(line.textStart(), line.textLength());
            lines.push_back({part, line.naturalTextWidth()});
        }
        layout.endLayout();
    }
    if (truncated && !lines.empty()) {
        // The rest of the text goes into the last shown line, trimmed with an ellipsis.
        Line& last = lines.back();
        const QString ellipsis(QChar(0x2026));
        // Characters are dropped from the end until the text and the ellipsis fit together.
        // Without a positive width the ellipsis is simply appended.
        QString kept = last.text;
        while (!kept.isEmpty() && width > 0 && fm.horizontalAdvance(kept + ellipsis) > width) kept.chop(1);
        last.text = kept + ellipsis;
        last.width = fm.horizontalAdvance(last.text);
    }
    if (width > 0) {
        for (Line& l : lines) {
            // Mainly catches unwrapped lines, which were never fitted to the width. Half a pixel
            // of excess is tolerated so that rounding does not trim text that fits.
            if (l.width > width + 0.5) {
                l.text = fm.elidedText(l.text, Qt::ElideRight, width);
                l.width = fm.horizontalAdvance(l.text);
            }
        }
    }
    // Reached when the rectangle is lower than one line; the measured box is then empty, at the
    // top left corner.
    if (lines.empty()) {
        if (measured) *measured = RECT{rect.left, rect.top, rect.left, rect.top};
        return 0;
    }
    const double blockHeight = lineHeight * double(lines.size());
    double y = rect.top;
    // Bits 2 and 3 select the vertical position and bits 0 and 1 the horizontal one: 0 near edge,
    // 1 centre, 2 far edge. A block of 40 in a height of 100 starts 30 below the top when centred
    // and 60 below when at the bottom.
    const uint32_t v = (format >> 2) & 3;
    if (height > 0) {
        if (v == 1) y = rect.top + (height - blockHeight) / 2;
        else if (v == 2) y = rect.bottom - blockHeight;
    }
    const uint32_t h = format & 3;
    double minX = 1e30, maxX = -1e30;
    std::vector<double> xs(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        double x = rect.left;
        if (width > 0) {
            if (h == 1) x = rect.left + (width - lines[i].width) / 2;
            else if (h == 2) x = rect.right - lines[i].width;
        }
        xs[i] = x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + lines[i].width);
    }
    if (measured) {
        *measured = RECT{int32_t(minX), int32_t(y), int32_t(maxX), int32_t(y + blockHeight)};
    }
    // The measured box is already filled in at this point, so measuring works without a painter.
    if (colour == COLORREF(-1) || !p) return 0;
    p->save();
    p->setFont(font);
    p->setPen(platform::ui::ColorFromColorref(colour));
    for (size_t i = 0; i < lines.size(); ++i) {
        // drawText expects the baseline, so the ascent is added to the top of the line.
        p->drawText(QPointF(xs[i], y + lineHeight * double(i) + fm.ascent()), lines[i].text);
    }
    p->restore();
    return 0;
}

}  // namespace ecgcanvas

// The page painters of the report and the page furniture every page has: a 5 mm margin, a title
// bar with the hospital name and the page title, an optional patient block and a footer with
// a label, the page number and the print time. Lengths are tenths of a millimetre times the
// painter's scale (device pixels per 0.1 mm); conversions to whole pixels truncate.
#pragma once

#include <HolterReport/HolterReportInterface.h>

#include <QRectF>

#include <string>
#include <vector>

class QColor;
class QFont;
class QImage;
class QPainter;

// Page-frame flags.
inline constexpr int kFramePatientBlock = 1;  // draw the patient block under the title bar
inline constexpr int kFrameSecondLabel = 2;   // footer label 49538 instead of 49537

// Direct drawing on a device context.
class HOLTERREPORT_EXPORT CReportPainter {
public:
    CReportPainter(float scale, CDC* pDC) : m_scale(scale), m_pDC(pDC) {}

    // Title bar, patient block (flag bit 0) and footer; `rect` becomes the page body. When the
    // print settings ask for it and the case has several days, the analysis day is added to
    // the title. 0.
    long DrawPageFrame(RECT& rect, const std::string& title, const CPrintInfo* pInfo, int flags);
    // The 15 mm title bar at the top of `rect`; its height + 1.
    long DrawTitleBar(const RECT& rect, const std::string& title);
    // Up to three lines (left, centred, right) on one line in a frame; the text height + 1.
    long DrawPatientBlock(const RECT& rect, const std::vector<std::string>& lines);
    // Label, page number ("- n / m -" when the job has more than one page) and print time at the
    // bottom of `rect`, with a rule above; its height. A real print stores the time as the
    // case's print date.
    long DrawPageFooter(const RECT& rect, const CPrintInfo* pInfo, int flags);

    // Whole pixels of a length in tenths of a millimetre (truncated).
    int Px(double tenthsOfMm) const { return static_cast<int>(tenthsOfMm * m_scale); }
    // Device pixels of a pen of width k: ceil(k x scale).
    int PenWidth(double k) const;

    float m_scale;
    CDC* m_pDC;
};

// Drawing with float geometry and anti-aliasing (the image-drawing page set).
class HOLTERREPORT_EXPORT CReportPainterPlus {
public:
    // Paints on the device context's painter.
    CReportPainterPlus(float scale, CDC* pDC);
    // Paints on `bitmap`, filled white first when `fill` is set.
    CReportPainterPlus(float scale, QImage* bitmap, bool fill);
    ~CReportPainterPlus();
    CReportPainterPlus(const CReportPainterPlus&) = delete;
    CReportPainterPlus& operator=(const CReportPainterPlus&) = delete;

    long DrawPageFrame(QRectF& rect, const std::string& title, const CPrintInfo* pInfo, int flags);
    float DrawTitleBar(const QRectF& rect, const std::string& title);
    float DrawPatientBlock(const QRectF& rect, const std::vector<std::string>& lines);
    float DrawPageFooter(const QRectF& rect, const CPrintInfo* pInfo, int flags);
    // Text in `font` laid out in `layout` by `format` (Qt alignment and text flags): drawn in
    // `colour` when both a format and a colour are given; measured into `measured` (the box the
    // text takes, wrapped to the layout's width when no format is given) when that is given.
    long DrawString(const std::string& text, const QRectF& layout, const QFont& font, const int* format,
                    const QColor* colour, QRectF* measured = nullptr);
    // Puts the image stretched into `rect` leaving its pure white pixels out.
    long DrawImage(const QImage& image, const RECT& rect);

    QPainter* Graphics() const { return m_graphics; }
    // False once a drawing call could not be carried out (no painter).
    bool m_ok = true;
    float m_scale;

private:
    QPainter* m_graphics = nullptr;
    bool m_owned = false;
};

// The stamp a really printed page leaves: the current time (whole seconds) as the print date of
// the open case.
HOLTERREPORT_EXPORT void StampCasePrintDate();
// The day suffix of page titles (text 49661 with the analysis day) when the case has more than
// one day; empty otherwise.
HOLTERREPORT_EXPORT std::string AnalysisDaySuffix();

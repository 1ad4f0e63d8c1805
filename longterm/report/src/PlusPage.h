// One page of the image-drawing page set: a white 32-bit ARGB image of the page rectangle's size
// in target pixels (of 96 dpi logical resolution), the page drawn into it, then put on the target
// with pure white left out, so only the ink reaches the page.
#pragma once

#include <HolterReport/HolterReportInterface.h>

#include <QFont>
#include <QRectF>

#include <functional>

class CReportPainterPlus;

namespace report_pages {

// A font of the generic sans-serif family at `points` (points of the page image), bold or regular.
QFont GenericFont(float points, bool bold);

// The logical resolution of a page image, 96 dpi: the resolution the image pages' point sizes are
// given for, whatever the target's resolution.
inline constexpr int kPlusPageDotsPerMeter = 3780;  // 96 / 0.0254, rounded

// `draw` gets the painter and the page rectangle (0, 0, width, height) in image pixels.
long DrawPlusPage(CDC* pDC, const CPrintInfo* pInfo,
                  const std::function<void(CReportPainterPlus& painter, QRectF& page)>& draw);

// A page with the title of text `titleId` (with the analysis-day suffix when the case has several
// days), the patient block and the footer; `body` draws the page's body into the rest.
long DrawTitledPlusPage(CDC* pDC, const CPrintInfo* pInfo, unsigned titleId,
                        const std::function<void(CReportPainterPlus& painter, const QRectF& body)>& body);

}  // namespace report_pages

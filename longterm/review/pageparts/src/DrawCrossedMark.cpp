/*
 * Draws a red circle with one diagonal stroke, centred in the given rectangle.
 */
#include <HolterPageParts/DrawCrossedMark.h>

#include <algorithm>
#include <cmath>

void DrawCrossedMark(CDC* dc, RECT* rect)
{
    if (dc == nullptr || rect == nullptr)
        return;
    // Shrinks the caller's own rectangle, so a second call with it draws a smaller mark. A 20 x 20
    // input becomes 14 x 14, giving r = 7 and q = 4.
    rect->left += 3;
    rect->top += 3;
    rect->right -= 3;
    rect->bottom -= 3;
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    const int r = std::min(width, height) / 2;
    const int cx = rect->left + width / 2;
    const int cy = rect->top + height / 2;
    // The stroke ends on the circle at 45 degrees: q = trunc(sqrt(2) * r / 2).
    const int q = static_cast<int>(std::sqrt(2.0) * r / 2.0);

    const platform::ui::LogPen oldPen = dc->SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 2, RGB(255, 0, 0)});
    platform::ui::LogBrush hollow;
    // A null brush leaves the circle's inside unpainted.
    hollow.Style = platform::ui::BS_NULL;
    const platform::ui::LogBrush oldBrush = dc->SelectBrush(hollow);
    dc->Ellipse(cx - r, cy - r, cx + r, cy + r);
    dc->MoveTo(cx - q, cy - q);
    dc->LineTo(cx + q, cy + q);
    dc->SelectBrush(oldBrush);
    dc->SelectPen(oldPen);
}

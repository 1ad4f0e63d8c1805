// The print preview of a rhythm page: a print frame owned by the page, which then answers the
// frame's page messages (2025 draw, 2026 page count, 2027 orientation) itself. Shared by the
// rhythm pages and views that print.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>

class QWidget;

// Creates a print frame for `page` and opens its preview. False when there is no page or no
// printer to print on (the frame has then told the user and deletes itself).
HOLTERVIEW_EXPORT bool OpenPagePrintPreview(QWidget* page);

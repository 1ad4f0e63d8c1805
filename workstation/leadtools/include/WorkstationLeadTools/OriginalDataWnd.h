// The plainest host of the wave strip: a child window that shows the record untouched under the
// title "原始数据" (placed beside the lead-correction preview).
#pragma once

#include <WorkstationLeadTools/NaviDrawWave.h>
#include <platform/ui/Translator.h>

namespace workstation {

class COriginalDataWnd : public CNaviStripWindow {
public:
    explicit COriginalDataWnd(QWidget* parent = nullptr);

    // Binds the record (not owned), takes the display settings and lays the window out again.
    void SetRecord(CItCaseRecord* record);
    // The title drawn in the band (the correction preview shows its own).
    QString Title = platform::ui::Translate(QStringLiteral("原始数据"));
    int TitleFontIndex = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Wave rectangle = client less 10 px left and right and 18 px top and bottom; hidden scroll
    // bar along its bottom; surfaces sized; background, redraw and rewind.
    void Relayout();
};

// Paints a strip host's face: the title band (#F6F7F8), the frame (#B5B5B5) and the title in the
// configured font of `fontIndex` (#3D5A99), then the work surface at the wave rectangle.
void PaintTitledStrip(QWidget& host, CNaviDrawWave& strip, const QString& title, int fontIndex);

}  // namespace workstation

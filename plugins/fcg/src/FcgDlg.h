// The FCG dialog (layout 19000): patient line, scale buttons of the two spectra, segment box,
// diagnosis, print preview and print, and the chart area drawn through CPlotFcgCalc into a
// memory bitmap.
#pragma once

#include <VelmoraFCG/FcgState.h>

#include <PluginFrame/PluginDialogBase.h>
#include <platform/ui/HostWindow.h>

#include <QString>

#include <vector>

class CMyStatic;

namespace fcg {

class CFCGDlg : public plugin::PluginDialogBase<platform::ui::HostDialog> {
public:
    CFCGDlg();
    ~CFCGDlg() override;

    int m_nZoom = 0;  // 0: six charts; 1: one chart enlarged

    void OnInitDialog() override;
    void OnSize(int sizeType) override;
    bool OnClose() override;

    // The chart area, drawn again (after every change; counted in the property "chartDraws").
    void DrawChartArea();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void LayOut();
    void LoadButtonImage(int id, const char* file);
    void SelectSegment(int index);
    void Scale(int* scale, bool up);
    void Diagnose();
    void Print(bool atOnce);

    CMyStatic* patientLine_ = nullptr;
    int chartDraws_ = 0;
};

}  // namespace fcg

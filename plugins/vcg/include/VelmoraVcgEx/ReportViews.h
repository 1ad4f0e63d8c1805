// The four other VCG report pages, each a view over CViewCardiacVector drawing with its two
// drawers and its page frame: the composite vector page (A4 landscape) with its parameter
// tables, the parameter report, the single-loop page and the time-vector page.
#pragma once

#include <VelmoraVcgEx/ViewCardiacVector.h>

#include <QStringList>

#include <vector>

// The text of value column c, sub-row s of group g in a grouped table's texts: the group labels,
// the sub-row labels, then the values group by group, column by column, sub-row by sub-row.
VELMORAVCGEX_EXPORT int VcgGroupedTableTextIndex(int groups, int sub, int cols, int g, int c, int s);
// A quadrant's share of the plane's total area in whole percent (half up); 0 for a total of
// 1e-6 or less.
VELMORAVCGEX_EXPORT double VcgQuadrantPercent(double area, double total);

class VELMORAVCGEX_EXPORT CViewCompositeVector : public CViewCardiacVector {
public:
    const char* ClassName() const override { return "CViewCompositeVector"; }
    int PaperCode() const override { return 9; }
    bool Landscape() const override { return true; }
    void DrawPage(platform::ui::DeviceContext& dc, VcgPrintInfo& info) override;

    void DrawLoopBlock(platform::ui::DeviceContext& dc, const RECT& area);
    void DrawPlaneBox(platform::ui::DeviceContext& dc, const RECT& box, int plane, CWndVcgLook& look);
    void DrawWavePanel(platform::ui::DeviceContext& dc, const RECT& box);
    void DrawParameterTables(platform::ui::DeviceContext& dc, const RECT& area);
    void DrawSimpleTable(platform::ui::DeviceContext& dc, const RECT& firstRow, const QStringList& texts, int rows,
                         int cols, const std::vector<int>& weights);
    void DrawGroupedTable(platform::ui::DeviceContext& dc, const RECT& firstRow, const QStringList& texts, int groups,
                          int sub, int cols, const std::vector<int>& weights);
    void DrawTableGrid(platform::ui::DeviceContext& dc, const RECT& firstRow, int groups, int sub, int cols,
                       const std::vector<int>& weights);
};

class VELMORAVCGEX_EXPORT CViewReport : public CViewCardiacVector {
public:
    const char* ClassName() const override { return "CViewReport"; }
    void DrawPage(platform::ui::DeviceContext& dc, VcgPrintInfo& info) override;
    void SetData(CVecEcgSignal* data) override { CViewCardiacVector::SetData(data); }
    void CreatePrintFont(platform::ui::DeviceContext& dc) override;

    void DrawReportTables(platform::ui::DeviceContext& dc, const RECT& area);
    // A titled table whose cells wrap long texts and whose rows grow to fit them. Returns the
    // height it used.
    int DrawWrappedTable(platform::ui::DeviceContext& dc, const RECT& table, const QStringList& texts, int rows,
                         int cols, const std::vector<int>& weights);
};

class VELMORAVCGEX_EXPORT CViewSingleVector : public CViewCardiacVector {
public:
    const char* ClassName() const override { return "CViewSingleVector"; }
    void DrawPage(platform::ui::DeviceContext& dc, VcgPrintInfo& info) override;
    void DrawSingleLoops(platform::ui::DeviceContext& dc, const RECT& area);
};

class VELMORAVCGEX_EXPORT CViewTimeVector : public CViewCardiacVector {
public:
    const char* ClassName() const override { return "CViewTimeVector"; }
    void DrawPage(platform::ui::DeviceContext& dc, VcgPrintInfo& info) override;
    void DrawTimeWaves(platform::ui::DeviceContext& dc, const RECT& box);
    void DrawPlaneRow(platform::ui::DeviceContext& dc, const RECT& box);
    void DrawPlaneCell(platform::ui::DeviceContext& dc, const RECT& cellUm, int plane, CWndVcgLook& look);
    // The last layout drawn, device pixels: the wave box and the three loop cells.
    RECT m_rcLastWaves{0, 0, 0, 0};
    RECT m_rcLastCells[3] = {};
};

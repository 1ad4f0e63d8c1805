// CDlgEventHistgram: the histogram window of the long-term review: a child page (dialog template
// 43502) with an x range in ms divided into bins, a y range of counts, a selection of bins made
// by a drag, and seven histogram operations a derived view replaces: axis set-up, selection
// update, scale, and the drawing of axes, grid, selection and selection text.
//
// The window is made in two steps, as the owners do it: construction (the drag positions at 0,
// the title, the selection set and list empty, the theme colour), then Create with the owner as
// parent, which runs the dialog initialisation (the axis set-up). A size change recomputes the
// scales and, from the kept pixel positions of the drag, the selection.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>

#include <QString>

#include <set>
#include <vector>

namespace platform::ui {
class DeviceContext;
}

inline constexpr unsigned IDD_EVENT_HISTOGRAM = 43502;

class HOLTERVIEW_EXPORT CDlgEventHistgram : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    using CDC = platform::ui::DeviceContext;

    // The second constructor of the window: dialog template 43502.
    explicit CDlgEventHistgram(unsigned templateId = IDD_EVENT_HISTOGRAM);
    ~CDlgEventHistgram() override;

    // Makes the window a child of `parent` and runs the dialog initialisation. False when the
    // window was created already.
    bool Create(unsigned templateId, QWidget* parent);
    bool IsCreated() const { return m_created; }

    // Dialog initialisation: the axis set-up. Returns 1.
    virtual int OnInitDialog();

    // --- the seven histogram operations, in slot order ---
    virtual void InitAxes();
    virtual void UpdateSelection();
    virtual int CalcScale();
    virtual void DrawAxes(CDC* dc, RECT rc);
    virtual void DrawGrid(CDC* dc, RECT rc);
    virtual void DrawSelection(CDC* dc, RECT rc);
    virtual void DrawSelectionText(CDC* dc, RECT rc);

    // The client rectangle (origin 0, 0).
    RECT ClientRect() const;

    // Members a derived view uses, in object order.
    int m_nKind = 0;
    int m_nXMax = 0;
    int m_nXMin = 0;
    int m_nXStep = 0;
    int m_nYMax = 0;
    int m_nYMin = 0;
    int m_nYStep = 0;
    float m_fXScale = 0;
    float m_fYScale = 0;
    int m_nDragStartX = 0;
    int m_nDragStartY = 0;
    int m_nDragEndX = 0;
    int m_nDragEndY = 0;
    int m_nFirstBin = 0;
    int m_nLastBin = 0;
    unsigned char m_bDragging = 0;
    QString m_strTitle;
    std::set<int> m_selection;
    std::vector<int> m_selectionList;
    COLORREF m_themeColour = 0;

protected:
    // Default handling, the scale, the drag positions from the own selection set (when it holds
    // bins), then the selection update.
    virtual void OnSize(int width, int height);
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_created = false;
};

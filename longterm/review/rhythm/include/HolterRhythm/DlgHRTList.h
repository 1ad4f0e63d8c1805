// CDlgHRTList: the result list of the heart-rate turbulence page (template 1413): one row per
// premature beat of the engine's turbulence results with its time, onset and slope, then a row
// with the means; the selected row's onset and slope in two fields above the list; a context
// menu that deletes the selected result (only for a case that may be edited); and the page's
// print button. It posts 1169 to the page when the selection changes and sends 1170 on print.
#pragma once

#include <HolterRhythm/HolterRhythmExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterContainers.h>
#include <HolterResults.h>

#include <memory>

class CVelmoraBTN;
class QLineEdit;
class QMenu;
class QTableWidget;

inline constexpr unsigned IDD_HRT_LIST = 1413;
inline constexpr int IDC_HRT_LIST = 1021;
inline constexpr int IDC_HRT_PRINT = 1022;
inline constexpr int IDC_HRT_ONSET = 1023;
inline constexpr int IDC_HRT_SLOPE = 1024;
inline constexpr int IDC_HRT_CAPTION = 1025;
// The context menu's delete command.
inline constexpr int ID_HRT_DELETE = 39500;
// The width of template 1413 (the page keeps the list at it).
inline constexpr int kHrtListTemplateWidth = 270;

namespace holter_review {
// The list's selection changed (posted to the page, 0 / 0).
inline constexpr uint32_t WM_HOLTER_HRT_SELECT = 1169;
// The list's print button (sent to the page, 0 / 0).
inline constexpr uint32_t WM_HOLTER_HRT_PRINT = 1170;
}  // namespace holter_review

class HOLTERVIEW_EXPORT CDlgHRTList : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgHRTList(QWidget* parent = nullptr);
    ~CDlgHRTList() override;

    // Colours, columns, the binding to the engine's results, the first fill, texts and button.
    void OnInitDialog();
    // Binds the list to the engine's turbulence results again (the page's refresh).
    void BindResults();
    // Rebuilds the rows and the means; keeps the selection, clamped to the last result.
    void FillList();
    // The selected result; false (and `out` zero) when there is none.
    bool GetSelectedResult(SHRTResult& out) const;

    // A click on row `row` of the list (the summary row and below change nothing).
    void OnNMClickList(int row);
    // The context menu of a right click: null when none is shown (no selection, or a case that
    // may not be edited). OnNMRClickList opens it at the cursor.
    std::unique_ptr<QMenu> ContextMenu();
    void OnNMRClickList();
    // Command 39500: removes the selected result from the engine (refused for a case that may
    // not be edited), refills and tells the page.
    void OnDeleteResult();
    // Button 1022: sends 1170 to the page and returns its answer.
    intptr_t OnPrintButton();

    int Selection() const { return m_nSelection; }
    void SetSelection(int index) { m_nSelection = index; }
    float MeanOnset() const { return m_fMeanTO; }
    float MeanSlope() const { return m_fMeanTS; }
    QTableWidget* List() const { return m_list; }
    int TemplateWidth() const { return kHrtListTemplateWidth; }
    QString OnsetText() const;
    QString SlopeText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int ResultCount() const;
    void ShowSelectedValues();

    QTableWidget* m_list = nullptr;
    QLineEdit* m_onset = nullptr;
    QLineEdit* m_slope = nullptr;
    CVelmoraBTN* m_print = nullptr;
    CHolterMapData<SHRTResult>* m_pResults = nullptr;
    int m_nSelection = -1;
    float m_fMeanTO = 0;
    float m_fMeanTS = 0;
};

// CDlgSTTIBList: the hourly ST time-in-band table of the ST page (template 11021): one row per
// recording hour and one column per lead, then the two summary rows of the engine's last two
// records. Its print button opens the print preview of the time-in-band report page.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <cstdint>

class QTableWidget;

inline constexpr unsigned IDD_ST_TIB_LIST = 11021;
inline constexpr int IDC_TIB_LIST = 11566;
inline constexpr int IDC_TIB_PRINT = 11567;
inline constexpr int IDC_TIB_CANCEL = 11568;

class IHolterViewData;

class HOLTERVIEW_EXPORT CDlgSTTIBList : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    // Where the view reads the case's results (null: the engine); the view reads them anew at
    // its next load.
    void SetDataProvider(IHolterViewData* data) { m_pData = data; }
    explicit CDlgSTTIBList(QWidget* parent = nullptr);
    ~CDlgSTTIBList() override;

    void OnInitDialog();
    // Rebuilds columns and rows.
    void FillList();
    void OnPrint();
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Hour rows of a recording file of `bytes` at `rate` with `channels`: its length in
    // milliseconds over one hour, rounded up (worked in 64 bits).
    static int HourRows(uint64_t bytes, int rate, int channels);

    QTableWidget* List() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTableWidget* m_list = nullptr;
    QSize m_lastSize;
    IHolterViewData* m_pData = nullptr;
};

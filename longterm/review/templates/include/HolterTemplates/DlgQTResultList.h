// CDlgQTResultList: the modal table of the hourly QT statistics (template 22002, title text
// 21516), opened from a QT strip's menu: for every hour of the recording its start time, beat
// count, mean heart rate and mean RR, and the maximum, minimum and mean of QT, QTc and QT
// dispersion in ms, read from the engine's hourly records. It only reads. An hour without a mean
// heart rate has no mean RR: its RR cell shows "-".
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

class QTableWidget;

inline constexpr unsigned IDD_QT_RESULT_LIST = 22002;
inline constexpr int IDC_QT_RESULT_LIST = 22000;
inline constexpr int kQtResultColumns = 13;

class HOLTERVIEW_EXPORT CDlgQTResultList : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgQTResultList(QWidget* parent = nullptr);
    ~CDlgQTResultList() override;

    void OnInitDialog() override;
    // The 13 columns, then one row per hourly record in the engine's order.
    void FillList();
    bool OnEvent(const platform::ui::KitEvent& event) override;

    QTableWidget* List() const { return m_list; }

private:
    QTableWidget* m_list = nullptr;
};

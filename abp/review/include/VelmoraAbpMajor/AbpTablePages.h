// The table pages of the ABP review main dialog: patient information (page 1, template 51502),
// summary (page 2, 51503), differential table (page 7, 51506) and standard deviations (page 8,
// 51508). Each is a child page of the main dialog, made by the main dialog's page table the
// first time its button is pressed. Pages show what the data manager computed and format it;
// they compute nothing themselves. A page fills when it is made and again when it is shown after
// WM_ABP_REANALYSIS told it the case changed. With the open case's client type 0 everything is
// shown and nothing can be changed.
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <HolterBase/OleDateTime.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

class CAbpListCtrl;
class CVelmoraBTN;
class CVelmoraEditEx;
class QComboBox;
class QDateEdit;
class QLabel;
class QTableWidget;
class QTimeEdit;

inline constexpr unsigned IDD_ABP_PATIENT_INFO = 51502;
inline constexpr unsigned IDD_ABP_SUMMARY = 51503;
inline constexpr unsigned IDD_ABP_DIFFERENTIAL = 51506;
inline constexpr unsigned IDD_ABP_STD_DEV = 51508;

// Patient page controls.
inline constexpr int IDC_ABP_PI_SEX = 52537;
inline constexpr int IDC_ABP_PI_DAY_INTERVAL = 52532;
inline constexpr int IDC_ABP_PI_NIGHT_INTERVAL = 52548;
inline constexpr int IDC_ABP_PI_LENGTH = 52533;
inline constexpr int IDC_ABP_PI_READINGS = 52535;
inline constexpr int IDC_ABP_PI_START_DATE = 52620;
inline constexpr int IDC_ABP_PI_START_TIME = 52619;
inline constexpr int IDC_ABP_PI_SAVE = 52536;
inline constexpr int IDC_ABP_PI_HEIGHT_UNIT = 52729;
inline constexpr int IDC_ABP_PI_WEIGHT_UNIT = 52730;
inline constexpr int IDC_ABP_PI_DOCTOR_MGR = 52738;
// Summary page controls.
inline constexpr int IDC_ABP_SU_LIST = 52534;
inline constexpr int IDC_ABP_SU_START = 52538;
// Differential page controls.
inline constexpr int IDC_ABP_DF_LIST = 52613;
inline constexpr int IDC_ABP_DF_SYS_COUNT = 52615;
inline constexpr int IDC_ABP_DF_DIA_COUNT = 52616;
inline constexpr int IDC_ABP_DF_DSYS_COUNT = 52621;
inline constexpr int IDC_ABP_DF_DDIA_COUNT = 52622;
// Standard-deviation page controls.
inline constexpr int IDC_ABP_SD_LIST = 52624;
inline constexpr int IDC_ABP_SD_CAPTION = 52716;
inline constexpr int IDC_ABP_SD_START_DATE = 52627;
inline constexpr int IDC_ABP_SD_START_TIME = 52629;
inline constexpr int IDC_ABP_SD_END_DATE = 52628;
inline constexpr int IDC_ABP_SD_END_TIME = 52630;
inline constexpr int IDC_ABP_SD_REMARK = 52631;
inline constexpr int IDC_ABP_SD_ADD = 52632;
inline constexpr int IDC_ABP_SD_DELETE = 52717;

// What the table pages share: the initialised and reload-pending flags, the control lookup and
// the refill on being shown after a change.
class VELMORAABPMAJOR_EXPORT CAbpTablePage : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    CAbpTablePage(unsigned templateId, QWidget* parent);
    ~CAbpTablePage() override;

    QWidget* Control(int id) const;
    template <class T>
    T* Control(int id) const
    {
        return qobject_cast<T*>(Control(id));
    }
    // The shown text of a label, edit or combo box (empty for others).
    QString ControlText(int id) const;
    bool ReloadPending() const { return m_reloadPending; }

    // WM_ABP_REANALYSIS: marks the page for a refill when it is next shown; returns 1.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    virtual void FillPage() = 0;

protected:
    void showEvent(QShowEvent* event) override;
    void SetControlText(int id, const QString& text);
    // Places a field at (x, y) and its label so that it ends 3 pixels left of the field.
    void PlaceField(int fieldId, int labelId, int x, int y);
    // The title centred 10 pixels below the top and, 5 pixels under it, the table over the
    // middle three quarters of the width down to 150 pixels above the bottom; returns the
    // table's rectangle.
    QRect PlaceTitleAndTable(int titleId, int tableId);
    bool m_initialised = false;
    bool m_reloadPending = false;
};

class VELMORAABPMAJOR_EXPORT CAbpPatientInfoDlg : public CAbpTablePage {
    Q_OBJECT

public:
    explicit CAbpPatientInfoDlg(QWidget* parent = nullptr);
    ~CAbpPatientInfoDlg() override;

    void FillPage() override;
    // Moves the recording start to the pickers' date and time when they changed: the open case's
    // start, a recomputation of every result, the page filled again and WM_ABP_REANALYSIS (1) to
    // the main dialog.
    void OnBnClickedSaveChanges();
    void OnBnClickedDoctorMgr();

    QDateEdit* StartDate() const;
    QTimeEdit* StartTime() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitControls();
    void SkinControls();
    void LayoutControls();
    COleDateTime CombinedStart() const;
    COleDateTime m_startDate;
    COleDateTime m_startTime;
};

// The width the summary table's columns share: the list's client width without the vertical
// scroll bar.
VELMORAABPMAJOR_EXPORT int AbpSummaryClientWidth(const QTableWidget& list);

class VELMORAABPMAJOR_EXPORT CAbpSummaryDlg : public CAbpTablePage {
    Q_OBJECT

public:
    explicit CAbpSummaryDlg(QWidget* parent = nullptr);
    ~CAbpSummaryDlg() override;

    void FillPage() override;
    CAbpListCtrl* List() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SkinGroups();
    void LayoutControls();
    void InitStatisticsColumns();
    void FillStatisticsList();
};

class VELMORAABPMAJOR_EXPORT CAbpDiffChartDlg : public CAbpTablePage {
    Q_OBJECT

public:
    explicit CAbpDiffChartDlg(QWidget* parent = nullptr);
    ~CAbpDiffChartDlg() override;

    void FillPage() override { FillDiffTable(); }
    void FillDiffTable();
    QTableWidget* Table() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitTableColumns();
    void LayoutControls();
};

class VELMORAABPMAJOR_EXPORT CAbpStdDevDlg : public CAbpTablePage {
    Q_OBJECT

public:
    explicit CAbpStdDevDlg(QWidget* parent = nullptr);
    ~CAbpStdDevDlg() override;

    void FillPage() override { FillList(); }
    void FillList();
    // Adds the pickers' range with the remark as a user range, or refuses it with a message.
    void OnBnClickedAdd();
    // Deletes the selected user range.
    void OnBnClickedDelete();
    // A changed row: the Delete button shows for a user range when the case may be changed.
    void OnItemchangedList(int row);
    QTableWidget* List() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitList();
    void InitButtons();
    void LayoutControls();
};

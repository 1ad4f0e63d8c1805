// The measurement list page: the reading table, its edits, recomputation and the save question.
#include <VelmoraAbpMajor/AbpWaveDlg.h>
#include <VelmoraAbpMajor/AbpListCtrl.h>
#include <VelmoraAbpMajor/AbpMainDlg.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpCaseView.h"
#include "AbpTemplate.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTableWidget>

namespace {

namespace ui = platform::ui;

// Texts of the page.
enum : unsigned {
    kWaveListSys = 51539,
    kWaveListDia = 51540,
    kWaveListMap = 51541,
    kWaveListHr = 51542,
    kWaveListSaveQuestion = 51553,
    kWaveListManual = 51566,
    kWaveListNumber = 51571,
    kWaveListTime = 51572,
    kWaveListRemark = 51573,
    kWaveListCaption = 51595,
    kWaveListPulse = 51633,
    kWaveListDeleteQuestion = 51648,
    kWaveListDeleted = 51656,
    kWaveListRatioQuestion = 51657,
    kWaveListPrint = 51658,
    kWaveListChoosePositions = 51659,
    kWaveListChooseValid = 51673,
};

// The remark of a failure code, 0 for a code without text.
unsigned WaveListFailureText(int status)
{
    // Codes 1 to 7 map onto consecutive text numbers, so status 1 gives 51637 and status 7 gives
    // 51643. Status 18 is the one code outside that run and has its own text. The caller leaves
    // the remark empty on 0.
    if (status >= 1 && status <= 7)
        return 51636u + static_cast<unsigned>(status);
    return status == 18 ? 51644u : 0u;
}

// The nine columns: title and width.
struct WaveListColumn {
    unsigned title;
    int width;
};
// InitListColumns places headings by their position here, while the cells are written through the
// m_col members. Reordering or inserting an entry means changing those indices too, or values land
// under the wrong heading.
constexpr WaveListColumn kWaveListColumns[] = {
    {kWaveListNumber, 80}, {kWaveListTime, 160}, {kWaveListSys, 80},    {kWaveListMap, 80},   {kWaveListDia, 80},
    {kWaveListHr, 80},     {kWaveListPulse, 80}, {kWaveListRemark, 80}, {kWaveListPrint, 80},
};

// The thirteen buttons and their own pictures.
struct WaveListButton {
    int id;
    const char* picture;
};
// %1 stands for the button state 0 to 3 and is filled in by InitButtonSkins, so the print button
// loads AbpPrint_0.bmp to AbpPrint_3.bmp.
constexpr WaveListButton kWaveListButtons[] = {
    {IDC_ABP_WAVE_PRINT, "AbpPrint_%1.bmp"},        {IDC_ABP_WAVE_DEL_BP, "AbpDelB_%1.bmp"},
    {IDC_ABP_WAVE_RESTORE_BP, "AbpRecovB_%1.bmp"},  {IDC_ABP_WAVE_DEL_HR, "AbpDelHR_%1.bmp"},
    {IDC_ABP_WAVE_RESTORE_HR, "AbpRecovHR_%1.bmp"}, {IDC_ABP_WAVE_MOD_HR, "AbpModHR_%1.bmp"},
    {IDC_ABP_WAVE_DELETE_FOREVER, "AbpDelEver_%1.bmp"}, {IDC_ABP_WAVE_EXPORT, "AbpExp_%1.bmp"},
    {IDC_ABP_WAVE_ZOOM_IN, "AbpLarge_%1.bmp"},      {IDC_ABP_WAVE_ZOOM_OUT, "AbpSmall_%1.bmp"},
    {IDC_ABP_WAVE_RELOCATE, "AbpResp_%1.bmp"},      {IDC_ABP_WAVE_CALC_RATIO, "AbpCalcR_%1.bmp"},
    {IDC_ABP_WAVE_RECALC_ALL, "ApbCalcBP_%1.bmp"},
};
// The edit controls a user of client type 0 cannot use.
constexpr int kWaveListEditControls[] = {IDC_ABP_WAVE_PRINT,     IDC_ABP_WAVE_DEL_BP,         IDC_ABP_WAVE_RESTORE_BP,
                                         IDC_ABP_WAVE_DEL_HR,    IDC_ABP_WAVE_RESTORE_HR,     IDC_ABP_WAVE_MOD_HR,
                                         IDC_ABP_WAVE_DELETE_FOREVER, IDC_ABP_WAVE_EXPORT,    IDC_ABP_WAVE_SHOW_WAVE,
                                         IDC_ABP_WAVE_SHOW_FAILED};
// The wave tools, shown with the wave view.
constexpr int kWaveListWaveTools[] = {IDC_ABP_WAVE_ZOOM_IN, IDC_ABP_WAVE_ZOOM_OUT, IDC_ABP_WAVE_RELOCATE,
                                      IDC_ABP_WAVE_CALC_RATIO, IDC_ABP_WAVE_RECALC_ALL};
// The bottom line of the list area, left to right.
constexpr int kWaveListBottomLine[] = {IDC_ABP_WAVE_PRINT,    IDC_ABP_WAVE_DEL_BP,  IDC_ABP_WAVE_RESTORE_BP,
                                       IDC_ABP_WAVE_DEL_HR,   IDC_ABP_WAVE_RESTORE_HR, IDC_ABP_WAVE_MOD_HR,
                                       IDC_ABP_WAVE_DELETE_FOREVER, IDC_ABP_WAVE_EXPORT};

// Shown in place of a value that is excluded but can be restored. The number itself stays in the
// reading, which is how the restore actions can write it back.
const QString kWaveListExcluded = QStringLiteral("...");

// One chooser is shared by every page in the process. It is a function-local static, so it is
// constructed on first use, and it is returned by reference so that SetSaveFileChooser can replace
// it.
CAbpWaveDlg::SaveFileChooser& WaveListChooser()
{
    static CAbpWaveDlg::SaveFileChooser chooser;
    return chooser;
}

QString WaveListChooseFile(const QString& offered)
{
    // An installed chooser replaces the file dialog entirely, and its answer is returned
    // unchanged. An empty string means that no file was chosen.
    if (WaveListChooser())
        return WaveListChooser()(offered);
    QFileDialog dialog(nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.setNameFilter(QStringLiteral("Excel 2007(*.xlsx)"));
    dialog.selectFile(offered);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// Shows a modal question or notice and returns the button result, which callers compare with IDOK.
// The layout argument selects the buttons, so a plain notice can ignore the result.
int WaveListAsk(QWidget* parent, unsigned text, const QString& caption, int layout)
{
    CVelmoraMessageBox box(AbpText(text), caption, layout, 1, parent);
    return box.DoModal();
}

}  // namespace

CAbpWaveDlg::SaveFileChooser CAbpWaveDlg::SetSaveFileChooser(SaveFileChooser chooser)
{
    // The old chooser is moved out and handed back so that the caller can reinstate it later. The
    // moved-from slot is overwritten on the next line before anything can use it.
    SaveFileChooser previous = std::move(WaveListChooser());
    WaveListChooser() = std::move(chooser);
    return previous;
}

CAbpWaveDlg::CAbpWaveDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_ABP_WAVE, parent)
{
    OnInitDialog();
}

// Runs the closing sequence if nobody has called DestroyWindow yet. Unsaved edits can therefore
// raise the modal save question from inside the destructor, while the widget and its parent still
// exist.
CAbpWaveDlg::~CAbpWaveDlg() { DestroyWindow(); }

CVelmoraBTN* CAbpWaveDlg::Button(int controlId) const { return ui::FindChildById<CVelmoraBTN>(this, controlId); }

QCheckBox* CAbpWaveDlg::CheckBox(int controlId) const { return ui::FindChildById<QCheckBox>(this, controlId); }

// The order matters: the columns must exist before cells are filled, the case data must be loaded
// before RefreshPage reads it, and the wave view must exist before m_initialised lets resizeEvent
// lay the page out. The signals are connected last, so filling the list and focusing the first row
// trigger no handler.
void CAbpWaveDlg::OnInitDialog()
{
    abpreview::ApplyTemplateTexts(this);
    m_list = ui::FindChildById<QTableWidget>(this, IDC_ABP_WAVE_LIST);
    // A template without the list still gets a working table under the same control id, so the
    // rest of the class can use m_list without a null check.
    if (m_list == nullptr) {
        m_list = new QTableWidget(this);
        ui::SetControlId(m_list, IDC_ABP_WAVE_LIST);
    }
    m_pWaveView = std::make_unique<CAbpWaveDrawDlg>(this);
    m_pWaveView->hide();
    InitListColumns();
    LoadCaseData();
    RefreshPage();
    m_initialised = true;
    FocusRow(0);
    InitButtonSkins();

    // Maps each control to its member function. A control missing from the template is skipped in
    // the loop below, so an entry here does not require the button to exist.
    const std::pair<int, void (CAbpWaveDlg::*)()> handlers[] = {
        {IDC_ABP_WAVE_PRINT, &CAbpWaveDlg::OnTogglePrint},
        {IDC_ABP_WAVE_DEL_BP, &CAbpWaveDlg::OnDeleteBp},
        {IDC_ABP_WAVE_RESTORE_BP, &CAbpWaveDlg::OnRestoreBp},
        {IDC_ABP_WAVE_DEL_HR, &CAbpWaveDlg::OnDeleteHr},
        {IDC_ABP_WAVE_RESTORE_HR, &CAbpWaveDlg::OnRestoreHr},
        {IDC_ABP_WAVE_DELETE_FOREVER, &CAbpWaveDlg::OnDeleteForever},
        {IDC_ABP_WAVE_EXPORT, &CAbpWaveDlg::OnExportExcel},
        {IDC_ABP_WAVE_ZOOM_IN, &CAbpWaveDlg::OnZoomIn},
        {IDC_ABP_WAVE_ZOOM_OUT, &CAbpWaveDlg::OnZoomOut},
        {IDC_ABP_WAVE_MOD_HR, &CAbpWaveDlg::OnModifyHr},
        {IDC_ABP_WAVE_RELOCATE, &CAbpWaveDlg::OnRelocateWave},
        {IDC_ABP_WAVE_RECALC_ALL, &CAbpWaveDlg::OnRecalcAllBp},
        {IDC_ABP_WAVE_CALC_RATIO, &CAbpWaveDlg::OnCalcCoefficients},
        {IDC_ABP_WAVE_SHOW_WAVE, &CAbpWaveDlg::OnShowWave},
        {IDC_ABP_WAVE_SHOW_FAILED, &CAbpWaveDlg::OnShowFailedWaves},
    };
    for (const auto& [id, handler] : handlers)
        if (auto* button = ui::FindChildById<QAbstractButton>(this, id))
            connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    // A row that becomes current is shown in the wave view when the view is up.
    connect(m_list, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // The row is -1 when the table has no current cell, as can happen while the list is being
        // emptied for a refill, and nothing is sent then.
        if (m_pWaveView != nullptr && m_pWaveView->isVisible() && row >= 0)
            SendToWaveView(kAbpWaveShow, row);
    });
}

void CAbpWaveDlg::InitListColumns()
{
    // Exactly one whole row can be selected, which is what lets SelectionMark and the edit actions
    // work from the current row alone. Cells are not editable in place, so changes go through the
    // buttons and reach the reading as well as the text.
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();
    m_list->setColumnCount(static_cast<int>(std::size(kWaveListColumns)));
    for (int c = 0; c < m_list->columnCount(); ++c) {
        auto* head = new QTableWidgetItem(AbpText(kWaveListColumns[c].title));
        head->setTextAlignment(Qt::AlignCenter);
        m_list->setHorizontalHeaderItem(c, head);
        m_list->setColumnWidth(c, kWaveListColumns[c].width);
    }
    // The controls are disabled rather than hidden, so the layout stays the same for every client
    // type. This runs once during initialisation.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0)
        for (int id : kWaveListEditControls)
            if (QWidget* control = ui::FindChildById(this, id))
                control->setEnabled(false);
}

void CAbpWaveDlg::InitButtonSkins()
{
    for (const WaveListButton& b : kWaveListButtons) {
        CVelmoraBTN* button = Button(b.id);
        if (button == nullptr)
            continue;
        button->SetStyle(1);
        button->SetBmpFormat(4, 4);
        button->SetFontSize(10, 600, QStringLiteral("微软雅黑"));
        button->SetGapFromLeft(3);
        for (int s = 0; s < 4; ++s) {
            // The background picture is shared by all the buttons, and the icon on top comes from
            // the button's own pattern. Both are set for each of the four states.
            button->SetOneBmp(s, QStringLiteral("button_%1.bmp").arg(s), VELMORA_BMP_BACKGROUND);
            button->SetOneBmp(s, QString::fromLatin1(b.picture).arg(s), VELMORA_BMP_ICON);
        }
    }
}

// Fills the page's working members from the case. Edits are made in m_readings and m_analysisArgu
// and handed back only by AskSaveChanges, so calling this again discards whatever has not been
// saved.
void CAbpWaveDlg::LoadCaseData()
{
    CAbpDataMgr* data = CAbpDataMgr::GetInstance();
    data->GetAbpSummaryResult(m_summary);
    data->GetAbpBpInfo(m_readings);
    CEnvSingleton::Instance()->GetCfgABPAna(m_analysisArgu);
    CPatientManager::GetPatientInInstance()->GetRecordInfo(m_recordInfo);
}

void CAbpWaveDlg::RefreshPage()
{
    // The ratio is stored as a fraction, so 0.9567 is shown as 95.67%.
    if (auto* label = ui::FindChildById<QLabel>(this, IDC_ABP_WAVE_SUCCESS))
        label->setText(QString::asprintf("%.2f%%", static_cast<double>(m_summary.successRatio) * 100.0));
    if (auto* label = ui::FindChildById<QLabel>(this, IDC_ABP_WAVE_SYS_RATIO))
        label->setText(QString::number(m_analysisArgu.SysRatio));
    if (auto* label = ui::FindChildById<QLabel>(this, IDC_ABP_WAVE_DIA_RATIO))
        label->setText(QString::number(m_analysisArgu.DiaRatio));
    FillReadingList();
}

// With which equal to 1 the systolic value is used, with any other value the diastolic one. The
// data manager decides whether the limit is exceeded, and then an arrow follows the number, for
// example \"150 ↑\".
QString CAbpWaveDlg::PressureText(const SAbpBpInfo& r, int which) const
{
    const int value = which == 1 ? r.sys : r.dia;
    QString text = QString::number(value);
    if (CAbpDataMgr::GetInstance()->IsBpAboveUpLimit(r, which) != 0)
        text += QStringLiteral(" ↑");
    return text;
}

void CAbpWaveDlg::SetCell(int row, int column, const QString& text)
{
    // Rows outside the table are ignored. The column is not checked here, so callers must pass one
    // of the m_col indices.
    if (row < 0 || row >= m_list->rowCount())
        return;
    QTableWidgetItem* item = m_list->item(row, column);
    // Cells start without an item and get a centred one on first use. The table takes ownership
    // through setItem, and later calls only replace the text.
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        m_list->setItem(row, column, item);
    }
    item->setText(text);
}

void CAbpWaveDlg::ShowPressureCells(int row, const SAbpBpInfo& r)
{
    SetCell(row, m_colSys, PressureText(r, 1));
    SetCell(row, m_colMap, QString::number(r.map));
    SetCell(row, m_colDia, PressureText(r, 2));
    SetCell(row, m_colPulse, QString::number(r.pulsePressure));
}

// Rebuilds the table and the row-to-reading map together. With failed readings hidden, rows and
// readings differ: if reading 1 of 0 to 3 failed, rows 0, 1, 2 map to readings 0, 2, 3 and are
// numbered 1, 2, 3. Emptying the table loses the selection, so callers that want to keep it call
// FocusRow afterwards.
void CAbpWaveDlg::FillReadingList()
{
    m_list->setRowCount(0);
    const QCheckBox* failedBox = CheckBox(IDC_ABP_WAVE_SHOW_FAILED);
    const bool showFailed = failedBox != nullptr && failedBox->isChecked();
    m_rowToReading.clear();
    m_rowToReading.reserve(m_readings.size());
    for (std::size_t i = 0; i < m_readings.size(); ++i) {
        const SAbpBpInfo& r = m_readings[i];
        if (!showFailed && !AbpReadingSuccessful(r))
            continue;
        const int row = static_cast<int>(m_rowToReading.size());
        // The new row's index equals the map's size before this push, which keeps m_rowToReading
        // aligned with the table. Both must grow in the same step.
        m_rowToReading.push_back(static_cast<unsigned>(i));
        m_list->insertRow(row);
        SetCell(row, m_colNumber, QString::number(row + 1));
        SetCell(row, m_colTime, abpview::ReadingTime(m_recordInfo.BeginRecordTime, r, "%Y-%m-%d %H:%M:%S"));
        // A failed reading shows only its number, time and, where a text exists for the code, the
        // reason. Its value cells and print mark stay empty.
        if (!AbpReadingSuccessful(r)) {
            if (const unsigned text = WaveListFailureText(r.status); text != 0)
                SetCell(row, m_colRemark, AbpText(text));
            continue;
        }
        if (r.status == kAbpStatusManual)
            SetCell(row, m_colRemark, AbpText(kWaveListManual));
        // The exclusion state decides which cells show numbers. Excluding the pressure also blanks
        // the mean and pulse pressure but leaves the heart rate visible, and excluding the rate
        // does the reverse.
        switch (r.exclusion) {
        case kAbpExcludePressure:
            for (int c : {m_colSys, m_colMap, m_colDia, m_colPulse})
                SetCell(row, c, kWaveListExcluded);
            SetCell(row, m_colHr, QString::number(r.heartRate));
            break;
        case kAbpExcludeRate:
            ShowPressureCells(row, r);
            SetCell(row, m_colHr, kWaveListExcluded);
            break;
        case kAbpExcludeBoth:
            for (int c : {m_colSys, m_colMap, m_colDia, m_colHr, m_colPulse})
                SetCell(row, c, kWaveListExcluded);
            break;
        case kAbpExcludeDeleted:
            for (int c : {m_colSys, m_colMap, m_colDia, m_colHr, m_colPulse})
                SetCell(row, c, QStringLiteral("*"));
            // Replaces the manual remark that may have been written above, so a deleted manual
            // reading is labelled as deleted.
            SetCell(row, m_colRemark, AbpText(kWaveListDeleted));
            break;
        default:
            ShowPressureCells(row, r);
            SetCell(row, m_colHr, QString::number(r.heartRate));
            break;
        }
        if (r.printMark == 1)
            SetCell(row, m_colPrint, AbpText(kWaveListPrint));
    }
}

int CAbpWaveDlg::SelectionMark() const { return m_list != nullptr ? m_list->currentRow() : -1; }

// An out-of-range row is ignored, including the -1 that SelectionMark returns without a selection.
// Callers can therefore pass back a remembered row after a refill without checking it.
void CAbpWaveDlg::SelectRow(int row)
{
    if (row >= 0 && row < m_list->rowCount())
        m_list->setCurrentCell(row, 0);
}

void CAbpWaveDlg::FocusRow(int row)
{
    m_list->setFocus();
    SelectRow(row);
}

// Translates the current table row into a reading through m_rowToReading, and also hands back the
// row for updating cells. Returns null without a selection or when an index is out of range. The
// pointer refers into m_readings, so it must not be kept across anything that reloads or resizes
// that vector.
SAbpBpInfo* CAbpWaveDlg::SelectedReading(int& row)
{
    row = SelectionMark();
    if (row < 0 || static_cast<std::size_t>(row) >= m_rowToReading.size())
        return nullptr;
    const unsigned index = m_rowToReading[static_cast<std::size_t>(row)];
    return index < m_readings.size() ? &m_readings[index] : nullptr;
}

void CAbpWaveDlg::SendToWaveView(int command, int row)
{
    if (m_pWaveView != nullptr)
        ui::SendWindowMessage(m_pWaveView.get(), WM_ABP_WAVE_VIEW, static_cast<uintptr_t>(command), row);
}

// --- edit actions ---

void CAbpWaveDlg::OnTogglePrint()
{
    int row = -1;
    SAbpBpInfo* r = SelectedReading(row);
    if (r == nullptr)
        return;
    if (!AbpPressureUsable(*r)) {
        WaveListAsk(this, kWaveListChooseValid, AbpText(kWaveListCaption), VELMORA_MB_OK);
        return;
    }
    r->printMark = r->printMark != 0 ? 0 : 1;
    SetCell(row, m_colPrint, r->printMark != 0 ? AbpText(kWaveListPrint) : QString());
    // A print mark alone is the lighter change, recorded as -1. It must not overwrite 1, because
    // AskSaveChanges would then write the result without recalculating for the other edits.
    if (m_modifyState != 1)
        m_modifyState = -1;
}

// Moves the selected reading from one exclusion state to another using two from/to pairs, and
// marks the page as changed. Returns null, with nothing modified, when no successful reading is
// selected or its state matches neither pair, so deleting a pressure twice has no second effect.
SAbpBpInfo* CAbpWaveDlg::StepExclusion(int& row, const int16_t (&steps)[2][2])
{
    SAbpBpInfo* r = SelectedReading(row);
    if (r == nullptr || !AbpReadingSuccessful(*r))
        return nullptr;
    for (const auto& [from, to] : steps)
        if (r->exclusion == from) {
            r->exclusion = to;
            m_modifyState = 1;
            // Returning at the first match keeps the second pair from being applied to the state
            // just set.
            return r;
        }
    return nullptr;
}

void CAbpWaveDlg::OnDeleteBp()
{
    int row = -1;
    // Pressure and rate are excluded independently: a reading with only its rate excluded goes to
    // both excluded, not to pressure alone. The restore actions use the same pairs in reverse.
    SAbpBpInfo* r = StepExclusion(row, {{kAbpExcludeNone, kAbpExcludePressure}, {kAbpExcludeRate, kAbpExcludeBoth}});
    if (r == nullptr)
        return;
    // A reading without its pressure also loses its print mark. OnRestoreBp brings the pressure
    // cells back but not the mark, which has to be set again.
    r->printMark = 0;
    for (int c : {m_colSys, m_colMap, m_colDia, m_colPulse})
        SetCell(row, c, kWaveListExcluded);
    SetCell(row, m_colPrint, QString());
    SendToWaveView(kAbpWaveShow, row);
}

void CAbpWaveDlg::OnRestoreBp()
{
    int row = -1;
    SAbpBpInfo* r = StepExclusion(row, {{kAbpExcludePressure, kAbpExcludeNone}, {kAbpExcludeBoth, kAbpExcludeRate}});
    if (r == nullptr)
        return;
    ShowPressureCells(row, *r);
    SendToWaveView(kAbpWaveShow, row);
}

void CAbpWaveDlg::OnDeleteHr()
{
    int row = -1;
    if (StepExclusion(row, {{kAbpExcludeNone, kAbpExcludeRate}, {kAbpExcludePressure, kAbpExcludeBoth}}) == nullptr)
        return;
    SetCell(row, m_colHr, kWaveListExcluded);
    FocusRow(row);
}

void CAbpWaveDlg::OnRestoreHr()
{
    int row = -1;
    const SAbpBpInfo* r =
        StepExclusion(row, {{kAbpExcludeRate, kAbpExcludeNone}, {kAbpExcludeBoth, kAbpExcludePressure}});
    if (r == nullptr)
        return;
    SetCell(row, m_colHr, QString::number(r->heartRate));
    FocusRow(row);
}

void CAbpWaveDlg::OnModifyHr()
{
    int row = -1;
    SAbpBpInfo* r = SelectedReading(row);
    if (r == nullptr)
        return;
    if (!AbpRateUsable(*r)) {
        WaveListAsk(this, kWaveListChooseValid, AbpText(kWaveListCaption), VELMORA_MB_OK);
        return;
    }
    CAbpWaveModHrDlg dialog;
    // The dialog starts from the current rate and is read back only after OK. Cancelling leaves
    // the reading and the change state untouched.
    dialog.m_hr = r->heartRate;
    if (dialog.DoModal() != ui::IDOK)
        return;
    r->heartRate = static_cast<int16_t>(dialog.m_hr);
    SetCell(row, m_colHr, QString::number(r->heartRate));
    m_modifyState = 1;
    FocusRow(row);
}

void CAbpWaveDlg::OnDeleteForever()
{
    int row = -1;
    SAbpBpInfo* r = SelectedReading(row);
    if (r == nullptr || !AbpReadingSuccessful(*r) || r->exclusion == kAbpExcludeDeleted)
        return;
    // Permanent deletion is confirmed first because none of the restore actions has a step out of
    // the deleted state. The change still lives only in m_readings until it is saved, so declining
    // the save question brings the reading back.
    if (ui::MessageBox(this, AbpText(kWaveListDeleteQuestion), AbpText(kWaveListCaption), ui::MB_YESNO) != ui::IDYES)
        return;
    r->exclusion = kAbpExcludeDeleted;
    r->printMark = 0;
    for (int c : {m_colSys, m_colMap, m_colDia, m_colHr, m_colPulse})
        SetCell(row, c, QStringLiteral("***"));
    SetCell(row, m_colRemark, AbpText(kWaveListDeleted));
    SetCell(row, m_colPrint, QString());
    m_modifyState = 1;
}

// --- recomputation ---

void CAbpWaveDlg::OnRelocateWave()
{
    int row = -1;
    SAbpBpInfo* r = SelectedReading(row);
    if (r == nullptr || !AbpPressureUsable(*r))
        return;
    // The data manager needs the position in m_readings, which differs from the table row whenever
    // failed readings are hidden. SelectedReading has already checked that the row is within the
    // map.
    const int index = static_cast<int>(m_rowToReading[static_cast<std::size_t>(row)]);
    // A nonzero result means the recomputation did not succeed, and the list and change state are
    // then left as they are.
    if (CAbpDataMgr::GetInstance()->AbpOscilloItemBp(m_readings, index, m_analysisArgu.SysRatio,
                                                      m_analysisArgu.DiaRatio) != 0)
        return;
    FillReadingList();
    FocusRow(row);
    m_modifyState = 1;
}

// Recomputes every successful reading with the current coefficients, whatever its exclusion state.
// Readings whose recomputation fails are passed over, and the page counts as changed if at least
// one succeeded.
void CAbpWaveDlg::OnRecalcAllBp()
{
    const int row = SelectionMark();
    CAbpDataMgr* data = CAbpDataMgr::GetInstance();
    bool changed = false;
    for (std::size_t i = 0; i < m_readings.size(); ++i)
        if (AbpReadingSuccessful(m_readings[i]) &&
            data->AbpOscilloItemBp(m_readings, static_cast<int>(i), m_analysisArgu.SysRatio,
                                   m_analysisArgu.DiaRatio) == 0)
            changed = true;
    if (changed)
        m_modifyState = 1;
    FillReadingList();
    FocusRow(row);
}

void CAbpWaveDlg::OnCalcCoefficients()
{
    int row = -1;
    SAbpBpInfo* r = SelectedReading(row);
    if (r == nullptr || !AbpPressureUsable(*r))
        return;
    const std::size_t index = m_rowToReading[static_cast<std::size_t>(row)];
    // The ratio calculation is given m_readings itself, so a copy of the reading is taken
    // beforehand. If the user rejects the proposed coefficients, the copy restores it.
    const SAbpBpInfo kept = *r;
    int sysRatio = 0;
    int diaRatio = 0;
    if (CAbpDataMgr::GetInstance()->AbpOscilloItemRatio(m_readings, static_cast<int>(index), sysRatio, diaRatio) != 0) {
        WaveListAsk(this, kWaveListChoosePositions, QString(), VELMORA_MB_OK);
        return;
    }
    CVelmoraMessageBox box(AbpFormat(kWaveListRatioQuestion, sysRatio, diaRatio), AbpText(kWaveListCaption),
                           VELMORA_MB_OKCANCEL, 1, this);
    if (box.DoModal() != ui::IDOK) {
        m_readings[index] = kept;
        return;
    }
    // From here on OnRelocateWave and OnRecalcAllBp use the accepted coefficients. The other
    // readings are not recomputed by this action, and the configuration receives the new values
    // only when the page is saved.
    m_analysisArgu.SysRatio = sysRatio;
    m_analysisArgu.DiaRatio = diaRatio;
    RefreshPage();
    FocusRow(row);
    m_modifyState = 1;
}

// --- the wave view and layout ---

void CAbpWaveDlg::OnShowWave() { LayoutControls(); }

void CAbpWaveDlg::OnZoomIn()
{
    if (m_pWaveView != nullptr && m_pWaveView->isVisible())
        SendToWaveView(kAbpWaveGainUp, SelectionMark());
}

void CAbpWaveDlg::OnZoomOut()
{
    if (m_pWaveView != nullptr && m_pWaveView->isVisible())
        SendToWaveView(kAbpWaveGainDown, SelectionMark());
}

void CAbpWaveDlg::OnShowFailedWaves()
{
    FillReadingList();
    if (m_list->rowCount() > 0)
        FocusRow(0);
}

// With the wave shown, the page is split in half and the list takes the odd pixel: a height of 701
// gives 350 to the wave and 351 to the list. Otherwise the list gets the whole page. Needs the
// wave view and the list to exist, which is why resizeEvent waits for m_initialised.
void CAbpWaveDlg::LayoutControls()
{
    const QRect client = rect();
    const QCheckBox* box = CheckBox(IDC_ABP_WAVE_SHOW_WAVE);
    const bool showWave = box != nullptr && box->isChecked();
    for (int id : kWaveListWaveTools)
        if (QWidget* tool = ui::FindChildById(this, id))
            tool->setVisible(showWave);
    if (!showWave) {
        m_pWaveView->hide();
        LayoutListArea(client);
        return;
    }
    const int half = client.height() / 2;
    LayoutWaveArea(QRect(client.left(), client.top(), client.width(), half));
    LayoutListArea(QRect(client.left(), client.top() + half, client.width(), client.height() - half));
    m_pWaveView->show();
    // Sent after the view has its geometry and is visible, so that it shows the current row rather
    // than whatever it held while hidden. Row changes are not forwarded to a hidden view.
    SendToWaveView(kAbpWaveShow, SelectionMark());
}

void CAbpWaveDlg::LayoutWaveArea(const QRect& area)
{
    int x = area.left() + 10;
    const int y = area.top() + 10;
    int buttonHeight = 0;
    for (int id : kWaveListWaveTools)
        if (QWidget* tool = ui::FindChildById(this, id)) {
            tool->move(x, y);
            x += tool->width() + 3;
            buttonHeight = std::max(buttonHeight, tool->height());
        }
    // The view starts below the tallest tool found. For an area 400 high starting at 0 with tools
    // 30 high, it starts at 43 and is 357 high. QRect::bottom() is the last pixel inside, hence
    // the added 1, and std::max keeps the size positive in a very small window.
    const int viewTop = y + buttonHeight + 3;
    m_pWaveView->setGeometry(area.left() + 10, viewTop, std::max(1, area.width() - 20),
                             std::max(1, area.bottom() + 1 - viewTop));
}

void CAbpWaveDlg::LayoutListArea(const QRect& area)
{
    const struct {
        int id;
        int gap;
    } line[] = {{IDC_ABP_WAVE_SUCCESS_CAPTION, 13}, {IDC_ABP_WAVE_SUCCESS, 3},     {IDC_ABP_WAVE_SYS_RATIO_CAPTION, 30},
                {IDC_ABP_WAVE_SYS_RATIO, 3},        {IDC_ABP_WAVE_DIA_RATIO_CAPTION, 30}, {IDC_ABP_WAVE_DIA_RATIO, 3},
                {IDC_ABP_WAVE_SHOW_FAILED, 30},     {IDC_ABP_WAVE_SHOW_WAVE, 30}};
    int x = area.left();
    for (const auto& item : line)
        if (QWidget* control = ui::FindChildById(this, item.id)) {
            // The gap is added only for controls that exist, so a missing one leaves no hole in
            // the line.
            x += item.gap;
            control->move(x, area.top() + 10);
            x += control->width();
        }
    // Of the 90 pixels taken off, 40 are for the line above and 50 for the buttons below. In an
    // area 500 high the list ends at 450, and a button 30 high sits from 460 to 490.
    m_list->setGeometry(area.left() + 10, area.top() + 40, std::max(1, area.width() - 20),
                        std::max(1, area.height() - 90));
    x = 10;
    for (int id : kWaveListBottomLine)
        if (QWidget* button = ui::FindChildById(this, id)) {
            button->move(x, area.bottom() + 1 - 10 - button->height());
            x += button->width() + 3;
        }
}

void CAbpWaveDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Resize events can arrive before OnInitDialog has created the list and the wave view that
    // LayoutControls uses.
    if (m_initialised)
        LayoutControls();
}

// --- leaving the page ---

bool CAbpWaveDlg::AskSaveChanges()
{
    // Returns true when nothing was saved, either because there were no changes or because the
    // user declined, and false after a save. Callers use false as the signal to tell the parent
    // about new results.
    if (m_modifyState == 0)
        return true;
    const int state = m_modifyState;
    // Cleared before the modal box opens, so a hide or close that happens during the question does
    // not ask again. The kind of change is kept in state for the choice below.
    m_modifyState = 0;
    if (WaveListAsk(this, kWaveListSaveQuestion, AbpText(kWaveListCaption), VELMORA_MB_OKCANCEL) != ui::IDOK)
        return true;
    // The case's settings go into memory and, with the results, into its result file; the
    // settings file keeps the defaults of every other case.
    CEnvSingleton::Instance()->SetCfgABPAna(m_analysisArgu);
    CAbpDataMgr* data = CAbpDataMgr::GetInstance();
    data->SetAbpBpInfo(m_readings);
    // Edited values require the whole case to be recalculated, while a state of -1 needs only the
    // result written.
    if (state == 1)
        data->ReCalcAll();
    else
        data->WriteResult();  // print marks only: kept with the case
    return false;
}

void CAbpWaveDlg::hideEvent(QHideEvent* event)
{
    // The page itself hidden (another page chosen, or the review closing), not the dialog.
    if (isHidden() && m_initialised && !m_destroyed && m_modifyState != 0) {
        // The state was nonzero on entry, so true can only mean that the user declined. Reloading
        // then drops the edits, and the page shows the stored case when it is opened again.
        if (AskSaveChanges()) {
            LoadCaseData();
            RefreshPage();
        } else if (parentWidget() != nullptr) {
            ui::SendWindowMessage(parentWidget(), WM_ABP_REANALYSIS, CVelmoraAbpMainDlg::eWndWave, 0);
        }
    }
    CVelmoraBaseWnd::hideEvent(event);
}

void CAbpWaveDlg::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    // Carries out the reload requested by WM_ABP_REANALYSIS. The flag is cleared at the end, so
    // later shows keep the user's place in the list.
    if (m_reloadPending) {
        LoadCaseData();
        RefreshPage();
        FocusRow(0);
        m_reloadPending = false;
    }
}

bool CAbpWaveDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_ABP_REANALYSIS) {
        // Only notes that the data is out of date. The reload itself waits for the next show
        // event, so a hidden page does no work.
        m_reloadPending = true;
        result = 1;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

void CAbpWaveDlg::DestroyWindow()
{
    // Reached both from an explicit close and from the destructor, so the flag makes the second
    // call do nothing. It also stops hideEvent from asking once the page is closed.
    if (m_destroyed)
        return;
    if (!AskSaveChanges() && parentWidget() != nullptr)
        ui::SendWindowMessage(parentWidget(), WM_ABP_REANALYSIS, CVelmoraAbpMainDlg::eWndWave, 0);
    m_destroyed = true;
    m_pWaveView.reset();
}

// --- the spreadsheet export ---

void CAbpWaveDlg::OnExportExcel()
{
    // The offered name is the current time to the second, for example 20240131093005 for 09:30:05
    // on 31 January 2024.
    const QString offered = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString path = WaveListChooseFile(offered);
    if (path.isEmpty())
        return;
    const QFileInfo chosen(path);
    const QString fileName = chosen.fileName();
    // Adds the extension when the chosen name lacks it, so \"week\" is written to week.xlsx. This
    // also covers names from an installed chooser, which bypass the dialog's default suffix.
    if (chosen.suffix() != QStringLiteral("xlsx"))
        path += QStringLiteral(".xlsx");
    // No message either way, as the export always was.
    AbpWriteMeasurementBook(std::filesystem::path(path.toStdString()), fileName, m_readings,
                            m_recordInfo.BeginRecordTime);
}

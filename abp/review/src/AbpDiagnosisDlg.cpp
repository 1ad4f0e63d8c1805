// The ABP review's diagnosis and report page.
#include <VelmoraAbpMajor/AbpDiagnosisDlg.h>
#include <VelmoraAbpMajor/AbpPrintMgr.h>
#include <VelmoraAbpMajor/AbpProgressDlgs.h>
#include <VelmoraAbpMajor/AbpReviewText.h>

#include "AbpTemplate.h"

#include <VelmoraAbpDataMgr/AbpDataMgr.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintManager.h>
#include <HolterHtmlView/VelmoraShowHtml.h>
#include <HolterWidgets/DrawHistogramBase.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <platform/Folders.h>
#include <platform/Process.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QHideEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <filesystem>

namespace {

// The report items: list text, pages (0: one page; else the data manager's count with the rows
// or waves per page).
struct AbpDiagItemRow {
    // Passed to AbpText for the row's caption when InitControls fills the list. The wave row is
    // the exception: its caption comes from WaveItemText, which adds a number to the text.
    unsigned textId;
    int rowsPerPage;
};

// Indexed by item number. The list rows, the flag arrays of LoadReportSettings and
// OnBnClickedSaveReportSettings and the low half of each m_pages entry use the same numbers, so a
// changed order has to be made in all of them. The rows with a page size are the ones
// OnPreparePages has a case for.
constexpr AbpDiagItemRow kAbpDiagItems[CAbpDiagnosisDlg::kItemCount] = {
    {51579, 0}, {51580, 0}, {51581, 0}, {51582, 0}, {51583, CAbpPrintMgr::kTableRowsPerPage},
    {51584, CAbpPrintMgr::kTableRowsPerPage}, {51585, CAbpPrintMgr::kTableRowsPerPage}, {51586, 0},
    {51587, CAbpPrintMgr::kWavesPerPage},
};

// Caption of the boxes raised by saving, by the preview and by the questions on hiding; the PDF
// export uses kAbpDiagTextExportPdf instead.
constexpr unsigned kAbpDiagTextReport = 51578;        // "报告"
// Caption of the save button when GetVeriyFlag() is 2; the click runs the same handler under
// either caption.
constexpr unsigned kAbpDiagTextApprove = 51588;       // "审核通过"
constexpr unsigned kAbpDiagTextSave = 51589;          // "保存结论"
constexpr unsigned kAbpDiagTextNoItem = 51590;        // "请选择要导出PDF的项目"
constexpr unsigned kAbpDiagTextExportPdf = 51591;     // "导出PDF"
constexpr unsigned kAbpDiagTextFailed = 51645;        // "失败"
constexpr unsigned kAbpDiagTextDone = 51666;          // "操作成功"
constexpr unsigned kAbpDiagTextTooLong = 51669;       // "字符总长度必须小于1000！"
// The two questions AskSaveChanges puts, one for each edit with unsaved changes.
constexpr unsigned kAbpDiagTextAskConclusion = 51670;
constexpr unsigned kAbpDiagTextAskTemplate = 51671;
constexpr unsigned kAbpDiagTextOpenFolder = 51677;    // "打开目录？"

// Every skinned button of the page.
constexpr int kAbpDiagButtons[] = {
    IDC_ABP_DIAG_SAVE_CONCLUSION, IDC_ABP_DIAG_CLEAR_CONCLUSION, IDC_ABP_DIAG_READ_CONCLUSION,
    IDC_ABP_DIAG_CONSULTATION,    IDC_ABP_DIAG_SAVE_TEMPLATE,    IDC_ABP_DIAG_CLEAR_TEMPLATE,
    IDC_ABP_DIAG_READ_TEMPLATE,   IDC_ABP_DIAG_COPY,             IDC_ABP_DIAG_PASTE,
    IDC_ABP_DIAG_PREVIEW,         IDC_ABP_DIAG_MAKE_PDF,         IDC_ABP_DIAG_SAVE_ITEMS,
    IDC_ABP_DIAG_LOAD_ITEMS,
};
// Bottom row of the conclusion side: from the left, and from the right going leftwards.
constexpr int kAbpDiagRowLeft[] = {IDC_ABP_DIAG_SAVE_CONCLUSION, IDC_ABP_DIAG_CLEAR_CONCLUSION,
                                   IDC_ABP_DIAG_READ_CONCLUSION, IDC_ABP_DIAG_CONSULTATION};
// Listed from the right edge inwards: LayoutControls subtracts a button's width before placing it,
// so the first entry ends up rightmost.
constexpr int kAbpDiagRowRight[] = {IDC_ABP_DIAG_PASTE, IDC_ABP_DIAG_COPY, IDC_ABP_DIAG_READ_TEMPLATE,
                                    IDC_ABP_DIAG_CLEAR_TEMPLATE, IDC_ABP_DIAG_SAVE_TEMPLATE};
// Pixels left between neighbouring buttons, used for the row from the left and the row from the
// right alike.
constexpr int kAbpDiagButtonGap = 5;

// The A4 sheet in tenths of a millimetre.
constexpr float kAbpDiagSheetWidth = 2100.0f;
// Multiplied by the scale from GetLoMetric to size the page image; a scale of 0.5 pixels per tenth
// of a millimetre would give a sheet of 1050 by 1485 pixels.
constexpr float kAbpDiagSheetHeight = 2970.0f;

// One chooser for the whole process, shared by every page object. It is created on first use and
// starts empty, which OnBnClickedMakePdf takes as the sign to open QFileDialog.
CAbpDiagnosisDlg::SaveFileChooser& AbpDiagChooser()
{
    static CAbpDiagnosisDlg::SaveFileChooser chooser;
    return chooser;
}

// The replaceable time source behind Now(); while it is empty, the system time is used.
CAbpDiagnosisDlg::Clock& AbpDiagClock()
{
    static CAbpDiagnosisDlg::Clock clock;
    return clock;
}

// Called with the recording's data path just before an export requested by the user draws its
// pages; while it is empty, that step is skipped.
CAbpDiagnosisDlg::WavePathSetter& AbpDiagWavePath()
{
    static CAbpDiagnosisDlg::WavePathSetter setter;
    return setter;
}

// The folder part of a data path, up to and including its last separator ("" when it has none).
std::string AbpDiagFolderOf(const std::string& path)
{
    // Both separators are accepted, and the last one is kept so that callers can append a file
    // name directly: "data/case.dat" gives "data/".
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// A name made a plain file name: separators and control characters become "_".
QString AbpDiagPlainName(QString name)
{
    // The name is built from patient data, where a separator would turn part of it into a folder:
    // "A/B" becomes "A_B".
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    return name;
}

// A row of the report item list: the page toggles its check itself (a click anywhere on the row).
QListWidgetItem* AbpDiagNewItem(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text);
    // Qt::ItemIsUserCheckable is left out on purpose. With it, a click on the box would be toggled
    // by Qt and then again by OnReportItemToggle, which would undo it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

// The text of a plain-text edit's selection, with its paragraph breaks as line breaks.
QString AbpDiagSelectedText(const QPlainTextEdit* edit)
{
    QString text = edit->textCursor().selectedText();
    // QTextCursor::selectedText separates paragraphs with U+2029, which other programs need not
    // show as a line break once the text is on the clipboard.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

}  // namespace

// Gives null both when no child has the id and when the child is of another type, so callers test
// the result before using it.
template <class T>
T* CAbpDiagnosisDlg::Child(int id) const
{
    return qobject_cast<T*>(platform::ui::FindChildById(this, id));
}

// Swaps in another way of choosing the PDF's path and returns the former one, so that a caller can
// put it back. An empty chooser restores the file dialog.
CAbpDiagnosisDlg::SaveFileChooser CAbpDiagnosisDlg::SetSaveFileChooser(SaveFileChooser chooser)
{
    SaveFileChooser previous = std::move(AbpDiagChooser());
    AbpDiagChooser() = std::move(chooser);
    return previous;
}

// Works like SetSaveFileChooser. The clock set here decides both the analysis time stored with a
// conclusion and the time in the suggested PDF name.
CAbpDiagnosisDlg::Clock CAbpDiagnosisDlg::SetClock(Clock clock)
{
    Clock previous = std::move(AbpDiagClock());
    AbpDiagClock() = std::move(clock);
    return previous;
}

// Also hands back the former setter for a later restore; an empty one switches the call off.
CAbpDiagnosisDlg::WavePathSetter CAbpDiagnosisDlg::SetWavePathSetter(WavePathSetter setter)
{
    WavePathSetter previous = std::move(AbpDiagWavePath());
    AbpDiagWavePath() = std::move(setter);
    return previous;
}

// The comma expression registers the template classes before the base class receives the dialog
// id. The body then works in a fixed order: the child pointers first, since the later steps use
// them, then the list rows, the stored values, and the signal connections last.
CAbpDiagnosisDlg::CAbpDiagnosisDlg(QWidget* parent)
    : CVelmoraBaseWnd((abpreview::RegisterAbpTemplateClasses(), IDD_ABP_DIAGNOSIS), parent)
{
    abpreview::ApplyTemplateTexts(this);
    m_conclusion = Child<QPlainTextEdit>(IDC_ABP_DIAG_CONCLUSION);
    m_template = Child<QPlainTextEdit>(IDC_ABP_DIAG_TEMPLATE);
    m_items = Child<QListWidget>(IDC_ABP_DIAG_ITEMS);
    m_selectAll = Child<QCheckBox>(IDC_ABP_DIAG_SELECT_ALL);
    // Has to come before LoadConclusion: SetItemChecked ignores rows that do not exist, so the
    // stored checks would be lost on an empty list.
    InitControls();
    LoadConclusion();
    // From here on resizeEvent lays out the controls; earlier resizes leave them where they are.
    m_initialised = 1;
    SkinControls();
    // Connected after the edits and the list have been filled, so the initial loading triggers
    // none of the handlers.
    ConnectControls();
    hide();
}

CAbpDiagnosisDlg::~CAbpDiagnosisDlg()
{
    // Destruction is no hiding by the user: nothing is asked any more.
    m_conclusionModified = 0;
    m_templateModified = 0;
}

// The page's single source of time, so a clock set through SetClock governs everything the page
// stamps or names.
COleDateTime CAbpDiagnosisDlg::Now() const
{
    return AbpDiagClock() ? AbpDiagClock()() : COleDateTime::GetCurrentTime();
}

// The label shows the number the call stores in marked, not the page count it returns: with 7 the
// caption ends in "-7". showEvent builds the row anew after a reanalysis because this number may
// have changed.
QString CAbpDiagnosisDlg::WaveItemText() const
{
    int marked = 0;
    CAbpDataMgr::GetInstance()->GetWaveReportPageCnt(CAbpPrintMgr::kWavesPerPage, marked);
    return AbpText(51587) + QStringLiteral("-%1").arg(marked);
}

// Fills the list and sets which controls can be used for the current case. After the first two
// lines on Copy and Paste, the rules on client type, flag and status only take rights away, so
// several can apply at once without one undoing another.
void CAbpDiagnosisDlg::InitControls()
{
    if (m_items != nullptr) {
        m_items->setFont(font());
        // Rows start unchecked; LoadReportSettings sets the stored checks afterwards.
        for (int i = 0; i < kItemCount; ++i)
            m_items->addItem(AbpDiagNewItem(i == eItemWave ? WaveItemText() : AbpText(kAbpDiagItems[i].textId), false));
    }
    auto enable = [this](int id, bool on) {
        if (QWidget* w = Child<QWidget>(id))
            w->setEnabled(on);
    };
    // Copy waits for a selection in one of the edits, Paste for a copy made on this page.
    enable(IDC_ABP_DIAG_COPY, false);
    enable(IDC_ABP_DIAG_PASTE, false);

    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    // Client type 0 loses both edits and their save, clear and read buttons. The item list,
    // preview and PDF export stay usable.
    if (patient->GetClientType() == 0)
        for (int id : {IDC_ABP_DIAG_CONCLUSION, IDC_ABP_DIAG_SAVE_CONCLUSION, IDC_ABP_DIAG_CLEAR_CONCLUSION,
                       IDC_ABP_DIAG_READ_CONCLUSION, IDC_ABP_DIAG_TEMPLATE, IDC_ABP_DIAG_SAVE_TEMPLATE,
                       IDC_ABP_DIAG_CLEAR_TEMPLATE, IDC_ABP_DIAG_READ_TEMPLATE})
            enable(id, false);
    if (auto* save = Child<CVelmoraBTN>(IDC_ABP_DIAG_SAVE_CONCLUSION))
        save->SetText(AbpText(patient->GetVeriyFlag() == 2 ? kAbpDiagTextApprove : kAbpDiagTextSave));
    // Status 3 locks the conclusion but leaves the template editable.
    if (patient->GetDiagnoseStatus() == 3)
        DisableConclusionControls();
    QWidget* consultation = Child<QWidget>(IDC_ABP_DIAG_CONSULTATION);
    // The consultation button is shown for flag 3 alone. Status 6 locks the conclusion only
    // together with that flag; with another flag it has no effect here.
    if (patient->GetVeriyFlag() == 3) {
        if (consultation != nullptr)
            consultation->show();
        if (patient->GetDiagnoseStatus() == 6)
            DisableConclusionControls();
    } else if (consultation != nullptr) {
        consultation->hide();
    }
}

// Disables without a counterpart that enables again, so the lock lasts as long as the page object.
// The text can still be loaded into the disabled edit, since setPlainText does not depend on the
// enabled state.
void CAbpDiagnosisDlg::DisableConclusionControls()
{
    for (int id : {IDC_ABP_DIAG_CONCLUSION, IDC_ABP_DIAG_SAVE_CONCLUSION, IDC_ABP_DIAG_CLEAR_CONCLUSION,
                   IDC_ABP_DIAG_READ_CONCLUSION})
        if (QWidget* w = Child<QWidget>(id))
            w->setEnabled(false);
}

void CAbpDiagnosisDlg::SkinControls()
{
    // Ids whose control is absent or is not a CVelmoraBTN are passed over.
    for (int id : kAbpDiagButtons)
        if (auto* button = Child<CVelmoraBTN>(id)) {
            button->SetStyle(2);
            button->SetBmpFormat(4, 4);
            button->SetFontSize(10, 600, QStringLiteral("微软雅黑"));
            // One background picture for each of the button's four states, button_0.bmp to
            // button_3.bmp.
            for (int s = 0; s < 4; ++s)
                button->SetOneBmp(s, QStringLiteral("button_%1.bmp").arg(s), VELMORA_BMP_BACKGROUND);
        }
    // The conclusion's frame: RGB(161, 178, 195), RGB(21, 126, 251) under the mouse, white with
    // the focus.
    if (m_conclusion != nullptr)
        m_conclusion->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid rgb(161, 178, 195); }"
                                                   "QPlainTextEdit:hover { border-color: rgb(21, 126, 251); }"
                                                   "QPlainTextEdit:focus { border-color: rgb(255, 255, 255); }"));
}

void CAbpDiagnosisDlg::ConnectControls()
{
    // Looks the control up as QAbstractButton, so the same helper serves the push buttons and the
    // "select all" check box. An id without such a control is left unconnected.
    auto onClick = [this](int id, void (CAbpDiagnosisDlg::*handler)()) {
        if (auto* button = Child<QAbstractButton>(id))
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(IDC_ABP_DIAG_SAVE_CONCLUSION, &CAbpDiagnosisDlg::OnBnClickedSaveConclusion);
    onClick(IDC_ABP_DIAG_CLEAR_CONCLUSION, &CAbpDiagnosisDlg::OnBnClickedClearConclusion);
    onClick(IDC_ABP_DIAG_READ_CONCLUSION, &CAbpDiagnosisDlg::OnBnClickedReadConclusion);
    onClick(IDC_ABP_DIAG_SAVE_TEMPLATE, &CAbpDiagnosisDlg::OnBnClickedSaveTemplate);
    onClick(IDC_ABP_DIAG_CLEAR_TEMPLATE, &CAbpDiagnosisDlg::OnBnClickedClearTemplate);
    onClick(IDC_ABP_DIAG_READ_TEMPLATE, &CAbpDiagnosisDlg::OnBnClickedReadTemplate);
    onClick(IDC_ABP_DIAG_COPY, &CAbpDiagnosisDlg::OnBnClickedCopy);
    onClick(IDC_ABP_DIAG_PASTE, &CAbpDiagnosisDlg::OnBnClickedPaste);
    // Connected to clicked, which Qt emits for a user's click but not for setChecked;
    // OnReportItemToggle relies on this difference.
    onClick(IDC_ABP_DIAG_SELECT_ALL, &CAbpDiagnosisDlg::OnBnClickedSelectAll);
    onClick(IDC_ABP_DIAG_SAVE_ITEMS, &CAbpDiagnosisDlg::OnBnClickedSaveReportSettings);
    onClick(IDC_ABP_DIAG_LOAD_ITEMS, &CAbpDiagnosisDlg::OnBnClickedLoadReportSettings);
    onClick(IDC_ABP_DIAG_PREVIEW, &CAbpDiagnosisDlg::OnBnClickedPreviewPrint);
    onClick(IDC_ABP_DIAG_MAKE_PDF, &CAbpDiagnosisDlg::OnBnClickedMakePdf);
    onClick(IDC_ABP_DIAG_CONSULTATION, &CAbpDiagnosisDlg::OnBnClickedViewConsultation);
    // The clicked item is not passed on, because OnReportItemToggle works from the list's current
    // row.
    if (m_items != nullptr)
        connect(m_items, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { OnReportItemToggle(); });
    for (QPlainTextEdit* edit : {m_conclusion, m_template}) {
        if (edit == nullptr)
            continue;
        // The filter supplies what the edit's signals do not: gaining and losing focus, and the
        // Ctrl+C key press.
        edit->installEventFilter(this);
        connect(edit, &QPlainTextEdit::selectionChanged, this, [this] { TrackSelection(); });
        // Texts put in by the two read handlers are not counted as changes, thanks to
        // m_loadingTexts. The clear buttons do not set it, so emptying an edit counts as a change
        // and is asked about on hiding.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
            if (m_loadingTexts)
                return;
            (edit == m_conclusion ? m_conclusionModified : m_templateModified) = 1;
        });
    }
}

// Observes the two edits without consuming their events: each event goes on to the base class, so
// typing, copying and focus work as usual.
bool CAbpDiagnosisDlg::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QPlainTextEdit*>(watched);
    if (edit != nullptr && (edit == m_conclusion || edit == m_template)) {
        switch (event->type()) {
        case QEvent::FocusIn:
            (edit == m_conclusion ? m_conclusionHasFocus : m_templateHasFocus) = 1;
            // Picks up a selection the edit still holds from before, so Copy is enabled at once
            // when the user comes back to it.
            TrackSelection();
            break;
        case QEvent::FocusOut: OnEditLostFocus(edit); break;
        case QEvent::KeyPress: {
            // Ctrl+C in an edit: the edit copies as usual and "粘贴" becomes available.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_C && (key->modifiers() & Qt::ControlModifier) && !m_selection.isEmpty())
                if (QWidget* paste = Child<QWidget>(IDC_ABP_DIAG_PASTE))
                    paste->setEnabled(true);
            break;
        }
        default: break;
        }
    }
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

// Follows the edit that has the focus and remembers it, with its selected text, for Copy and
// Paste. Without a focused edit it returns early and keeps what it remembered, because a click on
// either button takes the focus away from the edit.
void CAbpDiagnosisDlg::TrackSelection()
{
    QPlainTextEdit* edit = nullptr;
    if (m_conclusion != nullptr && m_conclusionHasFocus)
        edit = m_conclusion;
    else if (m_template != nullptr && m_templateHasFocus)
        edit = m_template;
    if (edit == nullptr)
        return;
    m_tracked = edit;
    const QString selected = AbpDiagSelectedText(edit);
    QWidget* copy = Child<QWidget>(IDC_ABP_DIAG_COPY);
    // An empty selection does not erase the last text, but it does disable Copy below. The
    // remembered text and the button's state can therefore differ.
    if (!selected.isEmpty())
        m_selection = selected;
    if (copy != nullptr)
        copy->setEnabled(!selected.isEmpty());
}

// Clears the edit's focus flag and disables Copy, unless the other edit has the focus or Copy
// itself has just received it.
void CAbpDiagnosisDlg::OnEditLostFocus(QPlainTextEdit* edit)
{
    const bool conclusion = edit == m_conclusion;
    (conclusion ? m_conclusionHasFocus : m_templateHasFocus) = 0;
    if (conclusion ? m_templateHasFocus : m_conclusionHasFocus)
        return;
    QWidget* copy = Child<QWidget>(IDC_ABP_DIAG_COPY);
    // Qt has already switched focusWidget() to the new holder when FocusOut arrives. Disabling
    // Copy while it is being clicked would swallow the click, so it is spared here and disabled at
    // the end of OnBnClickedCopy.
    if (copy != nullptr && QApplication::focusWidget() != copy)
        copy->setEnabled(false);
}

// Copies the text remembered by TrackSelection instead of asking the edit, then gives the focus
// back to the edit the text came from.
void CAbpDiagnosisDlg::OnBnClickedCopy()
{
    if (!m_selection.isEmpty())
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->setText(m_selection);
            if (QWidget* paste = Child<QWidget>(IDC_ABP_DIAG_PASTE))
                paste->setEnabled(true);
        }
    if (m_tracked != nullptr)
        m_tracked->setFocus();
    // Must follow setFocus: the FocusIn it causes runs TrackSelection, which enables Copy again
    // while the selection still stands.
    if (QWidget* copy = Child<QWidget>(IDC_ABP_DIAG_COPY))
        copy->setEnabled(false);
}

// Inserts into the edit that was last tracked, since the button may hold the focus by now. Until
// one of the edits has had the focus there is no target and nothing happens.
void CAbpDiagnosisDlg::OnBnClickedPaste()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || m_tracked == nullptr)
        return;
    const QString text = clipboard->text();
    QTextCursor cursor = m_tracked->textCursor();
    // Taken before the insertion moves the cursor. With characters 4 to 7 selected and "abcde"
    // pasted, the cursor is set to 4 + 5 = 9, just behind the new text.
    const int start = cursor.selectionStart();
    cursor.insertText(text);  // replaces the selection, if any
    cursor.setPosition(start + static_cast<int>(text.size()));
    m_tracked->setTextCursor(cursor);
    m_tracked->setFocus();
    m_tracked->ensureCursorVisible();
}

// Sets the list's checks from the system settings and then fills the template edit, which is
// stored in the same settings.
void CAbpDiagnosisDlg::LoadReportSettings()
{
    SAbpSystemSetting settings;
    CEnvSingleton::Instance()->GetCfgABPSys(settings);
    // In item order, and the same order as in OnBnClickedSaveReportSettings; a mismatch between
    // the two would make a saved check come back on another row.
    const int32_t flags[kItemCount] = {settings.ReportSummary, settings.ReportTrend,     settings.ReportHistogram,
                                       settings.ReportPieChart, settings.ReportDiff,     settings.ReportSd,
                                       settings.ReportMeasureData, settings.ReportPoint, settings.ReportWave};
    // Whatever is not 0 counts as checked; saving writes 1 or 0.
    for (int i = 0; i < kItemCount; ++i)
        SetItemChecked(i, flags[i] != 0);
    OnBnClickedReadTemplate();
}

void CAbpDiagnosisDlg::LoadConclusion()
{
    LoadReportSettings();
    OnBnClickedReadConclusion();
}

// Replaces the edit's text with the conclusion stored in the case record.
void CAbpDiagnosisDlg::OnBnClickedReadConclusion()
{
    if (m_conclusion == nullptr)
        return;
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    // Held only around setPlainText, whose textChanged signal arrives before the call returns; the
    // handler would otherwise mark the loaded text as a change by the user.
    m_loadingTexts = true;
    m_conclusion->setPlainText(QString::fromStdString(info.Diagnosis1));
    m_loadingTexts = false;
}

// Empties the edit alone; the stored conclusion stays until the user saves.
void CAbpDiagnosisDlg::OnBnClickedClearConclusion()
{
    if (m_conclusion != nullptr)
        m_conclusion->setPlainText(QString());
}

void CAbpDiagnosisDlg::OnBnClickedClearTemplate()
{
    if (m_template != nullptr)
        m_template->setPlainText(QString());
}

// The template is kept in the system settings and not in the case record, so the same text is
// offered for other cases too.
void CAbpDiagnosisDlg::OnBnClickedReadTemplate()
{
    if (m_template == nullptr)
        return;
    SAbpSystemSetting settings;
    CEnvSingleton::Instance()->GetCfgABPSys(settings);
    m_loadingTexts = true;
    m_template->setPlainText(QString::fromStdString(settings.Diagnosis));
    m_loadingTexts = false;
}

void CAbpDiagnosisDlg::ShowInfo(const QString& text, unsigned captionId)
{
    CVelmoraMessageBox box(text, AbpText(captionId), VELMORA_MB_OK, 1, this);
    box.DoModal();
}

void CAbpDiagnosisDlg::ShowTooLong()
{
    ShowInfo(AbpText(kAbpDiagTextFailed) + QStringLiteral("!") + AbpText(kAbpDiagTextTooLong), kAbpDiagTextReport);
}

// True for OK alone; every other way of ending the box counts as a refusal.
bool CAbpDiagnosisDlg::AskOkCancel(unsigned textId, unsigned captionId)
{
    CVelmoraMessageBox box(AbpText(textId), AbpText(captionId), VELMORA_MB_OKCANCEL, 1, this);
    return box.DoModal() == platform::ui::IDOK;
}

// Stores the conclusion with the time of analysis, then writes its PDF. The record is fetched
// first and only two of its fields are changed, so the rest goes back as it was read.
void CAbpDiagnosisDlg::OnBnClickedSaveConclusion()
{
    if (m_conclusion == nullptr)
        return;
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const QString text = m_conclusion->toPlainText();
    // The length counts UTF-16 units, not bytes, and the limit itself is already refused: with a
    // limit of 1000, 999 units pass and 1000 do not.
    if (text.size() >= kMaxTextLength) {
        // Refused: the text stays in the edit and stays modified, so hiding the page still asks;
        // no conclusion PDF is written for a conclusion that was not stored.
        ShowTooLong();
        return;
    }
    info.Diagnosis1 = text.toStdString();
    info.Record.AnalysisTime = CVelmoraDateTime::OleTimeConvertToVelmoraTime(Now());
    CPatientManager::GetPatientInInstance()->SetDiagnosisInfo(info);
    ShowInfo(AbpText(kAbpDiagTextDone), kAbpDiagTextReport);
    m_conclusionModified = 0;
    // Runs after SetDiagnosisInfo so that the export works on a case record that already holds the
    // new conclusion. The PDF contains the items checked at this moment; with none checked, no
    // file is written.
    WriteConclusionPdf();
}

// Reads the settings afresh and replaces the template text alone, so the report flags keep their
// stored values even when the list shows other checks.
void CAbpDiagnosisDlg::OnBnClickedSaveTemplate()
{
    if (m_template == nullptr)
        return;
    SAbpSystemSetting settings;
    CEnvSingleton::Instance()->GetCfgABPSys(settings);
    const QString text = m_template->toPlainText();
    if (text.size() >= kMaxTextLength) {
        // Refused like a long conclusion: the text stays modified.
        ShowTooLong();
        return;
    }
    settings.Diagnosis = text.toStdString();
    CEnvSingleton::Instance()->SetCfgABPSys(settings);
    ShowInfo(AbpText(kAbpDiagTextDone), kAbpDiagTextReport);
    m_templateModified = 0;
}

void CAbpDiagnosisDlg::OnBnClickedSaveReportSettings()
{
    SAbpSystemSetting settings;
    CEnvSingleton::Instance()->GetCfgABPSys(settings);
    // Pointers into settings in item order, so one loop can write every flag.
    int32_t* flags[kItemCount] = {&settings.ReportSummary, &settings.ReportTrend,       &settings.ReportHistogram,
                                  &settings.ReportPieChart, &settings.ReportDiff,       &settings.ReportSd,
                                  &settings.ReportMeasureData, &settings.ReportPoint,   &settings.ReportWave};
    for (int i = 0; i < kItemCount; ++i)
        *flags[i] = ItemChecked(i) ? 1 : 0;
    // Fetched above and written back as a whole, which keeps the stored template text and the
    // settings this page does not show.
    CEnvSingleton::Instance()->SetCfgABPSys(settings);
}

// Ignores rows outside the list, so it can be called with a missing or unfilled list.
void CAbpDiagnosisDlg::SetItemChecked(int item, bool checked)
{
    if (m_items != nullptr && item >= 0 && item < m_items->count())
        m_items->item(item)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A missing list or row reads as unchecked, and so adds no page to a report.
bool CAbpDiagnosisDlg::ItemChecked(int item) const
{
    return m_items != nullptr && item >= 0 && item < m_items->count() &&
           m_items->item(item)->checkState() == Qt::Checked;
}

// The check box has already changed when clicked arrives, so its new state is given to all the
// rows; clearing it unchecks them all.
void CAbpDiagnosisDlg::OnBnClickedSelectAll()
{
    const bool all = m_selectAll != nullptr && m_selectAll->isChecked();
    for (int i = 0; i < kItemCount; ++i)
        SetItemChecked(i, all);
}

// Flips the check of the clicked row. Unchecking a row also clears "select all", whereas checking
// the last open row does not set it.
void CAbpDiagnosisDlg::OnReportItemToggle()
{
    if (m_items == nullptr)
        return;
    const int row = m_items->currentRow();
    if (row < 0)
        return;
    if (!ItemChecked(row)) {
        SetItemChecked(row, true);
        return;
    }
    SetItemChecked(row, false);
    if (m_selectAll != nullptr && m_selectAll->isChecked())
        m_selectAll->setChecked(false);
}

// Builds the list of pages to print from the checked items, in item order, and returns its length.
// OnPrintPage reads this list, so it has to run before any page is drawn.
int CAbpDiagnosisDlg::OnPreparePages()
{
    m_pages.clear();
    CAbpDataMgr* data = CAbpDataMgr::GetInstance();
    for (int i = 0; i < kItemCount; ++i) {
        if (!ItemChecked(i))
            continue;
        int count = 0;
        int pages = 1;
        switch (i) {
        case eItemDifferential: pages = data->GetDiffReportPageCnt(kAbpDiagItems[i].rowsPerPage, count); break;
        case eItemStdDev: pages = data->GetStdDevPageCnt(kAbpDiagItems[i].rowsPerPage, count); break;
        case eItemMeasureData: pages = data->GetMeasureDataPageCnt(kAbpDiagItems[i].rowsPerPage, count); break;
        case eItemWave: pages = data->GetWaveReportPageCnt(kAbpDiagItems[i].rowsPerPage, count); break;
        default: break;
        }
        // The page within the item goes into the upper 16 bits and the item number into the lower
        // 16. Item 4 with 3 pages gives 4, 65540 and 131076. An item that reports 0 pages adds
        // nothing, so even a checked item can leave the list empty.
        for (int k = 0; k < pages; ++k)
            m_pages.push_back(static_cast<int32_t>((k << 16) | i));
    }
    return static_cast<int>(m_pages.size());
}

// Draws one page of the list made by OnPreparePages. Returns 0 once a painter has been called, and
// 1 for missing arguments, a page number outside the list or an unknown item.
intptr_t CAbpDiagnosisDlg::OnPrintPage(platform::ui::DeviceContext* dc, CPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return 1;
    // m_nCurPage counts from 1, the list from 0. The cast comes before the subtraction, so page 0
    // becomes -1 and is turned away by the test below.
    const long entry = static_cast<long>(info->m_nCurPage) - 1;
    if (entry < 0 || entry >= static_cast<long>(m_pages.size()))
        return 1;
    // Undoes the packing of OnPreparePages: 131076 gives item 4 and page 2, the item's third page.
    // The page index goes only to the painters of items that can have several pages.
    const int32_t value = m_pages[static_cast<std::size_t>(entry)];
    const int kind = value & 0xFFFF;
    const int page = value >> 16;
    CAbpPrintMgr* printer = CAbpPrintMgr::GetInstance();
    switch (kind) {
    case eItemSummary: printer->PrintSummaryReport(dc, info); break;
    case eItemTrend: printer->PrintTrendWaveReport(dc, info); break;
    case eItemHistogram: printer->PrintHistogramReport(dc, info); break;
    case eItemPie: printer->PrintPieChartReport(dc, info); break;
    case eItemDifferential: printer->PrintDiffrentialReport(dc, info, page); break;
    case eItemStdDev: printer->PrintSDReport(dc, info, page); break;
    case eItemMeasureData: printer->PrintDataReport(dc, info, page); break;
    case eItemPoint: printer->PrintPointReport(dc, info); break;
    case eItemWave: printer->PrintWaveReport(dc, info, page); break;
    default: return 1;
    }
    return 0;
}

// Counts the pages first, so an empty selection ends in a message instead of an empty preview.
void CAbpDiagnosisDlg::OnBnClickedPreviewPrint()
{
    if (OnPreparePages() < 1) {
        ShowInfo(AbpText(kAbpDiagTextNoItem), kAbpDiagTextReport);
        return;
    }
    // The frame deletes itself when it ends (or when it cannot be made).
    auto* frame = new CPrintFrame;
    // After a failed CreateFrame the pointer must not be used again, as the frame has deleted
    // itself.
    if (frame->CreateFrame(this) != 0)
        frame->DoPrintView();
}

// Joins patient name, user id and time; 09:07:02 appears as 090702 at the end.
QString CAbpDiagnosisDlg::DefaultPdfName() const
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    // Fetched once, so all six date and time fields belong to the same moment.
    const COleDateTime now = Now();
    const QString name = QString::asprintf("%s-%s-%04d%02d%02d%02d%02d%02d", info.Patient.Name.c_str(),
                                           CPatientManager::GetPatientInInstance()->GetQuentaUserID().c_str(),
                                           now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(),
                                           now.GetMinute(), now.GetSecond());
    return AbpDiagPlainName(name) + QStringLiteral(".pdf");
}

// Checks that there is something to print, asks for the target file, draws the report while the
// progress bar is shown, and then offers to open the recording's folder.
void CAbpDiagnosisDlg::OnBnClickedMakePdf()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const std::string dataPath = info.Record.DataFilePath;
    // The list built here only answers whether anything is selected; RenderReportToPdf builds it
    // again before drawing.
    if (OnPreparePages() < 1) {
        ShowInfo(AbpText(kAbpDiagTextNoItem), kAbpDiagTextExportPdf);
        return;
    }
    const QString suggested = QString::fromStdString(AbpDiagFolderOf(dataPath)) + DefaultPdfName();
    QString chosen;
    // A chooser that has been set replaces the dialog entirely. In both branches an empty result
    // means the user cancelled, and the export ends without a file.
    if (AbpDiagChooser()) {
        chosen = AbpDiagChooser()(this, suggested);
    } else {
        QFileDialog dialog(this, AbpText(kAbpDiagTextExportPdf), suggested, QStringLiteral("PDF(*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("pdf"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().front();
    }
    if (chosen.isEmpty())
        return;
    const std::string path = QDir::toNativeSeparators(chosen).toStdString();

    // The progress bar runs modally on the GUI thread; the pages are drawn inside its loop, and
    // the last step closes it.
    CAbpDiagnosisPdfProcessDlg progress(nullptr);
    // RenderReportToPdf advances and closes the bar through this member.
    m_progress = &progress;
    bool rendered = false;
    // A timer of 0 ms does not run the export here but on the first pass of the event loop that
    // DoModal starts, when the bar is open.
    QTimer::singleShot(0, &progress, [&] {
        rendered = true;
        if (AbpDiagWavePath())
            AbpDiagWavePath()(dataPath);
        RenderReportToPdf(path);
    });
    progress.DoModal();
    // Cleared before the export can run below, so a bar that has been closed is not driven any
    // further.
    m_progress = nullptr;
    if (!rendered) {  // the bar was closed before its loop ran the export
        if (AbpDiagWavePath())
            AbpDiagWavePath()(dataPath);
        RenderReportToPdf(path);
    }

    if (AskOkCancel(kAbpDiagTextOpenFolder, kAbpDiagTextExportPdf)) {
        // The recording's folder, opened by the desktop's handler (no shell command).
        const std::filesystem::path folder = std::filesystem::u8path(AbpDiagFolderOf(dataPath));
        std::error_code error;
        // The overload with an error code reports a missing folder as false instead of throwing.
        if (!folder.empty() && std::filesystem::is_directory(folder, error))
            platform::OpenWithDesktop(folder);
    }
}

// Draws each page into an image, saves it as a bitmap in a temporary folder and joins the bitmaps
// into one PDF at path. Works with or without a progress bar.
void CAbpDiagnosisDlg::RenderReportToPdf(const std::string& path)
{
    // Rebuilt from the present checks, so the page count and the entries OnPrintPage reads belong
    // together.
    const int count = OnPreparePages();
    CPrintInfo info;
    info.m_bPreview = true;
    info.SetMaxPage(static_cast<unsigned>(count));

    // Page images go to a folder of this export only, removed with everything in it.
    QTemporaryDir folder(QDir(QString::fromStdString(platform::TempFolder().string())).filePath(
        QStringLiteral("abp-report-XXXXXX")));
    // Both vectors must stay in step, one orientation for each saved bitmap, since SaveAsPDF
    // receives them as a pair.
    std::vector<std::string> files;
    std::vector<int> orientations;
    if (folder.isValid() && count > 0) {
        // The A4 sheet at the screen's resolution.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
        // Converts dots per inch to dots per metre, an inch being 0.0254 m: 96 gives 3779.5,
        // rounded to 3780.
        const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
        // One pixel is enough to carry the resolution; it lets GetLoMetric give the scale before
        // the size of the real sheet is known.
        QImage probe(1, 1, QImage::Format_RGB32);
        probe.setDotsPerMeterX(dotsPerMeter);
        probe.setDotsPerMeterY(dotsPerMeter);
        float scale = 0;
        {
            platform::ui::DeviceContext dc(&probe);
            scale = CDrawHistogramBase::GetInstance()->GetLoMetric(&dc);
        }
        QImage sheet(static_cast<int>(scale * kAbpDiagSheetWidth), static_cast<int>(scale * kAbpDiagSheetHeight),
                     QImage::Format_RGB32);
        sheet.setDotsPerMeterX(dotsPerMeter);
        sheet.setDotsPerMeterY(dotsPerMeter);
        const std::string temporary = QDir::toNativeSeparators(folder.path()).toStdString();
        CPrintManager* writer = CPrintManager::GetInstance();
        // A sheet that could not be allocated is null, which ends the loop before the first page.
        for (int k = 1; k <= count && !sheet.isNull(); ++k) {
            info.m_nCurPage = static_cast<unsigned>(k);
            info.m_rectDraw = RECT{0, 0, sheet.width(), sheet.height()};
            orientations.push_back(DMORIENT_PORTRAIT);
            // The same image serves all the pages, so without this the previous page would show
            // through.
            sheet.fill(Qt::white);
            {
                // The inner block ends the drawing on the sheet before SaveAsImage reads it.
                platform::ui::DeviceContext dc(&sheet);
                if (dc.IsValid())
                    OnPrintPage(&dc, &info);
            }
            const std::string title = "Page_" + std::to_string(k);
            // A result other than 0 means the page was not saved. Its orientation is taken back
            // and the export goes on with the next page.
            if (writer->SaveAsImage(sheet, temporary.c_str(), title.c_str(), 0) != 0) {
                orientations.pop_back();
                continue;
            }
            // Has to name the file SaveAsImage wrote for this folder and title; page 3 is
            // "Page_3.bmp".
            files.push_back(temporary + "/" + title + ".bmp");
            if (m_progress != nullptr) {
                m_progress->SetProcess(1, count + 1);
                // Lets the bar repaint between pages; user input is held back so that no click or
                // key starts another action in the middle of the export.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        }
        // Must happen in this function, while the temporary folder with the bitmaps still exists.
        // With no page saved, no PDF is written.
        if (!orientations.empty())
            writer->SaveAsPDF(path.c_str(), files, orientations, 0);
    }
    // Reached on every path, also with no page or no temporary folder; the modal bar would
    // otherwise stay open.
    if (m_progress != nullptr)
        m_progress->SetProcess(-1, -1);
}

// Places the conclusion's PDF beside the recording. Rule 1 names it by case number and rule 2 by
// user id; any other rule, or a name that fails the file name test, falls back to the data file's
// name. For "d/rec.dat", rule 1 with number A12 gives "d/A12.PDF" and the fallback gives
// "d/rec.pdf".
std::string CAbpDiagnosisDlg::ConclusionPdfPath() const
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    const std::string& dataPath = info.Record.DataFilePath;
    if (dataPath.empty())
        return {};  // a case without a recording has no place for its PDF
    const std::string folder = AbpDiagFolderOf(dataPath);
    const int rule = CEnvSingleton::Instance()->GetQuentaPDFNameFileRule();
    // A case number or a user id names the file only when it is a plain file name.
    if (rule == 1 && platform::IsSafeFileName(info.PatientNo))
        return folder + info.PatientNo + ".PDF";
    const std::string user = CPatientManager::GetPatientInInstance()->GetQuentaUserID();
    if (rule == 2 && platform::IsSafeFileName(user))
        return folder + user + ".PDF";
    const std::size_t dot = dataPath.find_last_of('.');
    // A dot counts as the start of an extension only behind the folder part. In "d.1/rec" the dot
    // is at 1 and the folder takes 4 characters, so the result is "d.1/rec.pdf".
    const bool extension = dot != std::string::npos && dot >= folder.size();
    return (extension ? dataPath.substr(0, dot) : dataPath) + ".pdf";
}

// Writes to the same path on each save as long as the case and the naming rule stay the same. An
// empty path ends it without an export.
void CAbpDiagnosisDlg::WriteConclusionPdf()
{
    m_conclusionPdf = ConclusionPdfPath();
    if (m_conclusionPdf.empty())
        return;
    // No progress bar belongs to this export, even while one of "生成PDF" would be open.
    QPointer<CAbpDiagnosisPdfProcessDlg> progress = m_progress;
    m_progress = nullptr;
    RenderReportToPdf(m_conclusionPdf);
    // A QPointer turns null when its object is destroyed, so a bar that vanished during the export
    // is not put back as a dangling pointer.
    m_progress = progress;
}

void CAbpDiagnosisDlg::OnBnClickedViewConsultation()
{
    CVelmoraShowHtml page(nullptr);
    page.DoModal();
}

// Asks about each changed edit, the conclusion first. A refusal clears the flag as well: the text
// stays in the edit, but the question comes back only after another change.
void CAbpDiagnosisDlg::AskSaveChanges()
{
    if (m_conclusionModified) {
        if (AskOkCancel(kAbpDiagTextAskConclusion, kAbpDiagTextReport))
            OnBnClickedSaveConclusion();
        m_conclusionModified = 0;
    }
    if (m_templateModified) {
        if (AskOkCancel(kAbpDiagTextAskTemplate, kAbpDiagTextReport))
            OnBnClickedSaveTemplate();
        m_templateModified = 0;
    }
}

// Answers the print messages for this page: prepare returns the number of pages, and the page
// message carries the device context in wParam and the print info in lParam. Messages not listed
// go to the base class.
bool CAbpDiagnosisDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_PRINT_PREPARE: result = OnPreparePages(); return true;
    case WM_HOLTER_PRINT_PAGE:
        result = OnPrintPage(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
        return true;
    case WM_HOLTER_PRINT_CLOSED: result = 0; return true;
    case WM_ABP_REANALYSIS:
        // Only noted here; showEvent rebuilds the wave row the next time the page is shown.
        m_reloadPending = 1;
        result = 1;
        return true;
    default: return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

void CAbpDiagnosisDlg::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    // The flag stays set while the list is missing or incomplete, so the refresh is not lost.
    if (m_reloadPending && m_items != nullptr && m_items->count() == kItemCount) {
        // The wave item's count may have changed; its check stays as the user left it.
        const bool checked = ItemChecked(eItemWave);
        // takeItem hands the row over to the caller, hence the delete. addItem appends at the end,
        // which puts the new row in the old place only because the wave item is the last one.
        delete m_items->takeItem(eItemWave);
        m_items->addItem(AbpDiagNewItem(WaveItemText(), checked));
        m_reloadPending = 0;
    }
}

void CAbpDiagnosisDlg::hideEvent(QHideEvent* event)
{
    CVelmoraBaseWnd::hideEvent(event);
    // The page hidden in the review (another page, the settings, leaving); a window minimised by
    // the system asks nothing.
    if (!event->spontaneous())
        AskSaveChanges();
}

void CAbpDiagnosisDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_initialised)
        LayoutControls();
}

// Divides the width into quarters: two for the conclusion, one for the template, one for the
// report column. With a width of 1020, q is 250, the conclusion spans 20 to 500, the template 510
// to 740 and the report group 760 to 1010.
void CAbpDiagnosisDlg::LayoutControls()
{
    const int W = width();
    const int H = height();
    const int q = (W - 20) / 4;
    // Sizes are cut off at 0, because the fixed margins make them negative in a very small window.
    auto place = [this](int id, int x, int y, int w, int h) {
        if (QWidget* c = Child<QWidget>(id))
            c->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    };
    auto size = [this](int id) {
        QWidget* c = Child<QWidget>(id);
        return c != nullptr ? c->size() : QSize();
    };
    place(IDC_ABP_DIAG_CONCLUSION_GROUP, 10, 10, 3 * q - 10, H - 20);
    place(IDC_ABP_DIAG_CONCLUSION, 20, 60, 2 * q - 20, H - 160);
    place(IDC_ABP_DIAG_TEMPLATE, 2 * q + 10, 60, q - 20, H - 160);
    const QSize label = size(IDC_ABP_DIAG_TEMPLATE_LABEL);
    // Moved up by its own height, so the label's lower edge meets the template's top at 60.
    place(IDC_ABP_DIAG_TEMPLATE_LABEL, 2 * q + 10, 60 - label.height(), label.width(), label.height());

    const int rowY = H - 80;
    // The save button's height is used for the whole bottom row, which keeps the buttons level.
    const int rowHeight = size(IDC_ABP_DIAG_SAVE_CONCLUSION).height();
    int x = 20;
    // The consultation button comes last in this row, so it leaves no gap between the others when
    // it is hidden.
    for (int id : kAbpDiagRowLeft) {
        const int w = size(id).width();
        place(id, x, rowY, w, rowHeight);
        x += w + kAbpDiagButtonGap;
    }
    // Starts at the template's right edge, 2q + 10 + q - 20. With q = 250 that is 740, and a
    // button 80 wide is placed at 660, the next one ending at 655.
    x = 3 * q - 10;
    for (int id : kAbpDiagRowRight) {
        const int w = size(id).width();
        x -= w;
        place(id, x, rowY, w, rowHeight);
        x -= kAbpDiagButtonGap;
    }

    place(IDC_ABP_DIAG_REPORT_GROUP, 3 * q + 10, 10, W - 10 - (3 * q + 10), H - 20);
    const int x0 = 3 * q + 20;
    const int w = W - x0 - 20;
    const QSize all = size(IDC_ABP_DIAG_SELECT_ALL);
    place(IDC_ABP_DIAG_SELECT_ALL, x0, 30, all.width(), all.height());
    // The list ends 20 above the preview button: at a height of 700 it runs from 60 to 560, and
    // the button starts at 580.
    place(IDC_ABP_DIAG_ITEMS, x0, 60, w, H - 200);
    const QSize preview = size(IDC_ABP_DIAG_PREVIEW);
    const QSize pdf = size(IDC_ABP_DIAG_MAKE_PDF);
    place(IDC_ABP_DIAG_PREVIEW, x0, H - 120, preview.width(), preview.height());
    place(IDC_ABP_DIAG_MAKE_PDF, x0 + w / 2, H - 120, pdf.width(), pdf.height());
    // The lower pair of buttons follows the height of the PDF button, with a gap of 10.
    const int y2 = H - 120 + pdf.height() + 10;
    const QSize saveItems = size(IDC_ABP_DIAG_SAVE_ITEMS);
    const QSize loadItems = size(IDC_ABP_DIAG_LOAD_ITEMS);
    place(IDC_ABP_DIAG_SAVE_ITEMS, x0, y2, saveItems.width(), saveItems.height());
    place(IDC_ABP_DIAG_LOAD_ITEMS, x0 + w / 2, y2, loadItems.width(), loadItems.height());
}

// The report page: conclusion, terms, templates, signature and the choice of report pages.
#include <HolterView/ReportMainDlg.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterView/ConclusionEditors.h>
#include <HolterView/ConclusionTemplate.h>
#include <HolterView/ReportPageStore.h>
#include <HolterView/ReportPrintSettings.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Globe.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterHtmlView/VelmoraShowHtml.h>
#include <platform/Ini.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextCursor>

using holter_view::Text;

namespace {

// These numbers serve as control ids for FindChildById, and several are also passed to Text as the
// string id of the caption. resizeEvent relies on their range too: it scales 46501 to 46518 and
// 46593 to 46597, so a control numbered outside these does not follow the window.
constexpr int IDC_CONCLUSION = 46502;
constexpr int IDC_TERMS = 46503;
constexpr int IDC_EDIT_TERMS = 46504;
constexpr int IDC_SAVE_REPORT = 46505;
constexpr int IDC_CLEAR = 46506;
constexpr int IDC_TEMPLATES = 46507;
constexpr int IDC_PAGES = 46510;
constexpr int IDC_PRINT_SET = 46511;
constexpr int IDC_ALL_PAGES = 46515;
constexpr int IDC_CONSULT = 46517;
constexpr int IDC_IMAGES = 46518;
constexpr int IDC_APPEND = 46593;
constexpr int IDC_NEW_TEMPLATE = 46594;
constexpr int IDC_SIGN_GROUP = 46595;
constexpr int IDC_IMPORT_SIGN = 46596;
constexpr int IDC_SIGN_PICTURE = 46597;

// Line breaks of the edit ("\n") and of the stored conclusion (CR LF).
std::string ToStored(const QString& shown)
{
    // Pairs are reduced to a bare line feed first. Without that step "a\r\nb" would become
    // "a\r\r\nb", because the second replacement also matches the line feed inside an existing
    // pair.
    QString text = shown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toStdString();
}

// The counterpart of ToStored: stored text and expanded templates go through here on their way
// into the edit.
QString ToShown(const std::string& stored)
{
    QString text = QString::fromStdString(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::filesystem::path SignatureFolder()
{
    // The spelling is part of the path on disk; another one would leave a signature already saved
    // there unread.
    return std::filesystem::path(CGlobe::GetAppDataPath()) / "Signatrue";
}

}  // namespace

CReportMainDlg::CReportMainDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_REPORT_MAIN, parent)
{
    holter_view::SizeToTemplate(this, IDD_REPORT_MAIN);
    m_language = static_cast<int>(CEnvSingleton::Instance()->GetLanguage());
    // The names of the three strip leads: the print settings' leads on 12 channels, else the
    // first channels of the recording.
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    std::vector<EWaveType> leads;
    if (wave.LeadType == 12) {
        SPrintSettingInfo print;
        CEnvSingleton::Instance()->GetPrintSetting(print);
        leads = print.ThreeLeads;
    } else {
        // The lead number itself is used as the wave type. A two-lead recording gives leads 0 and
        // 1, and the third name keeps its initial value.
        for (int k = 0; k < wave.LeadType && k < 3; ++k) leads.push_back(static_cast<EWaveType>(k));
    }
    // Both sizes bound the loop, because the settings may list more or fewer leads than there are
    // names. TemplateRowText passes the names to ExpandTemplate, so they must be set before the
    // first template is shown.
    for (std::size_t k = 0; k < m_leadNames.size() && k < leads.size(); ++k)
        m_leadNames[k] = CConvertString::ConvertWaveType(leads[k], wave.LeadType);
}

// The edit is still alive here, since Qt deletes child widgets only in the base class destructor.
// m_bInited covers a page that is destroyed before OnInitDialog has looked up its controls.
CReportMainDlg::~CReportMainDlg()
{
    // A changed conclusion is kept unless the case is being closed without saving.
    if (m_bNoSaveOnDestroy == 0 && m_bInited && IsDiagnosisChanged()) SaveDiagnosis();
    // An imported signature stands for this case only.
    CEnvSingleton::Instance()->SetImportESignFlag(false);
}

bool CReportMainDlg::MayEdit() const
{
    // Client type 0 may only look. ApplyRights hides or disables controls accordingly, but the
    // methods that change the conclusion, terms or templates ask again, because SaveDiagnosis is
    // also reached from a focus change and the destructor, without any button.
    return CPatientManager::GetPatientInInstance()->GetClientType() != 0;
}

void CReportMainDlg::OnInitDialog()
{
    // The size for which the present control geometries hold. resizeEvent scales from it and does
    // nothing until m_bInited is set.
    m_reference = size();
    m_bInited = true;
    std::string ini;
    CIniReadWrite::GetIniFile(ini, INI_REPORT);
    // Needed before ShowDiagnosis and FillTemplateList, which both read templates from this file.
    m_reportIni = ini;

    m_edit = platform::ui::FindChildById<QPlainTextEdit>(this, IDC_CONCLUSION);
    m_termCombo = platform::ui::FindChildById<QComboBox>(this, IDC_TERMS);
    m_templates = platform::ui::FindChildById<QListWidget>(this, IDC_TEMPLATES);
    m_pages = platform::ui::FindChildById<QListWidget>(this, IDC_PAGES);
    m_allPages = platform::ui::FindChildById<QCheckBox>(this, IDC_ALL_PAGES);
    // Lets eventFilter see the edit lose focus, which is when a changed conclusion is stored.
    if (m_edit != nullptr) m_edit->installEventFilter(this);

    // The order matters: FillTermCombo shows what LoadTerms has read, and ApplyRights follows
    // InitButtons because it replaces the save button's caption that InitButtons sets.
    LoadTerms();
    FillTermCombo();
    ShowDiagnosis();
    FillTemplateList();
    InitPageList();
    InitButtons();
    ApplyRights();
    InitSignature();

    // activated also fires when the user picks the entry already shown, so the same term can be
    // inserted twice in a row. Setting the index from code does not fire it.
    if (m_termCombo != nullptr)
        connect(m_termCombo, qOverload<int>(&QComboBox::activated), this, [this](int row) { OnTermChosen(row); });
    if (m_pages != nullptr)
        connect(m_pages, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { OnPageRow(m_pages->row(item)); });
    // clicked is not emitted by setChecked. OnPageRow can therefore update the box without
    // starting OnAllPages, which would overwrite every row.
    if (m_allPages != nullptr) connect(m_allPages, &QCheckBox::clicked, this, [this] { OnAllPages(); });
    if (m_templates != nullptr)
        connect(m_templates, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { ShowTemplateMenu(m_templates->row(item)); });
}

void CReportMainDlg::ShowTemplateMenu(int row)
{
    if (row < 0) return;
    QMenu menu(this);
    // Each command number is also the string id of its menu text. The row decides only which
    // commands are offered; OnTemplateCommand works on the list's current row.
    for (const int command : TemplateMenuCommands(row)) {
        QAction* action = menu.addAction(Text(static_cast<unsigned>(command)));
        connect(action, &QAction::triggered, this, [this, command] { OnTemplateCommand(command); });
    }
    menu.exec(QCursor::pos());
}

// Returning true marks the message as handled, with the answer in result. Everything not listed
// here goes on to the base class.
bool CReportMainDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == 1178) {
        // The list is enabled when the count reaches exactly 2; later messages only raise the
        // count.
        if (++m_templateMessages == 2 && m_templates != nullptr) m_templates->setEnabled(true);
        result = 0;
        return true;
    }
    if (message == 1190) {
        result = 0;
        return true;
    }
    if (message == 1191) {  // the progress dialog is open: the save job starts
        // wParam carries the progress dialog that will receive the percentages. SaveReportFiles
        // sets m_imageOutput and m_outputPath before it opens that dialog, so both are ready when
        // the job copies its data.
        StartSaveJob(m_imageOutput != 0, reinterpret_cast<QWidget*>(wParam));
        result = 0;
        return true;
    }
    if (message == 2026) {  // the print frame's page count
        // This rebuilds m_pageEntries, which the orientation and drawing messages below index by
        // page number, so it has to be answered before them.
        result = BuildPageList();
        return true;
    }
    if (message == 2027) {
        // A null print info or a page number outside the list is answered with portrait.
        result = OnPrintPageOrientation(reinterpret_cast<const CPrintInfo*>(lParam));
        return true;
    }
    if (message == 2025) {
        result = OnPrintPage(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

void CReportMainDlg::InitButtons()
{
    const int ids[] = {IDC_EDIT_TERMS, IDC_SAVE_REPORT, IDC_CLEAR, IDC_PRINT_SET, 46512, IDC_APPEND,
                       IDC_NEW_TEMPLATE, 46516, IDC_CONSULT, IDC_IMAGES, IDC_IMPORT_SIGN};
    for (const int id : ids) holter_view::SkinButton(platform::ui::FindChildById<CVelmoraBTN>(this, id), Text(id));
    for (const int id : {46501, 46509}) {
        // The title is set as a property by name, so this code need not know the class of the
        // group control.
        if (auto* group = platform::ui::FindChildById<QWidget>(this, id)) group->setProperty("title", Text(id));
    }
    if (auto* group = platform::ui::FindChildById<QWidget>(this, IDC_SIGN_GROUP)) group->setProperty("title", Text(8577));
    if (auto* label = platform::ui::FindChildById<QLabel>(this, 46508)) label->setText(Text(46508));
    if (m_allPages != nullptr) m_allPages->setText(Text(IDC_ALL_PAGES));

    // A control missing from the template is simply not connected. Passing the page as context
    // ends the connection together with the page.
    auto click = [this](int id, auto handler) {
        if (auto* button = platform::ui::FindChildById<CVelmoraBTN>(this, id))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    click(IDC_CLEAR, [this] { ClearDiagnosis(); });
    click(IDC_APPEND, [this] { OnTemplateCommand(kAppend); });
    click(IDC_NEW_TEMPLATE, [this] { OnTemplateCommand(kNew); });
    click(IDC_EDIT_TERMS, [this] { OnEditTerms(); });
    click(46512, [this] { OnPreview(); });
    click(IDC_PRINT_SET, [this] {
        if (!MayEdit()) return;
        CReportPrintSetNewDlg dialog(this);
        dialog.DoModal();
    });
    // 0 asks for one PDF, 1 for an image per page; the value ends up in m_imageOutput.
    click(46516, [this] { SaveReportFiles(0); });
    click(IDC_IMAGES, [this] { SaveReportFiles(1); });
    click(IDC_SAVE_REPORT, [this] { OnSaveReport(); });
    click(IDC_CONSULT, [] {
        // The consultation's web page, a modal frame without a parent.
        CVelmoraShowHtml consultation(nullptr);
        consultation.DoModal();
    });
    click(IDC_IMPORT_SIGN, [this] {
        // The open-file dialog of the signature picture.
        const QString filter = (Text(46598).isEmpty() ? QStringLiteral("Pictrue File") : Text(46598)) +
                               QStringLiteral(" (*.jpg *.jpeg *.jpe *.jfif *.bmp *.png);;JPEG (*.jpg *.jpeg *.jpe *.jfif);;"
                                              "BMP (*.bmp);;PNG (*.png);;All Files (*)");
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), filter);
        // A cancelled dialog returns an empty name, and the present signature and its flag then
        // stay as they are.
        if (!file.isEmpty()) ImportSignature(file);
    });
}

void CReportMainDlg::ApplyRights()
{
    auto show = [this](int id, bool visible) {
        if (auto* w = platform::ui::FindChildById<QWidget>(this, id)) w->setVisible(visible);
    };
    if (!MayEdit()) {
        for (const int id : {IDC_EDIT_TERMS, IDC_SAVE_REPORT, IDC_CLEAR, IDC_PRINT_SET, IDC_TERMS, IDC_CONSULT, IDC_IMAGES})
            show(id, false);
        if (m_edit != nullptr) m_edit->setEnabled(false);
        if (m_templates != nullptr) m_templates->setEnabled(false);
    }
    // The consultation button is hidden here first and shown again at the end only for flag value
    // 3, so these steps must keep their order.
    for (const int id : {IDC_CONSULT, 46514, 46513}) show(id, false);
    const int verify = CPatientManager::GetPatientInInstance()->GetVeriyFlag();
    // Values 2 and 3 of the flag give the save button another caption; with any other value it
    // keeps the one from InitButtons.
    if (auto* save = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_SAVE_REPORT)) {
        if (verify == 2) save->setText(Text(45923));
        if (verify == 3) save->setText(Text(45922));
    }
    if (verify == 3) show(IDC_CONSULT, true);
}

void CReportMainDlg::InitSignature()
{
    const bool inUse = CEnvSingleton::Instance()->IsSignatureInUse();
    for (const int id : {IDC_SIGN_PICTURE, IDC_IMPORT_SIGN, IDC_SIGN_GROUP})
        if (auto* w = platform::ui::FindChildById<QWidget>(this, id)) w->setVisible(inUse);
    if (!inUse) return;
    // The overload with an error code does not throw. If the folder cannot be made, an import
    // shows it later, when saving the picture fails.
    std::error_code error;
    std::filesystem::create_directories(SignatureFolder(), error);
    // The path is kept whether or not the file exists yet; only the drawing depends on that.
    m_signatureFile = QString::fromStdString((SignatureFolder() / "tempESignatrue.bmp").string());
    if (QFileInfo::exists(m_signatureFile)) DrawSignature(m_signatureFile);
}

// --- conclusion --------------------------------------------------------------------------

void CReportMainDlg::ShowDiagnosis()
{
    if (m_edit == nullptr) return;
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    std::string text = holter_view::ShownConclusion(info);
    // An empty conclusion starts with the default template. IsDiagnosisChanged compares with the
    // stored text, so this prefilled text counts as a change and is stored at the next focus loss,
    // preview or close if the client may edit.
    if (text.empty()) text = TemplateRowText(0);
    m_edit->setPlainText(ToShown(text));
    PutCaretAtEnd();
}

bool CReportMainDlg::IsDiagnosisChanged() const
{
    if (m_edit == nullptr) return false;
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    // Compared in the stored form: "a\nb" in the edit equals "a\r\nb" in the case. Without the
    // conversion every conclusion of several lines would look changed.
    return ToStored(m_edit->toPlainText()) != holter_view::ShownConclusion(info);
}

bool CReportMainDlg::SaveDiagnosis()
{
    if (m_edit == nullptr || !MayEdit()) return false;
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    patient->GetDiagnosisInfo(info);
    // StoreConclusion works on the local copy. The case receives it only in the Stored branch, so
    // a refused text leaves the case as it was and remains in the edit.
    switch (holter_view::StoreConclusion(info, ToStored(m_edit->toPlainText()))) {
    case holter_view::EConclusionStore::Stored:
        patient->SetDiagnosisInfo(info);
        return true;
    case holter_view::EConclusionStore::TooLong:
        ShowMessage(45921, 45920, 0);
        return false;
    case holter_view::EConclusionStore::NoDay:
        // The case's data file names no day whose conclusion could take the text.
        {
            CVelmoraMessageBox box(holter_view::ConclusionDayMissingText(), Text(45920), 0, 1, this);
            box.DoModal();
        }
        return false;
    }
    return false;
}

bool CReportMainDlg::ClearDiagnosis()
{
    if (m_edit == nullptr || !MayEdit()) return false;
    CVelmoraMessageBox box(Text(45819), Text(45820), 1, 1, this);
    if (box.DoModal() != platform::ui::IDOK) return false;
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    patient->GetDiagnosisInfo(info);
    // The pointer leads into the local copy, so clearing the string takes effect only through
    // SetDiagnosisInfo. Null means there is no day to clear; the edit is emptied all the same.
    if (std::string* day = holter_view::ConclusionOfDay(info)) {
        day->clear();
        patient->SetDiagnosisInfo(info);
    }
    m_edit->clear();
    return true;
}

void CReportMainDlg::ShowMessage(unsigned text, unsigned caption, int layout) const
{
    // The cast is needed because the box takes a non-const parent while this method is const.
    CVelmoraMessageBox box(Text(text), Text(caption), layout, 1, const_cast<CReportMainDlg*>(this));
    box.DoModal();
}

bool CReportMainDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Focus is also lost when another window becomes active, so a conclusion can be stored in the
    // middle of typing. The event is only observed and still reaches the edit.
    if (watched == m_edit && event->type() == QEvent::FocusOut && IsDiagnosisChanged()) SaveDiagnosis();
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

// setPlainText leaves the cursor at the start of the text, so callers that replace the whole text
// use this to let the user go on typing at the end.
void CReportMainDlg::PutCaretAtEnd()
{
    if (m_edit == nullptr) return;
    m_edit->moveCursor(QTextCursor::End);
    m_edit->ensureCursorVisible();
    m_edit->setFocus();
}

void CReportMainDlg::InsertAtSelectionEnd(const QString& text)
{
    if (m_edit == nullptr) return;
    QTextCursor cursor = m_edit->textCursor();
    // setPosition also moves the anchor, which drops the selection. With characters 3 to 7
    // selected the text goes in at 7 and the selected words stay; inserting through the original
    // cursor would replace them.
    cursor.setPosition(cursor.selectionEnd());
    cursor.insertText(text);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
    m_edit->setFocus();
}

// --- terms -------------------------------------------------------------------------------

void CReportMainDlg::LoadTerms()
{
    // The result is optional, and ReadTerms receives it even when there is no file.
    m_termFile = holter_view::TermFilePath(QCoreApplication::applicationDirPath().toStdString(), m_language);
    m_terms = holter_view::ReadTerms(m_termFile);
    m_joinedTerms.clear();
    // Every term ends with a line break, the last one too: "A" and "B" give "A\r\nB\r\n". The term
    // editor starts from this text.
    for (const std::string& term : m_terms) m_joinedTerms += term + "\r\n";
}

void CReportMainDlg::FillTermCombo()
{
    if (m_termCombo == nullptr) return;
    m_termCombo->clear();
    // Rows follow the order of m_terms, since OnTermChosen uses the row as an index into it.
    // Sorting the combo would insert the wrong term.
    for (const std::string& term : m_terms) m_termCombo->addItem(QString::fromStdString(term));
    m_termCombo->setCurrentIndex(0);
}

void CReportMainDlg::OnTermChosen(int row)
{
    if (!MayEdit() || row < 0 || row >= static_cast<int>(m_terms.size())) return;
    InsertAtSelectionEnd(QString::fromStdString(m_terms[static_cast<std::size_t>(row)]));
}

void CReportMainDlg::OnEditTerms()
{
    if (!MayEdit()) return;
    // The file is read again so that the editor starts from what is on disk now.
    LoadTerms();
    CEditTermDlg editor(this);
    // Without a term file the editor gets an empty path.
    editor.m_strTermFile = m_termFile.value_or(std::filesystem::path());
    editor.m_strTerms = m_joinedTerms;
    editor.m_pReportDlg = this;
    editor.DoModal();
}

// --- templates ---------------------------------------------------------------------------

void CReportMainDlg::FillTemplateList()
{
    if (m_templates == nullptr) return;
    m_templates->clear();
    // Row 0 is the default template and the named ones start at row 1. The tests for row > 0 in
    // the other template methods depend on this.
    m_templates->addItem(QString::fromStdString(holter_view::DefaultTemplateRowName(m_reportIni, m_language)));
    for (const std::string& name : holter_view::TemplateNames(m_reportIni))
        m_templates->addItem(QString::fromStdString(name));
}

std::string CReportMainDlg::TemplateRowText(int row) const
{
    if (row < 0) return {};
    // An empty name asks TemplateText for the default template. Row 0 therefore needs no list, and
    // ShowDiagnosis can use it before FillTemplateList has run.
    std::string name;
    if (row > 0) {
        if (m_templates == nullptr || row >= m_templates->count()) return {};
        name = m_templates->item(row)->text().toStdString();
    }
    std::string text = holter_view::TemplateText(m_reportIni, name, m_language);
    text = holter_view::ExpandTemplate(text, m_leadNames, holter_view::ReadReportFieldData());
    // Named templates keep their line breaks as "$&".
    if (row > 0) {
        // "A$&B" becomes "A\r\nB". Marker and line break are both two characters long, so adding 2
        // continues right behind the inserted break. This runs after ExpandTemplate, so markers
        // brought in by field values are converted as well.
        std::string::size_type at = 0;
        while ((at = text.find("$&", at)) != std::string::npos) {
            text.replace(at, 2, "\r\n");
            at += 2;
        }
    }
    return text;
}

std::vector<int> CReportMainDlg::TemplateMenuCommands(int row) const
{
    // The default template can be neither changed nor deleted, so its menu stops at the three
    // commands that use its text.
    if (row == 0) return {kAppend, kInsert, kReplace};
    return {kAppend, kInsert, kReplace, kNew, kModify, kDelete};
}

// True means the command was carried out; a refused right, a missing row or a cancelled dialog
// gives false.
bool CReportMainDlg::OnTemplateCommand(int command)
{
    if (!MayEdit() || m_templates == nullptr || m_edit == nullptr) return false;
    const int row = m_templates->currentRow();
    switch (command) {
    case kAppend:
        if (row < 0) return false;
        // The template follows the last character directly, without a separator. Setting the whole
        // text also discards the edit's undo history, which kInsert keeps.
        m_edit->setPlainText(m_edit->toPlainText() + ToShown(TemplateRowText(row)));
        PutCaretAtEnd();
        return true;
    case kInsert:
        if (row < 0) return false;
        InsertAtSelectionEnd(ToShown(TemplateRowText(row)));
        return true;
    case kReplace:
        if (row < 0) return false;
        m_edit->setPlainText(ToShown(TemplateRowText(row)));
        PutCaretAtEnd();
        return true;
    case kNew:
        return RunTemplateEditor(0, {});
    case kModify:
        // Excludes row 0, the default template, as well as -1, which means that no row is current.
        if (row <= 0) return false;
        return RunTemplateEditor(1, m_templates->item(row)->text().toStdString());
    case kDelete: {
        CVelmoraMessageBox box(Text(45705), Text(45704), 1, 1, this);
        if (box.DoModal() != platform::ui::IDOK) return false;
        // The name shown in the row is the key by which the template is removed.
        if (row > 0) holter_view::RemoveTemplate(m_reportIni, m_templates->item(row)->text().toStdString());
        FillTemplateList();
        return true;
    }
    default:
        return false;
    }
}

bool CReportMainDlg::RunTemplateEditor(int mode, const std::string& name)
{
    // Taken before the editor opens, so that a modified template can be selected again whatever
    // happens to the current row meanwhile.
    const int row = m_templates->currentRow();
    CEditTemplateDlg editor(this);
    editor.m_pReportDlg = this;
    editor.m_nEditMode = mode;
    editor.m_strTemplateName = name;
    editor.m_strReportIni = m_reportIni;
    if (editor.DoModal() != platform::ui::IDOK) return false;
    // Mode 0 is a new template and is looked for in the last row, index 5 of 6 for example; mode 1
    // returns to the remembered row.
    m_templates->setCurrentRow(mode == 0 ? m_templates->count() - 1 : row);
    return true;
}

// --- report pages ------------------------------------------------------------------------

void CReportMainDlg::InitPageList()
{
    if (m_pages == nullptr) return;
    m_pages->clear();
    const int leadType = CPatientManager::GetPatientInInstance()->GetLeadType();
    for (int row = 0; row < holter_view::kReportPageRows; ++row) {
        QString text = Text(static_cast<unsigned>(45901 + row));
        // The caption of row 18 begins with the number of leads of the open case, so 12 leads put
        // "12" in front of the text.
        if (row == 18) text = QString::number(leadType) + text;
        auto* item = new QListWidgetItem(text, m_pages);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    std::string stored;
    CIniReadWrite::LoadStringW("ReportSetting", "setting", stored, INI_REPORT);
    // The result is indexed by row without a bounds check below, so it must hold at least one
    // value for each row of the list.
    const std::vector<bool> checked = holter_view::PageChoiceFromText(stored);
    bool all = true;
    for (int row = 0; row < m_pages->count(); ++row) {
        m_pages->item(row)->setCheckState(checked[static_cast<std::size_t>(row)] ? Qt::Checked : Qt::Unchecked);
        all = all && checked[static_cast<std::size_t>(row)];
    }
    if (m_allPages != nullptr) m_allPages->setChecked(all);
}

void CReportMainDlg::OnPageRow(int row)
{
    if (m_pages == nullptr) return;
    if (m_allPages != nullptr) m_allPages->setChecked(false);
    if (row >= 0 && row < m_pages->count()) {
        QListWidgetItem* item = m_pages->item(row);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // Worked out again from all rows, so checking the last open row also ticks the box for all
    // pages.
    bool all = true;
    for (int r = 0; r < m_pages->count(); ++r) all = all && m_pages->item(r)->checkState() == Qt::Checked;
    if (m_allPages != nullptr) m_allPages->setChecked(all);
    SavePageChoice();
}

void CReportMainDlg::OnAllPages()
{
    if (m_pages == nullptr) return;
    // Qt has already switched the box when clicked arrives, so this is the new state.
    const bool all = m_allPages != nullptr && m_allPages->isChecked();
    for (int r = 0; r < m_pages->count(); ++r) m_pages->item(r)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    SavePageChoice();
}

std::string CReportMainDlg::PageChoice() const
{
    std::vector<bool> checked;
    if (m_pages != nullptr)
        for (int r = 0; r < m_pages->count(); ++r) checked.push_back(m_pages->item(r)->checkState() == Qt::Checked);
    // The values go in row order, the order in which InitPageList applies them again. Without a
    // list the choice is empty.
    return holter_view::PageChoiceText(checked);
}

void CReportMainDlg::SavePageChoice()
{
    CIniReadWrite::SaveString("ReportSetting", "Setting", PageChoice(), INI_REPORT);
}

// --- signature ---------------------------------------------------------------------------

bool CReportMainDlg::DrawSignature(const QString& path)
{
    // Dropped first, so that a missing or unreadable file leaves a null image instead of the
    // former signature.
    m_signature = QImage();
    auto* picture = platform::ui::FindChildById<QLabel>(this, IDC_SIGN_PICTURE);
    if (path.isEmpty() || !QFileInfo::exists(path)) return false;
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) return false;
    m_signature = image;
    if (picture != nullptr) {
        // The picture fitted into the control with its aspect ratio kept.
        QPixmap canvas(picture->size());
        // The strips beside or above a picture of another shape take the label's own background
        // colour.
        canvas.fill(picture->palette().color(picture->backgroundRole()));
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // A picture of 400 x 100 in a label of 200 x 100 is scaled to 200 x 50 and drawn at y =
        // 25, centred by half the remaining height.
        const QSize fitted = image.size().scaled(picture->size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((canvas.width() - fitted.width()) / 2, (canvas.height() - fitted.height()) / 2),
                                fitted),
                          image);
        // Painting has to end before the pixmap is handed to the label, which shares its data.
        painter.end();
        picture->setPixmap(canvas);
    }
    return true;
}

bool CReportMainDlg::ImportSignature(const QString& file)
{
    // A picture that cannot be read also ends the use of the earlier one: the flag is cleared and
    // the path emptied.
    if (!DrawSignature(file)) {
        CEnvSingleton::Instance()->SetImportESignFlag(false);
        m_signatureFile.clear();
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(SignatureFolder(), error);
    const QString target = QString::fromStdString((SignatureFolder() / "tempESignatrue.bmp").string());
    // The picture is already in m_signature, so the import also works when the user picks this
    // very file.
    QFile::remove(target);
    // Stored as a real BMP whatever the picture's own format.
    if (!m_signature.save(target, "BMP")) {
        CEnvSingleton::Instance()->SetImportESignFlag(false);
        m_signatureFile.clear();
        return false;
    }
    m_signatureFile = target;
    // Set only after the file has been written, so the flag does not announce a picture that could
    // not be saved.
    CEnvSingleton::Instance()->SetImportESignFlag(true);
    return true;
}

// --- layout ------------------------------------------------------------------------------

void CReportMainDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    const QSize now = event->size();
    // Resizes can arrive before the controls exist. A zero size is skipped because it would shrink
    // every control to nothing, and no later scaling could bring it back; a zero reference would
    // divide by zero.
    if (!m_bInited || now.width() == 0 || now.height() == 0 || m_reference.width() == 0 || m_reference.height() == 0)
        return;
    // Every control keeps its share of the page.
    const auto scale = [&](const QRect& r) {
        // Multiplying before dividing keeps the fraction: from width 1000 to 1500, x = 100 becomes
        // 150, whereas 1500 / 1000 alone would truncate to 1.
        return QRect(now.width() * r.x() / m_reference.width(), now.height() * r.y() / m_reference.height(),
                     now.width() * r.width() / m_reference.width(), now.height() * r.height() / m_reference.height());
    };
    for (int id = 46501; id <= 46597; ++id) {
        // Ids 46519 to 46592 are left out, so a control with such a number keeps its geometry.
        if (id > 46518 && id < 46593) continue;
        if (auto* w = platform::ui::FindChildById<QWidget>(this, id)) w->setGeometry(scale(w->geometry()));
    }
    // The geometries now belong to the new size. Keeping the old reference would apply the same
    // growth again at the next resize.
    m_reference = now;
    update();
}

/*
 * Builds the template review page: a tile panel, a template list, an overlay of beats and, below
 * them, a beat browser, all on one current beat. CreateSubWnd makes the four child windows once
 * and DestroyWindow removes them. Children report back through window messages; OnWindowMessage
 * unpacks these, and OnCurrentBeat passes a newly chosen beat on to the views that need to follow.
 * Lead changes travel from the combo box to the overlay as commands and come back as messages that
 * set the combo box. The children can be absent, so handlers test the pointers before use.
 */
#include <HolterTemplates/DlgTemplate.h>

#include "BrowserModulePage.h"

#include <HolterTemplates/OverlayWaveDlg.h>
#include <HolterTemplates/TemplateListDlg.h>
#include <HolterTemplates/TemplateMessages.h>
#include <HolterTemplates/TemplateSubPanelDlg.h>

#include <HolterPageParts/BeatReviewDialogs.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/ReviewCommon.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>

#include <QComboBox>

#include <algorithm>

using namespace holter_templates;

namespace {

constexpr unsigned IDS_OVERLAY_SETTINGS = 18536;
constexpr int kLastTemplateType = 118;
constexpr int kTemplateListWidth = 140;
constexpr int kTemplateOverlayWidth = 200;

}  // namespace

CDlgTemplate::CDlgTemplate(QWidget* parent) : CTemplateBaseDlg(IDD_TEMPLATE_PAGE)
{
    if (parent != nullptr)
        setParent(parent);
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    // Kept for FillLeadCombo, which preselects this lead once the combo box has its entries.
    m_nChannel1 = cfg.Channel1;
    m_pLeadCombo = platform::ui::FindChildById<QComboBox>(this, IDC_TEMPLATE_LEAD_COMBO);
    m_pSettings = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_TEMPLATE_OVERLAY_SETTINGS);
    // currentIndexChanged also fires when code changes the index, so code in this class that fills
    // or sets the combo box blocks its signals first.
    if (m_pLeadCombo != nullptr)
        connect(m_pLeadCombo, &QComboBox::currentIndexChanged, this, &CDlgTemplate::OnLeadChosen);
    if (m_pSettings != nullptr)
        connect(m_pSettings, &QAbstractButton::clicked, this, &CDlgTemplate::OnOverlaySettings);
}

CDlgTemplate::~CDlgTemplate() { DestroyWindow(); }

// Only attaches the page to its parent. The child windows come later, from CreateSubWnd.
bool CDlgTemplate::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    return true;
}

// Height of the upper part in whole pixels, three fifths of the page: a height of 800 gives 480,
// leaving 320 for the beat browser.
int CDlgTemplate::Split() const { return height() * 3 / 5; }

void CDlgTemplate::CreateSubWnd()
{
    // The panel serves as the mark that the children exist, so a second call changes nothing until
    // DestroyWindow has cleared it.
    if (m_pPanel != nullptr)
        return;
    const int L = 0, T = 0, R = width(), B = height();
    const int split = Split();

    m_pList = new CTemplateListDlg(this);
    m_pList->Create(IDD_TEMPLATE_LIST, this);
    m_pList->setGeometry(R - 150, T, kTemplateListWidth, split - T);
    m_pList->show();

    // The first template type that has beats gives the page its first beat.
    std::vector<int> start;
    // Stops at the first type that yields beats. If no type up to kLastTemplateType has any, start
    // stays empty and m_nCurBeat keeps the value it had.
    for (int type = 0; type <= kLastTemplateType && start.empty(); ++type)
        CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(start, static_cast<ETemplateType>(type));
    m_pOverlay = new COverlayWaveDlg();
    if (!start.empty()) {
        // The list and the selected beat are handed over before Create, so the overlay already has
        // them when its window is made.
        m_pOverlay->SetBeatList(start, false);
        m_nCurBeat = start.front();
        m_pOverlay->m_nSelectedBeat = m_nCurBeat;
    }
    m_pOverlay->m_bHostedByTemplatePage = true;
    m_pOverlay->setGeometry(R - 360, T, kTemplateOverlayWidth, split - T);
    m_pOverlay->Create(IDD_OVERLAY_WAVE, this);
    m_pOverlay->show();

    m_pPanel = new CTemplateSubPanelDlg(this);
    m_pPanel->setGeometry(L + 10, T, (R - 370) - (L + 10), split - T);
    m_pPanel->Create(IDD_TEMPLATE_PANEL, this);
    m_pPanel->show();
    m_pPanel->CreateTiles();
    m_pPanel->SetTemplates(CTemplateSubPanelDlg::AllTemplates());
    // Tiles must exist and carry their templates before one can be picked by its beat, hence the
    // order CreateTiles, SetTemplates, SelectTileByBeat.
    m_pPanel->SelectTileByBeat(m_nCurBeat);

    m_pQrs = new CDlgQrs();
    m_pQrs->m_nMode = 1;
    // A negative current beat means that none was found. The browser then starts at position 0 and
    // the jump further down is skipped.
    m_pQrs->m_nPosition = std::max(0, m_nCurBeat);
    m_pQrs->Create(IDD_QRS_PANEL, this);
    m_pQrs->setGeometry(L, split, R - L, B - split);
    m_pQrs->show();
    if (m_nCurBeat >= 0)
        BrowserTo(m_nCurBeat);
    m_pOverlay->setFocus(Qt::OtherFocusReason);

    // The lead combo box at the bottom of the overlay column, the settings button above it.
    const int h = m_pSettings != nullptr ? m_pSettings->height() : 26;
    if (m_pLeadCombo != nullptr)
        m_pLeadCombo->setGeometry(R - 360, split - 2 - h, kTemplateOverlayWidth, h);
    // The column is stacked upwards from the split line. With a split of 480 and a button height
    // of 26, the combo box starts at 452, the button at 422 and the overlay is 418 high.
    if (m_pSettings != nullptr)
        m_pSettings->setGeometry(R - 360, split - 2 - h - 4 - h, kTemplateOverlayWidth, h);
    // The overlay ends 4 pixels above the button.
    m_pOverlay->setGeometry(R - 360, T, kTemplateOverlayWidth, std::max(0, split - 2 - h - 4 - h - 4 - T));
    if (m_pSettings != nullptr) {
        m_pSettings->setText(holter_ui::Text(IDS_OVERLAY_SETTINGS));
        m_pSettings->SetFontSize(10, 600, holterwidgets::ReviewFace());
        m_pSettings->SetBmpFormat(4, 4);
        // One background image for each of the four button states, Button_0.bmp to Button_3.bmp.
        for (int state = 0; state < 4; ++state)
            m_pSettings->SetOneBmp(state, QStringLiteral("Button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
    }
    FillLeadCombo();
    if (m_pQrs->Wave() != nullptr)
        m_pQrs->Wave()->setFocus(Qt::OtherFocusReason);
}

void CDlgTemplate::FillLeadCombo()
{
    if (m_pLeadCombo == nullptr)
        return;
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    // A recording whose lead type is not 12 is listed with three leads.
    const int leads = wave.LeadType == 12 ? 12 : 3;
    // Clearing, filling and selecting would each be able to trigger OnLeadChosen, and that would
    // send lead commands to the overlay although the user chose nothing.
    const QSignalBlocker quiet(m_pLeadCombo);
    m_pLeadCombo->clear();
    for (int lead = 0; lead < leads; ++lead)
        m_pLeadCombo->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(lead), wave.LeadType)));
    // A first analysis channel beyond the list leaves the box without a selection.
    m_pLeadCombo->setCurrentIndex(m_nChannel1 >= 0 && m_nChannel1 < leads ? m_nChannel1 : -1);
}

void CDlgTemplate::DestroyWindow()
{
    // Each pointer is cleared after its delete, so a repeated call does no harm, the handlers see
    // that the child is gone, and CreateSubWnd can build the page again.
    delete m_pOverlay;
    m_pOverlay = nullptr;
    delete m_pList;
    m_pList = nullptr;
    delete m_pPanel;
    m_pPanel = nullptr;
    delete m_pQrs;
    m_pQrs = nullptr;
}

// ---- module window ----

void CDlgTemplate::UpdateWnd()
{
    int r = -1;
    int type = -1;
    if (m_pPanel != nullptr) {
        // The panel is refreshed before it is asked for its focused template, so the type and beat
        // used below reflect the current data and not the old tiles.
        m_pPanel->RefreshTemplates();
        type = m_pPanel->GetFocusedTemplate(r);
    }
    if (m_pList != nullptr)
        m_pList->SelectPosition(0);
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr)
        m_pQrs->Wave()->ReloadFromFile();
    std::vector<int> beats;
    if (type >= 0)
        CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(beats, static_cast<ETemplateType>(type));
    if (m_pOverlay == nullptr)
        return;
    // Three outcomes follow. A focused type with beats and a valid position moves the overlay
    // there; no type, or a type without beats, only reloads the waves; a type with beats but a
    // negative position leaves the overlay as it is.
    if (type >= 0 && !beats.empty() && r >= 0) {
        m_nCurBeat = r;
        m_pOverlay->m_nSelectedBeat = r;
        m_pOverlay->ShowBeatTemplate();
    } else if (type < 0 || beats.empty()) {
        // The active template vanished (or none was active): the overlay stays on its page.
        m_pOverlay->LoadWaves();
        m_pOverlay->repaint();
    }
}

void CDlgTemplate::StopQrsAutoPlay() { holter_templates::StopBrowserAutoPlay(m_pQrs); }

void CDlgTemplate::UpdateShowSpeedAndGain() { holter_templates::ApplyBrowserSpeedAndGain(m_pQrs); }

void CDlgTemplate::showEvent(QShowEvent* event)
{
    CTemplateBaseDlg::showEvent(event);
    UpdateShowSpeedAndGain();
}

void CDlgTemplate::hideEvent(QHideEvent* event)
{
    CTemplateBaseDlg::hideEvent(event);
    if (m_pQrs != nullptr && m_pQrs->TimeDialog() != nullptr)
        m_pQrs->TimeDialog()->close();  // as by its exit button
}

// ---- children ----

void CDlgTemplate::BrowserTo(int r)
{
    if (m_pQrs == nullptr || m_pQrs->Wave() == nullptr)
        return;
    // The wave view and m_nPosition have to name the same beat, so both are set together here.
    m_pQrs->Wave()->JumpToPos(r, false);
    m_pQrs->m_nPosition = r;
}

void CDlgTemplate::OverlayTo(int r)
{
    if (m_pOverlay == nullptr)
        return;
    m_pOverlay->m_nSelectedBeat = r;
    m_pOverlay->ShowBeatTemplate();
}

void CDlgTemplate::OnCurrentBeat(int r, intptr_t source)
{
    // The new beat is stored whatever the source, even for a source value that matches none of the
    // branches below.
    m_nCurBeat = r;
    // The view that reported the beat is normally left alone and the others are moved. A tile is
    // the exception: the panel also gets its selection set again, after the browser and the
    // overlay have moved.
    if (source == CUR_BEAT_FROM_BROWSER) {
        if (m_pPanel != nullptr)
            m_pPanel->SelectTileByBeat(r);
        OverlayTo(r);
    } else if (source == CUR_BEAT_FROM_TILE) {
        BrowserTo(r);
        OverlayTo(r);
        if (m_pPanel != nullptr)
            m_pPanel->SelectTileByBeat(r);
    } else if (source == CUR_BEAT_FROM_OVERLAY) {
        BrowserTo(r);
        if (m_pPanel != nullptr)
            m_pPanel->SelectTileByBeat(r);
    }
    if (m_pQrs != nullptr)
        m_pQrs->ApplyShowSpeedAndGain();
}

void CDlgTemplate::OnLeadSelect(int lead)
{
    if (m_pOverlay == nullptr)
        return;
    m_pOverlay->m_nLead = lead;
    m_pOverlay->LoadWaves();
    if (m_pLeadCombo != nullptr) {
        // Without the blocker, setting the index would run OnLeadChosen, which would send the
        // overlay another lead command for a change that it has already made.
        const QSignalBlocker quiet(m_pLeadCombo);
        m_pLeadCombo->setCurrentIndex(lead);
    }
}

void CDlgTemplate::OnLeadChosen(int index)
{
    // Rejects the -1 of an empty selection and keeps the resulting id between
    // ID_OVERLAY_LEAD_FIRST and ID_OVERLAY_LEAD_LAST.
    if (m_pOverlay == nullptr || index < 0 || index > ID_OVERLAY_LEAD_LAST - ID_OVERLAY_LEAD_FIRST)
        return;
    m_pOverlay->OnCommand(ID_OVERLAY_LEAD_FIRST + index);
}

void CDlgTemplate::OnOverlaySettings()
{
    // The settings command goes out only while the overlay is in list mode; otherwise a click has
    // no effect.
    if (m_pOverlay != nullptr && m_pOverlay->m_bListMode)
        m_pOverlay->OnCommand(ID_OVERLAY_SETTINGS);
}

void CDlgTemplate::OnTemplateFilter(int type)
{
    if (m_pPanel == nullptr)
        return;
    // A type of -1 lifts the filter and shows the full set of templates again.
    if (type == -1) {
        m_pPanel->SetTemplates(CTemplateSubPanelDlg::AllTemplates());
        return;
    }
    CTemplateSubPanelDlg::TemplateMap filtered;
    // Asks for the type on each of the twelve leads and keeps those with beats. If type 5 has
    // beats on leads 0 and 2, the map holds 0 with {5} and 2 with {5}, and the other leads have no
    // entry.
    for (int lead = 0; lead < 12; ++lead) {
        std::vector<int> beats;
        CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(beats, static_cast<ETemplateType>(type),
                                                                static_cast<EWaveType>(lead));
        if (!beats.empty())
            filtered[lead] = {type};
    }
    m_pPanel->SetTemplates(filtered);
}

void CDlgTemplate::OnScreenMode(bool normal)
{
    if (m_pQrs == nullptr)
        return;
    // In full-screen mode everything but the browser is hidden and the browser takes the whole
    // page. Returning to normal shows the children again and puts the browser back below the
    // split.
    for (QWidget* child : {static_cast<QWidget*>(m_pList), static_cast<QWidget*>(m_pPanel), static_cast<QWidget*>(m_pOverlay),
                           static_cast<QWidget*>(m_pLeadCombo), static_cast<QWidget*>(m_pSettings)})
        if (child != nullptr)
            child->setVisible(normal);
    if (normal)
        m_pQrs->setGeometry(0, Split(), width(), height() - Split());
    else
        m_pQrs->setGeometry(rect());
}

bool CDlgTemplate::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    // wParam carries the beat position and lParam the CUR_BEAT_FROM value that tells which view
    // sent it.
    case holter_review::WM_HOLTER_CUR_BEAT:
        OnCurrentBeat(static_cast<int>(wParam), lParam);
        return true;
    case WM_HOLTER_LEAD_SELECT:
        // The lead is applied only when lParam is 1, but the message counts as handled either way.
        if (lParam == 1)
            OnLeadSelect(static_cast<int>(wParam));
        return true;
    case holter_review::WM_HOLTER_QRS_SCREEN_MODE:
        OnScreenMode(wParam == 1);
        return true;
    case WM_HOLTER_LEAD_CHANGED:
        if (m_pQrs != nullptr)
            m_pQrs->ApplyShowSpeedAndGain();
        return true;
    case WM_HOLTER_TEMPLATE_FILTER:
        OnTemplateFilter(static_cast<int>(lParam));
        return true;
    default:
        return CTemplateBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    }
}

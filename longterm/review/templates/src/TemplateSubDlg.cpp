/*
 * Shows one template type in one lead as a tile: the wave of the current beat with its place in
 * the beat list and its clock time. SetTemplate fetches the list, and ShowIndex, StepBeats and the
 * scroll bar move through it; a move stores index and beat, then reloads the time text and the
 * strip, and painting draws what is stored. List, index, beat and wave share the recursive m_lock.
 * Moves by wheel or scroll bar are reported to the parent panel, and menu edits go to the engine,
 * whose refresh may change the tile during the call.
 */
#include <HolterTemplates/TemplateSubDlg.h>

#include <HolterPageParts/CaseStrips.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/TypeToolbar.h>

#include <HolterTemplates/DemixWaveDlg.h>
#include <HolterTemplates/TemplateMessages.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>

using platform::ui::DeviceContext;
using platform::ui::LogPen;
using platform::ui::MenuItem;

namespace {

using namespace holter_templates;

constexpr int kTemplateSubBand = 20;
constexpr int kTemplateSubMaxWindowMs = 550;
constexpr double kTileGain = 0.5;     // 5 mm/mV
constexpr float kRFraction = 0.3f;    // R at 30 % of the window
constexpr COLORREF kFocusFrame = RGB(231, 228, 173);
constexpr COLORREF kFrame = RGB(170, 204, 148);
constexpr COLORREF kFill = RGB(232, 251, 221);
constexpr COLORREF kText = RGB(47, 105, 116);
constexpr unsigned IDS_TEMPLATESUB_USER_GROUP = 342;
constexpr unsigned IDS_TEMPLATESUB_USER_TEMPLATES = 340;

}  // namespace

CTemplateSubDlg::CTemplateSubDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_TEMPLATE_TILE, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The tile takes the keyboard focus itself on a left press: a right press must find the
    // focus look as it was.
    setFocusPolicy(Qt::NoFocus);
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    m_waveInfo.GainFactor = 1.0f;
    m_waveInfo.PaperSpeed = 25.0f;
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    m_nLead = cfg.Channel1;
    m_waveInfo.WaveReserved = m_nLead;
    m_pScroll = new QScrollBar(Qt::Horizontal, this);
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    m_pScroll->setSingleStep(1);
    m_pScroll->setPageStep(1);
    m_pScroll->hide();
    // The bar's value is the beat index, so the difference to the current index is the step.
    // Changes that UpdateScrollRange makes itself must not come back as steps, which the flag
    // prevents.
    connect(m_pScroll, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_bSettingScroll)
            StepBeats(value - CurrentIndex(), false);
    });
}

CTemplateSubDlg::~CTemplateSubDlg() = default;

bool CTemplateSubDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CTemplateSubDlg::OnInitDialog()
{
    UpdateScrollRange();
    if (!BeatList().empty()) {
        // ShowIndex loads the wave and thereby works out m_nWindowMs from the width, which
        // UpdateScale needs.
        ShowIndex(0);
        UpdateScale();
        LoadBeatWave();
    }
    m_bInitialised = true;
}

int CTemplateSubDlg::CurrentIndex() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_nCurIndex;
}

int CTemplateSubDlg::CurrentBeat() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_nCurBeat;
}

std::vector<int> CTemplateSubDlg::BeatList() const
{
    // The copy lets callers walk the list without holding the lock, even if a refresh replaces the
    // original meanwhile.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_vecBeats;
}

bool CTemplateSubDlg::HasWave() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return !m_wave.empty();
}

// ---- beats ----

bool CTemplateSubDlg::SetTemplate(int type, bool redraw)
{
    std::vector<int> beats;
    CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(beats, static_cast<ETemplateType>(type),
                                                            static_cast<EWaveType>(m_nLead));
    if (beats.empty())
        return false;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_vecBeats = std::move(beats);
        m_nTemplateType = type;
        m_nCurIndex = 0;
        m_nCurBeat = m_vecBeats.front();
    }
    UpdateTimeText();
    // Without redraw the former wave stays in place until the caller loads another, as
    // DeleteCurrentBeat does through ShowIndex.
    if (redraw) {
        LoadBeatWave();
        update();
    }
    if (m_bFocusLook)
        UpdateScrollRange();
    return true;
}

void CTemplateSubDlg::SetLead(int lead)
{
    if (lead == m_nLead)
        return;
    m_nLead = lead;
    m_waveInfo.WaveReserved = lead;
    LoadBeatWave();
}

void CTemplateSubDlg::ShowIndex(int index)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        // An index outside the list is ignored. A valid one changes index and beat under one lock,
        // so the two match whenever the lock is free.
        if (index < 0 || index >= static_cast<int>(m_vecBeats.size()))
            return;
        m_nCurIndex = index;
        m_nCurBeat = m_vecBeats[static_cast<size_t>(index)];
    }
    UpdateTimeText();
    if (m_bFocusLook)
        UpdateScrollRange();
    LoadBeatWave();
}

bool CTemplateSubDlg::SelectBeat(int r)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // The binary search needs the list in ascending order. With 100, 300, 500, a request for 300
    // shows index 1 and 301 is refused. ShowIndex takes the lock again while it is held here,
    // which works because the mutex is recursive.
    const auto at = std::lower_bound(m_vecBeats.begin(), m_vecBeats.end(), r);
    if (at == m_vecBeats.end() || *at != r)
        return false;
    ShowIndex(static_cast<int>(at - m_vecBeats.begin()));
    return true;
}

bool CTemplateSubDlg::SelectNearestBeat(int r)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_vecBeats.empty())
        return false;
    // This takes the first beat after r, or the last one when none follows, and not the closest:
    // with 100, 300, 500, both 110 and 290 lead to 300, and 300 itself leads to 500.
    const auto after = std::upper_bound(m_vecBeats.begin(), m_vecBeats.end(), r);
    ShowIndex(after == m_vecBeats.end() ? static_cast<int>(m_vecBeats.size()) - 1
                                        : static_cast<int>(after - m_vecBeats.begin()));
    return true;
}

void CTemplateSubDlg::UpdateTimeText()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_strTime = CaseClockText(m_nCurBeat, m_waveInfo.SampleRate);
}

// ---- wave ----

int CTemplateSubDlg::WindowMs(int usableWidth, double dpi)
{
    if (usableWidth <= 0 || dpi <= 0)
        return 0;
    // Pixels become millimetres through the dpi, and 25 mm stand for 1000 ms. At 96 dpi, 38 pixels
    // are about 10.05 mm or 402 ms; from 52 pixels on the limit of 550 ms applies.
    return std::min(kTemplateSubMaxWindowMs, static_cast<int>(usableWidth / (dpi / 25.4) * 1000.0 / 25.0));
}

void CTemplateSubDlg::UpdateScale()
{
    const int rate = std::max<int>(1, m_waveInfo.SampleRate);
    // At 200 samples per second, 550 ms are 110 samples. On a tile 220 pixels wide that is 0.5
    // samples per pixel and a pixel step of 2; a narrow tile is capped at one sample per pixel.
    m_nSamplesPerWindow = static_cast<int>(rate * m_nWindowMs / 1000.0 + 0.5);
    if (width() > 0)
        m_fSamplesPerPixel = std::min(1.0f, static_cast<float>(m_nSamplesPerWindow) / static_cast<float>(width()));
    m_painter.SetFloatSampleRate(m_fSamplesPerPixel);
    m_painter.SetPixelStep(m_fSamplesPerPixel > 0 ? 1.0f / m_fSamplesPerPixel : 1.0f);
}

void CTemplateSubDlg::LoadBeatWave()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_nCurBeat < 0)
        return;
    // Cleared before reading, so that a tile too narrow or a read without result shows no wave
    // rather than that of another beat.
    m_wave.clear();
    m_nUsableWidth = width() - 4;
    m_nWindowMs = WindowMs(m_nUsableWidth, logicalDpiX());
    if (m_nWindowMs <= 0)
        return;
    std::vector<SWaveData> read = ReadCaseStrips(m_waveInfo, {static_cast<EWaveType>(m_nLead)}, m_nCurBeat, m_nWindowMs,
                                                 m_nUsableWidth, kTileGain, true, kRFraction);
    if (!read.empty())
        m_wave = std::move(read.front());
}

// ---- painting ----

QRect CTemplateSubDlg::PaintArea() const
{
    QRect area = rect();
    // isHidden reports the bar's own setting, while isVisible would also depend on the parents.
    // QRect::bottom is inclusive: a bar that starts at 80 leaves rows 0 to 79.
    if (!m_pScroll->isHidden())
        area.setBottom(m_pScroll->geometry().top() - 1);
    return area;
}

void CTemplateSubDlg::paintEvent(QPaintEvent*)
{
    const QRect area = PaintArea();
    if (area.isEmpty())
        return;
    // Because the widget is declared opaque, the image has to cover the whole paint area, which
    // the first fill in Draw does.
    QImage image(area.size(), QImage::Format_RGB32);
    {
        DeviceContext dc(&image);
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        Draw(dc);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CTemplateSubDlg::Draw(DeviceContext& dc)
{
    const QRect area = PaintArea();
    const int H = area.height();
    const RECT client{0, 0, area.width(), H};
    const COLORREF frame = m_bFocusLook ? kFocusFrame : kFrame;
    const COLORREF fill = m_bFocusLook ? kFocusFrame : kFill;
    dc.FillSolidRect(client, frame);
    const RECT inner{2, 2, client.right - 2, client.bottom - 2};
    dc.FillSolidRect(inner, fill);

    dc.SetBkMode(platform::ui::TRANSPARENT);
    dc.SetTextColor(kText);
    const int count = static_cast<int>(m_vecBeats.size());
    const QString head = QStringLiteral("%1/%2 ").arg(m_nCurIndex + 1).arg(count) +
                         QString::fromStdString(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(m_nTemplateType)));
    RECT top{inner.left, inner.top, inner.right, inner.top + kTemplateSubBand};
    dc.DrawText(head, top, platform::ui::DT_CENTER | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    RECT second{inner.left + 2, inner.top + kTemplateSubBand, inner.right, inner.top + 2 * kTemplateSubBand};
    dc.DrawText(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(m_nLead), m_waveInfo.LeadType)),
                second, platform::ui::DT_LEFT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    RECT bottom{inner.left, inner.bottom - kTemplateSubBand, inner.right, inner.bottom};
    dc.DrawText(m_strTime, bottom, platform::ui::DT_CENTER | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);

    if (m_wave.empty())
        return;
    // At H = 140 the second text row starts at 22, so the wave reaches from 22 + 33 = 55 down to
    // 118, where the time row begins.
    const RECT waveRect{inner.left, second.top + (H - 40) / 3, inner.right, inner.bottom - kTemplateSubBand};
    if (waveRect.bottom <= waveRect.top)
        return;
    m_painter.SetBound(waveRect);
    m_painter.SetWaveData(m_wave, 0);
    const COLORREF colour = CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(m_nTemplateType), 0);
    m_painter.DrawWave(&dc, colour, 2);
}

void CTemplateSubDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    const int h = m_pScroll->sizeHint().height();
    m_pScroll->setGeometry(0, height() - h, width(), h);
    if (!m_bInitialised)
        return;
    // The order matters: LoadBeatWave derives m_nWindowMs from the new width, and UpdateScale
    // turns it into samples per pixel.
    LoadBeatWave();
    UpdateScale();
}

// ---- focus and scroll ----

void CTemplateSubDlg::UpdateScrollRange()
{
    // setRange and setValue can both emit valueChanged, and without the flag that would start a
    // beat step from inside this update.
    m_bSettingScroll = true;
    const int count = static_cast<int>(BeatList().size());
    if (m_bFocusLook && count > 0) {
        m_pScroll->setRange(0, count - 1);
        m_pScroll->setValue(std::max(0, CurrentIndex()));
        m_pScroll->show();
    } else {
        m_pScroll->setRange(0, 0);
        m_pScroll->hide();
    }
    m_bSettingScroll = false;
}

void CTemplateSubDlg::SetFocusLook(bool on)
{
    // Switching the look on takes it from the sibling tiles. The nested call passes false, which
    // skips this loop, so it goes no deeper than one level.
    if (on && parentWidget() != nullptr)
        for (auto* other : parentWidget()->findChildren<CTemplateSubDlg*>(Qt::FindDirectChildrenOnly))
            if (other != this && other->m_bFocusLook)
                other->SetFocusLook(false);
    m_bFocusLook = on;
    UpdateScrollRange();
    repaint();
}

void CTemplateSubDlg::focusInEvent(QFocusEvent* event)
{
    CVelmoraBaseWnd::focusInEvent(event);
    SetFocusLook(true);
}

void CTemplateSubDlg::focusOutEvent(QFocusEvent* event)
{
    CVelmoraBaseWnd::focusOutEvent(event);
    // A menu of the tile itself or a deactivated window keeps the look.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    SetFocusLook(false);
}

void CTemplateSubDlg::Announce(bool post)
{
    QWidget* panel = parentWidget();
    if (panel == nullptr)
        return;
    const auto beat = static_cast<uintptr_t>(CurrentBeat());
    if (post)
        platform::ui::PostWindowMessage(panel, holter_review::WM_HOLTER_CUR_BEAT, beat, CUR_BEAT_FROM_TILE);
    else
        platform::ui::SendWindowMessage(panel, holter_review::WM_HOLTER_CUR_BEAT, beat, CUR_BEAT_FROM_TILE);
}

void CTemplateSubDlg::ActivateTile()
{
    setFocus(Qt::OtherFocusReason);
    // Set here as well because setFocus brings no focusInEvent when the tile already has the
    // focus.
    SetFocusLook(true);
    if (QWidget* panel = parentWidget()) {
        platform::ui::PostWindowMessage(panel, holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(CurrentBeat()),
                                        CUR_BEAT_FROM_TILE);
        platform::ui::PostWindowMessage(panel, WM_HOLTER_LEAD_SELECT, static_cast<uintptr_t>(m_nLead), 1);
    }
}

void CTemplateSubDlg::StepBeats(int delta, bool post)
{
    const int count = static_cast<int>(BeatList().size());
    if (!m_bFocusLook || count == 0 || delta == 0)
        return;
    // At the last of 5 beats, index 4, a step of +1 is clamped to 4 and ends below without a
    // message or reload.
    const int target = std::clamp(CurrentIndex() + delta, 0, count - 1);
    if (target == CurrentIndex())
        return;
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_nCurIndex = target;
        m_nCurBeat = m_vecBeats[static_cast<size_t>(target)];
    }
    // Announce reads the beat afresh, so the new one has to be stored first. The block above has
    // released its lock by now, so the panel's handler for a sent message does not run under it.
    Announce(post);
    UpdateTimeText();
    LoadBeatWave();
    UpdateScrollRange();
    repaint();
}

// ---- mouse ----

void CTemplateSubDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        OnContextMenu(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // The focus event that follows switches on the look and the scroll bar; the beat and lead
    // messages are posted and reach the panel after this press is done.
    setFocus(Qt::MouseFocusReason);
    if (QWidget* panel = parentWidget()) {
        platform::ui::PostWindowMessage(panel, holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(CurrentBeat()),
                                        CUR_BEAT_FROM_TILE);
        platform::ui::PostWindowMessage(panel, WM_HOLTER_LEAD_SELECT, static_cast<uintptr_t>(m_nLead), 1);
    }
}

void CTemplateSubDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnDoubleClick();
}

void CTemplateSubDlg::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // Turning the wheel up goes one beat back, down one forward, whatever the size of the turn; a
    // purely sideways turn moves nothing.
    if (dy != 0)
        StepBeats(dy > 0 ? -1 : 1, true);
    event->accept();
}

void CTemplateSubDlg::OnDoubleClick()
{
    if (m_nTemplateType < 0)
        return;
    {
        CDemixWaveDlg detail(window());
        detail.m_nTemplateType = static_cast<ETemplateType>(m_nTemplateType);
        detail.m_nLead = static_cast<EWaveType>(m_nLead);
        detail.DoModal();
    }
    setFocus(Qt::OtherFocusReason);
    SetFocusLook(true);
    if (QWidget* panel = parentWidget()) {
        platform::ui::PostWindowMessage(panel, holter_review::WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(CurrentBeat()),
                                        CUR_BEAT_FROM_TILE);
        if (QWidget* page = panel->parentWidget())
            platform::ui::PostWindowMessage(page, WM_HOLTER_LEAD_CHANGED, 0, 0);
    }
}

// ---- menu and edits ----

std::vector<MenuItem> CTemplateSubDlg::ContextMenuItems(int ownType)
{
    std::vector<MenuItem> items;
    // The command id is the first relabel id plus the type, the form that OnTileCommand passes to
    // RelabelTypeFromCommand. The tile's own type gets false as its last argument, and
    // MoveTemplate ignores that type too.
    for (int type = 0; type < holter_review::kBuiltInBeatTypes; ++type)
        items.push_back(MenuCommand(holter_review::ID_RELABEL_FIRST + static_cast<unsigned>(type),
                             QString::fromStdString(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(type))),
                             type != ownType));
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    if (!custom.empty()) {
        MenuItem user;
        user.text = holter_ui::Text(IDS_TEMPLATESUB_USER_GROUP) + holter_ui::Text(IDS_TEMPLATESUB_USER_TEMPLATES);
        // Ids and types of user templates count from separate bases: key 3 has the id
        // ID_RELABEL_USER_FIRST + 3 and the type kUserBeatTypeFirst + 3.
        for (const auto& [key, name] : custom)
            user.children.push_back(MenuCommand(holter_review::ID_RELABEL_USER_FIRST + static_cast<unsigned>(key),
                                         QString::fromStdString(name),
                                         holter_review::kUserBeatTypeFirst + key != ownType));
        items.push_back(std::move(user));
    }
    MenuItem separator;
    separator.separator = true;
    items.push_back(separator);
    items.push_back(MenuCommand(ID_TEMPLATE_TILE_DELETE, holter_ui::Text(ID_TEMPLATE_TILE_DELETE)));
    return items;
}

void CTemplateSubDlg::OnContextMenu(QPoint clientPoint)
{
    // Only a user with the editing right, and only on the active tile.
    if (!holter_review::CanEditCase() || !m_bFocusLook)
        return;
    platform::ui::KitMenu menu;
    menu.SetItems(ContextMenuItems(m_nTemplateType));
    const int chosen = menu.TrackPopupMenu(mapToGlobal(clientPoint), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnTileCommand(static_cast<unsigned>(chosen));
}

void CTemplateSubDlg::OnTileCommand(unsigned id)
{
    if (!holter_review::CanEditCase())
        return;
    if (id == ID_TEMPLATE_TILE_DELETE) {
        DeleteCurrentBeat();
        return;
    }
    if (const int type = holter_review::RelabelTypeFromCommand(id); type >= 0)
        MoveTemplate(type);
}

void CTemplateSubDlg::MoveTemplate(int type)
{
    std::map<int, ETemplateType> changes;
    // The change covers the whole beat list of the tile, not just the beat shown.
    for (int r : BeatList())
        changes.emplace(r, static_cast<ETemplateType>(type));
    if (changes.empty() || type == m_nTemplateType)
        return;
    // The engine refreshes the page before it returns; the tiles then show the new state.
    CHolterDataGetSingleton::GetInstance()->ModifyRTemplate(changes, true);
}

void CTemplateSubDlg::DeleteCurrentBeat()
{
    const int beat = CurrentBeat();
    if (beat < 0)
        return;
    // Type, lead and index are kept from before the deletion, because the engine's refresh may
    // alter the tile while DeleteRTemplate runs.
    const int type = m_nTemplateType, lead = m_nLead;
    int index = CurrentIndex();
    const int count = static_cast<int>(BeatList().size());
    // After the deletion the same index stands for the next beat, except at the end: with 5 beats
    // and index 4 it becomes 3, the new last one.
    if (index == count - 1 && count >= 2)
        --index;
    std::vector<int> gone{beat};
    CHolterDataGetSingleton::GetInstance()->DeleteRTemplate(gone, true);
    // The refresh that the deletion caused has reloaded the list; without a page listening the
    // tile reloads it itself.
    if (m_nTemplateType == type && m_nLead == lead) {
        const std::vector<int> beats = BeatList();
        // If the deleted beat is still listed, no refresh has reached the tile. SetTemplate then
        // fetches the list anew, and false from it means that the type has no beats left, so the
        // tile is emptied here.
        if (std::binary_search(beats.begin(), beats.end(), beat) && !SetTemplate(type, false)) {
            std::lock_guard<std::recursive_mutex> hold(m_lock);
            m_vecBeats.clear();
            m_nCurIndex = m_nCurBeat = -1;
            m_wave.clear();
        }
    }
    // A tile that now has another type or lead keeps the beat it was given, and an empty one has
    // none to show.
    if (m_nTemplateType != type || m_nLead != lead || BeatList().empty())
        return;
    // If the list shrank by more than the one beat and the index no longer fits, the first beat is
    // shown.
    const int shown = index < static_cast<int>(BeatList().size()) ? index : 0;
    ShowIndex(shown);
    UpdateScrollRange();
    // ShowIndex neither tells the panel nor asks for a repaint, so both follow here.
    Announce(true);
    update();
}

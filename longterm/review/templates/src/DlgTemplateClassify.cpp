/*
 * Shows the classes of one template type as a scrolling row of cells, where the cell number is the
 * class number, and lets the user merge classes or mark their beats. The beats of each class sit
 * in m_mapClasses and a strip of its first beat in m_mapWaves, so a change to the first map has to
 * be followed by LoadClassWaves. Pointer input goes through PressAt and ReleaseAt to HitTest,
 * which sets the current and reference class and merges on a drag. These two numbers are also
 * copied to the tile window, the owner and the shared Lorenz plot context. Edits go to the engine
 * or, for marks, as a message to the parent, and depend on the right to edit the case.
 */
#include <HolterTemplates/DlgTemplateClassify.h>

#include <HolterTemplates/TileWaveDlg.h>

#include <HolterPageParts/BeatStrips.h>
#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/TypeToolbar.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace holter_templates;
using holter_ui::Text;
using platform::ui::DeviceContext;
using platform::ui::LogFont;
using platform::ui::MenuItem;

holter_templates::IClassStripOwner::~IClassStripOwner() = default;

namespace {

// Sets the horizontal scale: a column's width stands for this many milliseconds of signal.
constexpr int kWaveMs = 300;
// Upper limit for the stretch of signal that WindowMs asks for, however wide the columns are.
constexpr int kTemplateClassifyMaxWindowMs = 550;
constexpr COLORREF kTemplateClassifyBack = RGB(50, 50, 50);
constexpr COLORREF kLight = RGB(240, 240, 240);
constexpr COLORREF kCurrentBorder = RGB(243, 72, 5);
constexpr COLORREF kBorder = RGB(127, 127, 127);
constexpr COLORREF kReferenceBand = RGB(255, 255, 0);
constexpr COLORREF kTemplateClassifyBand = RGB(64, 64, 64);
constexpr COLORREF kCount = RGB(0, 240, 0);
constexpr unsigned IDS_MAIN_CLASS = 18519;
constexpr unsigned IDS_TEMPLATECLASSIFY_USER_GROUP = 342;
constexpr unsigned IDS_USER_GROUP_TAIL = 340;
const QString kTemplateClassifyFace = holterwidgets::ReviewFace();

QString TemplateClassifyFromStd(const std::string& text) { return QString::fromStdString(text); }

// Converts a point size into a font height for the vertical resolution of the device, so text
// keeps its size on different screens.
LogFont TemplateClassifyFont(const DeviceContext& dc, double points, int weight)
{
    LogFont font;
    font.Height = platform::ui::FontHeightForPoints(points, dc.GetDeviceCaps(platform::ui::LOGPIXELSY));
    font.Weight = weight;
    font.Face = kTemplateClassifyFace;
    return font;
}

}  // namespace

std::vector<MenuItem> holter_templates::TemplateTypeMenu(bool withDeletions)
{
    std::vector<MenuItem> items;
    // The command id is 35001 plus the type, so type 3 gets 35004. OnCommand turns the id back
    // into a type through RelabelTypeFromCommand, so the numbering must stay in step with that
    // function.
    for (int t = 0; t <= 17; ++t)
        items.push_back(MenuCommand(35001 + static_cast<unsigned>(t),
                             TemplateClassifyFromStd(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(t)))));
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    // User-defined templates get a submenu with ids counted from 20750 plus their key. Without
    // such templates there is no submenu at all.
    if (!custom.empty()) {
        MenuItem users;
        users.text = Text(IDS_TEMPLATECLASSIFY_USER_GROUP) + Text(IDS_USER_GROUP_TAIL);
        for (const auto& entry : custom)
            users.children.push_back(MenuCommand(20750 + static_cast<unsigned>(entry.first), TemplateClassifyFromStd(entry.second)));
        items.push_back(users);
    }
    // The two deletion commands are added on request, since they act on marks and not on the type.
    // OnCommand tests for the same two ids.
    if (withDeletions) {
        MenuItem separator;
        separator.separator = true;
        items.push_back(separator);
        items.push_back(MenuCommand(39068, Text(39068)));
        items.push_back(MenuCommand(39069, Text(39069)));
    }
    return items;
}

CDlgTemplateClassify::CDlgTemplateClassify(QWidget* parent) : CVelmoraBaseWnd(IDD_TEMPLATE_CLASSIFY, parent)
{
    // Qt will not clear the background before painting, so paintEvent has to cover the whole
    // widget itself, which it does with one full-size image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    m_nWaveLead = m_nCaptionLead = static_cast<EWaveType>(cfg.Channel1);
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setObjectName(QStringLiteral("scroll_vert"));
    m_pScroll->setRange(0, 0);
    m_pScroll->setPageStep(1);
    // actionTriggered comes from user actions, at a moment when sliderPosition is already new but
    // value is still old. The setValue call in ScrollTo does not emit it, so the two do not call
    // each other in a loop.
    connect(m_pScroll, &QAbstractSlider::actionTriggered, this, [this](int) { ScrollTo(m_pScroll->sliderPosition()); });
}

CDlgTemplateClassify::~CDlgTemplateClassify() = default;

bool CDlgTemplateClassify::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

ITemplateEditEngine& CDlgTemplateClassify::Engine() const
{
    // An engine set on the page takes precedence; without one the common engine is used.
    return m_pEngine != nullptr ? *m_pEngine : TemplateEditEngine();
}

void CDlgTemplateClassify::ReloadClasses()
{
    // Replaces the local map with what the engine holds for this type. Cell strips are not
    // touched, so callers reload those that changed.
    Engine().GetClassifyTemplate(m_mapClasses, m_nTemplateType);
}

void CDlgTemplateClassify::OnInitDialog()
{
    // Classes must be in the map before this runs. With an empty map nothing is set up and the
    // grid stays without rows, which UpdateScale checks for.
    if (m_mapClasses.empty())
        return;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    m_bButtonDown = false;
    m_nReferenceClass = 0;
    // The map is ordered by class number, so its first entry is the lowest class present. The
    // reference class starts at 0 whether or not class 0 exists.
    m_nCurrentClass = m_mapClasses.begin()->first;
    SetupGrid();
    SLorenzPlotContext& context = GetLorenzPlotContext();
    // The plot context is shared with other views, so it has to receive the starting classes as
    // well as later changes.
    context.CurrentClass = m_nCurrentClass;
    context.ReferenceClass = m_nReferenceClass;
}

void CDlgTemplateClassify::SetupGrid()
{
    m_nRows = 1;
    m_nColumns = kClassColumns;
    m_nFirstCell = 0;
    const int largest = m_mapClasses.empty() ? 0 : m_mapClasses.rbegin()->first;
    // Rounds up to whole rows so that the largest class still has a cell. If a row had 8 columns,
    // a largest class of 17 would give (17 / 8 + 1) * 8 = 24 cells and scroll positions 0 to 2.
    m_nTotalCells = (largest / kClassColumns + 1) * kClassColumns;
    // One row shows at a time: every row of cells can be scrolled to, the last one included.
    m_pScroll->setRange(0, m_nTotalCells / kClassColumns - 1);
    m_pScroll->setValue(0);
    UpdateScale();
}

QRect CDlgTemplateClassify::ClientArea() const
{
    // The width of the scroll bar is taken off here once, so layout, scale and painting agree on
    // where the cells end.
    const int bar = m_pScroll->sizeHint().width();
    return QRect(0, 0, std::max(0, width() - bar), height());
}

void CDlgTemplateClassify::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    const QRect c = ClientArea();
    m_pScroll->setGeometry(c.width(), 0, width() - c.width(), height());
    UpdateScale();
    // Strips are read to fit the column width, so a new width makes the stored ones useless and
    // all are read again.
    LoadClassWaves(-1);
}

void CDlgTemplateClassify::UpdateScale()
{
    // Before SetupGrid has run there are no rows, and the divisions below would divide by zero.
    if (m_nRows <= 0)
        return;
    const QRect c = ClientArea();
    m_nRowHeight = c.height() / m_nRows;
    m_nColumnWidth = (c.width() - kClassCaptionWidth) / m_nColumns;
    // Number of samples in kWaveMs, rounded: at 256 samples per second it is 76.8, so 77. A column
    // 154 pixels wide then gets 0.5 samples per pixel.
    const int samples = static_cast<int>(m_waveInfo.SampleRate * kWaveMs / 1000.0 + 0.5);
    if (m_nColumnWidth > 0)
        m_painter.SetFloatSampleRate(static_cast<float>(samples) / m_nColumnWidth);
}

int CDlgTemplateClassify::WindowMs() const
{
    const double pxPerMm = logicalDpiX() / 25.4;
    // Converts the usable column width to millimetres and then to time at 12.5 mm per second. At
    // 96 dpi a column of 20 pixels gives 19 / 3.78 = 5.03 mm, or 402 ms; wider columns soon reach
    // the limit.
    const int ms = static_cast<int>((m_nColumnWidth - 1) / pxPerMm * 1000.0 / 12.5);
    return std::min(ms, kTemplateClassifyMaxWindowMs);
}

void CDlgTemplateClassify::LoadClassWaves(int classNumber)
{
    // A strip is one pixel narrower than its column, so a column of one pixel or less leaves
    // nothing to read.
    if (m_nColumnWidth <= 1)
        return;
    std::vector<int> classes;
    std::vector<int> firstBeats;
    // -1 reloads every class that has beats. Any other number reloads just that class.
    if (classNumber == -1) {
        m_mapWaves.clear();
        for (const auto& [k, beats] : m_mapClasses)
            if (!beats.empty()) {
                classes.push_back(k);
                firstBeats.push_back(beats.front());
            }
    } else {
        // The old strip goes first, so a class that has vanished or lost its last beat ends up
        // with no drawing when the function returns early.
        m_mapWaves.erase(classNumber);
        const auto it = m_mapClasses.find(classNumber);
        if (it == m_mapClasses.end() || it->second.empty())
            return;
        classes.push_back(classNumber);
        // A class is represented by the first beat in its list.
        firstBeats.push_back(it->second.front());
    }
    if (firstBeats.empty())
        return;
    std::vector<SWaveData> waves;
    ReadBeatStrips(waves, m_waveInfo, m_nWaveLead, firstBeats, WindowMs(), m_nColumnWidth - 1, 0.5, 0.3f);
    // Strips come back in the order of firstBeats, so the same index finds the class. The double
    // bound covers a result of a different length, and a missing strip simply leaves its cell
    // without a curve.
    for (size_t i = 0; i < waves.size() && i < classes.size(); ++i)
        m_mapWaves[classes[i]] = std::move(waves[i]);
}

void CDlgTemplateClassify::SetReferenceClass(int classNumber)
{
    m_nReferenceClass = classNumber;
    // The number is kept in this window, the plot context and the tile window; all three must
    // change together or they would highlight different classes.
    GetLorenzPlotContext().ReferenceClass = classNumber;
    if (m_pTiles != nullptr)
        m_pTiles->m_nReferenceClass = classNumber;
    update();
}

void CDlgTemplateClassify::GetCurrentClassBeats(std::vector<int>& out) const
{
    // Looks the class up with find, since indexing the map would add an empty class for a number
    // that has no entry.
    const auto it = m_mapClasses.find(m_nCurrentClass);
    out = it != m_mapClasses.end() ? it->second : std::vector<int>{};
}

void CDlgTemplateClassify::NotifyCurrentClass()
{
    // The message carries the address of the list. Because the list is a member and not a local,
    // the address stays valid after this call, but the next notification overwrites the contents.
    GetCurrentClassBeats(m_vecReported);
    if (QWidget* parent = parentWidget())
        platform::ui::SendWindowMessage(parent, WM_HOLTER_CLASS_BEATS, reinterpret_cast<uintptr_t>(&m_vecReported), 1);
}

void CDlgTemplateClassify::MoveBeatsToReference(const std::vector<int>& rPositions)
{
    if (!holter_review::CanEditCase())
        return;
    // The engine gets its own copy, since the caller's list is const.
    std::vector<int> moved = rPositions;
    Engine().ChangeClassifyRstForSelfTemplate(m_nTemplateType, m_nCurrentClass, m_nReferenceClass, moved);
    // The map is reloaded from the engine before the strips, because LoadClassWaves takes the
    // first beat of a class from the map. Both classes can have a new first beat, so both are read
    // again.
    ReloadClasses();
    LoadClassWaves(m_nReferenceClass);
    LoadClassWaves(m_nCurrentClass);
    update();
}

void CDlgTemplateClassify::MirrorBeatMove(int source, int, const std::vector<int>& rPositions)
{
    if (m_mapClasses.empty())
        return;
    // The receiving class is worked out from the current and the reference class; the second
    // argument of this method is not used.
    const int target = MatchTargetClass(m_nCurrentClass, m_nReferenceClass, m_mapClasses);
    const auto it = m_mapClasses.find(source);
    if (it == m_mapClasses.end() || it->second.empty())
        return;
    std::vector<int>& from = it->second;
    // Creates the target class if it does not exist yet. Only the local map changes here: the
    // engine is not called and no strip is read.
    std::vector<int>& to = m_mapClasses[target];
    for (int r : rPositions) {
        const auto found = std::find(from.begin(), from.end(), r);
        // Positions that are not in the source class are skipped, so a beat is added to the target
        // only if it was really taken out of the source.
        if (found == from.end())
            continue;
        from.erase(found);
        to.push_back(r);
    }
}

void CDlgTemplateClassify::LocalMerge(int target, int source)
{
    const auto src = m_mapClasses.find(source);
    // Copied before anything is changed, because the source entry is erased below. A missing
    // source counts as an empty list.
    const std::vector<int> moving = src != m_mapClasses.end() ? src->second : std::vector<int>{};
    auto dst = m_mapClasses.find(target);
    if (dst == m_mapClasses.end()) {
        m_mapClasses[target] = moving;
    } else {
        std::vector<int> merged;
        // set_union needs both lists in ascending order and keeps a shared position once: {100,
        // 300} and {200, 300} become {100, 200, 300}.
        std::set_union(dst->second.begin(), dst->second.end(), moving.begin(), moving.end(), std::back_inserter(merged));
        dst->second = std::move(merged);
    }
    m_mapClasses.erase(source);
    LoadClassWaves(target);
    // The source is no longer in the map, so this call merely drops its old strip.
    LoadClassWaves(source);
    if (m_nCurrentClass == target || m_nCurrentClass == source)
        NotifyCurrentClass();
}

// ---- pointer ----

int CDlgTemplateClassify::CellAt(QPoint point) const
{
    // The caption column on the left is not a cell, and sizes of zero would break the divisions
    // that follow.
    if (point.x() < kClassCaptionWidth || m_nColumnWidth <= 0 || m_nRowHeight <= 0)
        return -1;
    const int column = (point.x() - kClassCaptionWidth) / m_nColumnWidth;
    const int row = point.y() / m_nRowHeight;
    if (column >= m_nColumns || row >= m_nRows || row < 0)
        return -1;
    // Adds the scroll offset, so the result is a class number and not a position on screen. With a
    // first cell of 16, the fourth column of the top row is cell 19.
    return row * m_nColumns + m_nFirstCell + column;
}

QPoint CDlgTemplateClassify::CellPoint(int cell, bool labelBand) const
{
    const int column = cell - m_nFirstCell;
    // Gives the middle of a cell in the first row, either inside the label band or in the space
    // below it. With a band of 20 and a row height of 200, y is 10 or 110.
    return {kClassCaptionWidth + column * m_nColumnWidth + m_nColumnWidth / 2,
            labelBand ? kClassLabelBand / 2 : (kClassLabelBand + m_nRowHeight) / 2};
}

void CDlgTemplateClassify::HitTest(QPoint point, bool press)
{
    const int cell = CellAt(point);
    // A point outside the grid ends the call. On release this also means that a drag dropped there
    // merges nothing.
    if (cell < 0)
        return;
    const int row = point.y() / m_nRowHeight;
    const bool labelBand = point.y() - row * m_nRowHeight < kClassLabelBand;
    if (press) {
        // The part of the cell that is hit decides the role: the label band picks the reference
        // class, the area below it picks the current class and reports its beats to the parent.
        // Either part can start a drag.
        if (!labelBand) {
            m_nCurrentClass = cell;
            NotifyCurrentClass();
        } else {
            m_nReferenceClass = cell;
        }
        m_nDragSource = cell;
        return;
    }
    // Dropping on a different cell moves the whole source class there. The source must exist and
    // the case must be editable; the target may be an empty cell, which then becomes a class.
    if (cell != m_nDragSource && m_mapClasses.count(m_nDragSource) != 0 && holter_review::CanEditCase()) {
        std::vector<int> beats = m_mapClasses[m_nDragSource];
        // The engine is changed first and LocalMerge then repeats the move in the local map, which
        // avoids reloading all classes.
        Engine().ChangeClassifyRstForSelfTemplate(m_nTemplateType, m_nDragSource, cell, beats);
        LocalMerge(cell, m_nDragSource);
        m_nCurrentClass = cell;
        NotifyCurrentClass();
    }
    if (m_pTiles != nullptr) {
        // The other views learn of the new classes on release over a cell, after any merge, so
        // they receive the final numbers.
        m_pTiles->m_nCurrentClass = m_nCurrentClass;
        m_pTiles->m_nReferenceClass = m_nReferenceClass;
    }
    SLorenzPlotContext& context = GetLorenzPlotContext();
    context.CurrentClass = m_nCurrentClass;
    context.ReferenceClass = m_nReferenceClass;
    if (m_pOwner != nullptr)
        m_pOwner->OnStripClasses(m_nCurrentClass, m_nReferenceClass);
}

void CDlgTemplateClassify::PressAt(QPoint point)
{
    setFocus(Qt::MouseFocusReason);
    m_bButtonDown = true;
    HitTest(point, true);
    update();
}

void CDlgTemplateClassify::ReleaseAt(QPoint point)
{
    // A release counts only if the press began here and was not cancelled in between by
    // leaveEvent.
    if (!m_bButtonDown)
        return;
    m_bButtonDown = false;
    unsetCursor();
    HitTest(point, false);
    update();
}

void CDlgTemplateClassify::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        PressAt(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnContextMenu(event->position().toPoint());
}

void CDlgTemplateClassify::mouseMoveEvent(QMouseEvent*)
{
    if (m_bButtonDown)
        setCursor(Qt::PointingHandCursor);
}

void CDlgTemplateClassify::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ReleaseAt(event->position().toPoint());
}

void CDlgTemplateClassify::leaveEvent(QEvent* event)
{
    CVelmoraBaseWnd::leaveEvent(event);
    if (m_bButtonDown) {
        // Leaving the widget cancels the drag: a release that arrives later is ignored by
        // ReleaseAt.
        m_bButtonDown = false;
        unsetCursor();
        update();
    }
}

void CDlgTemplateClassify::ScrollTo(int position)
{
    position = std::clamp(position, 0, m_pScroll->maximum());
    const int old = m_nFirstCell / kClassColumns;
    if (position != old) {
        // Moves in whole rows, so m_nFirstCell remains a multiple of kClassColumns and the cells
        // keep their columns.
        m_nFirstCell += (position - old) * kClassColumns;
        update();
    }
    // Calls from the wheel have not moved the bar, so it is brought in line here.
    m_pScroll->setValue(position);
}

void CDlgTemplateClassify::wheelEvent(QWheelEvent* event)
{
    // One row per wheel event, however far the wheel was turned. ScrollTo keeps the result within
    // range.
    ScrollTo(m_nFirstCell / kClassColumns + (event->angleDelta().y() > 0 ? -1 : 1));
    event->accept();
}

// ---- marks ----

void CDlgTemplateClassify::SendMarks()
{
    if (QWidget* parent = parentWidget())
        platform::ui::SendWindowMessage(parent, WM_HOLTER_EDIT_MARKS, reinterpret_cast<uintptr_t>(&m_pMarks->Deletions()),
                                        reinterpret_cast<intptr_t>(&m_pMarks->Relabels()));
}

void CDlgTemplateClassify::OnCommand(unsigned id)
{
    if (!holter_review::CanEditCase())
        return;
    std::vector<int> beats;
    GetCurrentClassBeats(beats);
    // Relabel commands are tried first, then the two deletion ids. An unknown id returns before
    // SendMarks, so the parent is told only after a known command.
    if (const int type = holter_review::RelabelTypeFromCommand(id); type >= 0)
        m_pMarks->Relabel(beats, type, m_nTemplateType);
    else if (id == 39068)
        m_pMarks->MarkDeleted(beats);
    else if (id == 39069)
        m_pMarks->UnmarkDeleted(beats);
    else
        return;
    SendMarks();
}

void CDlgTemplateClassify::OnContextMenu(QPoint clientPoint)
{
    const int left = kClassCaptionWidth + (m_nCurrentClass - m_nFirstCell) * m_nColumnWidth;
    // The menu opens only over the column of the current class, because its commands act on that
    // class. A right click never changes the selection.
    if (clientPoint.x() < left || clientPoint.x() >= left + m_nColumnWidth || !holter_review::CanEditCase())
        return;
    platform::ui::KitMenu menu;
    menu.SetItems(TemplateTypeMenu(true));
    const int chosen = menu.TrackPopupMenu(mapToGlobal(clientPoint), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    // The menu returns the chosen id instead of sending a command; nothing positive comes back
    // when the user closes it without a choice.
    if (chosen > 0)
        OnCommand(static_cast<unsigned>(chosen));
}

bool CDlgTemplateClassify::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

// ---- painting ----

void CDlgTemplateClassify::paintEvent(QPaintEvent*)
{
    // The grid is drawn into an image and copied to the widget in one step, so half-drawn cells
    // never appear.
    QImage image(size(), QImage::Format_RGB32);
    // A COLORREF holds red in its lowest byte, then green, then blue.
    image.fill(QColor(kTemplateClassifyBack & 0xFF, (kTemplateClassifyBack >> 8) & 0xFF, (kTemplateClassifyBack >> 16) & 0xFF));
    {
        DeviceContext dc(&image);
        const QRect c = ClientArea();
        dc.FillSolidRect(RECT{0, 0, c.width(), c.height()}, kTemplateClassifyBack);
        dc.SetBkMode(platform::ui::TRANSPARENT);
        const LogFont old = dc.SelectFont(TemplateClassifyFont(dc, 8, 600));
        dc.SetTextColor(kLight);
        RECT caption{0, 0, kClassCaptionWidth, c.height()};
        dc.DrawText(TemplateClassifyFromStd(CConvertString::ConvertWaveType(m_nCaptionLead, m_waveInfo.LeadType)), caption,
                    platform::ui::DT_CENTER | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
        const bool histogram = GetLorenzPlotContext().HistogramSelection;
        for (int r = 0; r < m_nRows; ++r)
            for (int col = 0; col < m_nColumns; ++col) {
                const int cell = m_nFirstCell + r * m_nColumns + col;
                const RECT box{kClassCaptionWidth + col * m_nColumnWidth, r * m_nRowHeight,
                               kClassCaptionWidth + (col + 1) * m_nColumnWidth, (r + 1) * m_nRowHeight};
                // The current cell gets a border two pixels thick, made of two nested frames.
                // While the histogram selection is on, no cell is marked as current.
                if (!histogram && cell == m_nCurrentClass) {
                    dc.FrameRect(box, kCurrentBorder);
                    dc.FrameRect(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, kCurrentBorder);
                } else {
                    dc.FrameRect(box, kBorder);
                }
                RECT band{box.left + 1, box.top + 1, box.right - 2, box.top + 1 + kClassLabelBand};
                dc.FillSolidRect(band, cell == m_nReferenceClass ? kReferenceBand : kTemplateClassifyBand);
                // Class 0 carries an extra caption along its lower edge. The font is switched back
                // afterwards, because the count below uses the heavier one.
                if (cell == 0) {
                    dc.SelectFont(TemplateClassifyFont(dc, 8, 400));
                    dc.SetTextColor(kLight);
                    RECT bottom{box.left, box.bottom - 20, box.right, box.bottom};
                    dc.DrawText(Text(IDS_MAIN_CLASS), bottom, platform::ui::DT_CENTER | platform::ui::DT_WORDBREAK);
                    dc.SelectFont(TemplateClassifyFont(dc, 8, 600));
                }
                const auto it = m_mapClasses.find(cell);
                // A class that is missing and one with an empty list look the same: a count of 0
                // in the plain text colour.
                const bool has = it != m_mapClasses.end() && !it->second.empty();
                dc.SetTextColor(has ? kCount : kLight);
                dc.DrawText(has ? QString::number(it->second.size()) : QStringLiteral("0"), band,
                            platform::ui::DT_CENTER | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
                const auto wave = m_mapWaves.find(cell);
                if (wave != m_mapWaves.end()) {
                    // The curve starts under the label band and, in cell 0, stops 20 pixels above
                    // the bottom to leave the caption readable.
                    const RECT area{box.left + 1, band.bottom, box.right - 1, box.bottom - (cell == 0 ? 20 : 1)};
                    m_painter.SetBound(area);
                    m_painter.SetWaveRect(area);
                    m_painter.SetWaveData(wave->second, 0);
                    const auto pen = dc.SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, RGB(255, 255, 255)});
                    m_painter.DrawWave(&dc, false);
                    dc.SelectPen(pen);
                }
            }
        dc.SelectFont(old);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

// Map comparison: the dialog, its wave area and the column strips.
#include <WorkstationLeadTools/MapCompare.h>
#include <WorkstationLeadTools/MapPickers.h>

#include <WorkstationMeasure/CalipersDlg.h>

#include <platform/Text.h>
#include <platform/ui/Animation.h>
#include <platform/ui/Layout.h>
#include <platform/ui/Menu.h>

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <platform/ui/Translator.h>

namespace workstation {
namespace {

// Height kept free below the waves of each column for the scroll bar.
constexpr int kCompareScrollBand = 18;
// Indexed by menu id minus 455, so the order must match the speed menu; kGains is tied to the gain
// menu from id 460 in the same way.
constexpr float kSpeeds[] = {6.25f, 12.5f, 25.0f, 50.0f, 100.0f};
constexpr float kGains[] = {2.5f, 5.0f, 10.0f, 20.0f};

QString Text(const char16_t* buffer, int32_t length, int32_t capacity)
{
    // The stored length comes from the record and is capped at the capacity, so an overlong value
    // cannot make the read run past the buffer. A null buffer or a length of zero or less gives an
    // empty string.
    if (buffer == nullptr || length <= 0) return {};
    const auto n = platform::FieldLength(buffer, size_t(std::min(length, capacity)));
    return QString::fromUtf16(buffer, qsizetype(n));
}

template <std::size_t N>
QString CompareField(const char16_t (&field)[N])
{
    return QString::fromUtf16(field, qsizetype(platform::FieldLength(field, N)));
}

}  // namespace

// Entries are filled from the front, so count is both the number used and the next free slot. The
// first kCompareShown maps start selected, later ones wait in the data menu. A full list returns
// false and changes nothing. Paths are not compared, so the same map can be added twice.
bool AddCompareEntry(std::array<SCompareEntry, kCompareMaps>& entries, int& count, const std::filesystem::path& path,
                     const std::u16string& name)
{
    if (count < 0 || count >= kCompareMaps) return false;
    SCompareEntry& entry = entries[size_t(count)];
    entry = SCompareEntry{path, name, count < kCompareShown ? 1 : 0, count};
    ++count;
    return true;
}

void ToggleCompareEntry(std::array<SCompareEntry, kCompareMaps>& entries, int e)
{
    // An Index equal to kCompareMaps marks an unused slot; such slots and positions out of range
    // are ignored.
    if (e < 0 || e >= kCompareMaps || entries[size_t(e)].Index == kCompareMaps) return;
    SCompareEntry& chosen = entries[size_t(e)];
    // Deselecting has no lower limit, so the comparison can end up with no map at all.
    if (chosen.Selected != 0) {
        chosen.Selected = 0;
        return;
    }
    // At the limit, the selected entry lowest in the list gives way, not the one chosen longest
    // ago. With a limit of two and entries 0 and 2 selected, choosing 3 leaves 2 and 3. Removing
    // one is enough, as the limit was never exceeded.
    const auto selected = std::count_if(entries.begin(), entries.end(), [](const SCompareEntry& x) { return x.Selected != 0; });
    if (selected >= kCompareShown)
        for (SCompareEntry& x : entries)
            if (x.Selected != 0) {
                x.Selected = 0;
                break;
            }
    chosen.Selected = 1;
}

// The right edge is exclusive. Integer division leaves the remainder unused at the right: width
// 1000 with three columns gives 0 to 333, 333 to 666 and 666 to 999. The check comes first so that
// n = 0 never reaches the division.
std::pair<int, int> CompareColumn(int width, int n, int i)
{
    if (n < 1 || i < 0 || i >= n) return {0, 0};
    const int w = width / n;
    return {i * w, (i + 1) * w};
}

QString CompareTextLine(const CItCaseRecord& record)
{
    // All six values go into a single arg call, which replaces the markers in one pass, so a "%1"
    // inside a diagnosis stays as text. The line break is added after translation and is not part
    // of the looked-up string. Leap days are not counted: 16425 days give 45 years, 16424 give 44.
    const tagECGPatient& p = record.Patient;
    const tagECGResult& r = record.Result;
    // The record keeps the age in days; the line shows whole years.
    return (platform::ui::Translate(QStringLiteral("姓名:%1 %2  性别:%3  年龄:%4  诊断:%5  描述:%6")) + QStringLiteral("\r\n"))
        .arg(CompareField(p.FirstName), CompareField(p.LastName), SexText(p.Sex), QString::number(int(p.Age / 365)),
             Text(r.Diagnosis, r.DiagnosisLength, kEcgDiagnosisCapacity), Text(r.Feature, r.FeatureLength, kEcgFeatureCapacity));
}

// ---- the column strip ----

CCompareMapWaveWnd::CCompareMapWaveWnd(QWidget* parent) : CNaviStripWindow(parent) {}

void CCompareMapWaveWnd::PlaceWave()
{
    WaveRect = rect().adjusted(0, 0, 0, -kCompareScrollBand);
    // A column of zero size would get a negative height once the scroll band is taken off; one
    // pixel keeps the rectangle usable.
    if (WaveRect.height() < 1) WaveRect.setHeight(1);
    PlaceScrollBar(this, false);
}

void CCompareMapWaveWnd::ShowRecord(float speed, float gain, CItCaseRecord* record, int gridType, int chestHalving)
{
    LeadNames.clear();
    Record = record;
    ResultBlock = record != nullptr ? &record->Result : nullptr;
    // Without a record the pointers are cleared and nothing is drawn, so the surface stays as it
    // was.
    if (record == nullptr) return;
    LoadDisplaySettings();
    ValidateLayout();
    PlaceWave();
    SizeSurfaces();
    // The comparison's own values are set after LoadDisplaySettings so that the loaded settings
    // cannot replace them, and before the drawing so that it uses them.
    Speed = speed;
    Gain = gain;
    GridType = gridType;
    ChestHalving = chestHalving;
    DrawBackground();
    Redraw();
    UpdateScrollRange();
}

void CCompareMapWaveWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!WorkSurface().isNull()) painter.drawImage(WaveRect.topLeft(), WorkSurface());
}

void CCompareMapWaveWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the wave rectangle and scroll bar follow a resize; sizing the surface and drawing are
    // left to ShowRecord.
    PlaceWave();
}

// ---- the wave area ----

CCompareMapWnd::CCompareMapWnd(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

CCompareMapWaveWnd* CCompareMapWnd::Column(int i) const
{
    return i >= 0 && i < kCompareShown ? children_[size_t(i)].data() : nullptr;
}

// The columns are created once and reused. Each call first hides them all and then shows those
// needed, so a smaller selection leaves no old column visible. The records stay the caller's
// property and must outlive their display.
void CCompareMapWnd::LayoutRecords(float speed, CItCaseRecord* const* records, int n, float gain, int gridType,
                                   int chestHalving)
{
    for (int i = 0; i < kCompareShown; ++i) {
        auto& child = children_[size_t(i)];
        if (!child) {
            child = new CCompareMapWaveWnd(this);
            child->setProperty("id", kCompareFirstChildId + i);
        }
        // Hidden by size until a column takes it.
        child->setGeometry(QRect());
        child->hide();
    }
    // n is limited before records is read, so the array must hold at least the smaller of n and
    // kCompareShown pointers.
    shown_ = std::clamp(n, 0, kCompareShown);
    records_ = {};
    for (int i = 0; i < shown_; ++i) records_[size_t(i)] = records[i];
    // No map selected: an empty area (no column to divide into).
    for (int i = 0; i < shown_; ++i) {
        // A record that failed to load still counts in the division: its column stays blank and
        // the others keep their places and widths.
        if (records_[size_t(i)] == nullptr) continue;
        const auto [left, right] = CompareColumn(width(), shown_, i);
        CCompareMapWaveWnd* child = children_[size_t(i)];
        // The geometry has to be set before ShowRecord, which takes the wave rectangle and surface
        // size from the widget.
        child->setGeometry(left, 0, right - left, height());
        child->show();
        child->ShowRecord(speed, gain, records_[size_t(i)], gridType, chestHalving);
        child->update();
    }
}

// ---- the dialog ----

CCompareMapDlg::CCompareMapDlg(CItCaseRecord* current, const std::filesystem::path& path, const std::u16string& name,
                               QWidget* parent)
    : platform::ui::HostDialog(QStringLiteral("LAYOUT:page_CompareMap"), parent), current_(current)
{
    for (auto& record : records_) record = std::make_unique<CItCaseRecord>();
    // The map the dialog was opened with becomes entry 0 and starts selected.
    AddCompareEntry(Entries, MapCount, path, name);
    loaded_[0] = records_[0]->LoadFile(path) == kCaseOk;
    // The picker is held in a replaceable member and tested before use. An empty path after the
    // dialog means that nothing was chosen.
    PickMap = [this](std::filesystem::path& chosen, std::u16string& acquired) {
        CSelectMapDlg dialog(0);
        dialog.RunModal(this);
        dialog.GetSelection(chosen, acquired);
        return !chosen.empty();
    };
    // Speed and Gain are read when the calipers open, so they match the current display. The wave
    // settings come from the record the dialog was opened for, or are null without one.
    OpenCalipers = [this] {
        SCaliperResult result{};
        const SEcgWaveSettings* wave = current_ != nullptr ? &current_->Wave : nullptr;
        CCalipersDlg calipers(Speed, &result, wave, Gain, this, this);
        calipers.RunModal(this);
    };
}

// Members are destroyed before the QWidget base deletes its children, so the columns would
// otherwise outlive the records they point at.
CCompareMapDlg::~CCompareMapDlg()
{
    // The columns point at the records: they go first.
    delete area_.data();
}

void CCompareMapDlg::OnInitDialog()
{
    auto* element = FindChildByName<platform::ui::RealWindowElement>(QString::fromLatin1(kCompareMapAreaClass));
    // A layout without this element leaves area_ null, and the labels can be missing too, which is
    // why Refresh tests each of them.
    if (element != nullptr) {
        area_ = dynamic_cast<CCompareMapWnd*>(element->RealWindow());
        if (!area_) {
            area_ = new CCompareMapWnd(element);
            auto* layout = new QVBoxLayout(element);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(area_);
        }
        element->show();
        // The new layout has not been applied yet, and Refresh below divides the area's width into
        // columns, so the size is set by hand.
        area_->resize(element->size());
    }
    text_ = FindChildByName<QLabel>(QStringLiteral("CompareMapTxt"));
    title_ = FindChildByName<QLabel>(QStringLiteral("CompareMapTitlName"));
    Refresh();
}

std::array<CItCaseRecord*, kCompareShown> CCompareMapDlg::ShownRecords() const
{
    std::array<CItCaseRecord*, kCompareShown> shown{};
    // Failed loads become null instead of being left out, so that position i here remains column
    // i.
    for (int i = 0; i < shown_; ++i) shown[size_t(i)] = loaded_[size_t(i)] ? records_[size_t(i)].get() : nullptr;
    return shown;
}

// Every change of speed, gain, grid or selection ends here, and each time the selected files are
// read again. Columns follow the order of Entries, not the order in which the maps were chosen.
void CCompareMapDlg::Refresh()
{
    shown_ = 0;
    for (const SCompareEntry& entry : Entries) {
        if (shown_ >= kCompareShown) break;
        if (entry.Index == kCompareMaps || entry.Selected == 0) continue;
        // Loaded afresh; a file that cannot be loaded leaves its column empty.
        auto fresh = std::make_unique<CItCaseRecord>();
        const bool ok = fresh->LoadFile(entry.Path) == kCaseOk;
        records_[size_t(shown_)] = std::move(fresh);
        loaded_[size_t(shown_)] = ok;
        ++shown_;
    }
    const auto shown = ShownRecords();
    if (area_) area_->LayoutRecords(Speed, shown.data(), shown_, Gain, GridType, ChestHalving);
    QString lines;
    QString title = platform::ui::Translate(QStringLiteral("图谱对比    "));
    for (int i = 0; i < shown_; ++i) {
        const CItCaseRecord* record = shown[size_t(i)];
        // A map that could not be loaded has no line and no name in the title, though its column
        // keeps its space.
        if (record == nullptr) continue;
        lines += CompareTextLine(*record);
        title += QStringLiteral("<--->    %1 %2").arg(CompareField(record->Patient.FirstName), CompareField(record->Patient.LastName));
    }
    if (text_) text_->setText(lines);
    if (title_) title_->setText(title);
}

void CCompareMapDlg::Popup(const QString& menuName, const QString& anchorName, const std::vector<int>& disabled,
                           int marked, bool chest)
{
    // Shared by the toolbar buttons: each names its menu, the items to disable and the one to
    // mark, with 0 for no mark. The menu opens at the lower left corner of its button.
    platform::ui::KitMenu menu;
    menu.LoadMenu(QStringLiteral("SMENU:") + menuName);
    for (int id : disabled) menu.EnableItem(id, false);
    if (marked != 0) menu.CheckItem(marked, true);
    if (chest) {
        // The comparison's gain menu ends with the chest-halving item.
        if (platform::ui::MenuItem* item = menu.FindItem(464)) {
            item->text = platform::ui::Translate(QStringLiteral("胸导减半"));
            item->checked = ChestHalving != 0;
        }
    }
    QWidget* anchor = FindChildByName(anchorName);
    const QPoint at = anchor != nullptr ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
    // With this flag the chosen id is returned instead of being sent as a command; 0 means the
    // menu was dismissed.
    const int chosen = menu.TrackPopupMenu(at, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen != 0) OnMenuCommand(chosen);
}

void CCompareMapDlg::PopupData()
{
    platform::ui::KitMenu menu;
    menu.LoadMenu(QStringLiteral("SMENU:menu_data"));
    std::vector<platform::ui::MenuItem> items = menu.Items();
    for (int i = 0; i < kCompareMaps; ++i) {
        const SCompareEntry& entry = Entries[size_t(i)];
        if (entry.Index == kCompareMaps) continue;
        platform::ui::MenuItem item;
        // The id carries the slot number, and OnMenuCommand subtracts the same base to find the
        // entry again.
        item.id = kCompareFirstDataId + i;
        item.text = QString::fromStdU16String(entry.Name);
        item.checked = entry.Selected != 0;
        // Maps go in front of the menu's own items in list order: with items A and B, the first
        // map gives m0, A, B and the second m0, m1, A, B. The position is capped at the list's
        // size so that the iterator stays valid.
        items.insert(items.begin() + std::ptrdiff_t(std::min(size_t(entry.Index), items.size())), item);
    }
    menu.SetItems(std::move(items));
    QWidget* anchor = FindChildByName(QStringLiteral("Compare_Btn_Data"));
    const QPoint at = anchor != nullptr ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
    const int chosen = menu.TrackPopupMenu(at, nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen != 0) OnMenuCommand(chosen);
}

bool CCompareMapDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command) return false;
    const QString& name = event.senderName;
    const auto is = [&name](const char* n) { return name == QLatin1String(n); };
    if (is("CompareMapBtnClose") || is("CompareMapCloseBtn")) {
        EndDialog(1);
        AnimateHostWindow(200, platform::ui::AW_HIDE | platform::ui::AW_BLEND);
        return true;
    }
    if (is("CompareMapSelectBtn")) {
        std::filesystem::path path;
        std::u16string acquired;
        // PickMap may be empty, so it is tested before the call. The new map gets a column at once
        // only if it is among the first kCompareShown entries; otherwise it appears in the data
        // menu, unselected.
        if (PickMap && PickMap(path, acquired) && !path.empty()) {
            AddCompareEntry(Entries, MapCount, path, acquired);
            Refresh();
        }
        return true;
    }
    if (is("Compare_Btn_PrintEcg")) {
        // The lead set of the opening record decides which print menu appears. For other values,
        // or without a record, no menu opens but the click still counts as handled.
        const int leadSet = current_ != nullptr ? current_->Wave.LeadSet : -1;
        if (leadSet == 0) Popup(QStringLiteral("menu_print_ecg_12Lead"), name, {}, 425, false);
        else if (leadSet == 1 || leadSet == 2) Popup(QStringLiteral("menu_print_ecg_15Lead"), name, {}, 435, false);
        else if (leadSet == 4) Popup(QStringLiteral("menu_print_ecg_18Lead"), name, {}, 445, false);
        return true;
    }
    // Items 455 and 459 are disabled, so 12.5, 25 and 50 can be chosen from kSpeeds. The gain menu
    // likewise disables 460, the entry for 2.5.
    if (is("Compare_Btn_WavaSpeed")) return Popup(QStringLiteral("menu_speed"), name, {455, 459}, SpeedItem, false), true;
    if (is("Compare_Btn_WavaGain")) return Popup(QStringLiteral("menu_gain"), name, {460}, GainItem, true), true;
    if (is("Compare_Btn_WavaGrid")) return Popup(QStringLiteral("menu_grid"), name, {}, GridItem, false), true;
    if (is("Compare_Btn_More")) return Popup(QStringLiteral("menu_more"), name, {521, 522, 523, 524}, 0, false), true;
    if (is("Compare_Btn_Data")) return PopupData(), true;
    if (is("Compare_Btn_Measure")) {
        if (OpenCalipers) OpenCalipers();
        return true;
    }
    return false;
}

void CCompareMapDlg::OnMenuCommand(int id)
{
    // The range check keeps the table index valid: 457 gives kSpeeds[2], 25. SpeedItem remembers
    // the id so that the menu marks it next time; gain and grid do the same.
    if (id >= 455 && id <= 459) {
        Speed = kSpeeds[id - 455];
        SpeedItem = id;
    } else if (id >= 460 && id <= 463) {
        Gain = kGains[id - 460];
        GainItem = id;
    } else if (id == 464) {
        ChestHalving = ChestHalving != 0 ? 0 : 1;
    } else if (id >= 500 && id <= 502) {
        // The grid types do not follow the menu order: ids 500, 501 and 502 give 0, 5 and 1, so a
        // table is needed instead of a subtraction.
        static constexpr int kGrids[] = {0, 5, 1};
        GridType = kGrids[id - 500];
        GridItem = id;
    } else if (id >= kCompareFirstDataId && id < kCompareFirstDataId + kCompareMaps) {
        ToggleCompareEntry(Entries, id - kCompareFirstDataId);
    }
    Refresh();
}

}  // namespace workstation

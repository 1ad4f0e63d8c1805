/*
 * Shows beat templates of one type as tiles, each drawing the wave of its sub-template's first
 * beat, and lets the user relabel or delete a whole sub-template. Reload lists the types that have
 * beats, and FillTiles makes the tiles of the selected type. Tiles do not edit: they emit Chosen
 * and Command, and the page moves the browser or changes the beats through CFileCtrlEx. After an
 * edit the sub-templates are renumbered before the page reloads, so the tiles are built from the
 * new numbering.
 */
#include <VelmoraEcgLab/ClassicTemplatePage.h>

#include <VelmoraEcgLab/ClassicReviewPages.h>

#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/DlgShowQrs.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterTemplates/TemplateSubDlg.h>
#include <VelmoraDrawWave/ClassicConvert.h>
#include <VelmoraDrawWave/ClassicSettings.h>
#include <VelmoraDrawWave/FileCtrlEx.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterWidgets/UiText.h>
#include <platform/ui/Menu.h>

#include <QContextMenuEvent>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <map>

using classichost::CClassicTemplatePage;
using classichost::CClassicTemplateTile;

namespace {

constexpr int kTileWidth = 150;
constexpr int kTileHeight = 120;
constexpr int kTileGap = 6;
constexpr int kTemplateListWidth = 150;
// The share of the page above the beat browser.
constexpr int kTemplateUpperPercent = 60;
// A tile's wave: 0.8 s, a third of it before R.
constexpr float kTileSeconds = 0.8f;
constexpr float kTilePreFraction = 0.33f;

// The names of an older class: the engine's names of its engine class (the builds number the
// classes differently).
QString TemplateName(int olderClass)
{
    return QString::fromStdString(CConvertString::ConvertTemplateName(classic::ToEngineTemplateType(olderClass)));
}

QString TemplateShortName(int olderClass)
{
    return QString::fromStdString(CConvertString::ConvertTemplateSimpleType(classic::ToEngineTemplateType(olderClass)));
}

}  // namespace

// ---- tile ----

CClassicTemplateTile::CClassicTemplateTile(STemplateTileInfo info, std::vector<int16_t> wave, QWidget* parent)
    : QWidget(parent), m_info(std::move(info)), m_wave(std::move(wave))
{
    // LayoutChildren places tiles on a grid of this exact size, so a tile must not grow or shrink.
    setFixedSize(kTileWidth, kTileHeight);
}

// Repaints only on a change, since OnTileChosen calls this for every tile at each choice.
void CClassicTemplateTile::SetSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// Builds relabel ids as the first relabel id plus the type, leaving out the tile's own type, and
// puts the delete id last. contextMenuEvent subtracts the same base to find each name.
std::vector<int> CClassicTemplateTile::MenuCommands() const
{
    std::vector<int> ids;
    for (int type = 0; type < classic::kTemplateTypes; ++type)
        if (type != m_info.type)
            ids.push_back(static_cast<int>(holter_review::ID_RELABEL_FIRST) + type);
    ids.push_back(static_cast<int>(ID_TEMPLATE_TILE_DELETE));
    return ids;
}

void CClassicTemplateTile::OnTileCommand(unsigned id) { Q_EMIT Command(this, id); }

void CClassicTemplateTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_selected ? QColor(255, 250, 205) : QColor(255, 255, 255));
    painter.setPen(m_selected ? QPen(QColor(0, 90, 200), 2) : QPen(QColor(160, 170, 185)));
    // QPainter draws the right and bottom edges of a rectangle one pixel beyond its size, so it is
    // shrunk by one to keep the border inside the tile.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QString head = QStringLiteral("%1-%2  (%3)")
                             .arg(TemplateShortName(m_info.type))
                             .arg(m_info.subTemplate)
                             .arg(m_info.beats.size());
    const QRect title(2, 2, width() - 4, 16);
    painter.setPen(Qt::black);
    painter.drawText(title, Qt::AlignCenter, head);
    // A line needs two points, and the x step below divides by the sample count less one. Such a
    // tile keeps only its heading.
    if (m_wave.size() < 2)
        return;
    const auto [low, high] = std::minmax_element(m_wave.begin(), m_wave.end());
    // At least 1, so that a flat wave does not divide by zero. It is then drawn along the bottom
    // of the area.
    const double span = std::max(1, static_cast<int>(*high) - static_cast<int>(*low));
    const QRect area(4, title.bottom() + 4, width() - 8, height() - title.bottom() - 8);
    QPainterPath path;
    for (size_t i = 0; i < m_wave.size(); ++i) {
        const double x = area.left() + area.width() * static_cast<double>(i) / static_cast<double>(m_wave.size() - 1);
        // Larger samples lie higher, as y grows downwards. In a tile 120 high the area is 95 high
        // with its bottom at 115, so the lowest sample is at y 115 and the highest at y 20.
        const double y = area.bottom() - area.height() * (m_wave[i] - *low) / span;
        if (i == 0)
            path.moveTo(x, y);
        else
            path.lineTo(x, y);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 110, 40), 1.2));
    painter.drawPath(path);
}

void CClassicTemplateTile::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    Q_EMIT Chosen(this);
}

void CClassicTemplateTile::contextMenuEvent(QContextMenuEvent* event)
{
    // Chosen goes out before the editing check, so a right click selects the tile even when no
    // menu may open, and an open menu belongs to the highlighted tile.
    Q_EMIT Chosen(this);
    if (!holter_review::CanEditCase())
        return;
    std::vector<platform::ui::MenuItem> items;
    for (const int id : MenuCommands()) {
        platform::ui::MenuItem item;
        item.id = id;
        // The separator is added just before the delete item, which sets it apart from the relabel
        // items.
        if (id == static_cast<int>(ID_TEMPLATE_TILE_DELETE)) {
            platform::ui::MenuItem separator;
            separator.separator = true;
            items.push_back(separator);
            item.text = holter_ui::Text(ID_TEMPLATE_TILE_DELETE);
        } else {
            item.text = TemplateName(id - static_cast<int>(holter_review::ID_RELABEL_FIRST));
        }
        items.push_back(item);
    }
    platform::ui::KitMenu menu;
    menu.SetItems(std::move(items));
    const int chosen = menu.TrackPopupMenu(event->globalPos(), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnTileCommand(static_cast<unsigned>(chosen));
}

// ---- page ----

CClassicTemplatePage::CClassicTemplatePage(QWidget* parent) : QWidget(parent)
{
    SetClassicPageLook(this);
    classic::SCfgAna cfg;
    classic::GetCfgAna(cfg);
    SWaveInfo wave;
    CFileCtrlEx::GetInstance()->GetWaveInfo(wave);
    m_nRate = ClassicSampleRate();
    // The configured channel is used only when it lies within the record's leads: with 3 leads, 0
    // to 2 are kept and 3 falls back to 0. A lead count below 1 is treated as one lead.
    m_nLead = cfg.Channel1 >= 0 && cfg.Channel1 < std::max(1, wave.LeadType) ? cfg.Channel1 : 0;
    // The tiles' waves are scaled to this screen's millimetres, as the template window's are.
    CFileCtrlEx::GetInstance()->SetSizePerMM(
        CHolterGlobalParamSingleton::SizePerMMFromDpi(logicalDpiX(), logicalDpiY()));

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::currentRowChanged, this, &CClassicTemplatePage::OnTypeChosen);
    m_area = new QScrollArea(this);
    // LayoutChildren sets the tile host's size itself. A resizable scroll area would override that
    // size.
    m_area->setWidgetResizable(false);
    m_tileHost = new QWidget();
    m_area->setWidget(m_tileHost);

    m_pQrs = MakeClassicBrowser(this, m_data);
    // Comes last because it uses the list, the tile host and the browser made above.
    Reload();
}

CClassicTemplatePage::~CClassicTemplatePage() = default;

int CClassicTemplatePage::CurrentType() const
{
    const int row = m_list->currentRow();
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)].first : -1;
}

void CClassicTemplatePage::Reload()
{
    // Taken before m_rows is cleared, so that the same type can be selected again after an edit.
    // If it has no beats left, the first row is selected instead.
    const int keep = CurrentType();
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    std::vector<classic::ETemplateType> types;
    controller->GetAllTemplate(types);
    m_rows.clear();
    for (const classic::ETemplateType type : types) {
        std::vector<int> beats;
        controller->GetTemplateRPos(beats, type);
        if (!beats.empty())
            m_rows.emplace_back(type, static_cast<int>(beats.size()));
    }
    {
        // The blocker lives only in this block. Without it, clearing and filling the list would
        // run FillTiles on a half-built list, so the tiles are filled once, explicitly, after it.
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        int row = m_rows.empty() ? -1 : 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            m_list->addItem(QStringLiteral("%1(%2)").arg(TemplateName(m_rows[i].first)).arg(m_rows[i].second));
            if (m_rows[i].first == keep)
                row = static_cast<int>(i);
        }
        m_list->setCurrentRow(row);
    }
    ReloadClassicBrowser(m_pQrs, m_data);
    FillTiles();
}

std::vector<int16_t> CClassicTemplatePage::TileWave(int r) const
{
    std::map<int, std::vector<int16_t>> waves;
    // The conversion drops the fraction: at 256 samples a second, 0.8 s gives 204 samples.
    const int frames = static_cast<int>(static_cast<float>(m_nRate) * kTileSeconds);
    CFileCtrlEx::GetInstance()->ReadMultiWaveData(waves, static_cast<EWaveType>(m_nLead), {r}, frames, false,
                                                  kTilePreFraction);
    const auto found = waves.find(r);
    // No entry for this beat gives an empty wave, which the tile paints as a heading alone.
    return found != waves.end() ? found->second : std::vector<int16_t>{};
}

void CClassicTemplatePage::FillTiles()
{
    // A tile's own menu command may be what reloads the page: the old tiles go once the event
    // that runs it has returned.
    for (CClassicTemplateTile* tile : m_tiles) {
        // A tile waiting for its deletion can then no longer call the page's slots.
        tile->disconnect(this);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const int type = CurrentType();
    if (type >= 0) {
        std::map<int, std::vector<int>> subTemplates;
        CFileCtrlEx::GetInstance()->GetClassifyTemplate(subTemplates, static_cast<classic::ETemplateType>(type));
        for (const auto& [index, beats] : subTemplates) {
            if (beats.empty())
                continue;
            // The first beat stands for the whole sub-template. OnTileChosen jumps to the same
            // beat, so the browser shows the one drawn on the tile.
            auto* tile = new CClassicTemplateTile({type, index, beats}, TileWave(beats.front()), m_tileHost);
            connect(tile, &CClassicTemplateTile::Chosen, this, &CClassicTemplatePage::OnTileChosen);
            connect(tile, &CClassicTemplateTile::Command, this, &CClassicTemplatePage::OnTileCommand);
            m_tiles.push_back(tile);
        }
    }
    LayoutChildren();
    // Widgets added to a parent that is already visible stay hidden until shown. Showing them
    // after the layout avoids a flash at the parent's corner.
    for (CClassicTemplateTile* tile : m_tiles)
        tile->show();
    if (!m_tiles.empty())
        OnTileChosen(m_tiles.front());
}

void CClassicTemplatePage::OnTypeChosen(int) { FillTiles(); }

// Marks exactly the given tile, or none for null, then moves the browser to its first beat. The
// selection is updated even when there is no browser to move.
void CClassicTemplatePage::OnTileChosen(CClassicTemplateTile* tile)
{
    for (CClassicTemplateTile* other : m_tiles)
        other->SetSelected(other == tile);
    if (tile == nullptr || tile->Info().beats.empty() || m_pQrs == nullptr || m_pQrs->Wave() == nullptr)
        return;
    const int r = tile->Info().beats.front();
    m_pQrs->Wave()->JumpToPos(r, false);
    m_pQrs->m_nPosition = r;
}

void CClassicTemplatePage::OnTileCommand(CClassicTemplateTile* tile, unsigned id)
{
    if (tile == nullptr || !holter_review::CanEditCase())
        return;
    // A copy, so that the beat list does not depend on the tile while the edit runs.
    const STemplateTileInfo info = tile->Info();
    if (info.beats.empty())
        return;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    if (id == ID_TEMPLATE_TILE_DELETE) {
        controller->DeleteRTemplate(info.beats, true);
    } else {
        const int type = holter_review::RelabelTypeFromCommand(id);
        // Ids that give no valid type are ignored. So is the tile's own type, which spares a
        // needless edit and reload.
        if (type < 0 || type >= classic::kTemplateTypes || type == info.type)
            return;
        std::map<int, classic::ETemplateType> changes;
        // Each beat is keyed by its R position, and the whole sub-template moves to the new type
        // in one call.
        for (const int r : info.beats)
            changes.emplace(r, static_cast<classic::ETemplateType>(type));
        controller->ModifyRTemplate(changes, true);
    }
    // Must come before Reload, which reads the sub-templates back for the tiles.
    RenumberSubTemplates();
    // The tiles are made anew by the reload; nothing of this one is used below.
    Reload();
}

void CClassicTemplatePage::LayoutChildren()
{
    const int upper = height() * kTemplateUpperPercent / 100;
    m_list->setGeometry(width() - kTemplateListWidth, 0, kTemplateListWidth, upper);
    m_area->setGeometry(0, 0, std::max(0, width() - kTemplateListWidth - kTileGap), upper);
    // One gap is taken off first, then each tile needs its width and a gap: a viewport of 640
    // gives 634 / 156, so 4 columns. A narrow viewport still gets one column.
    const int columns = std::max(1, (m_area->viewport()->width() - kTileGap) / (kTileWidth + kTileGap));
    int i = 0;
    for (CClassicTemplateTile* tile : m_tiles) {
        // Fills row by row: with 4 columns, tile 5 is in column 1 of row 1, at x 162 and y 132.
        tile->move(kTileGap + (i % columns) * (kTileWidth + kTileGap), kTileGap + (i / columns) * (kTileHeight + kTileGap));
        ++i;
    }
    // Rounds up so that a part-filled last row counts: 9 tiles in 4 columns take 3 rows, and the
    // host is 384 high.
    const int rows = (static_cast<int>(m_tiles.size()) + columns - 1) / columns;
    m_tileHost->resize(std::max(1, m_area->viewport()->width()), kTileGap + rows * (kTileHeight + kTileGap));
    if (m_pQrs != nullptr)
        m_pQrs->setGeometry(0, upper, width(), height() - upper);
}

void CClassicTemplatePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

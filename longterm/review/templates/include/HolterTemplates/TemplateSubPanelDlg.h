// CTemplateSubPanelDlg: the upper left area of the template page, a grid of template tiles two
// rows high and as many 140-pixel columns as fit, paged by its vertical scroll bar. It shows a
// map from lead to template types: each lead starts on a new row, its types follow left to
// right and wrap onto further rows, so a lead with n types takes ceil(n / columns) rows. Tile
// slot s of a page shows the template with index first-shown + s; an empty place of a row shows
// nothing.
//
// The panel keeps the tiles in step with the page: it marks the tile holding the page's current
// beat, hands the current beat and lead of its tiles on to the page, and after every refresh
// keeps the page, each tile's beat and the active tile where it can. Only one tile at a time
// shows the focus look.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/TemplateBaseDlg.h>

#include <map>
#include <vector>

class CTemplateSubDlg;
class QScrollBar;

inline constexpr unsigned IDD_TEMPLATE_PANEL = 18505;

class HOLTERVIEW_EXPORT CTemplateSubPanelDlg : public CTemplateBaseDlg {
    Q_OBJECT

public:
    using TemplateMap = std::map<int, std::vector<int>>;  // lead -> template types

    explicit CTemplateSubPanelDlg(QWidget* parent = nullptr);
    ~CTemplateSubPanelDlg() override;

    // Makes the panel a child of `parent`; layout and scroll range follow.
    bool Create(unsigned templateId, QWidget* parent);

    // Replaces the map, back to the first page, and refills every tile.
    void SetTemplates(const TemplateMap& templates);
    // Destroys any tiles and creates the grid, filled from index 0.
    void CreateTiles();
    // The focus look goes to the tile holding the beat.
    void SelectTileByBeat(int r);
    // Reloads the map from the engine and refills the tiles, keeping the page, each tile's beat
    // and the active tile where possible.
    void RefreshTemplates();
    // The template type and current beat (`r`) of the visible tile with the focus look; -1 and
    // -1 when there is none.
    int GetFocusedTemplate(int& r) const;
    int GetRowCount() const;
    // Lead and type of template index `index`; false (-1, -1) for an empty place or beyond the map.
    bool GetTileTemplate(int index, int& lead, int& type) const;
    // Columns (usable width / 140) and rows (2).
    void CalcLayout();
    // Refills every slot from the first shown index.
    void RefillTiles();
    // Pages by `pages` (negative: back), as the scroll bar does.
    void GoToPage(int page);

    // The engine's map of every template per lead.
    static TemplateMap AllTemplates();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    const TemplateMap& Templates() const { return m_templates; }
    const std::vector<CTemplateSubDlg*>& Tiles() const { return m_vecTiles; }
    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    int FirstShown() const { return m_nFirstShown; }
    QScrollBar* ScrollBar() const { return m_pScroll; }
    // Pages of the current map; the scroll range is 0 .. pages - 1.
    int PageCount() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QRect UsableRect() const;
    void UpdateScrollRange();
    // Fills slot `slot` from its template index; `keep` keeps the tile's beat where it can.
    void FillSlot(size_t slot, bool keep);
    void DestroyTiles();

    TemplateMap m_templates;
    std::vector<CTemplateSubDlg*> m_vecTiles;
    int m_nColumns = 0;
    int m_nRows = 2;
    int m_nFirstShown = 0;
    QScrollBar* m_pScroll = nullptr;
    bool m_bSettingScroll = false;
};

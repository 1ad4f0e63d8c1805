// CClassicTemplatePage: the template page of the older review module (module 2 of the module
// window while the module's window is up). The template list (left) names every beat class of
// the data controller with its beat count; the tiles (right) show the class's sub-templates, one
// tile each with the wave of its first beat in the first analysis lead and its beat count; the
// beat browser below shows the strip around the chosen tile's first beat.
//
// A tile's context menu moves the whole sub-template to another beat class or deletes its beats:
// the controller's ModifyRTemplate (map form) and DeleteRTemplate (list form), which mark the
// case changed and recompute the per-minute heart rate. Edits pass the case's edit gate.
#pragma once

#include <VelmoraEcgLab/ClassicViewData.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <vector>

class CDlgQrs;
class QListWidget;
class QScrollArea;

namespace classichost {

// One sub-template of a beat class.
struct STemplateTileInfo {
    int type = 0;
    int subTemplate = 0;
    std::vector<int> beats;  // R positions, ascending
};

class VELMORAECGLAB_EXPORT CClassicTemplateTile : public QWidget {
    Q_OBJECT

public:
    CClassicTemplateTile(STemplateTileInfo info, std::vector<int16_t> wave, QWidget* parent);

    const STemplateTileInfo& Info() const { return m_info; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    // The tile's menu: a beat class for every class but its own, then the deletion.
    std::vector<int> MenuCommands() const;
    // A command of the tile's menu (a relabel command or ID_TEMPLATE_TILE_DELETE).
    void OnTileCommand(unsigned id);

Q_SIGNALS:
    void Chosen(CClassicTemplateTile* tile);
    void Command(CClassicTemplateTile* tile, unsigned id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    STemplateTileInfo m_info;
    std::vector<int16_t> m_wave;
    bool m_selected = false;
};

class VELMORAECGLAB_EXPORT CClassicTemplatePage : public QWidget {
    Q_OBJECT

public:
    explicit CClassicTemplatePage(QWidget* parent = nullptr);
    ~CClassicTemplatePage() override;

    // Reads the controller's templates anew: the list keeps its class where it still has beats.
    void Reload();

    // ---- read back (the module window and tests) ----
    QListWidget* TemplateList() const { return m_list; }
    // The classes in list order, with their beat counts.
    const std::vector<std::pair<int, int>>& Rows() const { return m_rows; }
    int CurrentType() const;
    const std::vector<CClassicTemplateTile*>& Tiles() const { return m_tiles; }
    CDlgQrs* Browser() const { return m_pQrs; }
    CClassicViewData& Data() { return m_data; }

    // The list chose row `row`: the tiles show that class.
    void OnTypeChosen(int row);
    void OnTileChosen(CClassicTemplateTile* tile);
    // Relabels or deletes the beats of `tile` through the controller, then reloads the page.
    void OnTileCommand(CClassicTemplateTile* tile, unsigned id);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillTiles();
    void LayoutChildren();
    std::vector<int16_t> TileWave(int r) const;

    CClassicViewData m_data;
    QListWidget* m_list = nullptr;
    QScrollArea* m_area = nullptr;
    QWidget* m_tileHost = nullptr;
    CDlgQrs* m_pQrs = nullptr;
    std::vector<std::pair<int, int>> m_rows;
    std::vector<CClassicTemplateTile*> m_tiles;
    int m_nLead = 0;
    int m_nRate = 256;
};

}  // namespace classichost

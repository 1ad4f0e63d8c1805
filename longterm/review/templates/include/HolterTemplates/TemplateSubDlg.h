// CTemplateSubDlg: one template tile of the template page. It stands for one template type on
// one lead: it holds the R positions of all beats of that type on that lead and shows one of
// them (index and count, the type's short name, the lead, the beat's wave in the template's
// colour and its time of day). With the focus look the physician steps through the beats with
// its scroll bar or the mouse wheel, moves the whole template to another type or deletes the
// shown beat from its context menu, and a double click opens the template detail dialog.
//
// Edits go through the engine with notification: the template page is refreshed before the
// edit call returns, so the tile meets its new beat list right after the call. Every edit
// passes the review's edit gate (holter_review::CanEditCase).
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>
#include <HolterWidgets/DrawOneWave.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <mutex>
#include <vector>

class QScrollBar;
namespace platform::ui {
struct MenuItem;
}

inline constexpr unsigned IDD_TEMPLATE_TILE = 18533;
// The last entry of the tile menu: delete the shown beat.
inline constexpr unsigned ID_TEMPLATE_TILE_DELETE = 39050;

class HOLTERVIEW_EXPORT CTemplateSubDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CTemplateSubDlg(QWidget* parent = nullptr);
    ~CTemplateSubDlg() override;

    // Makes the tile a child of `parent` and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Scroll range by the focus look; the first beat (time text, scale, wave) when there is one.
    void OnInitDialog();

    // Loads the beats of `type` on the tile's lead. When there are any the tile shows the type
    // from its first beat (with `redraw` the wave is read and the tile repainted). Returns
    // whether the list is not empty; an empty list leaves the tile as it was.
    bool SetTemplate(int type, bool redraw);
    // The lead the tile reads; with a different lead the wave is read again.
    void SetLead(int lead);
    // The beat at `r` becomes the shown one when it is in the list; whether it was.
    bool SelectBeat(int r);
    // The first beat after `r`, else the last beat, becomes the shown one; false for an empty list.
    bool SelectNearestBeat(int r);
    // Keyboard focus, focus look, scroll bar, repaint; the panel hears of the beat and the lead.
    void ActivateTile();
    // The focus look on (every other tile of the same parent loses it) or off.
    void SetFocusLook(bool on);

    void LoadBeatWave();
    void UpdateScale();
    void UpdateTimeText();

    // Runs the commands of the context menu: 35001..35018 and 20750..20850 move the template,
    // 39050 deletes the shown beat.
    void OnTileCommand(unsigned id);
    // Steps `delta` beats (negative: back), as the scroll bar does; `post` posts the current-beat
    // message instead of sending it (the wheel).
    void StepBeats(int delta, bool post);
    // The context menu at a client point (edit right and focus look only).
    void OnContextMenu(QPoint clientPoint);
    // The menu as it opens for a tile of `ownType`: the built-in types, the user templates in a
    // sub-menu, the deletion last; the tile's own type greyed.
    static std::vector<platform::ui::MenuItem> ContextMenuItems(int ownType);
    // Milliseconds a tile of `usableWidth` pixels shows at 25 mm/s on a screen of `dpi` pixels per
    // inch, at most 550.
    static int WindowMs(int usableWidth, double dpi);
    // The template detail dialog of the tile's lead and type (modal); afterwards the tile is the
    // active one again and the page redraws its browser.
    void OnDoubleClick();

    // What the tile holds, for the panel and tests.
    int Lead() const { return m_nLead; }
    int TemplateType() const { return m_nTemplateType; }
    int CurrentIndex() const;
    int CurrentBeat() const;
    std::vector<int> BeatList() const;
    bool HasFocusLook() const { return m_bFocusLook; }
    const QString& TimeText() const { return m_strTime; }
    bool HasWave() const;
    float SamplesPerPixel() const { return m_fSamplesPerPixel; }
    int WindowLength() const { return m_nWindowMs; }
    QScrollBar* ScrollBar() const { return m_pScroll; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void Draw(platform::ui::DeviceContext& dc);
    void UpdateScrollRange();
    void ShowIndex(int index);
    void Announce(bool post);
    void MoveTemplate(int type);
    void DeleteCurrentBeat();
    QRect PaintArea() const;

    SWaveInfo m_waveInfo;
    int m_nCurIndex = -1;
    int m_nCurBeat = -1;
    std::vector<int> m_vecBeats;
    mutable std::recursive_mutex m_lock;
    SWaveData m_wave;
    QString m_strTime;
    bool m_bFocusLook = false;
    int m_nTemplateType = -1;
    CDrawOneWave m_painter;
    int m_nWindowMs = 800;
    int m_nSamplesPerWindow = 0;
    int m_nUsableWidth = 0;
    float m_fSamplesPerPixel = 1.0f;
    int m_nLead = 0;
    bool m_bInitialised = false;
    QScrollBar* m_pScroll = nullptr;
    bool m_bSettingScroll = false;
};

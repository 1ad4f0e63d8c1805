// The overlay view of one template's beats, in one of two modes fixed before the window is made:
//
// - list mode (the template page): one beat per row, a page of rows at a time, the selected beat
//   in orange; a click on a row makes that beat the page's current beat (1125, source 2). Rows,
//   gain and speed come from the display settings ("ShowSetting" of the lab ini file).
// - superposition mode (the superposition view): every beat of the list on top of the others
//   around its own baseline on black, as green lines or as a density of coloured points. A
//   rubber band takes the beats drawn under it out of the picture (overdrawn in black in the
//   cached picture) and tells the owner (1129, mode 2). Its beats come from the engine's template
//   overlay data, which the analysis manager loads while the view waits under its progress
//   dialog; beats missing there are read from the recording one by one.
//
// The view changes no analysis data. Without the edit right no row can be clicked and no band
// drawn; while the detail dialog shows a histogram selection no band starts.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/OverlayPointColours.h>
#include <HolterTemplates/TemplateBaseDlg.h>

#include <CaseRecords.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterWidgets/DrawOneWaveEx.h>

#include <QImage>
#include <QPoint>

#include <map>
#include <vector>

class CVelmoraBTN;
class QLabel;
class QScrollBar;

inline constexpr unsigned IDD_OVERLAY_WAVE = 18534;
inline constexpr int IDC_OVERLAY_TITLE = 19000;
inline constexpr int IDC_OVERLAY_CAPTION = 19024;
inline constexpr int IDC_OVERLAY_DRAW_MODE = 19052;
inline constexpr int ID_OVERLAY_SETTINGS = 39001;
inline constexpr int ID_OVERLAY_LEAD_FIRST = 39003;  // ..39014: lead = id - 39003
inline constexpr int ID_OVERLAY_LEAD_LAST = 39014;

class HOLTERVIEW_EXPORT COverlayWaveDlg : public CTemplateBaseDlg {
    Q_OBJECT

public:
    // Samples of one superimposed beat, R at 30 % of them.
    static constexpr int kBeatSamples = 164;
    static constexpr int kTitleHeight = 20;

    explicit COverlayWaveDlg(QWidget* parent = nullptr);
    ~COverlayWaveDlg() override;

    // Makes the window a child of `parent` and initialises it; the owner sets the mode, the
    // hosting flag, beats per page, lead, template type, band flag and beat list first.
    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();

    // The beats to show (first shown index 0); superposition mode shows all of them on one page
    // and, with `load`, reads their waves.
    void SetBeatList(const std::vector<int>& rPositions, bool load);
    // List mode: the beats of the selected beat's template, paged to the selected beat.
    void ShowBeatTemplate();
    // Reads what the mode shows (the page's rows, or the superimposed beats) and repaints.
    void LoadWaves();
    void UpdateScale();
    // After the owner changed beats per page.
    void ApplyBeatsPerPage();
    // Takes the beats out of the picture and the list and sends the remaining list (1211) to the
    // Lorenz owner of the shared class context.
    void RemoveBeats(const std::vector<int>& rPositions);
    // Commands: leads 39003..39014, settings 39001, title 19000, draw mode 19052.
    void OnCommand(int id);
    // Scroll-bar actions (QAbstractSlider::SliderAction) with the track position.
    void OnVScroll(int action, int trackPosition);

    // ---- set by the owner ----
    bool m_bListMode = true;
    bool m_bPointMode = false;
    bool m_bHostedByTemplatePage = false;
    bool m_bBandEvaluationOff = true;
    int m_nBeatsPerPage = 20;
    int m_nLead = 0;
    int m_nOwnerType = -1;
    int m_nSelectedBeat = -1;

    // ---- read by owners and tests ----
    const std::vector<int>& BeatList() const { return m_vecBeats; }
    int FirstShown() const { return m_nFirstShown; }
    int ScrollMax() const;
    int ThumbPosition() const;
    QString TitleText() const { return m_strTitle; }
    const std::vector<SWaveData>& PageWaves() const { return m_vecPageWaves; }
    const HolterBeatSamples& BeatWaves() const { return m_mapBeatWaves; }
    const std::map<int, short>& Baselines() const { return m_mapBaselines; }
    const SOverlayPointColours& PointColours() const { return m_colours; }
    const std::vector<int>& LastSelection() const { return m_vecLastSelection; }
    const QImage& CachedPicture() const { return m_picture; }
    float GainFactor() const { return m_waveInfo.GainFactor; }
    float DisplaySpeed() const { return m_waveInfo.PaperSpeed; }
    int TimeLength() const { return m_nTimeLength; }
    bool ReadOneByOne() const { return m_bReadOneByOne; }
    // The rows' area: the client less the scroll bar, below the title.
    int ClientWidth() const { return m_nClientWidth; }
    int RowHeight() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void LoadShowSetting();
    void LoadListWaves();
    void LoadSuperposition();
    void LoadTemplateOverlay();
    bool FindOverlayWave(int r, std::vector<short>& out) const;
    void CalcBaselines();
    void CalcPointColours();
    void RenderSuperposition();
    void RenderList(QImage& image);
    // The beats under the band; they leave the list, the picture and the maps.
    void SelectBeatsInBand();
    void EndBand(bool leaving);
    void EraseSelectedBeats(const std::vector<int>& rPositions);
    void DrawTitle(QImage& image, const QString& title) const;
    void SetTitle(const QString& title);
    QString LeadName() const;
    void SetScrollRange(int maximum);
    void SetThumb(int position);
    // List mode: the page moved to `position`.
    void MoveListPage(int position);
    void ShowSettings();
    void ToggleDrawMode();
    void LayoutControls();
    int Middle() const;
    bool MayEdit() const;

    SWaveInfo m_waveInfo;
    std::vector<int> m_vecBeats;
    int m_nTimeLength = 1000;
    CDrawOneWaveEx m_painter;
    std::vector<SWaveData> m_vecPageWaves;
    float m_fSamplesPerPixel = 0.0f;
    int m_nSamplesPerWindow = 0;
    int m_nClientWidth = 0;
    QLabel* m_pTitle = nullptr;
    SOverlayPointColours m_colours;
    bool m_bBand = false;
    QPoint m_bandStart;
    QPoint m_bandEnd;
    std::vector<int> m_vecLastSelection;
    QImage m_picture;
    std::map<int, short> m_mapBaselines;
    HolterBeatSamples m_mapBeatWaves;
    HolterOverlayMap* m_pOverlay = nullptr;
    int m_nOverlayMaps = 0;
    int m_nFirstShown = 0;
    CVelmoraBTN* m_pCaption = nullptr;
    CVelmoraBTN* m_pDrawMode = nullptr;
    QScrollBar* m_pScroll = nullptr;
    bool m_bSized = false;
    QSize m_initialSize;
    bool m_bLoading = false;
    bool m_bReadOneByOne = false;
    QString m_strTitle;
};

// CNewQrsTwa: the beat view of the T-wave alternans page (template 9500). It holds the ECG of the
// chosen lead over the page's 180-second analysis window, scrolls through it and lets the user
// pick one normal analysed beat, which the page's include and exclude buttons act on. The strip
// (wave, measuring marks and beat labels) is drawn by the report library's TWA frame into a white
// image; the view adds its frame and the selection marker over it.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterRecording/WaveData.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterContainers.h>
#include <HolterResults.h>
#include <TwaParam.h>
#include <VelmoraZip/Alternans.h>

#include <QImage>
#include <QPointer>
#include <QRect>

#include <vector>

class QScrollBar;

inline constexpr unsigned IDD_TWA_BEATS = 9500;

class HOLTERVIEW_EXPORT CNewQrsTwa : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    enum class EMarker { None, Box, Line };

    explicit CNewQrsTwa(QWidget* parent = nullptr);
    ~CNewQrsTwa() override;

    void OnInitDialog();
    // The page's result and parameters; the remembered view start becomes the window start.
    void Bind(out_twa_res* result, tagTwaParam* param);
    // Reads the window's samples and beat marks of the parameters' lead.
    void LoadWindowWave();
    // Scroll range, and the view placed 100 samples before the first used beat (never before
    // the window).
    void SetScrollToFirstBeat();
    // The horizontal scroll to `pos` (clamped to the range): new view start, selection cleared.
    void ScrollTo(int pos);
    // The click at `p`: selects the nearest normal analysed beat or marks the click with a line.
    void SelectBeatAt(QPoint p);
    void ClearSelection();
    // Shows the window from `viewStart` (never before the window) and selects the beat at R
    // position `r` as a click on it would.
    void ShowAndSelect(int viewStart, int r);

    int SelectedIndex() const { return m_nSelected; }
    int SelectedR() const { return m_nSelectedR; }
    EMarker Marker() const { return m_marker; }
    QRect MarkerRect() const { return m_markerRect; }
    int ViewStart() const { return m_nViewStart; }
    int ScrollPos() const;
    int ScrollMax() const;
    double PxPerMm() const { return m_pxPerMm; }
    void SetPxPerMm(double pxPerMm) { m_pxPerMm = pxPerMm; }
    int SampleRate() const { return m_nRate; }
    const std::vector<tagWaveData>& Wave() const { return m_wave; }
    QImage Render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double PxPerSample() const;
    int StripWidth() const;
    void PaintTo(QImage& image);

    out_twa_res* m_pResult = nullptr;
    tagTwaParam* m_pParam = nullptr;
    std::vector<tagWaveData> m_wave;  // one record per window sample, allocated once
    int m_nRate = 256;
    int m_nLeads = 12;
    double m_pxPerMm = 96.0 * 10 / 254;
    QPointer<QScrollBar> m_scroll;
    int m_nPage = 0;
    EMarker m_marker = EMarker::None;
    QPoint m_markerPoint;
    QRect m_markerRect;
    int m_nFirstR = -1;     // R of the first beat at or after the window start
    int m_nFirstIndex = 0;  // its map index
    int m_nSelected = -1;   // per-beat index of the selected beat
    int m_nSelectedR = -1;
    int m_nViewStart = 0;
};

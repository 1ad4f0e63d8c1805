// CDlgSetAnalyseTimeRange: the 50-pixel strip of the analysis data dialog (template 16535) on
// which the part of the recording to analyse is chosen: a 24-hour axis from the recording's
// start, the recorded part in black, the chosen range in green, a cursor. A click puts the
// cursor on a minute and asks the QRS page to show it (message 1220 to the parent); the begin
// (16536) and end (16537) buttons make the cursor minute the range's begin or end, kept as
// sample indexes in the analysis settings in memory only (SCfgAna BeginSample/EndSample).
#pragma once

#include <HolterAnalysisDialogs/HolterAnalysisDialogsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <cstdint>
#include <QRect>

inline constexpr unsigned IDD_TIME_RANGE = 16535;
inline constexpr int IDC_RANGE_BEGIN = 16536;
inline constexpr int IDC_RANGE_END = 16537;

class HOLTERVIEW_EXPORT CDlgSetAnalyseTimeRange : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSetAnalyseTimeRange(QWidget* parent = nullptr);
    ~CDlgSetAnalyseTimeRange() override;

    // Length of the recording, the stored range, the buttons.
    void OnInitDialog();
    // The cursor at the minute of a sample position (messages 1125 and 1208 of the dialog).
    void SetCursorFromSample(int sample);
    void OnBeginButton();
    void OnEndButton();

    int LengthMinutes() const { return m_nLengthMinutes; }
    int BeginMinute() const { return m_nBeginMinute; }
    int EndMinute() const { return m_nEndMinute; }
    int CursorMinute() const { return m_nCursorMinute; }
    QRect TrackRect() const { return m_rcTrack; }
    QRect RecordedRect() const { return m_rcRecorded; }
    float PixelsPerMinute() const { return m_fPxPerMinute; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Layout();
    int SampleRate() const;

    int m_nMinutesPerTick = 60;
    float m_fPxPerMinute = 0.0f;
    QRect m_rcTrack;
    QRect m_rcRecorded;
    int m_nCursorMinute = -1;
    int m_nCursorX = -1;
    int m_nLengthMinutes = 0;
    int m_nBeginMinute = 0;
    int m_nEndMinute = 0;
    bool m_bInited = false;
    int64_t m_beginTime = 0;  // the recording's start (long-term time)
};

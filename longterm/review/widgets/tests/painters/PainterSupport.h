// Helpers of the painter tests: a fresh result store, beats and events in it, white pictures to
// paint on, and a check that a text stands in a picture where a painter should have put it.
#pragma once

#include <GdiTypes.h>
#include <HolterBase/Kinds.h>
#include <HolterRecording/WaveData.h>
#include <platform/ui/DeviceContext.h>

#include <memory>
#include <string>

#include <QImage>
#include <QString>

#include <vector>

class CDrawMultiWave;

namespace paintertest {

// Texts of the shipped Chinese language file the painters show: the multi-selection caption at
// construction and with the cancel flag set (text 12500), the one while a multi-selection is not
// cancelled (12501), and the diary event's name (12552).
inline const QString kSelectCaption = QStringLiteral("取消多选");
inline const QString kCancelCaption = QStringLiteral("多选");
inline const QString kDiaryName = QStringLiteral("病人事件");

// Releases the result store and its query door; both start empty on next use.
void ResetResults();
void AddBeat(int r, int rr, int type);
// The RR stored for the beat at r (-1 when there is none).
int StoredRR(int r);

// Opens the long-term recording at `path` (three leads) as the case and sets the screen's scale
// from `dpi`; returns a multi-lead painter showing the three leads one above the other at
// `speed` mm/s in `bound` (nothing loaded yet).
std::unique_ptr<CDrawMultiWave> ThreeLeadPainter(const std::string& path, int rate, int adGain, int dpi, float speed,
                                                 RECT bound);

QImage WhiteImage(int width, int height);
COLORREF PixelAt(const QImage& image, int x, int y);

// A flat strip of `count` points at amplitude 0; points listed in `beats` carry an R at
// firstSample + index x samplesPerPoint.
SWaveData FlatPoints(int count, const std::vector<int>& beats, int firstSample, int samplesPerPoint);

// Whether every dark pixel of `text` drawn alone (black, transparent, `font`, DrawText in `box`
// with `flags`) is dark in `image` too; false when the text draws no pixel there.
bool TextStandsAt(const QImage& image, const QString& text, RECT box, uint32_t flags,
                  const platform::ui::LogFont& font);

}  // namespace paintertest

// The workstation's binding of the graphics library EcgCanvas (IGdiPlus), the holder of one
// painter (IGraphics) for one drawing pass, and the drawing helpers of the classic windows:
// button faces, the speed-and-gain caption, the lead waves of a layout with their labels and
// rhythm strips, the ECG grid, the time ruler, QRS marks, the heart-rate trend chart and evenly
// spaced scale labels. Colours are COLORREF values (0x00BBGGRR).
//
// Without the library, or on an empty holder, the helpers draw nothing and answer -1 (the lead
// wave helpers 0); nothing is reported.
#pragma once

#include <EcgStoredRecord.h>
#include <GdiTypes.h>
#include <IGdiPlus.h>
#include <IGraphics.h>
#include <WorkstationCases/InterfacePtr.h>
#include <platform/Library.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

class QImage;
namespace platform::ui {
class DeviceContext;
}

namespace workstation {

// One loaded EcgCanvas with its started IGdiPlus object.
class CGdiPlusLib {
public:
    // Loads EcgCanvas from `folder` (the program folder when empty), makes its IGdiPlus object
    // and starts it (the start's result is not looked at).
    explicit CGdiPlusLib(const std::filesystem::path& folder = {});
    // Shuts the object down, releases it and unloads the library.
    ~CGdiPlusLib();
    CGdiPlusLib(const CGdiPlusLib&) = delete;
    CGdiPlusLib& operator=(const CGdiPlusLib&) = delete;

    // The entry object, or null when the library or its factory is missing.
    IGdiPlus* Object() const { return gdiPlus_; }

private:
    platform::Library library_;
    IGdiPlus* gdiPlus_ = nullptr;
};

// The program's binding, made by the first drawing of the process and kept until exit.
CGdiPlusLib& GetGdiPlusLib();

// Result of the drawing helpers below when the holder has no painter (no graphics library).
inline constexpr int kNoPainter = -1;
// Result of DrawGainSpeedCaption, whether it drew or not.
inline constexpr int kCaptionResult = -1;

// A painter for one drawing pass, released when the holder goes.
class CGraphicsPtr : public CInterfacePtr<IGraphics> {
public:
    // A painter on the device context (empty without the library or for an inactive context).
    explicit CGraphicsPtr(platform::ui::DeviceContext* dc, const CGdiPlusLib& lib = GetGdiPlusLib());
    // A painter drawing into its own copy of `bitmap`, scaled for `dc` (may be null).
    CGraphicsPtr(const QImage& bitmap, platform::ui::DeviceContext* dc, const CGdiPlusLib& lib = GetGdiPlusLib());

    // The ECG grid (IGraphics::DrawPaperGrid with the values unchanged); kNoPainter without a painter.
    int DrawGrid(RECT rect, int minorWidth, COLORREF minorColour, int dottedMajor, int minorStyle, int majorWidth,
                 COLORREF majorColour, int squareSize);
};

// Fills the rectangle with a button face: a vertical gradient from kBackgroundColour to 0xFF901E
// for states 1, 16 and 64, 0xA8A8A8 for 2 and 4, 0xFACE87 for every other code (also
// combinations such as 3). The library's result, kNoPainter without a painter.
int DrawButtonFace(CGraphicsPtr& graphics, RECT rect, int state);

// n labels from minimum to maximum: "%d" of i x step + minimum truncated toward zero for
// i = 0..n-2 (step = (maximum - minimum) / (n - 1)), then "%d" of the maximum. The array is
// emptied first; n < 1 leaves it empty.
void MakeScaleLabels(std::vector<std::u16string>& labels, int n, float minimum, float maximum);

// "%.1f%s %.1f%s " of speed and gain with the units of the interface language, then `extra`
// when given and not empty, at most 127 UTF-16 units.
std::u16string GainSpeedCaption(float speed, float gain, const char16_t* extra);
// Draws GainSpeedCaption in the rectangle (11.5 pt, right-aligned, green 0x19982D). kCaptionResult always.
int DrawGainSpeedCaption(CGraphicsPtr& graphics, RECT rect, float speed, float gain, const char16_t* extra);

// Lays out the lead cells of a layout code over the rectangle and labels them
// (`cells` holds kMaxLeadCells cells; the wave settings give the samples, their rate, units per
// millivolt and the extra leads): IGraphics::DrawWave fills the grid cells, each grid cell gets
// its lead's name (Cabrera order when `cabrera` is set), rhythm strips go below the grid at the
// full width (layout 18: its three last cells; otherwise strip k copies the grid cell of place
// rhythmLeads[k], a place outside the grid giving an empty strip), and IGraphics::LayoutLeadCells
// places everything (even rows when `evenRows`). Returns DrawWave's layout word unchanged; 0 and
// nothing touched without a painter.
uint32_t DrawLeadWave(CGraphicsPtr& graphics, float speed, SLeadCell* cells, const SEcgWaveSettings& wave, float gain,
                      int layoutCode, RECT rect, int cabrera, std::span<const int> rhythmLeads, int evenRows);
// The same through IGraphics::DrawWaveEx with `extra` as its last value; the cells are not labelled.
uint32_t DrawLeadWaveEx(CGraphicsPtr& graphics, float speed, SLeadCell* cells, const SEcgWaveSettings& wave,
                        float gain, int layoutCode, RECT rect, int cabrera, std::span<const int> rhythmLeads,
                        int evenRows, int extra);

// The time ruler (10.5 pt, colour 0xFF00FF, unit "s" of the interface language). The library's
// result, kNoPainter without a painter.
int DrawRuler(CGraphicsPtr& graphics, RECT rect, int firstPoint, int pointCount, float speed, int pointsPerSecond);

// QRS marks (10.5 pt; colours red, red, green, green, blue, blue). The library's result,
// kNoPainter without a painter.
int DrawQrsMarks(CGraphicsPtr& graphics, float xOrigin, float yCentre, float mmPerPosition, float halfLengthMm,
                 std::span<const int32_t, 6> marks);

// The heart-rate trend chart: a frame with the titles "Trend", "s", "bpm", 0..30 across and
// 0..240 up, in the rectangle less 5 mm on the right, and the values (newest first) as a line of
// 30 places. 0 always.
int DrawScaleAxis(CGraphicsPtr& graphics, float pixelsPerMm, RECT rect, const int16_t* values, int count);

}  // namespace workstation

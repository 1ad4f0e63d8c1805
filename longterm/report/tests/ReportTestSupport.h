// Fixtures of the report tests: the language texts the report prints, an open case, the engine
// store and pages at a known resolution.
#pragma once

#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintInfo.h>

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace reporttest {

inline constexpr int kDpi600 = 600;
inline constexpr int kA4Width600 = 4961;   // 210 mm at 600 dpi
inline constexpr int kA4Height600 = 7016;  // 297 mm

// Writes the test language file with the report's texts, `overrides` replacing some.
void WriteLanguage(const std::map<unsigned, std::string>& overrides = {});
// The language text the test file gives an id.
std::string TestText(unsigned id);

// Opens a case of `days` recording days whose data file is `dataFile`, analysed on day `day`.
void OpenCase(int days, const std::string& dataFile, int day = 1, int channels = 3);
// Empties the engine's result store.
void ResetStore();
// Adds `count` minutes of heart rates to the engine's store: mean 70 to 84, lowest 50, highest
// 110 to 129 a minute.
void AddMinuteRates(int count);
// Turns the print setting "PrintDayInfo" on or off.
void SetPrintDayInfo(bool on);

// Print information of a whole page `width` x `height` pixels.
CPrintInfo PageInfo(int width, int height, unsigned page = 1, unsigned pages = 1, bool preview = true);

using PageDraw = std::function<long(CDC*, CPrintInfo*)>;

// A page drawn by `draw` into a white picture of `width` x `height` pixels at `dpi` (preview);
// kept as `<artefacts>/<name>.png` when a name is given.
QImage RenderPagePicture(const PageDraw& draw, int width, int height, int dpi, const QString& name = {});

// The smallest rectangle holding every pixel in which `a` and `b` (same size) differ; empty when
// they are alike.
QRect ChangedArea(const QImage& a, const QImage& b);

// Checks that page `draw` prints its title, text `titleId`, in the title bar: the top eighth of
// the page changes with the text, centred within a tenth of the width.
void ExpectTitle(const PageDraw& draw, unsigned titleId, int width, int height, int dpi);

// The area of page `draw` above its footer that the data a test removes with `clear` took: the
// page drawn before and after `clear`, compared.
QRect DataArea(const PageDraw& draw, const std::function<void()>& clear, int width, int height, int dpi);

// A page as either page set draws it.
struct SetPage {
    const char* Name;
    std::function<long(CHolterReportInterface*, CDC*, CPrintInfo*)> Draw;
};

// Checks how each page's hour-trend grid prints on a printer without colour, in the direct and
// the image-drawing page set. The page is drawn at 300 dpi for a colour printer and for a
// black-and-white one (kept as `<prefix>_<set>_<page>_colour.png` and `..._gray.png`). In the band
// of the trend's bars (mid grey 0x80 on the colour page, out to the black rules around them) the
// colour page must have more than `leastGrid` pale red grid pixels and 500 bar pixels; the grey
// page has none of the grid pixels paler than grey 180 or darker than the lightest bar, and no
// pale red left.
void ExpectTrendGridGreyBelowTheData(const std::vector<SetPage>& pages, const QString& prefix, long leastGrid);

}  // namespace reporttest

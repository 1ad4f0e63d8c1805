// The painter's classes: the shared drawing state (CDrawBase), the chart axes (CDrawCoordinate),
// the grid, curve, layout and wave operations (CDrawWave) and the painter itself (CGraphics),
// which joins them over one shared state.
#pragma once

#include <IGdiPlus.h>
#include <IGraphics.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

namespace platform::ui {
class DeviceContext;
}

namespace ecgcanvas {

// A refusal: the entry's result, with a line naming the check that refused.
int Refuse(const char* entry, int result, const char* check);

class CDrawBase {
public:
    virtual ~CDrawBase();

protected:
    CDrawBase() = default;
    // Draws onto a device context (not owned).
    void InitOnDc(platform::ui::DeviceContext* dc);
    // Draws into an owned copy of `bitmap` with `dpi` dots per inch.
    void InitOnBitmap(const QImage& bitmap, int dpi);

    // The painter in surface pixels, with the state of the surface saved; released at the end of
    // the operation by the Paint guard.
    class Paint {
    public:
        explicit Paint(CDrawBase& base);
        ~Paint();
        QPainter* operator->() const { return p_; }
        QPainter& operator*() const { return *p_; }
        explicit operator bool() const { return p_ != nullptr; }

    private:
        QPainter* p_;
    };

    // One millimetre in pixels (10·s).
    float Mm() const { return 10.0f * s_; }
    QFont MakeFont(const SFontSpec* spec) const;
    // Lays out and draws (or only measures) text like the GDI+ string format of DrawText.
    int TextInRect(QPainter* p, const RECT& rect, const char16_t* text, const SFontSpec* font,
                   uint32_t format, COLORREF colour, RECT* measured);
    void SetStatus(int status) {
        if (status != 0) lastStatus_ = status;
    }

    float s_ = 96.0f / 254.0f;  // pixels per tenth of a millimetre
    int dpi_ = 96;
    std::unique_ptr<QImage> bitmap_;  // owned bitmap, null when drawing onto a device context
    platform::ui::DeviceContext* dc_ = nullptr;
    std::unique_ptr<QPainter> ownPainter_;
    int lastStatus_ = 0;
    int surfaceDpiY_ = 96;
};

class CDrawCoordinate : public virtual CDrawBase {
public:
    ~CDrawCoordinate() override;

protected:
    int ChartAxes(RECT* plot, const std::vector<std::u16string>* titles,
                  const std::vector<std::u16string>* xLabels, const std::vector<std::u16string>* yLabels,
                  const SFontSpec* titleFont, const SFontSpec* labelFont);

private:
    void DrawAxis(QPainter* p, QPointF from, QPointF to);
};

// The layout tables: columns, rows, rhythm strips, lead cells, simultaneous columns.
struct LayoutEntry {
    int Columns, Rows, Rhythm, Cells;
    bool Simultaneous;
};
LayoutEntry LookupLayout(int code);
LayoutEntry LookupLayoutEx(int code);
// (upper << 16) | (lower & 0xFFFF) of the lead's typical excursions; exchanged (and negated)
// for an inverted lead. 0 for n < 1.
uint32_t MeasureExtents(const int16_t* samples, int n, bool inverted);

class CDrawWave : public virtual CDrawBase {
public:
    ~CDrawWave() override;

protected:
    int PaperGrid(RECT rect, int minorWidth, COLORREF minorColour, int dottedMajor, int minorStyle,
                  int majorWidth, COLORREF majorColour, int squareSize);
    int ValueCurve(RECT rect, int zeroY, const int16_t* values, int count, int n, int maximum, int minimum);
    int PixelToValueImpl(float pixels, int rate, float speed, int withMargin) const;
    float ValueToPixelsImpl(int samples, int rate, float speed) const;

    uint32_t LayoutWave(SLeadCell* cells, const LayoutEntry& entry, int code, float speed, int rate,
                        float gain, int unitsPerMv, int cabreraOrTotal, int fixedHeight,
                        uint32_t pageWord, int startOffset);
    void PlaceCells(SLeadCell* cells, int rows, int columns, int count, int unitsPerMv, float gain,
                    int fixedHeight) const;
    void AlignRows(SLeadCell* cells, int rows, int columns, int count, float shift) const;
    int SpreadCells(SLeadCell* cells, int rows, int columns, int leadCells, int rhythm, RECT area, uint8_t even) const;
    int PagesFor(int total, float width, int code, float speed, int rate) const;
    // Cabrera order of the limb leads (indexes 0-5); other indexes map to themselves.
    static int MapLayoutIndexStatic(int index, bool forward);

    int Traces(SLeadCell* cells, int count, const SWaveStyle* style, int rate, int unitsPerMv,
               int startOffset, bool halveChest);
    int DrawTrace(QPainter* p, const int16_t* v, int n, float x0, float y0, float px, float py,
                  const SWaveStyle* style, const SLeadCell& cell);
    void DrawCalibration(QPainter* p, float x, float y, float gain, bool continued);
    int Ruler(RECT area, int start, int count, float speed, int rate, const SFontSpec* font,
              COLORREF colour, const char16_t* unit);
    int Barcode(POINT origin, const char* modules);
    int BeatMarks(SLeadCell* cell, int startOffset, float mmPerSample, float mmPerUnit, float half,
                  const int32_t* positions, int count);
    // The onset/offset marks (qrs: 9999 skipped, labels drawn) and the caliper lines; colour i is
    // colours[i * colourStride].
    int QrsMark(float x0, float yc, float mmPerPos, float half, const SFontSpec* font,
                const COLORREF* colours, int colourStride, const int32_t* positions, int count, bool qrs);
    int BeatRateMarks(SLeadCell* cell, int startOffset, float mmPerPos, const int32_t* positions,
                      int count, int selected, const SFontSpec* font, COLORREF textColour);
};

}  // namespace ecgcanvas

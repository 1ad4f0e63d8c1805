// Shared pieces of the graphics tests: the library object, painters on images, a synthetic
// 18-lead record whose leads can be told apart by the height of their spikes, and pixel probes.
#pragma once

#include <IGdiPlus.h>
#include <IGraphics.h>
#include <platform/ui/DeviceContext.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace canvastest {

struct GdiDeleter {
    void operator()(IGdiPlus* g) const {
        if (g) {
            (void)g->Shutdown();
            g->Release();
        }
    }
};
struct GraphicsDeleter {
    void operator()(IGraphics* g) const {
        if (g) g->Release();
    }
};
using GdiPtr = std::unique_ptr<IGdiPlus, GdiDeleter>;
using GraphicsPtr = std::unique_ptr<IGraphics, GraphicsDeleter>;

inline GdiPtr MakeGdi() {
    GdiPtr gdi(GetGdiPlus());
    if (gdi) (void)gdi->Startup();
    return gdi;
}

// A white ARGB image of width x height pixels at `dpi`.
inline QImage WhiteImage(int width, int height, int dpi) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    return image;
}

// The record: 10 s at 500 samples/s, 200 units per mV. Every lead has a narrow 0.8 mV spike
// once a second, lead L's peaking at sample 210 + 10 L (+ 500 k), followed by a -0.1 mV dip; so
// the position of a spike tells the lead apart.
constexpr int kRate = 500;
constexpr int kPerLead = 5000;
constexpr int kUnitsPerMv = 200;
constexpr int kLeads = 18;
constexpr int kSpikeUnits = 160;
inline int PeakOffset(int lead) { return 210 + 10 * lead; }
inline bool IsPeakOf(int sample, int lead) { return sample >= 0 && sample % 500 == PeakOffset(lead); }

inline std::vector<int16_t> MakeBlock() {
    std::vector<int16_t> block(size_t(kLeads) * kPerLead, 0);
    for (int lead = 0; lead < kLeads; ++lead) {
        int16_t* v = block.data() + size_t(lead) * kPerLead;
        for (int peak = PeakOffset(lead); peak + 8 < kPerLead; peak += 500) {
            v[peak - 2] = kSpikeUnits / 3;
            v[peak - 1] = 2 * kSpikeUnits / 3;
            v[peak] = kSpikeUnits;
            v[peak + 1] = 2 * kSpikeUnits / 3;
            v[peak + 2] = kSpikeUnits / 3;
            for (int i = 3; i < 7; ++i) v[peak + i] = -20;
        }
    }
    return block;
}

inline void SetName(SLeadCell& cell, const char16_t* name) {
    std::memset(cell.Name, 0, sizeof(cell.Name));
    for (int i = 0; i < 31 && name[i]; ++i) cell.Name[i] = name[i];
}

inline const char16_t* LeadName(int lead) {
    static const char16_t* const kNames[kLeads] = {u"I",  u"II", u"III", u"aVR", u"aVL", u"aVF",
                                                   u"V1", u"V2", u"V3",  u"V4",  u"V5",  u"V6",
                                                   u"V7", u"V8", u"V9",  u"V3R", u"V4R", u"V5R"};
    return lead >= 0 && lead < kLeads ? kNames[lead] : u"?";
}

// Colour classes of the page pictures.
inline bool IsTrace(QRgb c) { return qBlue(c) > 150 && qRed(c) < 120 && qGreen(c) < 120; }
inline bool IsBlack(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
inline bool IsGrid(QRgb c) { return qRed(c) > 200 && qGreen(c) < 235 && qBlue(c) < 235 && std::abs(qGreen(c) - qBlue(c)) < 40; }

}  // namespace canvastest

// CDrawWaveBase: what every ECG strip painter of the long-term review holds: the device scale
// (pixels per millimetre) and the horizontal sampling geometry (samples per pixel column and
// pixels between consecutive points). Painters are plain objects, not windows: the page that
// embeds one calls it with a device context (a widget, an image, a printer or a PDF page).
#pragma once

#include <HolterBase/HolterGlobalParam.h>
#include <HolterWidgets/HolterWidgetsExport.h>

class HOLTERWIDGETS_EXPORT CDrawWaveBase {
public:
    // Copies the screen's pixels per millimetre stored in CHolterGlobalParamSingleton (zero until
    // the host has stored them); samples per pixel 0, pixel step 1.0.
    CDrawWaveBase();
    virtual ~CDrawWaveBase();
    CDrawWaveBase(const CDrawWaveBase&) = default;
    CDrawWaveBase& operator=(const CDrawWaveBase&) = default;

    // Samples per pixel column (never below 1 once the geometry is computed).
    virtual void SetFloatSampleRate(float samplesPerPixel);
    virtual float GetFlaotSampleRate() const;
    // Pixels between consecutive points.
    virtual void SetPixelStep(float step);
    virtual float GetPixelStep() const;
    // Replaces both pixels-per-millimetre values (horizontal cx, vertical cy).
    virtual void SetSizePerMM(velmora_def::CSizeF size);
    velmora_def::CSizeF GetSizePerMM() const { return m_sizePerMM; }

protected:
    velmora_def::CSizeF m_sizePerMM;
    float m_samplesPerPixel = 0.0f;
    float m_pixelStep = 1.0f;
};

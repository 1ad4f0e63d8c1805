/*
 * Keeps drawing scale values: the constructor takes the size per millimetre from the global
 * parameter singleton if there is one, and later setter calls overwrite that or the other values
 * exactly as given.
 */
#include <HolterWidgets/DrawWaveBase.h>

CDrawWaveBase::CDrawWaveBase()
{
    if (CHolterGlobalParamSingleton* params = CHolterGlobalParamSingleton::GetInstance())
        params->GetSizePerMM(m_sizePerMM);
}

CDrawWaveBase::~CDrawWaveBase() = default;

void CDrawWaveBase::SetFloatSampleRate(float samplesPerPixel) { m_samplesPerPixel = samplesPerPixel; }

float CDrawWaveBase::GetFlaotSampleRate() const { return m_samplesPerPixel; }

void CDrawWaveBase::SetPixelStep(float step) { m_pixelStep = step; }

float CDrawWaveBase::GetPixelStep() const { return m_pixelStep; }

void CDrawWaveBase::SetSizePerMM(velmora_def::CSizeF size) { m_sizePerMM = size; }

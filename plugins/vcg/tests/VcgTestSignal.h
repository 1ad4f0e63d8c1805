// Test helpers of the VCG windows. A VCG signal made of given X, Y, Z channels, loaded as the plug-in's ".txt" sample file, with
// the six fiducials set afterwards.
#pragma once

#include <VelmoraVcgEx/VecEcgSignal.h>

#include <GdiTypes.h>
#include <platform/ui/DeviceContext.h>

#include <QImage>

#include <cstdint>
#include <cstring>
#include <vector>

inline bool LoadVcgChannels(CVecEcgSignal& signal, const std::vector<int16_t>& x, const std::vector<int16_t>& y,
                            const std::vector<int16_t>& z, const int32_t (&fiducials)[6], int16_t rate = 1000) {
  const int n = static_cast<int>(x.size());
  std::vector<unsigned char> b(kVcgTxtHeadBytes, 0);
  const int16_t channels = 3;
  const int32_t duration = static_cast<int32_t>(int64_t{n} * 1000 / rate);
  std::memcpy(b.data(), &rate, 2);
  std::memcpy(b.data() + 2, &channels, 2);
  std::memcpy(b.data() + 4, &duration, 4);
  for (const auto* ch : {&x, &y, &z}) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(ch->data());
    b.insert(b.end(), bytes, bytes + n * 2);
  }
  if (!signal.LoadTxt(b.data(), b.size())) return false;
  std::memcpy(signal.m_nFiducials, fiducials, sizeof fiducials);
  return true;
}

// A window (loop or complex wave) drawn over a whole image of `widthPx` x `heightPx` pixels at
// `dotsPerMetre`, the image filled grey first so that untouched pixels show.
template <class Window>
QImage VcgDrawnImage(Window& w, int widthPx, int heightPx, int dotsPerMetre = 10000) {
  QImage img(widthPx, heightPx, QImage::Format_RGB32);
  img.setDotsPerMeterX(dotsPerMetre);
  img.setDotsPerMeterY(dotsPerMetre);
  img.fill(Qt::gray);
  platform::ui::DeviceContext dc(&img);
  w.SetDrawRect(RECT{0, 0, static_cast<int>(int64_t{widthPx} * 1000000 / dotsPerMetre),
                     static_cast<int>(int64_t{heightPx} * 1000000 / dotsPerMetre)});
  w.Draw(dc);
  return img;
}

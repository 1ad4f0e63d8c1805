// A high-resolution periodic timer whose period steps up (halving) and down (doubling) within a
// range, on the platform's periodic timer thread.
#pragma once

#include <VelmoraSerialPort/VelmoraSerialPortExport.h>

#include <cstdint>
#include <memory>

namespace serialmon {

// The system's timer period range (ms).
struct TIMECAPS {
    unsigned wPeriodMin = 1;
    unsigned wPeriodMax = 1000000;
};

// Timer callback: (timer id, message, user value, 0, 0); runs on the timer's thread.
using TimerCallback = void (*)(unsigned timerId, unsigned message, uintptr_t user, uintptr_t, uintptr_t);

// GetResState results.
inline constexpr int kResBelowRange = 2;
inline constexpr int kResAboveRange = 1;
inline constexpr int kResInRange = 4;

class VELMORASERIALPORT_EXPORT CMultimediaTimer {
public:
    CMultimediaTimer();
    virtual ~CMultimediaTimer();
    CMultimediaTimer(const CMultimediaTimer&) = delete;
    CMultimediaTimer& operator=(const CMultimediaTimer&) = delete;

    // Starts with the current period when stopped or paused (periodic unless `oneShot`).
    void Start(int oneShot);
    // Sets the current period (clamped to the resolution and the system maximum), then starts.
    void Start(unsigned period, int oneShot);
    void Stop();
    void Pause();
    // Halve / double the period within the range: 1 when it changed, else 0 (period kept).
    int SpeedUp();
    int SlowDown();
    void SetRange(unsigned a, unsigned b);
    void GetRange(unsigned& minimum, unsigned& maximum) const;
    void SetCurRes(unsigned period);
    void SetProcParameter(TimerCallback callback, uintptr_t user);
    bool IsStart() const;
    bool IsStop() const;
    bool IsPause() const;
    // Where a period lies against the range: kResBelowRange, kResAboveRange or kResInRange.
    int GetResState(unsigned period) const;
    int GetResState() const;
    unsigned GetCurRes() const;
    TIMECAPS timeGetDevCaps() const;

protected:
    virtual void OnSpeedUp(unsigned& period);
    virtual void OnSlowDown(unsigned& period);

private:
    // Clamps the period into the range, lets the virtual step propose the next one and takes it
    // when it lies in the range (restarting a running timer).
    int StepPeriod(bool faster);
    void CreateEvent(bool oneShot);
    void KillEvent();
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace serialmon

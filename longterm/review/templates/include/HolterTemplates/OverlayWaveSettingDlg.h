// How the overlay view's list mode shows beats: beats per page, gain and display speed. The
// modal dialog edits them; the choice is stored as combo indexes in the lab ini file, section
// "ShowSetting" (keys "Beats", "Gain", "TimeLen"), from which the overlay reads it at start.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <functional>

class QComboBox;

inline constexpr unsigned IDD_OVERLAY_SETTING = 18501;
inline constexpr int IDC_OVERLAY_SET_BEATS = 19001;
inline constexpr int IDC_OVERLAY_SET_GAIN = 19002;
inline constexpr int IDC_OVERLAY_SET_SPEED = 19003;

// The overlay's list-mode display values as read from the settings file.
struct SOverlayShowSetting {
    int BeatsPerPage = 20;
    float Gain = 1.0f;       // 1.0 = 10 mm/mV
    float Speed = 25.0f;     // mm/s
    int TimeLength = 1000;   // ms
};

// Reads "ShowSetting" of the lab ini file into `setting`, starting from the values it holds:
// "Beats" b -> b x 5 + 10 beats per page; "Gain" g -> 0.25 x 2^g; "TimeLen" 0, 1, 2 -> 12.5,
// 25, 50 mm/s with 250, 500, 1000 ms; another non-zero t -> t x 500 ms, speed unchanged. A key
// that cannot be read is written as 0 and taken as 0.
HOLTERVIEW_EXPORT void LoadOverlayShowSetting(SOverlayShowSetting& setting);

class HOLTERVIEW_EXPORT COverlayWaveSettingDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit COverlayWaveSettingDlg(QWidget* parent = nullptr);
    ~COverlayWaveSettingDlg() override;

    // Stores the values shown at start and derives the combo indexes from them.
    void SetValues(float gain, float speed, int beatsPerPage);

    // Takes the three selections, stores them in the settings file and ends with IDOK.
    void OnOK() override;

    int DoModal() override;
    // Tests answer the modal loop: with a hook set, DoModal loads and initialises the dialog and
    // returns what the hook returns. Returns the previous hook.
    using ModalHook = std::function<int(COverlayWaveSettingDlg&)>;
    static ModalHook SetModalHook(ModalHook hook);

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    int m_nBeatsPerPage = 20;
    float m_fGain = 1.0f;
    float m_fSpeed = 12.5f;
    int m_nBeatsIndex = 0;
    int m_nGainIndex = 0;
    int m_nSpeedIndex = 0;
    // The code the dialog last ended with (IDCANCEL until it ends).
    int Result() const { return m_nResult; }

private:
    // Writes the three indexes to "ShowSetting".
    void SaveShowSetting() const;
    int Selection(int id, int fallback) const;
    void End(int code);

    int m_nResult = 2;
};

// STEpisode: the modal dialog in which the user enters a new ST episode or changes one
// (template 11018): its lead, its begin and end as clock times and its ST level in millimetres.
// It only fills an SSTEvent; the episode list hands that record to the engine.
//
// Add mode (0) starts at the first beat of the recording and takes the times the pickers show.
// Edit mode (1) starts at the episode of the row index (episodes counted channel by channel in
// the container's order, by begin within a channel); a picker left untouched keeps the
// episode's exact sample. Invalid input never closes the dialog.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <HolterResults.h>

#include <QDateTime>

#include <cstdint>
#include <functional>

inline constexpr unsigned IDD_ST_EPISODE = 11018;
inline constexpr int IDC_STEP_LEAD = 11519;
inline constexpr int IDC_STEP_END = 11562;
inline constexpr int IDC_STEP_BEGIN = 11563;
inline constexpr int IDC_STEP_LEVEL = 11533;
// Messages of the dialog.
inline constexpr unsigned IDS_STEP_LEVEL_ZERO = 3515;
inline constexpr unsigned IDS_STEP_END_BEFORE_BEGIN = 11002;
inline constexpr unsigned IDS_STEP_BEGIN_BEFORE_START = 11004;
inline constexpr unsigned IDS_STEP_END_AFTER_RECORDING = 11005;

class IHolterViewData;

class HOLTERVIEW_EXPORT STEpisode : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit STEpisode(QWidget* parent = nullptr);
    ~STEpisode() override;

    // While a hook is set, DoModal loads the layout, runs OnInitDialog and returns the hook's
    // answer instead of showing the dialog (tests fill the controls and confirm through it).
    using ModalHook = std::function<int(STEpisode& dialog)>;
    static ModalHook SetModalHook(ModalHook hook);
    int DoModal() override;

    void OnInitDialog() override;
    // IDOK: validates and ends with IDOK, or reports the fault and stays open.
    void OnOK() override;
    void OnBnClickedModalExitBtn() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    // ST level in tenths of a millimetre: ceil(value x 10); false when that is 0.
    static bool LevelTenths(float value, int& tenths);
    // The recording's length in samples: data file bytes / (2 x channels); 0 when unknown.
    static int64_t RecordingSamples();
    // The sample of a picker time: its distance from the analysed begin time at the rate,
    // negative before the begin.
    static int64_t SampleOfTime(const QDateTime& time, int rate);
    static QDateTime TimeOfSample(int64_t sample, int rate);

    // Inputs, written before DoModal.
    int m_nMode = 0;         // 0 add, 1 edit
    int m_nRowIndex = 0;     // edit: the row edited
    int m_nSampleRate = 0;
    // Where the episodes and beats come from (the engine when null).
    IHolterViewData* m_pData = nullptr;
    // Outputs.
    SSTEvent m_event;
    bool m_bExitButton = false;
    int Result() const { return m_nResult; }
    const SSTEvent& Reference() const { return m_reference; }

private:
    void Refuse(unsigned textId, unsigned captionId);
    bool PickerTouched(int id, const QDateTime& initial) const;

    SSTEvent m_reference;
    QDateTime m_initialBegin;
    QDateTime m_initialEnd;
    int m_nResult = 0;
};

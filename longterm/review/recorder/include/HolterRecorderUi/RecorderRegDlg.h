// CRecorderRegDlg: the modal dialog (template 287) that prepares a recorder's memory card for
// the next patient: it watches for a card, shows the set-up a card of its kind takes, writes the
// patient and the recording set-up to the card, clears the last recording behind a progress
// dialog and ejects the card. It also carries the firmware update of a card, which needs no
// window (OnUpdateFirmware); the maintenance page of the system settings reaches it through the
// hook this library installs when it is loaded.
//
// Cards are the volumes of the removable-media provider, searched in its order (ini cards
// first, then set-up-file cards). A write leaves a card either as it was or fully prepared.
#pragma once

#include <HolterRecorderUi/HolterRecorderUiExport.h>

#include <HolterHost/RecorderSetup.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QTimeEdit;
class CVelmoraEditEx;
class CVelmoraBTN;

inline constexpr unsigned IDD_RECORDER_REG = 287;
inline constexpr int IDC_REG_CARD_FILE = 1019;
inline constexpr int IDC_REG_NAME = 1297;
inline constexpr int IDC_REG_NUMBER = 1309;
inline constexpr int IDC_REG_AGE = 1299;
inline constexpr int IDC_REG_BIRTH = 1193;
inline constexpr int IDC_REG_AGE_MODE = 1273;
inline constexpr int IDC_REG_SEX = 1298;
inline constexpr int IDC_REG_PATIENT_TYPE = 1306;
inline constexpr int IDC_REG_PATIENT_TYPE_LABEL = 1308;
inline constexpr int IDC_REG_RECORDER_TYPE = 1311;
inline constexpr int IDC_REG_LEADS = 1312;
inline constexpr int IDC_REG_PACING = 1310;
inline constexpr int IDC_REG_SAMPLE_RATE = 1315;
inline constexpr int IDC_REG_VLP = 1270;
inline constexpr int IDC_REG_LENGTH = 1271;
inline constexpr int IDC_REG_START_DATE = 1313;
inline constexpr int IDC_REG_START_TIME = 1314;
inline constexpr int IDC_REG_WRITE = 1408;
inline constexpr int IDC_REG_CLOSE = 1409;
inline constexpr int IDC_REG_PRINT = 1320;
inline constexpr int IDC_REG_FIRMWARE = 1321;

class HOLTERVIEW_EXPORT CRecorderRegDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // The argument is not used: the dialog has no parent window.
    explicit CRecorderRegDlg(QWidget* parent = nullptr);
    ~CRecorderRegDlg() override;

    // The firmware update: the card search, the choice of an image whose name the card's
    // recorder type accepts, the copy behind its own progress dialog. Needs no window.
    void OnUpdateFirmware();

    void OnInitDialog() override;

    // The card search: the card found renews the card root and kind; none found keeps them.
    bool FindCard();
    // Fills every control for the card found last (or empties the set-up lists without one).
    void Refresh();
    // Button 1408.
    void OnBnClickedWrite();
    // Button 1320: the print preview of the blank record card (one portrait page drawn by the
    // report library's image-drawing page set).
    void OnBnClickedPrint();
    // 2027 is answered portrait and 2025 draws the record card; others go to the base.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    const SPreparableCard& Card() const { return m_card; }
    bool WarnOnRemoval() const { return m_warnOnRemoval != 0; }
    int WatchState() const { return m_watchState; }
    const std::string& NumberOnCard() const { return m_numberOnCard; }

    // The name picture of Info.dat: the name drawn into 120 x 12 white pixels and thresholded,
    // one byte a pixel (1 dark, 0 light), rows top to bottom.
    static std::vector<uint8_t> DrawNamePicture(const QString& name);

protected:
    // The file dialog that offers firmware images; an empty path ends the update.
    virtual QString AskFirmwareFile();

    bool OnEvent(const platform::ui::KitEvent& event) override;
    void timerEvent(QTimerEvent* event) override;

    void OnSelChangeLeads();
    void OnSelChangeVlp();
    void OnSelChangePacing();
    void OnSelChangeSampleRate();
    void OnSelChangeRecorderType();
    void OnSelChangeAgeMode();
    void OnAgeEdited();

private:
    // The values of the controls as a set-up; false (after text 277) when the birth date lies
    // after today.
    bool CollectSetup(SRecorderSetup& setup);
    // Deletes the card's data files behind a progress dialog.
    void RunClearing();
    void ApplyAgeMode();
    void FillList(QComboBox* list, const std::vector<QString>& items, int selected, bool enabled);
    bool IsSetupFileCard() const { return m_card.Kind == CARD_KIND_SETUP_FILE; }
    static void ClearingJob(void* record);

    SPreparableCard m_card;
    std::string m_numberOnCard;
    int m_watchState = 0;
    int m_absentAtOpening = 0;
    int m_warnOnRemoval = 1;
    int m_timerInsert = 0;  // timer 1: waits for a card
    int m_timerWatch = 0;   // timer 0: watches a present card

    QLabel* m_cardFile = nullptr;
    CVelmoraEditEx* m_name = nullptr;
    CVelmoraEditEx* m_number = nullptr;
    CVelmoraEditEx* m_age = nullptr;
    QDateEdit* m_birth = nullptr;
    QComboBox* m_ageMode = nullptr;
    QComboBox* m_sex = nullptr;
    QComboBox* m_patientType = nullptr;
    QComboBox* m_recorderType = nullptr;
    QComboBox* m_leads = nullptr;
    QComboBox* m_pacing = nullptr;
    QComboBox* m_sampleRate = nullptr;
    QComboBox* m_vlp = nullptr;
    QComboBox* m_length = nullptr;
    QDateEdit* m_startDate = nullptr;
    QTimeEdit* m_startTime = nullptr;
    CVelmoraBTN* m_btnFirmware = nullptr;
};

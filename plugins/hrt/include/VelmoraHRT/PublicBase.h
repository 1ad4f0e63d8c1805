// The heart-rate turbulence plug-in's small services: where its files are, the table of its
// user-interface texts in the chosen language with the system settings, and the record's patient
// fields as "<label>:<value>" texts for the dialog's patient line and the printed report.
#pragma once

#include <VelmoraHRT/VelmoraHRTExport.h>

#include <EcgRecord.h>

#include <QString>

#include <cstdint>

// The texts of "HRTAnanlysis.ini", by their place in the table.
enum HrtTextId : int {
    kHrtTextOk = 0,          // IDOK: the OK button of the refusal message
    kHrtTextNoFile,          // Cstring_NoFile
    kHrtTextNotSupport,      // Cstring_NotSupport
    kHrtTextWindowTitle,     // Cstring_WindowTitle
    kHrtTextYes,             // Cstring_ComboBoxYes
    kHrtTextNo,              // Cstring_ComboBoxNo
    kHrtTextMean,            // CString_Mean
    kHrtTextMax,             // CString_Max
    kHrtTextMin,             // CString_Min
    kHrtTextResult,          // Cstring_HRTResult
    kHrtTextRiskIndex,       // Cstring_RiskIndex
    kHrtTextAvgHR,           // Cstring_AvgHR
    kHrtTextInfarction,      // Cstring_MyocardialInfarction
    kHrtTextLvef,            // Cstring_LVEF
    kHrtTextReport,          // Cstring_HRTReport
    kHrtTextName,            // Cstring_Name
    kHrtTextSex,             // Cstring_Sex
    kHrtTextMale,            // Cstring_Male
    kHrtTextFemale,          // Cstring_Female
    kHrtTextAge,             // Cstring_Age
    kHrtTextRecordNum,       // Cstring_RecordNum
    kHrtTextCheckTime,       // Cstring_CheckTime
    kHrtTextHospitalNum,     // Cstring_HospitalNum
    kHrtTextClinicalNum,     // Cstring_ClinicalNum
    kHrtTextApplySection,    // Cstring_ApplySection
    kHrtTextBedNum,          // Cstring_BedNum
    kHrtTextPrintTime,       // Cstring_PrintTime
    kHrtTextNote,            // Cstring_Note
    kHrtTextRRInterval,      // Cstring_RRInterval
    kHrtTextRRSeriesNumber,  // Cstring_RRIntervalSeriesNumber
    kHrtTextSingleMode,      // Cstring_SingleMode
    kHrtTextMeanMode,        // Cstring_MeanMode
    kHrtTextPrintView,       // Cstring_PrintView
    kHrtTextPrint,           // Cstring_Print
    kHrtTextCount
};

inline constexpr int kHrtTextMaxLength = 99;  // characters a text or the hospital name keeps

class VELMORAHRT_EXPORT CPublicBase {
public:
    virtual ~CPublicBase();
    CPublicBase() = delete;

    // The plug-in's data folder: the per-user folder of the product, with a closing separator.
    // Empty when the product is not a single safe folder name (empty, a separator, "..").
    static QString GetDataFolder(const QString& product);
    // The button image `file` ("Close.bmp", "CheckIn.bmp", "CheckOut.bmp") in the data folder's
    // Images folder; empty when the data folder is.
    static QString GetImagePath(const QString& product, const QString& file);

    // Puts the shipped "HRTAnanlysis.ini" and button images of the program folder into the
    // data folder where it lacks them, then reads the hospital name and paper code of
    // "SystemSet.ini" and the 34 texts of section `language` of "HRTAnanlysis.ini" into the
    // table. Texts and the hospital name keep at most 99 characters; a missing file, section or
    // key gives an empty text, a missing paper code 9.
    static void LoadTexts(const QString& product, const QString& language);

    // A text of the table (empty for an id outside it).
    static QString GetText(int id);
    static QString GetWindowTitle();
    static QString GetHospitalName();
    static int GetPrintPaper();
    static QString GetReportTitle();
    static QString GetNote();
    static QString GetResultHeading();
    static QString GetRiskHeading();
    static QString GetMeanHeartRate();
    static QString GetInfarctionHistory();
    static QString GetLvef();
    static QString GetRRInterval();
    static QString GetRRIntervalSeriesNumber();
    static QString GetMean();
    static QString GetMax();
    static QString GetMin();
    static QString GetYes();
    static QString GetNo();
    static QString GetOkCaption();
    static QString GetNoFileMessage();

    // "<label>:<value>" of the record's fields; record texts are in the legacy code page and
    // end at their terminating zero.
    static QString FormatRecordNumber(const ECGRECORD& record);
    static QString FormatName(const ECGRECORD& record);
    static QString FormatSex(const ECGRECORD& record);        // male for 1, female for 0, nothing otherwise
    static QString FormatAge(const ECGRECORD& record);        // age and unit letter, "45Y"
    static QString FormatCheckTime(const ECGRECORD& record);  // "2016-08-18 01:45:35"
    static QString FormatHospitalNumber(const ECGRECORD& record);
    static QString FormatClinicalNumber(const ECGRECORD& record);
    static QString FormatApplySection(const ECGRECORD& record);
    static QString FormatBedNumber(const ECGRECORD& record);
    static QString FormatPrintTime();  // the local time now

    // "2016-08-18" of year << 16 | month << 8 | day.
    static QString FormatDate(uint32_t packed);
    // " 01:45:35" (one leading blank) of hour << 16 | minute << 8 | second.
    static QString FormatTime(uint32_t packed);
};

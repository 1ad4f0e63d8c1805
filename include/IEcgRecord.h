// The export library's interface for one examination (EcgRecord, factory GetEcgRecord).
//
// Paths and texts are UTF-16. Records are the caller's; the ones marked "filled" are written.
// Results: 0 (or a positive count) success, -1 failure unless an operation says otherwise.
// Buffers that LoadXmlFile installs (sample buffers in SEcgWaveSettings, and the Diagnosis or
// Feature text when the result had none) are allocated with std::malloc and pass to the
// caller, who frees them with std::free. Earlier sample buffers are not freed by the reader.
#pragma once

#include <EcgStoredRecord.h>
#include <QuentaExport.h>

#include <cstdint>

// Results of the IEcgRecord entries (the integers they return; the GDT entries pass on
// GdtLink's codes, see GdtRecords.h). Each refusal also writes a line naming the check that
// refused to the library's daily log.
inline constexpr int32_t kEcgRecordDone = 0;         // written, read or placed
inline constexpr int32_t kEcgRecordFailed = -1;      // refused or failed
inline constexpr int32_t kEcgRecordNotWritten = -2;  // SaveDicomFile: no path, or the file not written whole

class IEcgRecord {
public:
    // Destroys the object (it came from GetEcgRecord).
    virtual void Release() = 0;
    // One-page PDF of a report image. Image kind "IMAGE/BMP", "IMAGE/JPEG", "IMAGE/GIF",
    // "IMAGE/TIFF" or "IMAGE/PNG". 0 the image was placed, -1 otherwise.
    virtual int32_t SaveImagesAsPdf(const char16_t* pdfPath, const char16_t* imagePath,
                                    const char16_t* imageKind, int32_t paperCode, int32_t orientation) = 0;
    virtual int32_t Reserved2(int32_t, int32_t, int32_t) = 0;
    // HL7 annotated-ECG XML; language 1 Chinese (GB2312), 0 ISO-8859-1, -1 windows-1251.
    virtual int32_t SaveXmlFile(const char16_t* path, int32_t leadCount, int32_t language,
                                const SEcgRecordHeader* header, const tagECGCheckList* check,
                                const tagECGPatient* patient, const SEcgWaveSettings* wave,
                                const tagECGResult* result) = 0;
    // Reads an annotated-ECG XML file (filled: all five). -1 missing or unreadable file.
    virtual int32_t LoadXmlFile(const char16_t* path, SEcgRecordHeader* header, tagECGCheckList* check,
                                tagECGPatient* patient, SEcgWaveSettings* wave, tagECGResult* result) = 0;
    // DICOM 12-lead ECG waveform file. 0 written, -1 refused, -2 file not written.
    virtual int32_t SaveDicomFile(const char16_t* path, int32_t leadCount, int32_t ignored,
                                  const SEcgRecordHeader* header, const tagECGCheckList* check,
                                  const tagECGPatient* patient, const SEcgWaveSettings* wave,
                                  const tagECGResult* result) = 0;
    // GDT result file answering the last request read; report kind 1 PDF, 2 XML.
    virtual int32_t SaveGdtFile(const char16_t* gdtPath, const SEcgRecordHeader* header,
                                const tagECGCheckList* check, const tagECGPatient* patient,
                                const tagECGResult* result, const char16_t* reportPath, int32_t reportKind) = 0;
    // GDT request file (filled: patient, check). 0 read, reader codes 1..3, -1 missing library.
    virtual int32_t LoadGdtFile(const char16_t* path, const char16_t* receiverId, const char16_t* senderId,
                                tagECGPatient* patient, tagECGCheckList* check) = 0;
    virtual ~IEcgRecord() = default;
};

// Factory of EcgRecord: a new object, or null.
using GetEcgRecordFn = IEcgRecord* (*)();

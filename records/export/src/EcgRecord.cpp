// The export library EcgRecord: IEcgRecord over the export record, the GDT and annotated-ECG
// writer libraries (loaded by name from the program folder on first use), the DICOM writer,
// the annotated-ECG reader and the PDF export.
#include "AecgReader.h"
#include "DicomWriter.h"
#include "ExportRecord.h"
#include "Log.h"
#include "PdfExport.h"

#include <EcgExportRecord.h>
#include <GdtRecords.h>
#include <IEcgRecord.h>

#include <platform/Library.h>
#include <platform/Text.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace ecgrecord {

namespace {

// Requires a non-null text: the view measures up to the terminator, so callers test the pointer
// before they come here.
std::filesystem::path PathOf(const char16_t* text)
{
    return std::filesystem::path(platform::Utf16ToUtf8(std::u16string_view(text)));
}

// Clears the whole field first, so the text ends in NUL and no bytes of an earlier value remain
// behind it. At most capacity - 1 bytes are copied: a 9-byte field takes 8 bytes of a longer text.
// The capacity must be at least 1, because 0 would wrap in the subtraction.
void CopyText(char* field, std::size_t capacity, std::string_view text)
{
    std::memset(field, 0, capacity);
    std::memcpy(field, text.data(), std::min(text.size(), capacity - 1));
}

// The byte capacity N is deduced from the array, so it cannot disagree with the destination.
// `units` counts UTF-16 units of the source field, not bytes.
template <std::size_t N>
void CopyLegacy(char (&out)[N], const char16_t* field, std::size_t units)
{
    Utf16FieldToLegacy(field, units, out, N);
}

// The way back from CopyLegacy. FieldText bounds the read to N bytes, so a legacy field filled to
// its last byte needs no terminator.
template <std::size_t N>
void ToField(const char (&legacy)[N], char16_t* field, std::size_t units)
{
    platform::Utf8ToField(platform::LegacyToUtf8(FieldText(legacy, N)), field, units);
}

// The GDT exchange state of the process: the library and the last request's records.
struct GdtExchange {
    // Zeroes the records by hand because they are plain structures without initial values, and a
    // SaveGdtFile that comes before any LoadGdtFile already passes the header and texts on.
    GdtExchange() : library("GdtLink")
    {
        std::memset(&patient, 0, sizeof(patient));
        std::memset(&header, 0, sizeof(header));
        std::memset(&texts, 0, sizeof(texts));
        if (!library)
            LogMessage("load GdtLink failed");
    }
    platform::Library library;
    SGdtPatientData patient;
    SGdtRecordHeader header;
    SGdtTextFields texts;
    // Guards the three records and the library calls that read or fill them. Both GDT methods hold
    // it from the function lookup to their return.
    std::mutex mutex;
};

// Built on first use and then kept for the life of the process, so a library that failed to load
// is not tried again. Every CExtendFile object shares this one exchange.
GdtExchange& Gdt()
{
    static GdtExchange exchange;
    return exchange;
}

// The annotated-ECG writer library.
struct XmlExport {
    // A failed load is logged here once and does not throw. SaveXmlFile finds out by testing
    // `writer`, which therefore has to be null when there is nothing to call.
    XmlExport() : library("AecgWriter")
    {
        writer = library.Function<AecgWriterFn>("AecgWriter");
        if (!library)
            LogMessage("load AecgWriter.dll failed");
    }
    platform::Library library;
    AecgWriterFn writer = nullptr;
};

// Has no mutex, unlike the GDT exchange: after construction its members are only read, and each
// export brings its own record.
XmlExport& Xml()
{
    static XmlExport xml;
    return xml;
}

// DiagnosisLength bounds the read, so the buffer needs no terminator. A null result, a null buffer
// and a length of 0 or less all give an empty string, which the two callers hand on differently:
// SaveXmlFile as null, SaveGdtFile as "".
std::string DiagnosisText(const tagECGResult* result)
{
    if (!result || result->DiagnosisLength <= 0 || !result->Diagnosis)
        return {};
    return platform::Utf16ToLegacy(std::u16string_view(
        result->Diagnosis, platform::FieldLength(result->Diagnosis, std::size_t(result->DiagnosisLength))));
}

// Holds no data of its own; what outlives a call sits in Gdt() and Xml(). Each method that does
// work wraps its whole body in a try block, so an exception becomes a logged result code instead
// of crossing the library boundary. Locals are destroyed before the handler runs, so the GDT lock
// is already released when the refusal is logged.
class CExtendFile final : public IEcgRecord {
public:
    // The object must come from `new`, as GetEcgRecord makes it, and the pointer is dead after
    // this call.
    void Release() override { delete this; }

    int32_t SaveImagesAsPdf(const char16_t* pdfPath, const char16_t* imagePath, const char16_t* imageKind,
                            int32_t paperCode, int32_t orientation) override
    try {
        if (!pdfPath || !imagePath || !imageKind)
            return LogRefusal("SaveImagesAsPdf", kEcgRecordFailed, "a path or the image kind is null");
        const PdfResult pdf = SaveImageAsPdf(PathOf(pdfPath), PathOf(imagePath), imageKind, paperCode, orientation);
        // A result other than Placed counts as failure even when a document exists: an image that
        // cannot be loaded still leaves a PDF with one empty page, and the caller gets
        // kEcgRecordFailed for it.
        if (pdf != PdfResult::Placed)
            return LogRefusal("SaveImagesAsPdf", kEcgRecordFailed, PdfResultCheck(pdf));
        return kEcgRecordDone;
    } catch (...) {
        return LogRefusal("SaveImagesAsPdf", kEcgRecordFailed, "exception while writing");
    }

    int32_t Reserved2(int32_t, int32_t, int32_t) override { return 0; }

    int32_t SaveXmlFile(const char16_t* path, int32_t leadCount, int32_t language, const SEcgRecordHeader* header,
                        const tagECGCheckList* check, const tagECGPatient* patient, const SEcgWaveSettings* wave,
                        const tagECGResult* result) override
    try {
        if (!path)
            return LogRefusal("SaveXmlFile", kEcgRecordFailed, "no path");
        const std::string diagnosis = DiagnosisText(result);
        // Kept on the heap because the rhythm area alone holds 432000 samples of two bytes, 864000
        // bytes, which is too much to put on a caller's stack.
        auto record = std::make_unique<SEcgExportRecord>();
        if (const ExportFill fill = FillExportRecord(record.get(), header, check, patient, wave, result, leadCount);
            fill != ExportFill::Filled)
            return LogRefusal("SaveXmlFile", kEcgRecordFailed, ExportFillCheck(fill));
        XmlExport& xml = Xml();
        if (!xml.writer) {
            LogMessage("m_fnTransXML == NULL || m_pXMLInfo == NULL");
            return LogRefusal("SaveXmlFile", kEcgRecordFailed, "no annotated-ECG writer library");
        }
        const std::string file = PathOf(path).string();
        // The writer takes the language the other way round: 0 is passed as 1, and 1 as 0. Its
        // return value goes to the caller unchanged.
        return xml.writer(record.get(), 1 - language, file.c_str(), diagnosis.empty() ? nullptr : diagnosis.c_str());
    } catch (...) {
        return LogRefusal("SaveXmlFile", kEcgRecordFailed, "exception while writing");
    }

    int32_t LoadXmlFile(const char16_t* path, SEcgRecordHeader* header, tagECGCheckList* check, tagECGPatient* patient,
                        SEcgWaveSettings* wave, tagECGResult* result) override
    try {
        if (!path)
            return LogRefusal("LoadXmlFile", kEcgRecordFailed, "no path");
        const std::filesystem::path file = PathOf(path);
        std::error_code error;
        // The error_code overload makes a missing or unreachable path answer false, so it is
        // refused with its own reason instead of ending in the catch block.
        if (!std::filesystem::is_regular_file(file, error))
            return LogRefusal("LoadXmlFile", kEcgRecordFailed, "not a regular file");
        // The reader takes the result before the wave settings, the reverse of this method's own
        // parameters.
        const int32_t read = ReadAecgXml(file, header, check, patient, result, wave);
        if (header)
            header->RecordType = EcgRecordType_Ecg;
        return read;
    } catch (...) {
        return LogRefusal("LoadXmlFile", kEcgRecordFailed, "exception while reading");
    }

    int32_t SaveDicomFile(const char16_t* path, int32_t leadCount, int32_t, const SEcgRecordHeader* header,
                          const tagECGCheckList* check, const tagECGPatient* patient, const SEcgWaveSettings* wave,
                          const tagECGResult* result) override
    try {
        if (!path)
            return LogRefusal("SaveDicomFile", kEcgRecordNotWritten, "no path");
        // A null path and a failed write share kEcgRecordNotWritten, while refusals of the
        // examination itself become kEcgRecordFailed. A new DicomWrite value would fall into the
        // default branch.
        switch (WriteDicomEcg(PathOf(path), leadCount, header, check, patient, wave, result)) {
        case DicomWrite::Written: return kEcgRecordDone;
        case DicomWrite::NotWritten: return kEcgRecordNotWritten;
        default: return kEcgRecordFailed;  // logged by the writer with the check that refused
        }
    } catch (...) {
        return LogRefusal("SaveDicomFile", kEcgRecordFailed, "exception while writing");
    }

    int32_t SaveGdtFile(const char16_t* gdtPath, const SEcgRecordHeader* header, const tagECGCheckList* check,
                        const tagECGPatient* patient, const tagECGResult* result, const char16_t* reportPath,
                        int32_t reportKind) override
    try {
        GdtExchange& gdt = Gdt();
        // Taken before the shared records are touched and held through save(), which receives
        // pointers into them.
        std::lock_guard lock(gdt.mutex);
        auto save = gdt.library.Function<SaveGdtFileFn>("SaveGDTFile");
        if (!save)
            return LogRefusal("SaveGdtFile", kGdtNoFile, "no GdtLink library");
        if (!gdtPath)
            return LogRefusal("SaveGdtFile", kGdtNoFile, "no path");
        // With any block missing, the library is still called, but with null for the diagnosis and
        // the patient data; only the header and texts held in the exchange go along.
        if (!header || !check || !patient || !result)
            return save(PathOf(gdtPath).string().c_str(), nullptr, nullptr, &gdt.header, &gdt.texts);

        SGdtPatientData& d = gdt.patient;
        // Removes the previous patient, so a field not assigned below cannot carry someone else's
        // value.
        std::memset(&d, 0, sizeof(d));
        CopyText(d.Manufacturer, sizeof(d.Manufacturer), FieldText(header->Maker, sizeof(header->Maker)));
        CopyText(d.DeviceModel, sizeof(d.DeviceModel), FieldText(header->Model, sizeof(header->Model)));
        CopyLegacy(d.PatientNumber, check->MedicalRecordNo, 32);
        CopyLegacy(d.FirstName, patient->FirstName, 32);
        CopyLegacy(d.LastName, patient->LastName, 32);
        d.Sex = patient->Sex;
        d.AgeUnit = 3;
        // Limits the age before narrowing: 70000 becomes 65535 rather than wrapping to 4464.
        d.Age = uint16_t(std::min<uint32_t>(patient->Age, 0xFFFF));
        // The date is the upper 32 bits of the stored value; the lower half is dropped.
        // LoadGdtFile shifts it back up and leaves the lower half 0.
        d.BirthDate = uint32_t(patient->Birthdate >> 32);
        // The GDT record counts in units ten times larger, and the division drops the remainder:
        // 1755 is sent as 175, which LoadGdtFile would turn into 1750.
        d.Height = uint16_t(patient->Height / 10);
        d.Weight = uint16_t(patient->Weight / 10);
        d.BloodPressure = patient->BloodPressure;
        CopyLegacy(d.InsuranceNumber, check->MedicareNo, 32);
        CopyLegacy(d.Symptom, patient->Symptom, 256);
        CopyLegacy(d.ReportDoctor, check->ReportDoctor, 32);
        const tagECGMeasurements& m = result->Measurements;
        d.Rate = m.Rate;
        d.PRInterval = m.PRInterval;
        d.RRInterval = m.RRInterval;
        d.PDuration = m.PDuration;
        d.QRSDuration = m.QRSDuration;
        d.QTInterval = m.QTInterval;
        d.QTcInterval = m.QTcInterval;
        d.RNumber = int16_t(m.QrsCount);
        d.PAxis = m.PAxes;
        d.QRSAxis = m.QRSAxes;
        d.TAxis = m.TAxes;
        d.RV5 = m.RV5;
        d.SV1 = m.SV1;
        // The size comes from the destination, so the source array must be at least as large.
        std::memcpy(d.Fiducials, m.Fiducials, sizeof(d.Fiducials));

        // The range check also protects the index into kFormats: kind 1 selects "PDF", 2 "XML",
        // and 3 an empty format. Any other kind leaves the report fields as they are.
        if (reportKind >= 1 && reportKind <= 3 && reportPath) {
            const std::filesystem::path report = PathOf(reportPath);
            std::error_code error;
            const std::string reportText = report.string();
            // A path longer than the field leaves the report reference out rather than cut it.
            if (std::filesystem::exists(report, error) && reportText.size() < sizeof(gdt.texts.ReportPath)) {
                static const char* const kFormats[4] = {"", "PDF", "XML", ""};
                CopyText(gdt.texts.ReportArchiveId, sizeof(gdt.texts.ReportArchiveId), "000001");
                CopyText(gdt.texts.ReportFormat, sizeof(gdt.texts.ReportFormat), kFormats[reportKind]);
                CopyText(gdt.texts.ReportContent, sizeof(gdt.texts.ReportContent), "Analysis of Data");
                CopyText(gdt.texts.ReportPath, sizeof(gdt.texts.ReportPath), reportText);
            }
        }
        const std::string diagnosis = DiagnosisText(result);
        // An empty diagnosis goes out as "" here, since null already marks the call without
        // examination data.
        return save(PathOf(gdtPath).string().c_str(), diagnosis.c_str(), &d, &gdt.header, &gdt.texts);
    } catch (...) {
        return LogRefusal("SaveGdtFile", kGdtNoFile, "exception while writing");
    }

    int32_t LoadGdtFile(const char16_t* path, const char16_t* receiverId, const char16_t* senderId,
                        tagECGPatient* patient, tagECGCheckList* check) override
    try {
        GdtExchange& gdt = Gdt();
        std::lock_guard lock(gdt.mutex);
        auto load = gdt.library.Function<LoadGdtFileFn>("LoadGDTFile");
        if (!load)
            return LogRefusal("LoadGdtFile", kGdtNoFile, "no GdtLink library");
        if (!path)
            return LogRefusal("LoadGdtFile", kGdtNoFile, "no path");
        // An id that does not fit the 8 characters of GDT is not cut to another id: it stays
        // empty, and the answer is refused for it (3 or 4) instead of going to the wrong peer.
        char receiver[9] = {}, sender[9] = {};
        // Measures the id after conversion, in bytes of the legacy code page. The arrays start
        // zeroed and hold 9 bytes, so an id of exactly 8 keeps its terminator.
        auto id = [](const char16_t* text, char (&out)[9]) {
            const std::string legacy = text ? platform::Utf16ToLegacy(std::u16string_view(text)) : std::string();
            if (legacy.size() <= 8)
                std::memcpy(out, legacy.data(), legacy.size());
        };
        id(receiverId, receiver);
        id(senderId, sender);
        // Clears what the last request left, so fields absent from the new file read as empty or
        // 0.
        std::memset(&gdt.texts, 0, sizeof(gdt.texts));
        std::memset(&gdt.patient, 0, sizeof(gdt.patient));
        const int32_t read = load(PathOf(path).string().c_str(), receiver, sender, &gdt.patient, &gdt.header, &gdt.texts);
        // The library's code is returned as it is, before the caller's records are touched.
        if (read != 0)
            return read;

        // Prepares the answer: these values stay in the exchange, and the next SaveGdtFile in the
        // process passes them on. A load must therefore come before the save that answers it.
        CopyText(gdt.texts.SoftwareName, sizeof(gdt.texts.SoftwareName), "ECG-GDT");
        CopyText(gdt.texts.SoftwareRelease, sizeof(gdt.texts.SoftwareRelease), "V1.0");
        CopyText(gdt.header.ReceiverId, sizeof(gdt.header.ReceiverId), receiver);
        CopyText(gdt.header.SenderId, sizeof(gdt.header.SenderId), sender);
        CopyText(gdt.header.RecordType, sizeof(gdt.header.RecordType), "6310");
        CopyText(gdt.header.GdtVersion, sizeof(gdt.header.GdtVersion), "02.10");
        gdt.header.CharsetCode = 2;

        // Both records are needed. With either one null nothing is copied out, yet the call
        // succeeds and the exchange stays ready for the answer.
        if (patient && check) {
            const SGdtPatientData& d = gdt.patient;
            ToField(d.PatientNumber, check->MedicalRecordNo, 32);
            ToField(d.ReportDoctor, check->ReportDoctor, 32);
            ToField(d.InsuranceNumber, check->MedicareNo, 32);
            ToField(d.FirstName, patient->FirstName, 32);
            ToField(d.LastName, patient->LastName, 32);
            patient->Sex = d.Sex;
            patient->Age = d.Age;
            patient->Birthdate = uint64_t(d.BirthDate) << 32;
            // Undoes the division of SaveGdtFile and stays within 16 bits: 175 becomes 1750, and
            // 7000 becomes 65535 instead of a wrapped 70000.
            patient->Height = uint16_t(std::min<uint32_t>(d.Height * 10u, 0xFFFF));
            patient->Weight = uint16_t(std::min<uint32_t>(d.Weight * 10u, 0xFFFF));
            patient->BloodPressure = d.BloodPressure;
            ToField(d.Symptom, patient->Symptom, 256);
        }
        return kGdtDone;
    } catch (...) {
        return LogRefusal("LoadGdtFile", kGdtNoFile, "exception while reading");
    }
};

}  // namespace

}  // namespace ecgrecord

// The caller owns the object and gives it back through Release. Failure to create it, such as lack
// of memory, gives null, so the result must be tested.
QUENTA_C_EXPORT IEcgRecord* GetEcgRecord()
{
    try {
        return new ecgrecord::CExtendFile();
    } catch (...) {
        return nullptr;
    }
}

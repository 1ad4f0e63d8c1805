// JSON forms of the examination, patient and recorder-settings records, and the service's
// date-time text.
//
// Writers add members to a JSON value (a null value becomes an object). Texts are stored as UTF-8,
// converted directly from the records' UTF-16, so no character is lost on the way to the server.
// Readers never clear a record: a key that is absent or null, or whose value has a type its field
// cannot take (a string for a number, a number out of the 32-bit range, a number for a text),
// leaves the field as the caller had it. Texts longer than their field are cut to capacity - 1.
#pragma once

#include <EcgCheckList.h>
#include <ExamFiles.h>

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace teleconsult {

// Mask bits of the valid-item mask that switch optional examination keys on.
inline constexpr uint32_t kValidItemBloodGlucose = 0x200000;  // "BG"
inline constexpr uint32_t kValidItemBloodPressure = 0x400000; // "DBP" and "SBP"
inline constexpr uint32_t kValidItemEmergency = 0x800000;     // "EmergencyLevel"

// "%d-%02d-%02d %02d:%02d:%02d" of the packed fields; 0 gives "0-00-00 00:00:00".
std::u16string FormatServiceDateTime(PackedDateTime value);
// Up to six numbers, each separated by a run of non-digits; missing parts are 0; an empty text or
// one without a number gives 0.
PackedDateTime ParseServiceDateTime(std::u16string_view text);

void CheckListToJson(const tagECGCheckList& checkList, Json::Value& object, uint32_t validItems);
void PatientToJson(const tagECGPatient& patient, Json::Value& object);
void DeviceSetToJson(const tagDeviceSet& deviceSet, Json::Value& object);

void JsonToCheckListEx(const Json::Value& object, ECGCheckListEx& checkList);
void JsonToPatient(const Json::Value& object, tagECGPatient& patient);
void JsonToDeviceSet(const Json::Value& object, tagDeviceSet& deviceSet);

// The outside application's record of the hospital information system into an examination and
// its patient. Without "ApplyId" nothing changes; the patient's sex is always replaced (0 when the
// record has none); "FCode" goes to the field that "MedicalType" selects.
void JsonToExternalPatient(const Json::Value& object, tagECGCheckList& checkList,
                           tagECGPatient& patient);

// The text of an outgoing JSON argument: styled (one member per line, three spaces per level,
// keys in ascending byte order, a line break at the end), UTF-8 with non-ASCII text unescaped.
std::string WriteJsonText(const Json::Value& value);

// Longest text value of a reply that is parsed whole: far beyond every text the records hold.
inline constexpr std::size_t kMaxJsonTextBytes = 1u << 20;

// Parses a reply text with the reader's default features. False when it does not parse. A string
// value longer than kMaxJsonTextBytes bytes of JSON text is cut to at most that many (at a
// character or escape) before parsing, so an over-long reply text costs no further copies of it.
bool ParseJsonText(std::string_view text, Json::Value& root);

// `text` with every string literal longer than `limit` bytes cut to at most `limit` bytes at a
// character or escape (comments are skipped); empty when no literal is that long.
std::string CutLongJsonTexts(std::string_view text, std::size_t limit);

// Lenient readers of one member, shared by every reply converter. Each returns false and leaves
// the target alone when the member is absent, null or of a type the target cannot take.
bool ReadSignedMember(const Json::Value& object, const char* key, int32_t& value);
bool ReadUnsignedMember(const Json::Value& object, const char* key, uint32_t& value);
bool ReadFloatMember(const Json::Value& object, const char* key, float& value);
bool ReadTextMember(const Json::Value& object, const char* key, std::u16string& value);

// The reply of a file-list operation: a JSON array of {"EcgRecordId", "FileType", "FileName"}
// (null is an empty list). Appends one record per row and returns 0; returns 1 and appends nothing
// when the text is empty, not JSON, or neither an array nor null.
int ReadFileListReply(const char* reply, std::vector<tagFileList>& files);

}  // namespace teleconsult

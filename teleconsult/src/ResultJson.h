// JSON forms of the diagnosis result and of a case-list query.
//
// As with the examination records, texts are stored as UTF-8 converted directly from UTF-16, so
// no character is lost on the way to the server; readers leave a field alone when its key is
// absent, null or of a type the field cannot take.
#pragma once

#include <CaseQuery.h>
#include <EcgResult.h>

#include <json/value.h>

namespace teleconsult {

// All thirteen keys: the nine 16-bit measurements sign-extended, "RV5" and "SV1" widened to
// double, "Diagnosis" and "Feature" from their buffers when the length is non-zero and the
// pointer is set (else ""), read up to the terminator or the buffer's capacity.
void EcgResultToJson(const tagECGResult& result, Json::Value& object);
// Reads the keys present and not null: measurements keep the low 16 bits of a whole number, the
// floats any number; a text goes into its buffer (at most 3071 or 1023 units and a terminator)
// only when the buffer pointer is set, and its length field receives the units stored.
void JsonToEcgResult(const Json::Value& object, tagECGResult& result);

// The 27 keys of a case-list query (the caller adds "HospitalId" or "HospitalName").
void QueryConditionToJson(const tagQueryConditon& condition, Json::Value& object);

}  // namespace teleconsult

// The numeric kinds of the long-term system: leads, beat templates, events and recorder
// models. Their display names come from CConvertString (ConvertString.h).
#pragma once

// A lead of a recording. Names depend on the lead system: CH1..CH3 for 3-channel
// recordings, I..V6 for 12-lead recordings.
enum EWaveType : int {
    WAVE_ERR = -1,
    WAVE_I = 0,   // CH1 on 3-channel recordings
    WAVE_II = 1,  // CH2
    WAVE_III = 2, // CH3
    WAVE_AVR = 3,
    WAVE_AVL = 4,
    WAVE_AVF = 5,
    WAVE_V1 = 6,
    WAVE_V2 = 7,
    WAVE_V3 = 8,
    WAVE_V4 = 9,
    WAVE_V5 = 10,
    WAVE_V6 = 11,
};

// A beat template type (beat class). 18..118 are the user-defined templates 0..100
// (template of user id n is TEMPLATE_USER_FIRST + n).
enum ETemplateType : int {
    TEMPLATE_ALL = -1,
    TEMPLATE_N = 0,
    TEMPLATE_V = 1,
    TEMPLATE_S = 2,
    TEMPLATE_X = 3,
    TEMPLATE_A = 4,  // artefact
    TEMPLATE_J = 5,
    TEMPLATE_VE = 6,
    TEMPLATE_SE = 7,
    TEMPLATE_JE = 8,
    TEMPLATE_ABE = 9,
    TEMPLATE_BBB = 10,
    TEMPLATE_AP = 11,
    TEMPLATE_VP = 12,
    TEMPLATE_AVP = 13,
    TEMPLATE_PF = 14,
    TEMPLATE_PVF = 15,
    TEMPLATE_DF = 16,
    TEMPLATE_DVF = 17,
    TEMPLATE_USER_FIRST = 18,
    TEMPLATE_USER_LAST = 118,
};

// A rhythm, ST, pacing or patient event kind. 200 and above are user-defined events
// (event of user id n is EVENT_USER_FIRST + n).
enum EEventType : int {
    EVENT_SVPB = 1,            // single supraventricular premature beat
    EVENT_SV_COUPLET = 2,
    EVENT_SV_BIGEMINY = 3,
    EVENT_SV_TRIGEMINY = 4,
    EVENT_SVT = 5,
    EVENT_VPB = 10,            // single ventricular premature beat
    EVENT_V_COUPLET = 11,
    EVENT_V_RUN = 12,
    EVENT_V_BIGEMINY = 13,
    EVENT_V_TRIGEMINY = 14,
    EVENT_VT = 15,
    EVENT_R_ON_T = 16,
    EVENT_AF = 20,             // atrial fibrillation episode
    EVENT_AFL = 21,            // atrial flutter episode
    EVENT_ST_ELEVATION = 30,
    EVENT_ST_DEPRESSION = 31,
    EVENT_TACHYCARDIA = 40,
    EVENT_BRADYCARDIA = 41,
    EVENT_FASTEST_HR = 50,
    EVENT_SLOWEST_HR = 51,
    EVENT_PACE_FAILURE = 60,
    EVENT_PACE_ATRIAL = 61,
    EVENT_PACE_VENTRICULAR = 62,
    EVENT_PACE_DUAL = 63,
    EVENT_PACE_NO_CAPTURE = 64,
    EVENT_PACE_NO_SENSE = 65,
    EVENT_PACE_NO_OUTPUT = 66,
    EVENT_LONG_RR = 70,
    EVENT_PAUSE = 71,
    EVENT_AVB1 = 80,
    EVENT_AVB2_TYPE1 = 81,
    EVENT_AVB2_TYPE2 = 82,
    EVENT_AVB3 = 83,
    EVENT_OTHER = 90,
    EVENT_PATIENT = 100,
    EVENT_PATIENT_2 = 101,
    EVENT_PATIENT_3 = 102,
    EVENT_PATIENT_4 = 103,
    EVENT_PATIENT_5 = 104,
    EVENT_V_ESCAPE = 110,
    EVENT_SV_ESCAPE = 111,
    EVENT_J_ESCAPE = 112,
    EVENT_JPB = 120,           // single junctional premature beat
    EVENT_J_COUPLET = 121,
    EVENT_J_BIGEMINY = 122,
    EVENT_J_TRIGEMINY = 123,
    EVENT_J_RUN = 124,
    EVENT_USER_FIRST = 200,
};

// The recorder model of a recording.
enum ERecordType : int {
    RECORD_TYPE_0 = 0,
    RECORD_TYPE_1 = 1,
    RECORD_TYPE_2 = 2,  // card family
    RECORD_TYPE_3 = 3,
    RECORD_TYPE_ZELO3 = 4,
};

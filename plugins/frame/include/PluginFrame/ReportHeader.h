// The head of the plug-ins' printed reports: the record number as a Code 128 barcode and the
// patient box of seven cells.
#pragma once

#include <EcgRecord.h>
#include <GdiTypes.h>

#include <QString>

namespace platform::ui {
class DeviceContext;
}

namespace plugin {

// The record number as Code 128 (code set B) from x `left` at y `top`: modules of 0.2 mm (at
// least 1 pixel), 8 mm high, in px by py pixels per millimetre. The bars' rectangle; empty when
// there is no record number or nothing to paint on.
RECT PrintRecordBarcode(platform::ui::DeviceContext& dc, const ECGRECORD* record, int left, int top, int px, int py);

// The labels of the patient box, each printed as "<label>:<value>".
struct PatientBoxLabels {
    QString name, sex, male, female, age, hospitalNum, clinicNum, section, bedNum;
};

// The patient box over `box`: its frame, then name, sex and age in an eleventh of the width
// each and the hospital, clinic, department and bed numbers in two elevenths each, a line
// between neighbours. A cell's text runs from 15 pixels inside it, one line vertically centred
// when it fits, else wrapped. Draws in the device context's pen and font.
void DrawPatientBox(platform::ui::DeviceContext& dc, RECT box, const ECGRECORD* record, const PatientBoxLabels& labels);

}  // namespace plugin

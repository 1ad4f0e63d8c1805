/*
 * Draws two parts of a report's heading onto a device context: the record number as a barcode and
 * a framed row of seven patient fields. The barcode function reports the rectangle it covered, or
 * an empty one when it drew nothing. The patient box accepts a null record and then prints its
 * labels without values.
 */
#include <PluginFrame/ReportHeader.h>

#include <PluginFrame/PrintBarCode.h>
#include <PluginFrame/ReportLines.h>
#include <platform/ui/DeviceContext.h>

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <string>

using namespace platform::ui;

namespace plugin {

RECT PrintRecordBarcode(DeviceContext& dc, const ECGRECORD* record, int left, int top, int px, int py)
{
    if (!record) return RECT{};
    const char* field = record->recordNumber;
    const std::string bytes(field, strnlen(field, sizeof(record->recordNumber)));
    QPainter* painter = dc.Painter();
    if (bytes.empty() || !painter) return RECT{};
    // Bars are a fifth of px wide but at least one unit, so a small px cannot make them vanish.
    // With px = 12 the module is 2.
    const int module = std::max(1, static_cast<int>(0.2 * px));
    // Code 128 uses 11 modules per symbol and 13 for the stop, hence the extra 2. Eight bytes give
    // 11 * 11 + 2 = 123 modules, or 246 units at module 2.
    const int width = module * (11 * (static_cast<int>(bytes.size()) + 3) + 2);  // start, data, check, stop
    const RECT bars{left, top, left + width, top + 8 * py};
    if (!CPrintBarCode::Paint(*painter, QRectF(bars.left, bars.top, width, bars.bottom - bars.top), bytes,
                              CPrintBarCode::Symbology::Code128)) {
        return RECT{};
    }
    return bars;
}

void DrawPatientBox(DeviceContext& dc, RECT box, const ECGRECORD* record, const PatientBoxLabels& labels)
{
    // The null brush leaves the inside of the box unfilled, so only the outline is drawn. The
    // earlier brush is put back at the end.
    const LogBrush oldBrush = dc.SelectBrush(LogBrush{BS_NULL});
    dc.Rectangle(box.left, box.top, box.right, box.bottom);
    auto field = [record](const char* f, std::size_t n) { return record ? RecordText(f, n) : QString(); };
    QString age;
    if (record) {
        age = QString::number(record->age);
        if (record->ageUnit != 0) age += QChar::fromLatin1(static_cast<char>(record->ageUnit));
    }
    const QString cells[] = {
        LabelLine(labels.name, record ? field(record->patientName, 64) : QString()),
        LabelLine(labels.sex, record ? SexText(record->sex, labels.male, labels.female) : QString()),
        LabelLine(labels.age, age),
        LabelLine(labels.hospitalNum, record ? field(record->texts.hospitalizedNo, 32) : QString()),
        LabelLine(labels.clinicNum, record ? field(record->texts.outpatientNo, 32) : QString()),
        LabelLine(labels.section, record ? field(record->texts.ward, 16) : QString()),
        LabelLine(labels.bedNum, record ? field(record->texts.bedNo, 16) : QString()),
    };
    // The widths are shares that add up to the 11 used as divisor below, so both must change
    // together. In a box 1100 wide, cells start at 0, 100, 200, 300, 500, 700 and 900.
    const int widths[] = {1, 1, 1, 2, 2, 2, 2};
    const int u = (box.right - box.left) / 11;
    int before = 0;
    for (int k = 0; k < 7; ++k) {
        RECT cell{box.left + u * before + 15, box.top + 15, box.left + u * (before + widths[k]), box.bottom - 15};
        before += widths[k];
        // A text that fits stands on one centred line. A wider one is wrapped from the top,
        // because vertical centring works for single lines only.
        if (dc.GetTextExtent(cells[k]).cx < cell.right - cell.left) {
            dc.DrawText(cells[k], cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        } else {
            dc.DrawText(cells[k], cell, DT_LEFT | DT_TOP | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
        }
        // The running sum already includes this cell, so the line falls on its right edge. The
        // last cell needs none, as the frame closes it.
        if (k < 6) {
            dc.MoveTo(box.left + u * before, box.top);
            dc.LineTo(box.left + u * before, box.bottom);
        }
    }
    dc.SelectBrush(oldBrush);
}

}  // namespace plugin

/*
 * Shows a table of ST burden values per hour and lead, with two summary rows at the bottom.
 * OnInitDialog wires the print button and calls FillList, which takes the number of hour rows from
 * the size of the recording file and the values from the hour records. The last two records are
 * the summaries and are kept out of the hourly search. Printing opens a print frame, and
 * WM_HOLTER_PRINT_PAGE is answered in OnWindowMessage. resizeEvent scales the controls in
 * proportion to the window.
 */
#include <HolterTemplates/DlgSTTIBList.h>
#include <HolterWidgets/ViewDataProvider.h>

#include <HolterTemplates/StViewButtons.h>

#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/Globe.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <platform/ui/DeviceContext.h>

#include <QAbstractButton>
#include <QHeaderView>
#include <QTableWidget>

#include <filesystem>

using holter_ui::Text;

namespace {

constexpr int64_t kHourMs = 3600000;

// Values are held in hundredths, so 125 is shown as 1.25.
QString ValueText(int32_t value) { return QString::asprintf("%.2f", value / 100.0); }

}  // namespace

CDlgSTTIBList::CDlgSTTIBList(QWidget* parent) : CVelmoraBaseWnd(IDD_ST_TIB_LIST, parent)
{
    m_list = platform::ui::FindChildById<QTableWidget>(this, IDC_TIB_LIST);
    // The controls scale from the template's own size.
    if (const QWidget* root = findChild<QWidget*>(QStringLiteral("dialog_%1").arg(IDD_ST_TIB_LIST)))
        m_lastSize = root->size();
}

CDlgSTTIBList::~CDlgSTTIBList() = default;

void CDlgSTTIBList::OnInitDialog()
{
    for (int id : {IDC_TIB_PRINT, IDC_TIB_CANCEL})
        st_views::SkinStandardButton(platform::ui::FindChildById<CVelmoraBTN>(this, id), static_cast<unsigned>(id));
    if (auto* print = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_TIB_PRINT))
        connect(print, &QAbstractButton::clicked, this, [this] { OnPrint(); });
    if (auto* cancel = platform::ui::FindChildById<QWidget>(this, IDC_TIB_CANCEL))
        cancel->hide();
    FillList();
}

// Counts the hours begun, taking two bytes per sample and channel. At rate 128 with 3 channels a
// second is 768 bytes, so 2764800 bytes are exactly one row and a single further sample makes it
// two. A rate or channel count of zero or less gives no rows, which also avoids dividing by zero.
int CDlgSTTIBList::HourRows(uint64_t bytes, int rate, int channels)
{
    if (rate <= 0 || channels <= 0)
        return 0;
    const uint64_t ms = bytes * 1000u / (static_cast<uint64_t>(rate) * static_cast<uint64_t>(channels) * 2u);
    return static_cast<int>((ms + kHourMs - 1) / kHourMs);
}

void CDlgSTTIBList::FillList()
{
    if (m_list == nullptr)
        return;
    // Dropping rows and columns first discards the old items and headers, so the table can be
    // filled again from scratch.
    m_list->setRowCount(0);
    m_list->setColumnCount(0);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setShowGrid(true);
    m_list->verticalHeader()->hide();

    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    const int leads = patient->GetLeadType();
    SWaveInfo wave;
    patient->GetWaveInfo(wave);
    m_list->setColumnCount(1 + leads);
    m_list->setHorizontalHeaderItem(0, new QTableWidgetItem(Text(11007)));
    m_list->setColumnWidth(0, 120);
    for (int i = 0; i < leads; ++i) {
        m_list->setHorizontalHeaderItem(
            1 + i, new QTableWidgetItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), leads))));
        m_list->setColumnWidth(1 + i, 90);
    }

    std::error_code error;
    // This overload reports failure through the error code instead of throwing. An unreadable file
    // then leaves no hour rows, only the two summary rows.
    const std::uintmax_t bytes = std::filesystem::file_size(patient->GetDataFilePath(), error);
    const int rate = wave.SampleRate;
    const int hours = error ? 0 : HourRows(bytes, rate, wave.LeadType);

    CHolterVectorData<STIBHourInfo>* records = ViewDataOrEngine(m_pData)->GetTIBHourInfo();
    const int count = records != nullptr ? records->GetSize() : 0;
    // Returns null for an index outside the records, so asking for count - 2 or count - 1 with too
    // few records is allowed and ends in a blank row.
    const auto record = [&](int i) -> const STIBHourInfo* {
        STIBHourInfo* out = nullptr;
        return i >= 0 && i < count && records->GetAt(i, nullptr, &out) ? out : nullptr;
    };
    // The hour positions below are counted from the first beat; without beats they are counted
    // from sample 0.
    int firstR = 0;
    if (CHolterMapData<tagDecResult>* beats = ViewDataOrEngine(m_pData)->GetQrsRst()) {
        tagDecResult* beat = nullptr;
        if (beats->GetAt(0, nullptr, &beat) && beat != nullptr)
            firstR = beat->R;
    }
    CVelmoraDateTime begin;
    patient->GetBeginTime(begin);
    // A missing record shows 0.00 in an hour row but blanks in a summary row. Leads from
    // kHolterMaxLeads on are left blank rather than read from Burden.
    const auto setRow = [&](int row, const QString& label, const STIBHourInfo* values, bool zeroWhenMissing) {
        m_list->setItem(row, 0, new QTableWidgetItem(label));
        for (int i = 0; i < leads; ++i) {
            QString text;
            if (values != nullptr)
                text = i < kHolterMaxLeads ? ValueText(values->Burden[i]) : QString();
            else if (zeroWhenMissing)
                text = QStringLiteral("0.00");
            m_list->setItem(row, 1 + i, new QTableWidgetItem(text));
        }
    };
    m_list->setRowCount(hours + 2);
    for (int j = 0; j < hours; ++j) {
        const int64_t from = CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), j * kHourMs);
        const int64_t to = CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), (j + 1) * kHourMs);
        const QString label = QString::fromStdString(CVelmoraDateTime::TimeToString(from, "%H:%M")) + QStringLiteral(" - ") +
                              QString::fromStdString(CVelmoraDateTime::TimeToString(to, "%H:%M"));
        // A sample position inside hour j: with firstR 100 and rate 128, hour 2 gives 100 + 2 *
        // 3600 * 128 = 921700. The product is formed in 64 bits and searched for only if it fits
        // the int that RPointInSameHour receives.
        const int64_t position = static_cast<int64_t>(firstR) + static_cast<int64_t>(j) * 3600 * rate;
        const STIBHourInfo* match = nullptr;
        if (position <= INT32_MAX)
            for (int i = 0; i + 2 < count && match == nullptr; ++i)
                if (const STIBHourInfo* candidate = record(i);
                    candidate != nullptr &&
                    CGlobe::RPointInSameHour(begin, rate, candidate->Position, static_cast<int>(position)))
                    match = candidate;
        setRow(j, label, match, true);
    }
    // The second last record goes to the first summary row and the last record to the second,
    // directly below the hours.
    setRow(hours, Text(11016), record(count - 2), false);
    setRow(hours + 1, Text(11015), record(count - 1), false);
}

void CDlgSTTIBList::OnPrint()
{
    auto* frame = new CPrintFrame();
    if (frame->CreateFrame(this) != 0)
        frame->DoPrintView();
}

bool CDlgSTTIBList::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_HOLTER_PRINT_PAGE) {
        if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
            pages->PrintTIBReport(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
        result = 0;
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

// Each resize scales the controls from the previous window size. When the window grows from 400 to
// 600 wide, an x of 100 becomes 150. Multiplying before dividing keeps the integer result from
// collapsing to a multiple of the old value.
void CDlgSTTIBList::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Without a usable earlier size there is nothing to scale from, so the current size becomes
    // the base and the controls stay put.
    if (!m_lastSize.isValid() || m_lastSize.width() <= 0 || m_lastSize.height() <= 0) {
        m_lastSize = size();
        return;
    }
    const QSize now = size();
    for (int id : {IDC_TIB_LIST, IDC_TIB_PRINT, IDC_TIB_CANCEL})
        if (auto* control = platform::ui::FindChildById<QWidget>(this, id)) {
            const QRect r = control->geometry();
            control->setGeometry(r.x() * now.width() / m_lastSize.width(), r.y() * now.height() / m_lastSize.height(),
                                 r.width() * now.width() / m_lastSize.width(),
                                 r.height() * now.height() / m_lastSize.height());
        }
    // Updated only after the loop, because each control needs the old size for its ratio.
    m_lastSize = now;
}

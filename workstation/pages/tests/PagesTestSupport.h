// Helpers of the page tests: message boxes noted instead of shown, a tab page holding a page
// layout, and the artefacts folder for the pictures of the pages.
#pragma once

#include <WorkstationPages/CaseListPage.h>

#include <platform/ui/Events.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <ArtefactPng.h>
#include <QApplication>
#include <QDir>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace workstation::pages::test {

struct BoxLog {
    std::vector<std::pair<QString, QString>> boxes;  // (text, caption)
    std::vector<unsigned> types;
    BoxLog()
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& request) {
            boxes.emplace_back(request.text, request.caption);
            types.push_back(request.type);
            return platform::ui::IDOK;
        });
    }
    ~BoxLog() { platform::ui::SetMessageBoxHook({}); }
    BoxLog(const BoxLog&) = delete;
    BoxLog& operator=(const BoxLog&) = delete;
};

// A tab page with a page layout loaded into it.
struct TabPage {
    std::unique_ptr<QWidget> tab = std::make_unique<QWidget>();
    QWidget* root = nullptr;
    explicit TabPage(const QString& layout, QSize size = QSize(1280, 760))
    {
        root = platform::ui::LoadLayoutInto(tab.get(), layout);
        tab->resize(size);
    }
};

inline platform::ui::KitEvent EventFrom(QWidget* sender, int id, int code = 0)
{
    platform::ui::KitEvent event;
    event.id = id;
    event.sender = sender;
    event.senderName = sender ? sender->objectName() : QString();
    event.code = code;
    return event;
}

template <size_t N>
void SetField(char16_t (&field)[N], const QString& text)
{
    std::fill(std::begin(field), std::end(field), char16_t(0));
    const std::u16string units = text.left(static_cast<qsizetype>(N) - 1).toStdU16String();
    std::copy(units.begin(), units.end(), field);
}

// A server of `total` examinations answering page by page: row n (from 1) is the patient
// "病人<n>", female when n is even, aged "<n>岁", examined "2024-03-05", in "心内科", inpatient
// number "Z<n>", bed "<n>床".
inline CCaseListPage::QueryFunction Server(int total)
{
    return [=](const tagQueryConditon& condition, tagQueryResult& result) {
        const int first = condition.PageIndex * condition.PageSize;
        result.Count = std::max(0, std::min(condition.PageSize, total - first));
        for (int i = 0; i < result.Count; ++i) {
            ECGCheckListEx& row = result.CheckLists[i];
            const int n = first + i + 1;
            SetField(row.PatientName, QStringLiteral("病人%1").arg(n));
            row.Sex = n % 2 == 0 ? 2 : 1;
            SetField(row.AgeText, QStringLiteral("%1岁").arg(n));
            SetField(row.CollectTimeText, QStringLiteral("2024-03-05"));
            SetField(row.AdviceDept, QStringLiteral("心内科"));
            SetField(row.HospitalizedNo, QStringLiteral("Z%1").arg(n));
            SetField(row.BedNo, QStringLiteral("%1床").arg(n));
        }
        result.Total = total;
        return 0;
    };
}

inline void SavePicture(QWidget* window, const QString& name)
{
    const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(dir);
    window->show();
    artefact::SavePng(window->grab().toImage(), dir + QLatin1Char('/') + name);
}

// Runs `inside` on the first visible dialog of type T once the modal loop has started.
template <class T>
void WhenShown(std::function<void(T&)> inside)
{
    QTimer::singleShot(0, [inside] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<T*>(w); dialog && dialog->IsRunningModal()) {
                inside(*dialog);
                return;
            }
        }
        ADD_FAILURE() << "no dialog shown";
    });
}

}  // namespace workstation::pages::test

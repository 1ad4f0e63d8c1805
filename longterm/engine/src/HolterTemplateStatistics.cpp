// The template statistics.
#include <HolterEngine/HolterTemplateStatistics.h>
#include <HolterEngine/HolterQRSAnalyse.h>

#include "ClassIndexes.h"
#include "OpenCase.h"

#include <HolterBase/Kinds.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using holter_engine::IndexAdd;
using holter_engine::IndexKeys;
using holter_engine::IndexMembers;

// Only borrows the result maps; they stay with the data manager.
void CHolterTemplateStatistics::InitParam()
{
    CHolterDataManager* results = CHolterDataManager::GetInstance();
    m_pQRSRst = results->GetQrsRst();
    m_pTemplate = results->GetTemplateClassify();
    m_pSubTemplate = results->GetSubTemplateClassify();
    m_pChannelTemplate = results->GetTemplateClassifyChannel();
}

// A subject of another type makes the cast yield null. The statistics then run over zero beats and
// leave the three indexes empty.
void CHolterTemplateStatistics::Update(CHolterDataSubjectInterface* subject)
{
    m_pQRSRst = dynamic_cast<CHolterDataStructInterface<tagDecResult>*>(subject);
    RunReported([this] { ExecuteStatistics(); });
}

void CHolterTemplateStatistics::ExecuteStatistics() { TemplateClasssify(); }

void CHolterTemplateStatistics::Report(int state, int percent)
{
    if (m_pProgressContext == nullptr || m_pfnProgress == nullptr)
        return;
    if (state == kHolterStepFinished)
        ReportFinished();
    else
        ReportProgress(percent);
}

// Rebuilds three indexes from the beat list, each ending in sets of R positions: by type, by type
// and class, and by channel and type. The old contents are dropped first, so the beats are the
// only source.
void CHolterTemplateStatistics::TemplateClasssify()
{
    if (m_pTemplate == nullptr || m_pSubTemplate == nullptr || m_pChannelTemplate == nullptr) {
        // The finish is reported here as well, so a progress display ends even though nothing was
        // built.
        Report(kHolterStepFinished, 100);
        return;
    }
    Report(kHolterStepRunning, 10);
    m_pTemplate->Clear();
    m_pSubTemplate->Clear();
    m_pChannelTemplate->Clear();
    const int count = m_pQRSRst != nullptr ? m_pQRSRst->GetSize() : 0;
    for (int i = 0; i < count; ++i) {
        tagDecResult* beat = nullptr;
        if (!m_pQRSRst->GetAt(i, nullptr, &beat) || beat == nullptr)
            continue;
        IndexAdd(*m_pTemplate, beat->TemplateType, beat->R);
        IndexAdd(*m_pSubTemplate, beat->TemplateType, beat->SubTemplate, beat->R);
        IndexAdd(*m_pChannelTemplate, beat->Channel, beat->TemplateType, beat->R);
        // The share is negative and is subtracted below, so progress climbs from 10 to 100. Beat
        // 50 of 100 gives -45 and hence 55 percent.
        const float share = static_cast<float>(i + 1) * -90.0f / static_cast<float>(count);
        Report(kHolterStepRunning, 10 - static_cast<int>(share));
    }
    Report(kHolterStepFinished, 100);
}

// Renumbers the classes of each type from 1 upward by falling size, in the index and in the beats
// alike. Example: classes 3, 7 and 9 with 5, 9 and 5 beats become 2, 1 and 3, while class 0 keeps
// its number. The other two indexes hold no class numbers and need no change.
void CHolterTemplateStatistics::AdjustSubTemplateIndex()
{
    if (m_pSubTemplate == nullptr || m_pSubTemplate->IsEmpty())
        return;
    for (int t = 0; t < m_pSubTemplate->GetSize(); ++t) {
        CHolterMapData<CHolterSetData<int>>* classes = nullptr;
        if (!m_pSubTemplate->GetAt(t, nullptr, &classes) || classes == nullptr)
            continue;
        // The classes other than 0, largest first (equal sizes: smaller index first).
        std::vector<std::pair<int, std::vector<int>>> ranked;
        std::vector<int> unclassified;
        bool hasZero = false;
        for (int c : IndexKeys(*classes)) {
            CHolterSetData<int>* set = nullptr;
            classes->FindKey(c, &set);
            if (c == 0) {
                hasZero = true;
                // The members are copied out because the sets themselves go away with the Clear
                // below.
                unclassified = IndexMembers(*set);
            } else {
                ranked.emplace_back(c, IndexMembers(*set));
            }
        }
        // The sort has to be stable: classes of equal size keep the order in which their keys were
        // listed.
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return a.second.size() > b.second.size();
        });
        classes->Clear();
        if (hasZero) {
            CHolterSetData<int> zero;
            for (int r : unclassified)
                zero.Add(r);
            classes->AddKey(0, zero);
        }
        int number = 1;
        for (const auto& [old, members] : ranked) {
            CHolterSetData<int> set;
            for (int r : members) {
                set.Add(r);
                tagDecResult* beat = nullptr;
                // A position without a stored beat still stays in the rebuilt set; only the write
                // to the beat is skipped.
                if (m_pQRSRst != nullptr && m_pQRSRst->FindKey(r, &beat) && beat != nullptr)
                    beat->SubTemplate = number;
            }
            classes->AddKey(number++, set);
        }
    }
}

// Tries to move the beats of class 0 into existing classes of the same type. Each beat is compared
// with one beat per class, and the first match ends its search.
void CHolterTemplateStatistics::AdjustClassifyTemplate()
{
    if (m_pSubTemplate == nullptr || m_pSubTemplate->IsEmpty())
        return;
    // The matcher works on the open case, so it needs the parameters, the recording path and the
    // beats before the first TemplateMatch call.
    CHolterQRSAnalyse matcher;
    matcher.GetParamter();
    holter_engine::SOpenCaseFacts facts;
    if (holter_engine::GetOpenCaseFacts(facts))
        matcher.SetFilePath(facts.Record.DataFilePath);
    if (auto* beats = dynamic_cast<CHolterMapData<tagDecResult>*>(m_pQRSRst))
        matcher.SetQRSRst(beats);

    for (int type : {TEMPLATE_N, TEMPLATE_V, TEMPLATE_S}) {
        CHolterMapData<CHolterSetData<int>>* classes = nullptr;
        if (!m_pSubTemplate->FindKey(type, &classes))
            continue;
        CHolterSetData<int>* zero = nullptr;
        if (!classes->FindKey(0, &zero))
            return;
        // The positions are walked as a separate list, because the body takes beats out of this
        // set.
        for (int r : IndexMembers(*zero)) {
            for (int c : IndexKeys(*classes)) {
                CHolterSetData<int>* set = nullptr;
                if (!classes->FindKey(c, &set) || set->IsEmpty())
                    continue;
                // The last member of the set stands for the whole class. A beat added further down
                // can become that last member for the beats that follow.
                int* latest = nullptr;
                set->GetAt(set->GetSize() - 1, nullptr, &latest);
                std::vector<int> answer;
                matcher.TemplateMatch(answer, r, {*latest}, WAVE_ERR);
                // Only an answer of 1 counts as a match; an empty answer is treated like a
                // mismatch and the next class is tried.
                if (answer.empty() || answer.front() != 1)
                    continue;
                // Class 0 is among the keys too. A match with it moves nothing, but it still ends
                // the search.
                if (c != 0) {
                    tagDecResult* beat = nullptr;
                    tagDecResult* model = nullptr;
                    if (m_pQRSRst != nullptr && m_pQRSRst->FindKey(r, &beat) && m_pQRSRst->FindKey(*latest, &model)) {
                        // The number is copied from the matched beat, so the two carry the same
                        // class afterwards.
                        beat->SubTemplate = model->SubTemplate;
                        classes->FindKey(0, &zero);
                        zero->Remove(r, 0);
                        // An emptied class 0 is removed as a key rather than kept as an empty set.
                        if (zero->IsEmpty())
                            classes->RemoveKey(0);
                        set->Add(r);
                    }
                }
                break;
            }
        }
    }
}

// The beat access object: template classes and beat edits. Every edit keeps the three
// classification indexes (type; type and sub-template; channel and type) in step with the beat
// map, dropping sets and inner maps that become empty.
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterQRSAnalyse.h>
#include <HolterEngine/HolterSTAnalyse.h>
#include <HolterEngine/HolterUpdate.h>

#include "ClassIndexes.h"
#include "DataGetShared.h"

#include <HolterBase/EnvSingleton.h>

using holter_engine::DataFilePath;
using holter_engine::IndexAdd;
using holter_engine::IndexKeys;
using holter_engine::IndexMembers;
using holter_engine::IndexRemove;
using holter_engine::IndexSet;

namespace {

CHolterUpdate* BeatEditHub() { return CHolterUpdate::GetInstance(); }

// Window flags 0..20 with analysis states 1 and 2 (all analysis states for a full refresh).
void Refresh(bool full)
{
    if (CHolterUpdate* hub = BeatEditHub())
        hub->OnTemplateChanged(ANALYSIS_NONE, full ? 1 : 0);
}

void BeatEditNotify()
{
    if (CHolterUpdate* hub = BeatEditHub())
        hub->OnNotifyUpdate();
}

// A change of ventricular beats makes the HRT stale; every class change the long-term HRV.
void ClassChangeFlags(bool ventricularInvolved)
{
    CHolterUpdate* hub = BeatEditHub();
    if (hub == nullptr)
        return;
    if (ventricularInvolved) {
        hub->SetAnalysisState(ANALYSIS_HRT, 1);
        hub->SetWndState(WND_HRT, 1);
    }
    hub->SetAnalysisState(ANALYSIS_HRV_LONG, 1);
}

}  // namespace

// ---- Index upkeep ----

void CHolterDataGetSingleton::FileBeat(const tagDecResult& beat)
{
    // The keys are read from the beat's own fields, so type, sub-template and channel must be
    // final before it is filed. Each index may be absent independently of the others.
    if (m_pTemplateClassify != nullptr)
        IndexAdd(*m_pTemplateClassify, beat.TemplateType, beat.R);
    if (m_pSubTemplateClassify != nullptr)
        IndexAdd(*m_pSubTemplateClassify, beat.TemplateType, beat.SubTemplate, beat.R);
    if (m_pTemplateClassifyChannel != nullptr)
        IndexAdd(*m_pTemplateClassifyChannel, beat.Channel, beat.TemplateType, beat.R);
}

// Needs the fields the beat was filed under; called after a change of type it would look in the
// wrong sets and leave the R behind in the old ones.
void CHolterDataGetSingleton::UnfileBeat(const tagDecResult& beat)
{
    if (m_pTemplateClassify != nullptr)
        IndexRemove(*m_pTemplateClassify, beat.TemplateType, beat.R);
    if (m_pSubTemplateClassify != nullptr)
        IndexRemove(*m_pSubTemplateClassify, beat.TemplateType, beat.SubTemplate, beat.R);
    if (m_pTemplateClassifyChannel != nullptr)
        IndexRemove(*m_pTemplateClassifyChannel, beat.Channel, beat.TemplateType, beat.R);
}

void CHolterDataGetSingleton::MoveBeat(tagDecResult& beat, ETemplateType type)
{
    // These lists record what enters and leaves the current template type. The second test reads
    // the beat's old type, so it has to run before the type is overwritten.
    if (m_currentTemplateType == type)
        m_movedIn.push_back(beat.R);
    else if (m_currentTemplateType == beat.TemplateType)
        m_movedOut.push_back(beat.R);
    // Unfile, change, file: the order matters because both index steps take their keys from the
    // beat. A V beat in sub-template 3 that becomes S leaves the set (V, 3) and joins (S, 0).
    UnfileBeat(beat);
    beat.TemplateType = type;
    beat.SubTemplate = 0;
    FileBeat(beat);
}

// ---- Prematurity ----

int CHolterDataGetSingleton::Prematurity(int x, const tagDecResult* previous, CHolterQRSRunner& runner)
{
    // Slot 0 holds the distance from the previous beat to x, slots 1 to 9 the RR of the previous
    // beat and of those before it, newest first. Slots without a beat stay at -1.
    int32_t values[10];
    std::fill(std::begin(values), std::end(values), -1);
    if (previous != nullptr && m_pQrsRst != nullptr) {
        values[0] = x - previous->R;
        const tagDecResult* beat = previous;
        int key = previous->R;
        // Starts with the previous beat's own RR and then steps back one beat per turn. With x =
        // 1000 and a previous beat at 800 whose RR is 210, the list begins 200, 210.
        for (int k = 1; k < 10 && beat != nullptr; ++k) {
            values[k] = beat->RR;
            tagDecResult* earlier = nullptr;
            beat = m_pQrsRst->FindBefore(key, &key, &earlier) ? earlier : nullptr;
        }
    }
    return runner.GetAdvancePAC(values, 10, SampleRate());
}

// No beat has to stand at r: only earlier beats are read, which lets AddRTemplate ask for the
// value before it stores the beat.
int CHolterDataGetSingleton::CurrQRSAdvance(int r, CHolterQRSRunner& runner)
{
    tagDecResult* previous = nullptr;
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindBefore(r, nullptr, &previous))
        previous = nullptr;
    return Prematurity(r, previous, runner);
}

void CHolterDataGetSingleton::NextQRSAdvance(int r, CHolterQRSRunner& runner)
{
    tagDecResult* next = nullptr;
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindAfter(r, nullptr, &next))
        return;
    tagDecResult* previous = nullptr;
    if (!m_pQrsRst->FindBefore(r, nullptr, &previous))
        previous = nullptr;
    // The beat after r is rated as if r were gone, from the beat before r. With beats at 1000,
    // 1400 and 2200 and r = 1400, the first interval handed over is 2200 - 1000 = 1200.
    next->Prematurity = Prematurity(next->R, previous, runner);
}

int CHolterDataGetSingleton::GetCurrQRSAdvance(int r)
{
    CHolterQRSAndTempAnalyse runner;
    return CurrQRSAdvance(r, runner);
}

void CHolterDataGetSingleton::ModifyNextQRSAdvance(int r)
{
    CHolterQRSAndTempAnalyse runner;
    NextQRSAdvance(r, runner);
}

// ---- Class edits ----

int CHolterDataGetSingleton::ModifyRTemplate(int r, ETemplateType type, bool notify)
{
    tagDecResult* beat = nullptr;
    // The result is 0 only when the beat already has the type; a finished change and a missing
    // beat both give 1.
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindKey(r, &beat))
        return 1;
    if (beat->TemplateType == type)
        return 0;
    // Worked out before MoveBeat, which overwrites the old type this test needs.
    const bool ventricular = beat->TemplateType == TEMPLATE_V || type == TEMPLATE_V;
    MoveBeat(*beat, type);
    if (notify) {
        Refresh(false);
        ClassChangeFlags(ventricular);
        BeatEditNotify();
    }
    return 1;
}

void CHolterDataGetSingleton::ModifyRTemplate(int begin, int end, ETemplateType type)
{
    bool ventricular = false;
    tagDecResult* beat = nullptr;
    // The range must start on a beat, otherwise nothing moves; the refresh and the notification
    // below run in either case.
    if (m_pQrsRst != nullptr && m_pQrsRst->FindKey(begin, &beat)) {
        // When no beat stands at `end`, the walk has no upper bound and runs to the last beat of
        // the recording.
        const bool toLast = !m_pQrsRst->HasKey(end);
        for (int key = begin; toLast || key <= end;) {
            if (beat->TemplateType != type) {
                ventricular = ventricular || beat->TemplateType == TEMPLATE_V || type == TEMPLATE_V;
                MoveBeat(*beat, type);
            }
            // Advances the key and the beat pointer together, so the next turn never pairs a key
            // with the earlier beat.
            if (!m_pQrsRst->FindAfter(key, &key, &beat))
                break;
        }
    }
    Refresh(false);
    ClassChangeFlags(ventricular);
    BeatEditNotify();
}

void CHolterDataGetSingleton::ModifyRTemplate(std::map<int, ETemplateType>& changes, bool notify)
{
    bool ventricular = false;
    for (const auto& [r, type] : changes) {
        tagDecResult* beat = nullptr;
        if (m_pQrsRst == nullptr || !m_pQrsRst->FindKey(r, &beat))
            continue;
        ventricular = ventricular || beat->TemplateType == TEMPLATE_V || type == TEMPLATE_V;
        // Each beat is moved without notifying, so one refresh and one notification after the loop
        // cover the whole set.
        ModifyRTemplate(r, type, false);
    }
    // The stale flags are set even when `notify` is false, so they are in place when the caller
    // sends the notification itself, as DeleteTemplateS does.
    ClassChangeFlags(ventricular);
    if (notify) {
        Refresh(false);
        BeatEditNotify();
    }
}

int CHolterDataGetSingleton::ModifyRTemplate(int r, bool notify)
{
    constexpr int kWindow = 11;  // beats handed to the library: 8 before, the beat, 2 after
    SCfgArrhythmia arrhythmia;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgArrhythmia(arrhythmia);
    if (m_pQrsRst == nullptr || !m_pQrsRst->HasKey(r))
        return 0;
    // Two beats must follow the beat.
    int key = r;
    // The key moves on with the first call, so the second asks for the beat after the next one.
    if (!m_pQrsRst->FindAfter(key, &key, nullptr) || !m_pQrsRst->FindAfter(key, &key, nullptr))
        return 0;
    int start = r;
    // The step itself is in the condition; it ends after eight beats or at the first beat of the
    // recording.
    for (int back = 0; back < 8 && m_pQrsRst->FindBefore(start, &start, nullptr); ++back) {
    }
    int32_t types[kWindow];
    int32_t values[kWindow];
    int32_t positions[kWindow];
    tagDecResult* beat = nullptr;
    // Loads the beat for slot 0; the loop steps forward only from slot 1 on.
    m_pQrsRst->FindKey(start, &beat);
    key = start;
    for (int k = 0; k < kWindow; ++k) {
        // Near the start of a short recording fewer than eleven beats may exist: nothing to do.
        if (k > 0 && !m_pQrsRst->FindAfter(key, &key, &beat))
            return 0;
        types[k] = beat->TemplateType;
        values[k] = beat->Prematurity;
        positions[k] = beat->R;
    }
    CHolterQRSAndTempAnalyse runner;
    int result = 0;
    // The three arrays are in beat order, and only an answer of 0 lets the types and prematurities
    // be read back.
    if (runner.UpdateBeatPara(types, values, positions, arrhythmia.SupAhead) == 0) {
        // With eight beats before r, slot 8 is r and slot 9 the beat after it; only these two are
        // written back, the other slots serve as context.
        for (int k = 8; k <= 9; ++k) {
            tagDecResult* changed = nullptr;
            if (!m_pQrsRst->FindKey(positions[k], &changed))
                continue;
            // The prematurity is stored even if the class stays the same; the result becomes 1
            // only for a class change.
            changed->Prematurity = values[k];
            if (types[k] != changed->TemplateType) {
                ModifyRTemplate(positions[k], static_cast<ETemplateType>(types[k]), notify);
                result = 1;
            }
        }
    }
    return result;
}

void CHolterDataGetSingleton::DeleteTemplateS()
{
    if (m_pAFEventRst != nullptr && m_pQrsRst != nullptr) {
        // The changes are gathered first and applied after the walk; keyed by R, a beat that lies
        // in two episodes is changed once.
        std::map<int, ETemplateType> changes;
        for (int i = 0; i < m_pAFEventRst->GetSize(); ++i) {
            SPVCEvent* episode = nullptr;
            if (!m_pAFEventRst->GetAt(i, nullptr, &episode))
                continue;
            tagDecResult* beat = nullptr;
            // An episode whose begin is not a beat is skipped, since the walk needs a beat to
            // start from.
            if (!m_pQrsRst->FindKey(episode->Begin, &beat))
                continue;
            for (int key = episode->Begin; key <= episode->End;) {
                // Only S beats inside the episode become N; beats of other types keep their class.
                if (beat->TemplateType == TEMPLATE_S)
                    changes[key] = TEMPLATE_N;
                if (!m_pQrsRst->FindAfter(key, &key, &beat))
                    break;
            }
        }
        // Quiet form: it moves the beats and sets the stale flags, while the notification follows
        // below.
        ModifyRTemplate(changes, false);
    }
    if (CHolterUpdate* hub = BeatEditHub()) {
        hub->SetWndState(WND_AF, 1);
        hub->SetWndState(WND_TEMPLATE, 1);
        hub->OnNotifyUpdate();
        // The AF window flag is raised for this one notification and taken back afterwards; the
        // template flag is left to stand.
        hub->SetWndState(WND_AF, 0);
    }
}

// ---- Deletion and insertion ----

void CHolterDataGetSingleton::Erase(int r, CHolterQRSRunner& runner)
{
    tagDecResult* stored = nullptr;
    if (m_pQrsRst == nullptr || !m_pQrsRst->FindKey(r, &stored))
        return;
    // A copy, because the entry is removed below while UnfileBeat still needs its type,
    // sub-template and channel.
    const tagDecResult erased = *stored;
    tagDecResult* next = nullptr;
    // The follower takes over the erased interval, so its RR reaches back to the beat before. With
    // beats at 1000, 1400 and 2200, erasing 1400 turns the RR of the last from 800 into 800 + 400
    // = 1200.
    if (m_pQrsRst->FindAfter(r, nullptr, &next))
        next->RR += erased.RR;
    // A current type of -1 logs nothing; otherwise the R is noted only when the erased beat was of
    // that type.
    if (m_currentTemplateType != -1 && m_currentTemplateType == erased.TemplateType)
        m_movedOut.push_back(r);
    // Rates the follower against the beat before r, so the erased beat plays no part in the new
    // value.
    NextQRSAdvance(r, runner);
    m_pQrsRst->RemoveKey(r);
    UnfileBeat(erased);
}

void CHolterDataGetSingleton::ErasureRTemplate(int r, bool notify)
{
    if (m_pQrsRst == nullptr || !m_pQrsRst->HasKey(r))
        return;
    CHolterQRSAndTempAnalyse runner;
    Erase(r, runner);
    if (notify) {
        Refresh(true);
        BeatEditNotify();
    }
}

void CHolterDataGetSingleton::DeleteRTemplate(std::vector<int>& positions, bool notify)
{
    SCfgAna ana;
    if (CEnvSingleton* settings = CEnvSingleton::Instance())
        settings->GetCfgAna(ana);
    bool reevaluate = ana.ApbAutoEdit != 0;
    if (m_pQrsRst != nullptr) {
        CHolterQRSAndTempAnalyse runner;
        for (int r : positions) {
            // A position listed twice is gone by its second turn and is skipped here.
            if (!m_pQrsRst->HasKey(r))
                continue;
            // The follower is looked up before Erase, while r still stands in the map.
            int next = 0;
            const bool hasNext = m_pQrsRst->FindAfter(r, &next, nullptr);
            Erase(r, runner);
            if (!reevaluate)
                continue;
            // This overload rates the beats anew instead of setting a given class. It is passed
            // true, so a class change it makes refreshes and notifies at once, whatever this
            // method's own `notify` says.
            if (hasNext)
                ModifyRTemplate(next, true);
            else
                reevaluate = false;
        }
    }
    if (notify) {
        Refresh(true);
        BeatEditNotify();
    }
}

void CHolterDataGetSingleton::DeleteRTemplate(int a, int b, int mode, bool notify)
{
    if (m_pQrsRst == nullptr || m_pQrsRst->IsEmpty())
        return;
    std::vector<int> positions;
    int from = 0;
    int to = 0;
    if (mode == 1) {
        // Mode 1 deletes between the beats nearest to a and b, both included; a negative answer
        // ends the call.
        from = GetNearestRPos(a);
        to = GetNearestRPos(b);
        if (from < 0 || to < 0)
            return;
    } else if (mode == 2) {
        // Mode 2 runs from the first beat up to a. With beats at 1000, 1400 and 2200 and a = 1500,
        // the first two go.
        if (!m_pQrsRst->GetAt(0, &from, nullptr))
            return;
        to = a;
    } else if (mode == 3) {
        // Mode 3 runs from b to the end of the recording; b itself must be a beat, as the check
        // below requires.
        from = b;
        to = INT32_MAX;
    } else {
        return;
    }
    if (!m_pQrsRst->HasKey(from))
        return;
    for (int key = from; key <= to;) {
        // The positions are collected before anything is erased, so the walk does not run over a
        // map that is changing.
        positions.push_back(key);
        if (!m_pQrsRst->FindAfter(key, &key, nullptr))
            break;
    }
    if (positions.empty())
        return;
    DeleteRTemplate(positions, notify);
}

void CHolterDataGetSingleton::AddRTemplate(tagDecResult& beat, int nextR, bool notify)
{
    // A beat already standing at that R stays as it is, and so do its neighbours and indexes.
    if (m_pQrsRst == nullptr || m_pQrsRst->HasKey(beat.R))
        return;
    const int rate = SampleRate();
    // Three tenths of a second in samples, 75 at 250 Hz; it stands in wherever no usable interval
    // can be worked out.
    const int shortest = static_cast<int>(rate * 0.3);
    beat.SubTemplate = 0;
    // The beat that follows: the one at nextR, or (when nextR is no beat) the first one after it.
    tagDecResult* following = nullptr;
    // A nextR of -1 says that no beat follows, and the search below is then left out as well.
    if (nextR == -1 || !m_pQrsRst->FindKey(nextR, &following))
        following = nullptr;
    if (following == nullptr && nextR != -1)
        m_pQrsRst->FindAfter(beat.R, nullptr, &following);
    if (following == nullptr) {
        int last = 0;
        if (!m_pQrsRst->FindBefore(beat.R, &last, nullptr)) {
            beat.RR = m_pQrsRst->IsEmpty() ? 800 : shortest;
        } else {
            beat.RR = beat.R - last;
            if (beat.RR < 1)
                beat.RR = shortest;
        }
    } else {
        // Splits the follower's interval in two. A follower at 2200 with RR 1200 and a new beat at
        // 1400 give newRR = 800 for the follower and 1200 - 800 = 400 for the new beat.
        int oldRR = following->RR;
        if (oldRR < 1)
            oldRR = shortest;
        int newRR = following->R - beat.R;
        if (newRR < 1)
            newRR = shortest;
        // If the follower's old interval is no longer than the new gap, nothing would remain after
        // the subtraction, so the new beat takes the old interval whole.
        beat.RR = newRR < oldRR ? oldRR - newRR : oldRR;
        following->RR = newRR;
    }
    {
        CHolterQRSAndTempAnalyse runner;
        // RR, sub-template and prematurity are all set before AddKey, so the stored entry carries
        // them.
        beat.Prematurity = CurrQRSAdvance(beat.R, runner);
        m_pQrsRst->AddKey(beat.R, beat);
        tagDecResult* after = nullptr;
        int afterR = 0;
        // Runs after AddKey because the new beat must be in the map to count as the predecessor of
        // the one after it.
        if (m_pQrsRst->FindAfter(beat.R, &afterR, &after))
            after->Prematurity = CurrQRSAdvance(afterR, runner);
    }
    if (m_currentTemplateType == beat.TemplateType)
        m_movedIn.push_back(beat.R);
    FileBeat(beat);

    const std::string path = DataFilePath();
    {
        // The ST and QT runners work on this one beat and come last, when it stands in the map and
        // the indexes. Each is set up before its path is given and its analysis started.
        CHolterSTAnalyse st;
        st.InitParam();
        st.SetFilePath(path);
        st.AnalysisShortST(beat.R, beat.TemplateType);
    }
    {
        CHolterQTAnalyse qt;
        qt.InitParam();
        qt.SetFilePath(path);
        qt.AnalysisShortQT(beat.R, beat.TemplateType);
    }
    if (notify) {
        Refresh(true);
        BeatEditNotify();
    }
}

// ---- Sub-templates ----

void CHolterDataGetSingleton::ChangeClassifyRstForSelfTemplate(ETemplateType type, int from, int to,
                                                               std::vector<int>& positions)
{
    HolterTemplateClassMap* classes = nullptr;
    CHolterSetData<int>* fromSet = nullptr;
    if (m_pSubTemplateClassify == nullptr || m_pQrsRst == nullptr || !m_pSubTemplateClassify->FindKey(type, &classes) ||
        !classes->FindKey(from, &fromSet))
        return;
    // Only beats of the type that stand in `from` move: others would stand twice in the index.
    std::vector<tagDecResult*> moved;
    for (int r : positions) {
        // Remove stands last in the test, so nothing is taken from the set for a beat that fails
        // the others. SubTemplate changes only in the second loop, so for a position listed twice
        // the result of Remove decides.
        tagDecResult* beat = nullptr;
        if (m_pQrsRst->FindKey(r, &beat) && beat->TemplateType == type && beat->SubTemplate == from &&
            fromSet->Remove(r, 0))
            moved.push_back(beat);
    }
    // The emptied set is dropped before the target is fetched. If `from` and `to` are equal, the
    // target is therefore asked for anew and no dropped set is written to.
    if (fromSet->IsEmpty())
        classes->RemoveKey(from);
    if (moved.empty())
        return;
    CHolterSetData<int>* toSet = IndexSet(*classes, to);
    for (tagDecResult* beat : moved) {
        toSet->Add(beat->R);
        beat->SubTemplate = to;
    }
}

void CHolterDataGetSingleton::ModifyRTemplateIndex(std::map<int, int>& changes, ETemplateType type)
{
    if (m_pQrsRst == nullptr)
        return;
    for (const auto& [r, index] : changes) {
        tagDecResult* beat = nullptr;
        // A beat of another type is not the type's to renumber.
        if (!m_pQrsRst->FindKey(r, &beat) || beat->TemplateType != type || beat->SubTemplate == index)
            continue;
        if (m_pSubTemplateClassify != nullptr) {
            // Takes the old number from the beat, so it must run before SubTemplate is overwritten
            // below.
            IndexRemove(*m_pSubTemplateClassify, type, beat->SubTemplate, r);
            IndexAdd(*m_pSubTemplateClassify, type, index, r);
        }
        beat->SubTemplate = index;
    }
}

// ---- Queries ----

void CHolterDataGetSingleton::GetClassifyTemplate(std::map<int, std::vector<int>>& out, ETemplateType type)
{
    // Cleared before the checks, so a type without sub-templates leaves an empty map, not the
    // previous answer.
    out.clear();
    HolterTemplateClassMap* classes = nullptr;
    if (m_pSubTemplateClassify == nullptr || !m_pSubTemplateClassify->FindKey(type, &classes))
        return;
    for (int index : IndexKeys(*classes)) {
        CHolterSetData<int>* set = nullptr;
        classes->FindKey(index, &set);
        out[index] = IndexMembers(*set);
    }
}

void CHolterDataGetSingleton::GetAllTemplate(std::vector<ETemplateType>& out)
{
    if (m_pTemplateClassify == nullptr)
        return;
    // Appends to whatever the caller's list already holds; unlike the map form below, it does not
    // clear it.
    for (int type : IndexKeys(*m_pTemplateClassify))
        out.push_back(static_cast<ETemplateType>(type));
}

void CHolterDataGetSingleton::GetAllTemplate(std::map<EWaveType, std::vector<ETemplateType>>& out)
{
    out.clear();
    if (m_pTemplateClassifyChannel == nullptr)
        return;
    for (int i = 0; i < m_pTemplateClassifyChannel->GetSize(); ++i) {
        int channel = 0;
        HolterTemplateClassMap* types = nullptr;
        if (!m_pTemplateClassifyChannel->GetAt(i, &channel, &types))
            continue;
        std::vector<ETemplateType>& list = out[static_cast<EWaveType>(channel)];
        for (int type : IndexKeys(*types))
            list.push_back(static_cast<ETemplateType>(type));
    }
}

bool CHolterDataGetSingleton::GetTemplateRPos(std::vector<int>& out, ETemplateType type)
{
    out.clear();
    CHolterSetData<int>* set = nullptr;
    // False means the type has no set at all; the list has been emptied by then in either case.
    if (m_pTemplateClassify == nullptr || !m_pTemplateClassify->FindKey(type, &set))
        return false;
    out = IndexMembers(*set);
    return true;
}

bool CHolterDataGetSingleton::GetTemplateRPos(std::vector<int>& out, ETemplateType type, EWaveType channel)
{
    out.clear();
    HolterTemplateClassMap* types = nullptr;
    CHolterSetData<int>* set = nullptr;
    if (m_pTemplateClassifyChannel == nullptr || !m_pTemplateClassifyChannel->FindKey(channel, &types) ||
        !types->FindKey(type, &set))
        return false;
    out = IndexMembers(*set);
    return true;
}

HolterOverlayMap* CHolterDataGetSingleton::GetTemplateOverlayWaveData()
{
    CHolterDataManager* store = CHolterDataManager::GetInstance();
    return store != nullptr ? store->GetTemplateOverlayData() : nullptr;
}

void CHolterDataGetSingleton::TemplateMatch(EWaveType lead, int r, const std::vector<int>& positions,
                                            std::vector<int>& out)
{
    CHolterQRSAndTempAnalyse runner;
    // Parameters and path are set before the match, which runs on a runner made for this call.
    runner.GetParamter();
    runner.SetFilePath(DataFilePath());
    runner.TemplateMatch(out, r, positions, lead);
}

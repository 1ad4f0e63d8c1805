// Cases for the single-event strip tests: events put straight into the engine's store, and a
// stand-in event page that keeps the messages of the strip panel and reloads the strips on every
// refresh request of the engine, as the event page does (review state first, then the list from
// its first strip).
#pragma once

#include "ReviewFixture.h"

#include <HolterPageParts/DlgSingleWave.h>
#include <HolterPageParts/DlgSingleWaveMain.h>

#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>

#include <memory>
#include <utility>
#include <vector>

namespace reviewtest {

// The event page as far as the strips need it.
class StandInEventPage : public MessageLog {
public:
    CDlgSingleWaveMain* panel = nullptr;
    EEventType type = static_cast<EEventType>(0);
    int reloads = 0;

    void Reload()
    {
        if (panel == nullptr || panel->m_pSingleWave == nullptr)
            return;
        ++reloads;
        CDlgSingleWave* view = panel->m_pSingleWave;
        view->UpdateAcceptFlags();
        view->UpdateRefusedSets();
        view->m_nPage = 0;
        view->m_nFirstIndex = 0;
        view->m_nCurIndex = 0;
        panel->UpdateEventType(type);
    }
};

class StripCase : public SmallCase {
protected:
    void TearDown() override
    {
        ClosePanel();
        page.reset();
        SmallCase::TearDown();
    }
    // Destroys the panel as the event page does (pending decisions are applied).
    void ClosePanel()
    {
        hub.reset();
        if (panel != nullptr)
            panel->DestroyWindow();
        panel.reset();
    }

    // Events of an arrhythmia type from (begin, end) pairs, at 70 bpm.
    static void AddEvents(int type, const std::vector<std::pair<int, int>>& spans)
    {
        HolterEventMap* map = CHolterDataManager::GetInstance()->GetEventRst();
        CHolterVectorData<SPVCEvent>* list = nullptr;
        if (!map->FindKey(type, &list)) {
            map->AddKey(type, CHolterVectorData<SPVCEvent>{});
            map->FindKey(type, &list);
        }
        for (const auto& [begin, end] : spans) {
            SPVCEvent e;
            e.Type = type;
            e.Begin = begin;
            e.End = end;
            e.HeartRate = 70;
            list->Add(e);
        }
    }
    // `count` events of the type, one every four seconds from second 2, two seconds long.
    static void AddRegular(int type, int count, int rate = 256)
    {
        std::vector<std::pair<int, int>> spans;
        for (int i = 0; i < count; ++i)
            spans.emplace_back((2 + 4 * i) * rate, (4 + 4 * i) * rate);
        AddEvents(type, spans);
    }
    static void AddST(int type, int channel, int begin, int end, int level)
    {
        HolterSTEventMap* map = CHolterDataManager::GetInstance()->GetSTEventRst();
        CHolterMapData<SSTEvent>* episodes = nullptr;
        if (!map->FindKey(channel, &episodes)) {
            map->AddKey(channel, CHolterMapData<SSTEvent>{});
            map->FindKey(channel, &episodes);
        }
        SSTEvent e;
        e.Type = type;
        e.Begin = begin;
        e.End = end;
        e.HeartRate = 80;
        e.STLevel = level;
        e.Channel = channel;
        episodes->AddKey(begin, e);
    }
    // Fastest (or slowest) heart-rate events from (begin, rate) pairs; `marked` designated.
    static void AddHR(bool fastest, const std::vector<std::pair<int, int>>& events, int marked)
    {
        CHolterVectorData<SHREvent>* list = fastest ? CHolterDataManager::GetInstance()->GetMaxHRRst()
                                                    : CHolterDataManager::GetInstance()->GetMinHRRst();
        for (size_t i = 0; i < events.size(); ++i) {
            SHREvent e;
            e.Type = fastest ? EVENT_FASTEST_HR : EVENT_SLOWEST_HR;
            e.Begin = events[i].first;
            e.End = events[i].first + 256 * 8;
            e.HeartRate = events[i].second;
            e.Marked = static_cast<int>(i) == marked ? 1 : 0;
            list->Add(e);
        }
    }
    static std::vector<int> EngineBegins(int type)
    {
        std::vector<SEvent*> events;
        CHolterDataGetSingleton::GetInstance()->GetEvent(events, static_cast<EEventType>(type));
        std::vector<int> out;
        for (const SEvent* e : events)
            out.push_back(e->Begin);
        return out;
    }

    // The panel as the event page makes it: a child of the stand-in page, at the given size,
    // showing `type`. With `reloading` the engine's refresh requests reload it.
    CDlgSingleWaveMain& MakePanel(int type, int w = 1200, int h = 600, bool reloading = true)
    {
        ClosePanel();
        page = std::make_unique<StandInEventPage>();
        page->type = static_cast<EEventType>(type);
        page->resize(w, h);
        panel = std::make_unique<CDlgSingleWaveMain>(page.get());
        panel->m_eventType = static_cast<EEventType>(type);
        panel->Create(page.get());
        page->panel = panel.get();
        // Shown, so that every resize reaches the panel and its view at once.
        page->show();
        panel->resize(w, h);
        if (reloading) {
            hub = std::make_unique<reviewkit::HubHost>();
            hub->onRefresh = [this] { page->Reload(); };
        }
        return *panel;
    }
    CDlgSingleWave& View() { return *panel->m_pSingleWave; }
    // The page's choice of another type: the strips from the first one.
    void ShowType(int type)
    {
        page->type = static_cast<EEventType>(type);
        panel->m_eventType = static_cast<EEventType>(type);
        View().m_nPage = 0;
        View().m_nFirstIndex = 0;
        View().m_nCurIndex = 0;
        panel->ReloadEventType();
    }
    // The centre of strip k.
    QPoint StripPoint(int k)
    {
        const RECT r = View().StripRect(k);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Click(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        View().OnLButtonDown(StripPoint(k), modifiers);
    }

    std::unique_ptr<StandInEventPage> page;
    std::unique_ptr<CDlgSingleWaveMain> panel;
    std::unique_ptr<reviewkit::HubHost> hub;
};

}  // namespace reviewtest

// The observable result containers: walks with the cursor and the parked flag, the fixed
// answers of unsupported operations, observers, and copies.
#include <HolterContainers.h>
#include <HolterResults.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keys of a map walked by position from 0 to size - 1.
template <typename T>
std::vector<int> WalkKeys(CHolterMapData<T>& map)
{
    std::vector<int> keys;
    for (int i = 0; i < map.GetSize(); ++i) {
        // The key starts at -1, a value no test map holds, so a GetAt that left it unwritten would
        // show in the returned list.
        int key = -1;
        T* value = nullptr;
        EXPECT_TRUE(map.GetAt(i, &key, &value)) << i;
        keys.push_back(key);
    }
    return keys;
}

// A beat map with beats at 100, 200, ... count x 100, inserted out of order.
void FillBeats(CHolterMapData<tagDecResult>& beats, int count)
{
    // Two passes of step 2 give each multiple once but out of order. With count 9 the first pass
    // adds 900, 700, 500, 300, 100 and the second 800, 600, 400, 200, so an ascending walk proves
    // that the map sorts.
    for (int i = count; i >= 1; i -= 2) {
        tagDecResult beat;
        beat.R = i * 100;
        beats.AddKey(beat.R, beat);
    }
    for (int i = count - 1; i >= 1; i -= 2) {
        tagDecResult beat;
        beat.R = i * 100;
        beats.AddKey(beat.R, beat);
    }
}

// Recorders given the same log append their names to it, so the log shows the order of calls
// across observers. The log is borrowed and must outlive the recorder.
class Recorder : public CHolterUpdateInterface {
public:
    explicit Recorder(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    void Update(CHolterDataSubjectInterface* subject) override
    {
        m_log->push_back(m_name);
        lastSubject = subject;
    }
    CHolterDataSubjectInterface* lastSubject = nullptr;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

}  // namespace

// The second AddKey for 300 carries RR 999, yet the stored beat still has RR 0: a key already
// present keeps its value. IndexOfKey counts from 0, so 300 is at 2, and an absent key gives -1.
TEST(HolterContainers, MapWalkGoesUpByKeyAndAddKeyKeepsTheFirstValue)
{
    CHolterMapData<tagDecResult> beats;
    FillBeats(beats, 9);
    EXPECT_EQ(WalkKeys(beats), (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900}));

    tagDecResult replacement;
    replacement.R = 300;
    replacement.RR = 999;
    beats.AddKey(300, replacement);
    tagDecResult* kept = nullptr;
    ASSERT_TRUE(beats.FindKey(300, &kept));
    EXPECT_EQ(kept->RR, 0);
    EXPECT_EQ(beats.IndexOfKey(300), 2);
    EXPECT_EQ(beats.IndexOfKey(301), -1);
}

// A caller may remove the entry it stands on and go on with i + 1 without skipping its follower.
// Here 600 sits at index 5; once it is gone 700 moves to true index 5, but the running walk hands
// it out for index 6.
TEST(HolterContainers, RemovingTheCurrentEntryDuringAWalkGivesItsFollowers)
{
    CHolterMapData<tagDecResult> beats;
    FillBeats(beats, 10);
    int key = 0;
    tagDecResult* beat = nullptr;
    for (int i = 0; i <= 5; ++i)
        ASSERT_TRUE(beats.GetAt(i, &key, &beat));
    EXPECT_EQ(key, 600);
    ASSERT_TRUE(beats.RemoveKey(key));
    EXPECT_EQ(beats.GetSize(), 9);

    ASSERT_TRUE(beats.GetAt(6, &key, &beat));
    EXPECT_EQ(key, 700);
    EXPECT_EQ(beat->R, 700);
    ASSERT_TRUE(beats.GetAt(7, &key, &beat));
    EXPECT_EQ(key, 800);
    // The walk now runs one ahead of the true positions until it restarts at 0.
    ASSERT_TRUE(beats.GetAt(8, &key, &beat));
    EXPECT_EQ(key, 900);
    // Asking for index 0 restarts the walk, and positions are true again from there.
    ASSERT_TRUE(beats.GetAt(0, &key, &beat));
    EXPECT_EQ(key, 100);
    EXPECT_FALSE(beats.RemoveKey(600));
}

// A refused index must leave the cursor usable. With five elements, 5 and -1 fail after the walk
// reached 1, and index 2 must still give 30.
TEST(HolterContainers, AnIndexAtTheSizeIsRefusedAndTheWalkGoesOn)
{
    CHolterMapData<int> map;
    CHolterVectorData<int> vector;
    CHolterSetData<int> set;
    for (int v = 10; v <= 50; v += 10) {
        map.AddKey(v, v);
        vector.Add(v);
        set.Add(v);
    }
    // The three containers are walked through their common interface, with a null key pointer,
    // which GetAt accepts when the caller wants only the value.
    std::vector<CHolterDataStructInterface<int>*> all{&map, &vector, &set};
    for (CHolterDataStructInterface<int>* container : all) {
        int* value = nullptr;
        ASSERT_TRUE(container->GetAt(0, nullptr, &value));
        ASSERT_TRUE(container->GetAt(1, nullptr, &value));
        EXPECT_FALSE(container->GetAt(5, nullptr, &value));
        EXPECT_FALSE(container->GetAt(-1, nullptr, &value)) << "a negative index is out of range";
        ASSERT_TRUE(container->GetAt(2, nullptr, &value));
        EXPECT_EQ(*value, 30);
        ASSERT_TRUE(container->GetAt(4, nullptr, &value));
        EXPECT_EQ(*value, 50);
    }
}

TEST(HolterContainers, UnsupportedOperationsGiveTheirFixedAnswers)
{
    CHolterMapData<int> map;
    CHolterVectorData<int> vector;
    CHolterSetData<int> set;
    int* out = nullptr;

    // Empty containers.
    EXPECT_FALSE(vector.InsertAt(0, 1));
    // On an empty vector IndexOf gives -1; once the vector holds an element it gives 0 for a value
    // that is not there, as checked at the end of this test.
    EXPECT_EQ(vector.IndexOf(1), -1);
    EXPECT_EQ(set.IndexOf(1), -1);

    map.AddKey(5, 50);
    vector.Add(7);
    set.Add(9);

    // The answers mix bool and int, so they are stored as int and can share one table: false is 0,
    // true is 1, and an index stays as it is.
    struct Case {
        const char* operation;
        int map, vector, set;
    };
    const Case cases[] = {
        {"Remove(v, 3)", map.Remove(1, 3), vector.Remove(1, 3), set.Remove(1, 3)},
        {"RemoveKey(42)", map.RemoveKey(42), vector.RemoveKey(42), set.RemoveKey(42)},
        {"InsertAt(past the end)", map.InsertAt(5, 1), vector.InsertAt(5, 1), set.InsertAt(0, 1)},
        {"IndexOf(absent)", map.IndexOf(123), vector.IndexOf(123), set.IndexOf(123)},
        {"IndexOfKey(absent)", map.IndexOfKey(123), vector.IndexOfKey(123), set.IndexOfKey(123)},
        {"HasKey(absent)", map.HasKey(123), vector.HasKey(123), set.HasKey(123)},
    };
    // Rows follow the order of the cases, columns are map, vector, set. RemoveKey(42), for
    // example, is false on a map, which really looks for the key, but true on a vector and a set,
    // although nothing is removed.
    const int expected[][3] = {{1, 0, 0}, {0, 1, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}, {0, 1, 1}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].map, expected[i][0]) << cases[i].operation << " on a map";
        EXPECT_EQ(cases[i].vector, expected[i][1]) << cases[i].operation << " on a vector";
        EXPECT_EQ(cases[i].set, expected[i][2]) << cases[i].operation << " on a set";
    }

    // Operations that change nothing.
    map.Add(1);
    map.Reserved1(1);
    map.Reserved2(6, 1);
    vector.AddKey(6, 1);
    vector.Reserved2(6, 1);
    set.AddKey(6, 1);
    // The sizes are still 1, so the calls in the table that answered true, such as InsertAt on the
    // map, added and removed nothing either.
    EXPECT_EQ(map.GetSize(), 1);
    EXPECT_EQ(vector.GetSize(), 1);
    EXPECT_EQ(set.GetSize(), 1);

    // A vector has no keys: the answer is false and the out pointer is null, never stale.
    int sentinel = 0;
    // The out pointer starts at a real address, so the null found afterwards must have been
    // written by FindKey.
    out = &sentinel;
    EXPECT_FALSE(vector.FindKey(0, &out));
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(vector.IndexOf(-5), 0) << "no search";
}

// The second argument of Remove is the position that counts; the value 0 passed first is not in
// the vector. {1, 2, 3} becomes {1, 2, 9, 3}, where inserting at 4, the size, is refused. Removing
// position 0 leaves {2, 9, 3}, so position 3 is now out of range.
TEST(HolterContainers, VectorInsertAndRemoveWorkByPosition)
{
    CHolterVectorData<int> vector;
    for (int v : {1, 2, 3})
        vector.Add(v);
    ASSERT_TRUE(vector.InsertAt(2, 9));  // before the last element
    EXPECT_FALSE(vector.InsertAt(4, 9));
    EXPECT_TRUE(vector.Remove(0, 0));
    EXPECT_FALSE(vector.Remove(0, 3));
    std::vector<int> walked;
    int* value = nullptr;
    for (int i = 0; vector.GetAt(i, nullptr, &value); ++i)
        walked.push_back(*value);
    EXPECT_EQ(walked, (std::vector<int>{2, 9, 3}));
}

// A walk that goes on after the elements moved (a vector grew, the set lost the cursor's
// value) must give the right element and never read freed memory.
TEST(HolterContainers, WalksSurviveChangesThatMoveTheElements)
{
    CHolterVectorData<int> vector;
    vector.Add(0);
    int* value = nullptr;
    ASSERT_TRUE(vector.GetAt(0, nullptr, &value));
    for (int v = 1; v < 1000; ++v)
        vector.Add(v);
    ASSERT_TRUE(vector.GetAt(1, nullptr, &value));
    EXPECT_EQ(*value, 1);

    // Unlike the map walk above, a set walk keeps to true positions after its current value is
    // removed: without 20 the set is {10, 30, 40}, and index 2 gives 40, not the follower 30.
    CHolterSetData<int> set;
    for (int v : {10, 20, 30, 40})
        set.Add(v);
    ASSERT_TRUE(set.GetAt(0, nullptr, &value));
    ASSERT_TRUE(set.GetAt(1, nullptr, &value));
    EXPECT_TRUE(set.Remove(20, 0));
    EXPECT_FALSE(set.Remove(20, 0));
    ASSERT_TRUE(set.GetAt(2, nullptr, &value));
    EXPECT_EQ(*value, 40);
    EXPECT_EQ(set.IndexOf(30), 1);
    ASSERT_TRUE(set.FindKey(30, &value));
    EXPECT_EQ(*value, 30);

    CHolterMapData<int> map;
    for (int k : {1, 2, 3})
        map.AddKey(k, k);
    ASSERT_TRUE(map.GetAt(0, nullptr, &value));
    ASSERT_TRUE(map.GetAt(1, nullptr, &value));
    // The cursor stood on index 1 when the map was emptied. After the refill index 1 must come
    // from the new entries, so the key is 8.
    map.Clear();
    map.AddKey(7, 70);
    map.AddKey(8, 80);
    int key = 0;
    ASSERT_TRUE(map.GetAt(1, &key, &value));
    EXPECT_EQ(key, 8);
}

// Attaching the same observer twice is allowed and gives it two calls per Notify, each at its
// place in the order of attachment.
TEST(HolterContainers, ObserversAreNotifiedInOrderOncePerAttachment)
{
    std::vector<std::string> log;
    Recorder first("first", &log), second("second", &log);
    CHolterMapData<tagDecResult> beats;
    beats.Attach(&first);
    beats.Attach(&second);
    beats.Attach(&first);

    tagDecResult beat;
    beats.AddKey(1, beat);
    EXPECT_TRUE(log.empty()) << "containers never notify by themselves";

    beats.Notify();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(first.lastSubject, &beats);

    log.clear();
    beats.Delete(&first);
    beats.Delete(&first);
    beats.Delete(&first);  // absent: nothing changes
    beats.Notify();
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

TEST(HolterContainers, CopiesAreDeepAndWalkOnTheirOwn)
{
    std::vector<std::string> log;
    Recorder observer("observer", &log);
    CHolterMapData<CHolterVectorData<SPVCEvent>> events;
    for (int type : {10, 11, 12, 13, 14}) {
        CHolterVectorData<SPVCEvent> list;
        SPVCEvent event;
        event.Type = type;
        event.Begin = type * 100;
        list.Add(event);
        events.AddKey(type, list);
    }
    events.Attach(&observer);
    CHolterVectorData<SPVCEvent>* list = nullptr;
    // The source is walked to index 3 first, so that the copy is taken in mid-walk; the copy must
    // then serve index 4 from its own elements.
    for (int i = 0; i <= 3; ++i)
        ASSERT_TRUE(events.GetAt(i, nullptr, &list));

    CHolterMapData<CHolterVectorData<SPVCEvent>> copy = events;
    int key = 0;
    ASSERT_TRUE(copy.GetAt(4, &key, &list));
    EXPECT_EQ(key, 14);

    ASSERT_TRUE(copy.FindKey(12, &list));
    SPVCEvent* event = nullptr;
    ASSERT_TRUE(list->GetAt(0, nullptr, &event));
    // The change goes into the copy's inner vector. The source must keep one event with Begin 12 x
    // 100 = 1200, which shows that nested containers are copied too.
    event->Begin = 1;
    list->Add(SPVCEvent());
    ASSERT_TRUE(events.FindKey(12, &list));
    EXPECT_EQ(list->GetSize(), 1);
    ASSERT_TRUE(list->GetAt(0, nullptr, &event));
    EXPECT_EQ(event->Begin, 1200);

    // The opposite direction: a removal from the source must not reach the copy.
    ASSERT_TRUE(events.RemoveKey(13));
    EXPECT_TRUE(copy.HasKey(13));

    copy.Notify();  // the observer list is copied with the container
    EXPECT_EQ(log, (std::vector<std::string>{"observer"}));
}

// The detail dialog's one mark store: the marking rules of the menus, the quick buttons and the
// brush, deletion against relabel, the template match into a type or a sub-class, and the commit
// order and notification that the engine sees.
#include <HolterTemplates/TileMarks.h>

#include "EditRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace holter_templates;
using holtertest::CEditRecorder;

namespace {

// Passed as the type that the beats already have, so relabelling to 1 takes marks away instead of
// adding them.
constexpr int kOwnType = 1;  // a V template
// Beat positions. This one is also part of kTwo, so a case can mark both beats and then change
// just one of them.
const std::vector<int> kOne{100};
const std::vector<int> kTwo{100, 200};

// Writes both kinds of marks into one string, so a single comparison also catches a mark that
// should not be there. A deletion of 100 and a relabel of 200 to type 0 give "del{100}
// rel{200:0}".
std::string Describe(const CTileMarks& marks)
{
    std::string text = "del{" + CEditRecorder::List({marks.Deletions().begin(), marks.Deletions().end()}) + "} rel{";
    bool first = true;
    for (const auto& [r, type] : marks.Relabels()) {
        text += (first ? "" : ",") + std::to_string(r) + ':' + std::to_string(type);
        first = false;
    }
    return text + "}";
}

TEST(TileMarks, MarkingRules)
{
    struct Case {
        const char* what;
        // The steps run on a store that starts empty, so a case depends on no other case.
        std::function<void(CTileMarks&)> steps;
        const char* marks;
    };
    // The last argument of MarkType is true in the cases with a lone tile and false in those with
    // two. With true, the same type again removes the mark and another type replaces it; with
    // false, the same type again changes nothing. A deletion drops the relabel for good: taking
    // the deletion back does not bring the relabel back.
    const Case cases[] = {
        {"N twice on one tile undoes the mark",
         [](CTileMarks& m) { m.MarkType(kOne, 0, kOwnType, true), m.MarkType(kOne, 0, kOwnType, true); }, "del{} rel{}"},
        {"N twice on two tiles keeps both",
         [](CTileMarks& m) { m.MarkType(kTwo, 0, kOwnType, false), m.MarkType(kTwo, 0, kOwnType, false); },
         "del{} rel{100:0,200:0}"},
        {"a button of another type replaces the mark",
         [](CTileMarks& m) { m.MarkType(kOne, 0, kOwnType, true), m.MarkType(kOne, 2, kOwnType, true); },
         "del{} rel{100:2}"},
        {"the menu never undoes: twice stays",
         [](CTileMarks& m) { m.Relabel(kOne, 2, kOwnType), m.Relabel(kOne, 2, kOwnType); }, "del{} rel{100:2}"},
        {"a deletion removes the relabel mark",
         [](CTileMarks& m) { m.Relabel(kTwo, 0, kOwnType), m.MarkDeleted(kOne); }, "del{100} rel{200:0}"},
        {"the own type removes relabels and keeps deletions",
         [](CTileMarks& m) { m.Relabel(kTwo, 0, kOwnType), m.MarkDeleted({300}), m.Relabel({100, 200, 300}, kOwnType, kOwnType); },
         "del{300} rel{}"},
        {"the own type from a button removes relabels too",
         [](CTileMarks& m) { m.MarkType(kTwo, 2, kOwnType, false), m.MarkType(kTwo, kOwnType, kOwnType, false); },
         "del{} rel{}"},
        {"a relabel skips a deleted beat",
         [](CTileMarks& m) { m.MarkDeleted(kOne), m.Relabel(kTwo, 0, kOwnType), m.MarkType(kTwo, 2, kOwnType, false); },
         "del{100} rel{200:2}"},
        {"... until the deletion is taken back",
         [](CTileMarks& m) { m.MarkDeleted(kOne), m.UnmarkDeleted(kOne), m.Relabel(kTwo, 0, kOwnType); },
         "del{} rel{100:0,200:0}"},
        {"delete then undelete leaves nothing",
         [](CTileMarks& m) { m.Relabel(kTwo, 0, kOwnType), m.MarkDeleted(kTwo), m.UnmarkDeleted(kTwo); }, "del{} rel{}"},
        {"a custom type is a type like the others",
         [](CTileMarks& m) { m.Relabel(kOne, 18 + 7, kOwnType); }, "del{} rel{100:25}"},
    };
    for (const Case& c : cases) {
        CTileMarks marks;
        c.steps(marks);
        EXPECT_EQ(Describe(marks), c.marks) << c.what;
    }
}

// Commit makes at most one delete call and one modify call, in that order, and just the last call
// made carries the notification. With deletions alone, the delete call therefore has to notify
// itself.
TEST(TileMarks, CommitDeletesThenRelabelsAndNotifiesOnce)
{
    struct Case {
        const char* what;
        std::function<void(CTileMarks&)> steps;
        // The calls as the recorder writes them. Positions come out ascending whatever the order
        // of marking: 300 and 100 are recorded as "100,300".
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"nothing marked: no call", [](CTileMarks&) {}, {}},
        {"deletions only notify with the deletion",
         [](CTileMarks& m) { m.MarkDeleted({300, 100}); }, {"delete 100,300 notify=1"}},
        {"relabels only", [](CTileMarks& m) { m.Relabel({100}, 0, kOwnType); }, {"modify 100:0 notify=1"}},
        {"both: the relabel notifies, the deletion not",
         [](CTileMarks& m) { m.MarkDeleted({100}), m.Relabel({200}, 2, kOwnType); },
         {"delete 100 notify=0", "modify 200:2 notify=1"}},
    };
    for (const Case& c : cases) {
        CTileMarks marks;
        c.steps(marks);
        CEditRecorder engine;
        // Commit returns true exactly when it had something to hand to the engine.
        EXPECT_EQ(marks.Commit(engine), !c.calls.empty()) << c.what;
        EXPECT_EQ(engine.calls, c.calls) << c.what;
        // The marks stay for the owner to clear.
        EXPECT_EQ(marks.Empty(), c.calls.empty()) << c.what;
    }
}

// An engine that clears the store in the middle of the commit, as a notified refresh of the
// dialog does.
class CRefreshingEngine final : public holter_templates::ITemplateEditEngine {
public:
    // Not owned, and used without a null check by both edit calls, so it has to be set before the
    // commit.
    CTileMarks* marks = nullptr;
    CEditRecorder recorder;
    // The store is cleared before the argument is recorded. If p were the store's own data, the
    // recorder would see an empty list.
    void DeleteRTemplate(std::vector<int>& p, bool n) override { marks->Clear(), recorder.DeleteRTemplate(p, n); }
    // Comes second in a commit with both kinds of marks, when the deletion call has already
    // emptied the store.
    void ModifyRTemplate(std::map<int, ETemplateType>& c, bool n) override { marks->Clear(), recorder.ModifyRTemplate(c, n); }
    // This and the calls below do nothing; the test looks at the delete and modify calls alone.
    void SaveQRSToTempFile() override {}
    void ClearTemplateWaveData() override {}
    void ChangeClassifyRstForSelfTemplate(ETemplateType, int, int, std::vector<int>&) override {}
    void GetClassifyTemplate(std::map<int, std::vector<int>>&, ETemplateType) override {}
    void TemplateMatch(EWaveType, int, const std::vector<int>&, std::vector<int>&) override {}
};

// The store is emptied during the delete call, before the relabels are sent. Commit has to take
// what it needs out of the store before its first engine call; otherwise the modify call for 200
// and 300 would be lost or empty.
TEST(TileMarks, CommitSurvivesARefreshInTheMiddle)
{
    CTileMarks marks;
    marks.MarkDeleted({100});
    marks.Relabel({200, 300}, 0, kOwnType);
    CRefreshingEngine engine;
    engine.marks = &marks;
    marks.Commit(engine);
    EXPECT_EQ(engine.recorder.calls, (std::vector<std::string>{"delete 100 notify=0", "modify 200:0,300:0 notify=1"}));
}

TEST(TileMarks, TemplateMatchIntoASubClass)
{
    struct Case {
        const char* what;
        std::map<int, std::vector<int>> classes;
        // From class 0 the matches go to a new class and the reference is not used: classes 0, 1
        // and 3 give 3 + 1 = 4. From any other class they go to the reference class.
        int current, reference;
        int target;
        bool moves;
    };
    // Classes 0 to 27 are all filled, so the largest plus one would be 28 and the limit of 27 has
    // to apply.
    std::map<int, std::vector<int>> upTo27;
    for (int k = 0; k <= 27; ++k)
        upTo27[k] = {1000 + k};
    const Case cases[] = {
        {"from the main class: a new class above the largest", {{0, {10, 20, 30}}, {1, {40}}, {3, {50}}}, 0, 1, 4, true},
        {"from a sub-class: into the reference class", {{0, {1}}, {2, {10, 20, 30}}, {5, {50}}}, 2, 5, 5, true},
        {"never above 27", upTo27, 0, 0, 27, true},
        {"target equal to the class: nothing", {{0, {1}}, {4, {10, 20, 30}}}, 4, 4, 4, false},
    };
    for (const Case& c : cases) {
        CEditRecorder engine;
        engine.classes = c.classes;
        // What the recorder gives as the result of the template match: beat 20 is offered to the
        // match but is not in it.
        engine.matching = {10, 30};
        CTileMarks marks;
        // One match carries a deletion (10), the other a relabel (30), and 20 is no match. Just
        // the relabel of 20 may be left afterwards.
        marks.MarkDeleted({10});
        marks.Relabel({20, 30}, 0, kOwnType);
        SClassMove move;
        EXPECT_EQ(MoveMatchesToClass(engine, marks, ETemplateType(kOwnType), EWaveType(0), 10, {10, 20, 30}, c.current,
                                     c.reference, move),
                  c.moves)
            << c.what;
        EXPECT_EQ(move.Target, c.target) << c.what;
        // Holds for the case that moves nothing too: the matches are still reported and their
        // marks are still removed, although the function returns false and the engine gets no move
        // call.
        EXPECT_EQ(move.Moved, (std::vector<int>{10, 30})) << c.what;
        // The moved beats lose their marks; the others keep theirs.
        EXPECT_EQ(Describe(marks), "del{} rel{20:0}") << c.what;
        if (c.moves)
            EXPECT_EQ(engine.calls, (std::vector<std::string>{"move type=1 " + std::to_string(c.current) + "->" +
                                                              std::to_string(c.target) + " 10,30"}))
                << c.what;
        else
            EXPECT_TRUE(engine.calls.empty()) << c.what;
    }
}

// Beats 10, 30 and 40 match, but 40 is marked as deleted and keeps that mark, so two relabels
// result. The second call names the own type and changes nothing; unlike Relabel with the own
// type, it does not remove the relabels of 10 and 30.
TEST(TileMarks, TemplateMatchIntoATypeSkipsDeletedBeatsAndTheOwnType)
{
    CEditRecorder engine;
    engine.matching = {10, 30, 40};
    CTileMarks marks;
    marks.MarkDeleted({40});
    MarkMatches(engine, marks, EWaveType(0), 10, {10, 20, 30, 40}, 0, kOwnType);
    EXPECT_EQ(Describe(marks), "del{40} rel{10:0,30:0}");
    MarkMatches(engine, marks, EWaveType(0), 10, {10, 20, 30, 40}, kOwnType, kOwnType);
    EXPECT_EQ(Describe(marks), "del{40} rel{10:0,30:0}");
}

}  // namespace

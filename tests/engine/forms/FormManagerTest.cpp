/*
 * Drives a stack of scripted forms frame by frame and compares the order of calls they and the
 * recording services write to one shared log. A frame consists of repeated passes: closing forms
 * are released, new ones initialised, touches handled, the top form updated, then the scheduler
 * runs and the forms are painted. Most tests show forms, settle the first frame, make one change
 * and read the log of the next frame. Opening or closing a form also logs its soft labels at once,
 * so where the log is cleared decides what a comparison sees.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Thread.h"
#include "engine/EngineFakes.h"

namespace enginetest {
namespace {

class FormManagerTest : public EngineTest {
  protected:
    // Runs one frame: passes until the stack reports it done.
    int frame() {
        // Starts at 1 because the call that ends the loop is a pass too. A script that never
        // reports a finished step would keep this looping.
        int passes = 1;
        while (forms.step() == 0)
            ++passes;
        return passes;
    }
    // The extra owner in keep lets a test read a form's state after the stack has let go of it.
    ScriptedForm* form(const std::string& name, int id = 1) {
        auto* f = new ScriptedForm(log, name, id);
        keep.addElement(f);
        return f;
    }
    // Shows the forms, then runs a frame; the log starts empty afterwards.
    void settle() {
        frame();
        log.clear();
    }

    // Declared first so that it is destroyed last, after the stack and the forms that were given a
    // reference to it.
    Log log;
    RecordingServices services{log};
    Vector<FormBase> keep; // the test's own owner link
    FormManager forms;
};

TEST_F(FormManagerTest, AnEmptyStackEndsTheFrameAtOnceWithoutReadingKeys) {
    EXPECT_EQ(forms.step(), 1);
    EXPECT_TRUE(log.empty()) << joined(log);
    EXPECT_EQ(forms.getCurrentForm(), nullptr);
    EXPECT_EQ(forms.getActiveForm(), nullptr);
}

// A 0 in a script means not finished and a 1 means finished, so inits gives four calls and updates
// three, while touches, latch and painting still happen once.
TEST_F(FormManagerTest, AStepThatIsNotFinishedIsCalledAgainInTheSameFrame) {
    ScriptedForm* a = form("a");
    a->inits = {0, 0, 0, 1};
    a->updates = {0, 0, 1};
    forms.showForm(a);
    log.clear();
    frame();
    EXPECT_EQ(joined(log), "a init, resetSurfaces, a init, resetSurfaces, a init, resetSurfaces, a init, "
                           "resetSurfaces, touches, a update, a update, a update, latch, scheduler, "
                           "paintScreen, layer 0 retain, a paint, endPaint");
    EXPECT_EQ(a->state, FormBase::kReady);
    EXPECT_EQ(forms.getFrameCounter(), 1) << "the frame counter grows once a frame, not once a pass";
    frame();
    // The third frame releases the closed form and the fourth finds the stack empty.
    forms.closeForm(a);
    frame();
    frame();
    EXPECT_EQ(forms.getFrameCounter(), 4) << "frames of an empty stack count too";
}

TEST_F(FormManagerTest, TouchesAreProcessedOncePerFrameInTheFirstPassThatReachesThem) {
    ScriptedForm* a = form("a");
    ScriptedForm* b = form("b");
    forms.showForm(a);
    int calls = 0;
    // The form b is opened by the update that also finishes a, so b is initialised and updated
    // within the same frame. Touches must not appear a second time for it.
    a->onUpdate = [&] {
        if (++calls == 2) forms.showForm(b);
    };
    a->updates = {0, 1};
    log.clear();
    frame();
    EXPECT_EQ(joined(log), "a init, resetSurfaces, touches, a update, a update, labels /, b init, "
                           "resetSurfaces, b update, latch, scheduler, paintScreen, layer 0 retain, a paint, "
                           "layer 1, b paint, endPaint");
    log.clear();
    frame();
    EXPECT_EQ(joined(log), "touches, b update, latch, scheduler, paintScreen, layer 1, b paint, endPaint");
}

TEST_F(FormManagerTest, ChangeFormKeepsTheStateOfAFormOnTheStackAndClosesTheOthersTopmostFirst) {
    ScriptedForm* a = form("a");
    ScriptedForm* b = form("b");
    ScriptedForm* c = form("c");
    forms.showForm(a);
    a->onUpdate = [&] {
        forms.showForm(b);
        forms.showForm(c);
    };
    settle();
    ASSERT_EQ(a->state, FormBase::kUpdated);
    // The other forms are only marked here; their release waits for the next frame, c before b.
    // Because a keeps kUpdated, that frame goes on to the latch without updating it again.
    forms.changeForm(a);
    EXPECT_EQ(a->state, FormBase::kUpdated);
    EXPECT_EQ(b->state, FormBase::kClosing);
    EXPECT_EQ(c->state, FormBase::kClosing);
    EXPECT_EQ(forms.getCurrentForm(), a);
    log.clear();
    frame();
    EXPECT_EQ(joined(log), "c release, resetSurfaces, b release, resetSurfaces, touches, latch, scheduler, "
                           "paintScreen, layer 0 retain, a paint, endPaint");
    EXPECT_EQ(forms.getFormCount(), 1);
    EXPECT_EQ(a->state, FormBase::kReady);
}

TEST_F(FormManagerTest, ClosingTheTopFormHandsTheFrameToTheFormBelow) {
    ScriptedForm* a = form("a");
    ScriptedForm* b = form("b");
    a->setSoftLabels(String("戻る"), String("決定"));
    forms.showForm(a);
    // This runs again once b has left the stack. By then indexOf gives -1, and only the manager
    // pointer, still set from the first showing, keeps b from being opened a second time.
    a->onUpdate = [&] {
        if (forms.indexOf(b) < 0 && b->manager == nullptr) forms.showForm(b);
    };
    settle();
    ASSERT_EQ(a->state, FormBase::kUpdated);
    // A null form closes the top one. The labels of a are announced before b is released, and a is
    // updated in the same frame, unlike after changeForm.
    b->onUpdate = [&] { forms.closeForm(nullptr); };
    frame();
    EXPECT_EQ(joined(log), "touches, b update, labels 戻る/決定, b release, resetSurfaces, a update, latch, "
                           "scheduler, paintScreen, layer 0 retain, a paint, endPaint");
    EXPECT_EQ(forms.getFormCount(), 1);
    EXPECT_EQ(a->state, FormBase::kReady);
}

// Finishing an init or update normally moves a form to its next state, which must not overwrite
// kClosing. Single steps are used instead of whole frames so that b can be seen closing before a
// later pass releases it.
TEST_F(FormManagerTest, AFormThatClosesItselfIsNotMovedOn) {
    ScriptedForm* a = form("a");
    ScriptedForm* b = form("b");
    forms.showForm(a);
    forms.showForm(b);
    a->onInit = [&] { a->close(); };
    b->onUpdate = [&] { b->close(); };
    forms.step();
    EXPECT_EQ(a->state, FormBase::kClosing) << "closed during its init";
    while (b->state != FormBase::kClosing)
        forms.step();
    EXPECT_EQ(log.back(), "b update");
    EXPECT_EQ(forms.indexOf(a), -1);
    EXPECT_EQ(forms.getCurrentForm(), b);
}

// The states are set by hand to test each kind of anchor. With a at 0 and b at 1, a dead anchor b
// sends c to 2; showing c again above the live a moves it to 1 and does not add it twice.
TEST_F(FormManagerTest, ShowingAboveAnAnchorThatIsNotLivePutsTheFormOnTop) {
    for (int anchorState : {FormBase::kCreated, FormBase::kClosing}) {
        FormManager stack;
        ScriptedForm* a = form("a");
        ScriptedForm* b = form("b");
        ScriptedForm* c = form("c");
        stack.showForm(a);
        stack.showForm(b);
        a->state = FormBase::kReady;
        b->state = anchorState;
        stack.showForm(b, c);
        EXPECT_EQ(stack.indexOf(c), 2) << anchorState;
        stack.showForm(a, c);
        EXPECT_EQ(stack.indexOf(c), 1) << "a live anchor puts c right above it";
        EXPECT_EQ(c->manager, &stack);
    }
}

// The form b is already closing when resume is called, yet its release waits until c has reported
// its resume finished, here on the second call.
TEST_F(FormManagerTest, AResumeRunsTheTopFormsResumeBeforeAnyOtherStep) {
    ScriptedForm* a = form("a");
    ScriptedForm* b = form("b");
    ScriptedForm* c = form("c");
    forms.showForm(a);
    forms.showForm(b);
    settle();
    c->resumes = {0, 1};
    forms.closeForm(b);
    forms.showForm(c);
    forms.resume();
    EXPECT_TRUE(forms.isResumePending());
    frame();
    EXPECT_EQ(joined(log),
              "labels /, labels /, resumeInput, c resume, c resume, b release, resetSurfaces, c init, "
              "resetSurfaces, touches, c update, latch, scheduler, paintScreen, layer 0 retain, "
              "a paint, layer 1, c paint, endPaint");
    EXPECT_FALSE(forms.isResumePending());
}

TEST_F(FormManagerTest, OnlyTheTopFormRepaintsUntilTheStackChanges) {
    ScriptedForm* a = form("a");
    ScriptedForm* b = form("b");
    b->retainText = true;
    forms.showForm(a);
    forms.showForm(b);
    settle();
    frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a paint"), 0) << joined(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "b paint"), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "layer 1 retain"), log.end());
    // The changes build on each other: the first opens c, the second closes it again, and the
    // third repaints with b back on top. Each must bring the covered form a back for one paint.
    for (const std::function<void()>& change :
         std::vector<std::function<void()>>{[&] { forms.showForm(form("c")); }, [&] { forms.closeTopForm(); },
                                            [&] { forms.repaintAll(); }}) {
        change();
        log.clear();
        frame();
        EXPECT_EQ(std::count(log.begin(), log.end(), "a paint"), 1) << joined(log);
    }
}

TEST_F(FormManagerTest, WhileATextEntryIsOpenTheTopFormIsPaintedButNotUpdated) {
    ScriptedForm* a = form("a");
    forms.showForm(a);
    settle();
    // Stands for an open text entry. Touches and painting go on, only the update is held back, and
    // it returns in the first frame after idle is true again.
    services.idle = false;
    frame();
    EXPECT_EQ(joined(log), "touches, latch, scheduler, paintScreen, layer 0 retain, a paint, endPaint");
    EXPECT_EQ(a->state, FormBase::kReady);
    services.idle = true;
    log.clear();
    frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a update"), 1);
}

TEST_F(FormManagerTest, ADeepStackPaintsEveryFormIntoTheLayerOfItsPosition) {
    std::vector<ScriptedForm*> stack;
    for (int i = 0; i < 12; ++i) {
        stack.push_back(form("f" + std::to_string(i)));
        stack.back()->retainText = i % 2 == 1;
        forms.showForm(stack.back());
    }
    int dummy = 0;
    // The pointer is no real Graphics and must not be dereferenced. It gives form 5 a surface of
    // its own, so its paint appears in the log where a line for layer 5 would stand.
    stack[5]->screenGraphics = reinterpret_cast<Graphics*>(&dummy);
    frame();
    Log layers;
    for (const std::string& line : log)
        if (line.starts_with("layer") || line == "f5 paint") layers.push_back(line);
    EXPECT_EQ(joined(layers), "layer 0 retain, layer 1 retain, layer 2, layer 3 retain, layer 4, f5 paint, "
                              "layer 6, layer 7 retain, layer 8, layer 9 retain, layer 10, layer 11 retain");
}

TEST_F(FormManagerTest, FormsLeaveTheStackDeletedUnlessAnotherOwnerHoldsThem) {
    bool pooledDeleted = false;
    bool looseDeleted = false;
    // Created without the helper, whose extra owner would keep both forms alive. The flags live
    // outside the forms because a deleted form can't be asked.
    auto* pooled = new ScriptedForm(log, "pooled");
    auto* loose = new ScriptedForm(log, "loose");
    pooled->deleted = &pooledDeleted;
    loose->deleted = &looseDeleted;
    instancePool.addElement(pooled);
    forms.showForm(pooled);
    forms.showForm(loose);
    forms.changeForm(loose); // moving a form keeps it alive
    EXPECT_FALSE(looseDeleted);
    forms.closeAll();
    frame();
    EXPECT_EQ(forms.getFormCount(), 0);
    EXPECT_TRUE(looseDeleted);
    EXPECT_FALSE(pooledDeleted);
    EXPECT_THROW(forms.getForm(0), std::out_of_range);
}

// Without a manager, openForm and close return 1 and leave the state alone. Labels set on a
// closing form are stored but not announced, so only x/y reaches the log.
TEST_F(FormManagerTest, AFormWithoutAStackChangesNothing) {
    ScriptedForm* a = form("a");
    EXPECT_EQ(a->openForm(form("b")), 1);
    EXPECT_EQ(a->close(), 1);
    EXPECT_EQ(a->state, FormBase::kCreated);
    a->setSoftLabels(String("x"), String("y"));
    a->state = FormBase::kClosing;
    a->setSoftLabels(String("p"), String("q"));
    EXPECT_EQ(joined(log), "labels x/y");
    EXPECT_EQ(a->softLabel1.text, "p");
    EXPECT_FALSE(a->isAlive());
    EXPECT_FALSE(FormManager::isAlive(a));
}

TEST_F(FormManagerTest, TheSchedulerRunsQueuedStepsInThePaintPhase) {
    setFormStackServices(nullptr); // the program's own services
    ScriptedForm* a = form("a");
    int steps = 0;
    struct Loader : Runnable {
        int* steps;
        int run() override { return ++*steps >= 3 ? 1 : 0; }
    } loader;
    loader.steps = &steps;
    // The loader is a local object while the scheduler is shared, so it must have left the queue
    // before the test ends. It does so by returning 1 on its third step.
    a->onUpdate = [&] { Thread::getInstance()->add(&loader); };
    forms.showForm(a);
    frame();
    EXPECT_EQ(steps, 3) << "queued during the update, stepped in the same frame until finished";
    EXPECT_FALSE(Thread::getInstance()->contains(&loader));
    setFormStackServices(&services);
}

} // namespace
} // namespace enginetest

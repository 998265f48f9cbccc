/*
 * Exercises the ownership rule shared by Ary and Vector: storing a pointer adds the container to
 * the element's owner list, and letting go removes it, deleting the element if no owner is left.
 * Probes report to a ProbeLog, which counts the living ones and records ids in order of deletion,
 * while a Holder stands for a second owner that keeps an element alive. The log is declared before
 * the containers, so it still exists when their destructors delete probes. Elements that outlive
 * their container through a Holder are deleted by hand.
 */
#include "TestSupport.h"
#include "Probe.h"

#include "core/Ary.h"
#include "core/Vector.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Flattens a vector to probe ids so that order and content compare in one step; a null entry shows
// as 0, which is why the probes are numbered from 1.
std::vector<int> ids(Vector<Probe>& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.size(); ++i) {
        out.push_back(v.elementAt(i) != nullptr ? v.elementAt(i)->id : 0);
    }
    return out;
}

} // namespace

TEST(Ary, SetChecksTheIndexAndChangesNothingOnFailure)
{
    ProbeLog log;
    Ary<Probe> a(3);
    EXPECT_EQ(a.length, 3);
    EXPECT_EQ(a.get(0), nullptr);
    EXPECT_EQ(a.get(2), nullptr);
    auto* x = new Probe(log, 1);
    // Both sides of the valid range 0 to 2 are tried. The owner list must stay empty afterwards,
    // so the index is checked before the array registers itself as an owner.
    for (int bad : {-1, 3}) {
        expectPlainText([&] { a.set(bad, x); }, "ArrayIndexOutOfBoundsException");
    }
    EXPECT_TRUE(x->getOwners().empty());
    // The index is checked even when the value is null and there would be nothing to own.
    expectPlainText([] { Ary<Probe>(0).set(0, nullptr); }, "ArrayIndexOutOfBoundsException");

    a.set(2, x);
    EXPECT_EQ(a.get(2), x);
    EXPECT_EQ(ownersOf(*x), std::vector<Object*>({&a}));
    a.set(2, x); // the same object again changes nothing
    EXPECT_EQ(ownersOf(*x), std::vector<Object*>({&a}));
}

TEST(Ary, GetOutsideTheSlotsIsARangeFailure)
{
    Ary<Probe> a(2);
    expectRangeFailure([&] { a.get(2); });
    expectRangeFailure([&] { a.get(-1); });
}

TEST(Ary, ReplacingLetsGoOfTheOldElement)
{
    ProbeLog log;
    Holder h;
    Ary<Probe> a(2);
    auto* alone = new Probe(log, 1);
    auto* shared = new Probe(log, 2);
    a.set(0, alone);
    shared->addOwner(&h); // the other holder came first
    a.set(1, shared);

    // The array was the sole owner of this probe, so clearing the slot deletes it.
    a.set(0, nullptr);
    EXPECT_EQ(log.deleted, std::vector<int>({1}));
    EXPECT_EQ(a.get(0), nullptr);

    auto* y = new Probe(log, 3);
    // The shared probe loses the array but keeps the Holder, so two probes live on: it and the new
    // one.
    a.set(1, y);
    EXPECT_EQ(log.alive, 2);
    EXPECT_EQ(shared->getOwner(), &h);
    EXPECT_EQ(a.get(1), y);
    delete shared;
}

TEST(Ary, ReleaseAllKeepsLengthAndSharedElements)
{
    ProbeLog log;
    Holder h;
    Ary<Probe> a(2);
    a.set(0, new Probe(log, 1));
    auto* kept = new Probe(log, 2);
    kept->addOwner(&h);
    a.set(1, kept);
    a.releaseAll();
    EXPECT_EQ(a.length, 2);
    // Releasing empties the storage but not the recorded length, so length and data.size() differ
    // from here on: 2 against 0.
    EXPECT_TRUE(a.data.empty());
    EXPECT_EQ(log.deleted, std::vector<int>({1}));
    EXPECT_EQ(kept->getOwner(), &h);
    delete kept;
}

TEST(Ary, AssignmentAndCopySharePointers)
{
    ProbeLog log;
    auto* x = new Probe(log, 1);
    auto* old = new Probe(log, 2);
    {
        auto* b = new Ary<Probe>(1);
        b->set(0, x);
        Ary<Probe> a(3);
        a.set(0, old);
        a = *b;
        EXPECT_EQ(log.deleted, std::vector<int>({2})); // deleted before x was taken
        EXPECT_EQ(a.length, 1);
        // Assignment shares the pointer instead of cloning the probe, and the new owner is
        // appended after the existing one.
        EXPECT_EQ(ownersOf(*x), std::vector<Object*>({b, &a}));
        // Self-assignment must not release the elements before copying them from the same array.
        a = a;
        EXPECT_EQ(a.get(0), x);

        Ary<Probe> copy(a);
        EXPECT_EQ(copy.get(0), x);
        // Two arrays still own x, so deleting the first holder leaves it alive; it goes when the
        // scope ends and the last of them is destroyed.
        delete b;
        EXPECT_EQ(log.alive, 1);
    }
    EXPECT_EQ(log.alive, 0);
}

TEST(Ary, MemberFilledFromATemporary)
{
    ProbeLog log;
    Ary<Probe> member;
    {
        Ary<Probe> temp(2);
        temp.set(0, new Probe(log, 1));
        temp.set(1, new Probe(log, 2));
        // The member becomes an owner while the temporary still is one, so the count never falls
        // to zero when the temporary dies at the closing brace.
        member = temp;
    }
    EXPECT_EQ(log.alive, 2);
    EXPECT_EQ(member.get(0)->getOwner(), &member);
    EXPECT_EQ(ownersOf(*member.get(1)), std::vector<Object*>({&member}));
}

TEST(Vector, AddRemoveAndOwnership)
{
    ProbeLog log;
    Holder h;
    Vector<Probe> v;
    EXPECT_EQ(v.size(), 0);
    // Null is stored as a real entry and counts towards the size.
    v.addElement(nullptr);
    EXPECT_EQ(v.size(), 1);
    auto* x = new Probe(log, 1);
    auto* y = new Probe(log, 2);
    v.addElement(x);
    v.addElement(y);
    y->addOwner(&h);
    v.removeAllElements();
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(log.deleted, std::vector<int>({1}));
    EXPECT_EQ(y->getOwner(), &h);
    delete y;
}

TEST(Vector, InsertPositions)
{
    ProbeLog log;
    struct Case {
        int index;
        std::vector<int> expected;
    };
    // Positions outside the vector are pulled to the nearest end: with two elements, 9 appends
    // like 2 does, and -3 inserts at the front like 0.
    for (const Case& c : std::vector<Case>{{0, {9, 1, 2}}, {1, {1, 9, 2}}, {2, {1, 2, 9}}, {9, {1, 2, 9}}, {-3, {9, 1, 2}}}) {
        Vector<Probe> v;
        v.addElement(new Probe(log, 1));
        v.addElement(new Probe(log, 2));
        v.insertElementAt(new Probe(log, 9), c.index);
        EXPECT_EQ(ids(v), c.expected) << "index " << c.index;
    }
    Vector<Probe> empty;
    empty.insertElementAt(new Probe(log, 5), 5);
    EXPECT_EQ(ids(empty), std::vector<int>({5}));
}

TEST(Vector, BadIndexesAreIgnoredOrRangeFailures)
{
    ProbeLog log;
    Vector<Probe> v;
    expectRangeFailure([&] { v.firstElement(); });
    v.addElement(new Probe(log, 1));
    v.addElement(nullptr);
    auto* x = new Probe(log, 2);
    v.removeElementAt(-1);
    v.removeElementAt(2);
    // An ignored store takes no ownership, so x stays with the test, which has to delete it at the
    // end.
    v.setElementAt(x, 2);
    EXPECT_TRUE(x->getOwners().empty());
    EXPECT_EQ(ids(v), std::vector<int>({1, 0}));
    // Reading differs from changing: a bad index to elementAt is reported, while removeElementAt
    // and setElementAt do nothing.
    expectRangeFailure([&] { v.elementAt(2); });
    expectRangeFailure([&] { v.elementAt(-1); });
    v.removeElementAt(1); // a null entry: nothing to delete
    EXPECT_EQ(ids(v), std::vector<int>({1}));
    EXPECT_EQ(log.alive, 2);
    delete x;
}

TEST(Vector, SetElementAtLetsGoOfTheOldEntry)
{
    ProbeLog log;
    Holder h;
    Vector<Probe> v;
    auto* x = new Probe(log, 1);
    auto* y = new Probe(log, 2);
    v.addElement(x);
    // Storing the element already in the slot must not release it first, since the vector is its
    // sole owner and would delete it.
    v.setElementAt(x, 0);
    EXPECT_EQ(ownersOf(*x), std::vector<Object*>({&v}));
    x->addOwner(&h); // the other holder came after the vector
    v.setElementAt(y, 0);
    EXPECT_EQ(ownersOf(*x), std::vector<Object*>({&h}));
    EXPECT_EQ(v.elementAt(0), y);
    v.setElementAt(nullptr, 0);
    EXPECT_EQ(log.deleted, std::vector<int>({2}));
    EXPECT_EQ(v.elementAt(0), nullptr);
    delete x;
}

TEST(Vector, RemoveElementAndIndexOf)
{
    ProbeLog log;
    Vector<Probe> v;
    auto* a = new Probe(log, 1);
    auto* b = new Probe(log, 2);
    Probe stranger(log, 3);
    v.addElement(a);
    v.addElement(nullptr);
    v.addElement(b);
    v.addElement(nullptr);
    EXPECT_EQ(v.indexOf(nullptr), 1);
    EXPECT_EQ(v.indexOf(b), 2);
    EXPECT_EQ(v.indexOf(&stranger), -1);
    v.removeElement(&stranger);
    EXPECT_EQ(v.size(), 4);
    // Removing null takes out both null entries, not just the first: ids 1, 0, 2, 0 become 1, 2.
    v.removeElement(nullptr);
    EXPECT_EQ(ids(v), std::vector<int>({1, 2}));
    v.removeElement(a);
    EXPECT_EQ(ids(v), std::vector<int>({2}));
    EXPECT_EQ(log.deleted, std::vector<int>({1}));
}

TEST(Vector, AnElementIsStoredOnce)
{
    ProbeLog log;
    Vector<Probe> v;
    auto* x = new Probe(log, 1);
    auto* y = new Probe(log, 2);
    v.addElement(x);
    v.addElement(y);
    v.addElement(x);
    v.insertElementAt(x, 0);
    // x is already held at 0, so the call is dropped and slot 1 keeps y instead of holding x a
    // second time.
    v.setElementAt(x, 1);
    EXPECT_EQ(ids(v), std::vector<int>({1, 2}));
    // A copy of a held element lists the vector too, yet is a new element.
    auto* copy = new Probe(*x);
    v.addElement(copy);
    EXPECT_EQ(v.size(), 3);
    v.removeAllElementsReverse();
    EXPECT_EQ(log.deleted, std::vector<int>({1, 2, 1})); // the copy, y, x: each once
}

TEST(Vector, AssignmentSharesAndReleases)
{
    ProbeLog log;
    auto* x = new Probe(log, 1);
    auto* y = new Probe(log, 2);
    Vector<Probe> a;
    {
        Vector<Probe> b;
        a.addElement(x);
        b.addElement(y);
        b.addElement(nullptr);
        // The old content of the target is released and the nulls are copied along with the
        // elements.
        a = b;
        EXPECT_EQ(log.deleted, std::vector<int>({1}));
        EXPECT_EQ(ids(a), std::vector<int>({2, 0}));
        EXPECT_EQ(ownersOf(*y), std::vector<Object*>({&b, &a}));
        a = a;
        EXPECT_EQ(ids(a), std::vector<int>({2, 0}));
    }
    EXPECT_EQ(log.alive, 1);
    EXPECT_EQ(y->getOwner(), &a);
}

TEST(Vector, ReverseReleaseOrder)
{
    ProbeLog log;
    {
        Vector<Probe> v;
        for (int id = 1; id <= 3; ++id) {
            v.addElement(new Probe(log, id));
        }
        v.removeAllElementsReverse();
    }
    {
        Vector<Probe> v;
        for (int id = 4; id <= 5; ++id) {
            v.addElement(new Probe(log, id));
        }
    }
    // The first vector was emptied from the back, 3 to 1; the second was left to its destructor,
    // which releases from the front, 4 then 5.
    EXPECT_EQ(log.deleted, std::vector<int>({3, 2, 1, 4, 5}));
}

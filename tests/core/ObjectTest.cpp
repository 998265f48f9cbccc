/*
 * Checks the owner list that decides when an Object may be deleted, and the global pools built on
 * it. Owners are kept in the order they were added, without duplicates, and getOwner returns the
 * last. Objects given to addStatic are owned by staticObjects until clearStatics, which deletes
 * those nobody else holds. Joined strings live in numbered slots that the same call makes
 * reusable, so references to them are good for one frame.
 */
#include "Probe.h"

#include "core/GlobalObjects.h"
#include "core/String.h"

#include <gtest/gtest.h>

TEST(Object, NullAndSelfAreNeverListed)
{
    Object o;
    o.addOwner(nullptr);
    o.addOwner(&o);
    EXPECT_TRUE(o.getOwners().empty());
    EXPECT_EQ(o.getOwner(), nullptr);
}

TEST(Object, OwnerListKeepsTheOrderOfTheOwnersStillThere)
{
    Object o;
    Holder a, b, c;
    o.addOwner(&a);
    // Adding an owner twice leaves one entry, so a single removal is enough to let go.
    o.addOwner(&a);
    EXPECT_EQ(ownersOf(o), std::vector<Object*>({&a}));

    o.addOwner(&b);
    o.addOwner(&c);
    EXPECT_EQ(o.getOwner(), &c);
    // Removing from the middle closes the gap and keeps the others in order.
    o.removeOwner(&b);
    EXPECT_EQ(ownersOf(o), std::vector<Object*>({&a, &c}));
    o.removeOwner(&c);
    EXPECT_EQ(o.getOwner(), &a);
    o.removeOwner(&a);
    EXPECT_TRUE(o.getOwners().empty());
    EXPECT_EQ(o.getOwner(), nullptr);
}

TEST(Object, ReAddingAfterRemovalAppends)
{
    Object o;
    Holder a, b, stranger;
    o.addOwner(&a);
    o.addOwner(&b);
    o.removeOwner(&a);
    // The owner goes to the end, not back to its old place, and so becomes the one getOwner
    // reports.
    o.addOwner(&a);
    EXPECT_EQ(ownersOf(o), std::vector<Object*>({&b, &a}));
    EXPECT_EQ(o.getOwner(), &a);

    // Removing someone who isn't listed, null or the object itself changes nothing.
    o.removeOwner(&stranger);
    o.removeOwner(nullptr);
    o.removeOwner(&o);
    EXPECT_EQ(ownersOf(o), std::vector<Object*>({&b, &a}));
}

TEST(Object, AnObjectTakenAndLetGoAgainAndAgainKeepsAShortList)
{
    // A long-lived object that one holder keeps while others come and go
    // (a cached picture, a form's menu) lists only the holders it has.
    Object o;
    Holder keeper;
    o.addOwner(&keeper);
    for (int i = 0; i < 1000; ++i) {
        Holder passing;
        o.addOwner(&passing);
        o.removeOwner(&passing);
    }
    EXPECT_EQ(ownersOf(o), std::vector<Object*>({&keeper}));
}

TEST(Object, CopyTakesTheOwnerList)
{
    Object o;
    Holder a, b;
    o.addOwner(&a);
    o.addOwner(&b);
    Object copy(o);
    EXPECT_EQ(ownersOf(copy), std::vector<Object*>({&a, &b}));

    // Lists longer than the ones held in place, copied both ways.
    Holder c, d, e;
    for (Holder* h : {&c, &d, &e}) {
        o.addOwner(h);
    }
    // Five owners less one leave four, with a hole closed before the list is copied.
    o.removeOwner(&d);
    const std::vector<Object*> four({&a, &b, &c, &e});
    EXPECT_EQ(ownersOf(o), four);
    EXPECT_EQ(o.getOwner(), &e);
    Object longCopy(o);
    EXPECT_EQ(ownersOf(longCopy), four);
    copy = o;
    EXPECT_EQ(ownersOf(copy), four);
    Object one;
    one.addOwner(&a);
    // A short list replaces a long one here; the following add shows that no old entries reappear
    // behind it.
    copy = one;
    EXPECT_EQ(ownersOf(copy), std::vector<Object*>({&a}));
    copy.addOwner(&b);
    EXPECT_EQ(ownersOf(copy), std::vector<Object*>({&a, &b}));
}

TEST(Object, SafeDeleteIgnoresOwners)
{
    ProbeLog log;
    safeDelete(static_cast<Probe*>(nullptr));
    Holder h;
    auto* p = new Probe(log, 1);
    // safeDelete deletes even though an owner is listed, so it suits objects whose holders no
    // longer use them.
    p->addOwner(&h);
    safeDelete(p);
    EXPECT_EQ(log.alive, 0);
}

TEST(GlobalObjects, StaticObjectsLiveUntilTheEndOfTheFrame)
{
    ProbeLog log;
    auto* unheld = new Probe(log, 1);
    auto* kept = new Probe(log, 2);
    EXPECT_EQ(addStatic(unheld), unheld);
    addStatic(kept);
    addStatic(kept); // a second entry would delete it twice
    EXPECT_EQ(addStatic(nullptr), nullptr);
    // The repeated object is not stored again but the null is, which makes three. The count also
    // relies on the pool being empty at the start.
    EXPECT_EQ(staticObjects.size(), 3);

    Vector<Probe> container;
    // A second owner taken before the frame ends is what saves the object from clearStatics.
    container.addElement(kept);
    clearStatics();
    EXPECT_EQ(log.deleted, std::vector<int>({1}));
    EXPECT_EQ(staticObjects.size(), 0);
    EXPECT_EQ(ownersOf(*kept), std::vector<Object*>({&container}));

    // The pool has already let go of the object, so another clearing must not touch it.
    clearStatics();
    EXPECT_EQ(log.alive, 1);
    container.removeAllElements();
    EXPECT_EQ(log.alive, 0);
}

TEST(GlobalObjects, StringsAreRefused)
{
    String s("x");
    try {
        // The refusal comes before anything is stored: the pool stays empty and the string gets no
        // owner.
        addStatic(&s);
        FAIL() << "no exception";
    } catch (const std::string& e) {
        EXPECT_EQ(e, "Stringを入れてはだめです");
    }
    EXPECT_EQ(staticObjects.size(), 0);
    EXPECT_TRUE(s.getOwners().empty());
}

TEST(GlobalObjects, EmptyingThePoolDeletesInRegistrationOrder)
{
    ProbeLog log;
    for (int id = 1; id <= 3; ++id) {
        instancePool.addElement(new Probe(log, id));
    }
    instancePool.removeAllElements();
    EXPECT_EQ(log.deleted, std::vector<int>({1, 2, 3}));
}

TEST(GlobalObjects, PooledJoinsLastUntilTheFrameEnds)
{
    // Slots are counted from the last clearing, so this makes the next join number 1 whatever ran
    // before.
    clearStatics();
    const String s("ab");
    const std::string& first = s + "c";
    const std::string& second = s + s;
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(second, "abab");
    EXPECT_NE(&first, &second);
    // This is join 3, which is why the loop below starts at 4.
    EXPECT_EQ(String() + "", "");

    for (int i = 4; i <= 10239; ++i) { // joins 4 to 10,239
        (void)(s + "x");
    }
    // The second attempt shows that a refused join does not wrap round to slots still in use.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)(s + "x");
            FAIL() << "join " << 10240 + attempt << " did not throw";
        } catch (const std::string& e) {
            EXPECT_EQ(e, "キャッシュオーバー");
        }
    }
    clearStatics();
    const std::string& again = "z" + s;
    EXPECT_EQ(again, "zab");
    EXPECT_EQ(&again, &first); // slot 1 again: the old reference now shows the new text
    EXPECT_EQ(first, "zab");
}

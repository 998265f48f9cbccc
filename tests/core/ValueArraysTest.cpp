/*
 * Covers the fixed-length arrays of numbers, flags, bytes and strings, and the boxed numbers. The
 * number and flag arrays hold plain values, whereas StringArray holds pointers whose lifetime
 * follows their owner lists, so its tests check owners as well as contents. Bounds failures differ
 * in type: the set methods throw a String, ByteArray throws a std::string.
 */
#include "TestSupport.h"
#include "Probe.h"

#include "core/BoolArray.h"
#include "core/ByteArray.h"
#include "core/Integer.h"
#include "core/Long.h"
#include "core/NumArray.h"
#include "core/StringArray.h"

#include <gtest/gtest.h>

namespace {

} // namespace

TEST(NumArray, BuiltFromLiteralLists)
{
    NumArray<int> ints(3, 1, 2, 3);
    EXPECT_EQ(ints.values, std::vector<int>({1, 2, 3}));
    EXPECT_EQ(ints.length, 3);
    NumArray<int> none(0);
    EXPECT_EQ(none.length, 0);
    // The first argument is the count and the values follow. They arrive as doubles and are
    // narrowed to the element type, so 0.1 becomes the nearest float.
    NumArray<float> floats(2, 0.5, 1.5);
    EXPECT_EQ(floats.values, std::vector<float>({0.5f, 1.5f}));
    NumArray<float> nearest(1, 0.1);
    EXPECT_EQ(nearest.values[0], 0.1f);
    NumArray<long long> big(1, 5000000000LL);
    EXPECT_EQ(big.values[0], 5000000000LL);
    NumArray<int> fromVector(std::vector<int>{4, 5});
    EXPECT_EQ(fromVector.length, 2);
}

TEST(NumArray, AllocateAndSet)
{
    NumArray<int> a;
    a.allocate(4);
    EXPECT_EQ(a.values, std::vector<int>(4, 0));
    EXPECT_EQ(a.length, 4);
    a.allocate(0);
    EXPECT_EQ(a.length, 0);

    NumArray<float> f(3, 1.0, 2.0, 3.0);
    // Both ends are checked before anything is stored: the contents are unchanged after the two
    // failures.
    expectStringFailure([&] { f.set(-1, 9); }, "ArrayIndexOutOfBoundsException");
    expectStringFailure([&] { f.set(3, 9); }, "ArrayIndexOutOfBoundsException");
    EXPECT_EQ(f.values, std::vector<float>({1, 2, 3}));
    f.set(2, 9);
    EXPECT_EQ(f.values[2], 9.0f);

    NumArray<int> copy(a);
    copy = NumArray<int>(2, 7, 8);
    EXPECT_EQ(copy.values, std::vector<int>({7, 8}));
}

TEST(StringArray, OwnsItsTextsAndSharesOnAssignment)
{
    StringArray b(3, "a", nullptr, "c");
    EXPECT_EQ(b.length, 3);
    ASSERT_NE(b.slots[0], nullptr);
    EXPECT_EQ(b.slots[1], nullptr);
    EXPECT_EQ(b.slots[2]->text, "c");
    EXPECT_EQ(b.slots[0]->getOwner(), &b);

    String* shared = b.slots[0];
    {
        StringArray a;
        a = b;
        EXPECT_EQ(a.length, 3);
        // Assignment copies the pointers, not the texts, and adds the new array as a second owner.
        // When a leaves the block it takes only itself off the list, so b's text lives on.
        EXPECT_EQ(ownersOf(*shared), std::vector<Object*>({&b, &a}));
        a = a;
        EXPECT_EQ(a.slots[0], shared);
    }
    EXPECT_EQ(ownersOf(*shared), std::vector<Object*>({&b}));
}

TEST(StringArray, SetReplacesByTheProtocol)
{
    Holder h;
    StringArray a(2, "x", "y");
    expectStringFailure([&] { a.set(2, nullptr); }, "ArrayIndexOutOfBoundsException");
    expectStringFailure([&] { a.set(-1, nullptr); }, "ArrayIndexOutOfBoundsException");
    String* x = a.slots[0];
    // Setting a slot to the string it already holds must neither delete it nor list the array
    // twice.
    a.set(0, x);
    EXPECT_EQ(ownersOf(*x), std::vector<Object*>({&a}));
    // The second owner keeps x alive when its slot is replaced, so it can still be read, and the
    // test has to delete it.
    x->addOwner(&h);
    a.set(0, new String("z"));
    EXPECT_EQ(x->getOwner(), &h);
    delete x;
    a.set(1, nullptr); // "y" had no other owner: deleted (the sanitizer checks)
    EXPECT_EQ(a.slots[1], nullptr);
}

TEST(StringArray, ConversionsToValueLists)
{
    // The length is given because a plain literal would end at the zero byte.
    std::string withZero("p\0q", 3);
    StringArray a(3, "a", nullptr, "b");
    a.slots[2]->text = withZero;
    const std::vector<String> byValue = toStringVector(a);
    ASSERT_EQ(byValue.size(), 3u);
    EXPECT_EQ(byValue[0].text, "a");
    EXPECT_EQ(byValue[1].text, "");
    EXPECT_EQ(byValue[2].text, "p"); // up to the first zero byte

    std::vector<String>& shared = toStringVectorStatic(&a);
    EXPECT_EQ(shared[2].text, withZero); // all bytes
    StringArray shorter(1, "only");
    // Each call refills and returns the same vector, so shared now shows the one entry of shorter,
    // and the three earlier entries are gone.
    EXPECT_EQ(&toStringVectorStatic(&shorter), &shared);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].text, "only");
    EXPECT_TRUE(toStringVector(StringArray()).empty());
}

TEST(BoolArray, FlagsAndBoundsCheckedSet)
{
    // The Integer wrapper selects the form that takes a size and clears the flags, while a plain
    // int count below is followed by the flags themselves.
    BoolArray fromCount(Integer(3));
    EXPECT_EQ(fromCount.values, std::vector<unsigned char>(3, 0));
    EXPECT_EQ(fromCount.length, 3);
    BoolArray literal(3, true, false, 1);
    EXPECT_EQ(literal.values, std::vector<unsigned char>({1, 0, 1}));
    literal.set(1, true);
    EXPECT_EQ(literal.values[1], 1);
    expectStringFailure([&] { literal.set(3, true); }, "ArrayIndexOutOfBoundsException");
    expectStringFailure([&] { literal.set(-1, true); }, "ArrayIndexOutOfBoundsException");
}

TEST(ByteArray, ConstructionAndAccess)
{
    ByteArray zeros(4);
    EXPECT_EQ(zeros.length, 4);
    EXPECT_EQ(std::vector<char>(zeros.data, zeros.data + 4), std::vector<char>(4, 0));
    ByteArray empty(0);
    EXPECT_NE(empty.getData(), nullptr);
    EXPECT_EQ(ByteArray(std::vector<char>()).length, 0);

    // The array takes over the buffer instead of copying it, so the pointer stays the same and the
    // test does not free it. Bytes read back signed: 0xFF gives -1.
    auto* buffer = new char[2] {'\xFF', 7};
    ByteArray adopted(buffer, 2);
    EXPECT_EQ(adopted.getData(), buffer);
    EXPECT_EQ(adopted.get(0), -1);
    EXPECT_EQ(adopted.get(1), 7);
}

TEST(ByteArray, Failures)
{
    ByteArray none(nullptr, 3);
    expectPlainText([&] { none.getData(); }, "NullPointerException");
    // Index 0 is within the length of 3, so it is the null data that makes this fail.
    expectPlainText([&] { none.get(0); }, "NullPointerException");
    ByteArray five(5);
    // The message gives the length first and then the index, in the same form for a negative
    // index.
    expectPlainText([&] { five.get(7); }, "ArrayIndexOutOfBoundsException 5 <= 7");
    expectPlainText([&] { five.get(5); }, "ArrayIndexOutOfBoundsException 5 <= 5");
    expectPlainText([&] { five.get(-1); }, "ArrayIndexOutOfBoundsException 5 <= -1");
}

TEST(BoxedNumbers, KeepTheirValues)
{
    EXPECT_EQ(Integer(-5).value, -5);
    // 1 << 40 does not fit in 32 bits, so a narrower field would lose it.
    EXPECT_EQ(Long(1LL << 40).value, 1LL << 40);
}

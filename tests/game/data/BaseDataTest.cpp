/*
 * Checks the static readers of BaseData that turn the text of a data table into values. A line is
 * split at tabs into columns, and a field is read as an integer, a comma list or groups of such
 * lists joined by &. A piece that is no whole number has to throw boost::bad_lexical_cast, so a
 * broken field cannot pass for a 0.
 */
#include "core/GlobalObjects.h"
#include "game/data/BaseData.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Groups = std::vector<std::vector<int>>;

TEST(BaseDataTest, IntListsReadTrimmedPiecesInOrder)
{
    // An empty field is an empty list, yet the lone space in the next test throws: a piece that
    // trims to nothing is no number.
    const struct {
        const char* field;
        std::vector<int> values;
    } cases[] = {
        {"", {}},
        {"5", {5}},
        {"3,5,-1", {3, 5, -1}},
        {" 12 ", {12}},
        {"\t7 ,\r8\n", {7, 8}},
        {"+4,-2147483648,2147483647", {4, -2147483648, 2147483647}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseData::parseIntList(String(c.field)), c.values) << c.field;
    }
}

TEST(BaseDataTest, IntListPiecesThatAreNoWholeNumberFail)
{
    for (const char* field : {"1,,2", "1,", ",1", "x", "1.5", "2147483648", "0x10", " "}) {
        EXPECT_THROW(BaseData::parseIntList(String(field)), boost::bad_lexical_cast) << field;
    }
}

// The integer reader takes exactly what boost::lexical_cast<int> takes.
TEST(BaseDataTest, IntegersAreWhatLexicalCastReads)
{
    // No outcomes are listed, since lexical_cast itself gives the expected one for each piece.
    // Both ends of the int range and their neighbours one beyond are included, so overflow has to
    // throw too.
    const std::string pieces[] = {"0", "7", "-0", "+0", "007", "-12", "+12", "+", "-", "+-1", "--1", "1-", "1+", "12a",
        "a12", "1 2", "2147483647", "2147483648", "-2147483648", "-2147483649", "99999999999999999999", "0x1F",
        "1e3", "\xEF\xBC\x91", "\xC3", "3\xC3"};
    for (const std::string& piece : pieces) {
        int expected = 0;
        bool reads = true;
        try {
            expected = boost::lexical_cast<int>(piece);
        } catch (const boost::bad_lexical_cast&) {
            reads = false;
        }
        if (reads) {
            EXPECT_EQ(BaseData::parseInteger(String(piece)), expected) << piece;
        } else {
            EXPECT_THROW(BaseData::parseInteger(String(piece)), boost::bad_lexical_cast) << piece;
        }
    }
}

TEST(BaseDataTest, GroupsAndConditionsKeepEmptyInnerLists)
{
    // The & separates groups, so & alone gives two empty ones while an empty field gives none.
    const struct {
        const char* field;
        Groups groups;
    } cases[] = {
        {"", {}},
        {"4&&2,2", {{4}, {}, {2, 2}}},
        {"1,2&&3", {{1, 2}, {}, {3}}},
        {"0,7,2&1,3,5,12", {{0, 7, 2}, {1, 3, 5, 12}}},
        {"&", {{}, {}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseData::parseIntGroups(String(c.field)), c.groups) << c.field;
        EXPECT_EQ(BaseData::parseCondition(String(c.field)), c.groups) << c.field;
    }
    // An empty group is allowed but an empty piece is not: the comma after the 1 calls for a
    // second number.
    EXPECT_THROW(BaseData::parseCondition(String("1,&2")), boost::bad_lexical_cast);
}

TEST(BaseDataTest, ColumnsAreTrimmedAndEmptyOnesKeepTheirPlace)
{
    String line("a\t\tb\t 12 \r");
    Ary<String>* columns = BaseData::splitColumns(&line);
    ASSERT_EQ(columns->length, 4);
    EXPECT_EQ(columns->get(0)->text, "a");
    EXPECT_EQ(columns->get(1)->text, "");
    EXPECT_EQ(columns->get(2)->text, "b");
    EXPECT_EQ(BaseData::parseInteger(*columns->get(3)), 12);
    EXPECT_THROW(columns->get(4), std::out_of_range);
    clearStatics();
}

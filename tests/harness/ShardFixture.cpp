// Cases that do nothing but pass, of the kinds a test program holds: plain,
// fixture and parameterised. PITWALL_FAIL_CASE=SUITE.NAME fails that one case.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

void failWhenNamed() {
    const char* named = std::getenv("PITWALL_FAIL_CASE");
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(self->test_suite_name()) + "." + self->name();
    EXPECT_TRUE(named == nullptr || name != named) << "failed as PITWALL_FAIL_CASE asks";
}

TEST(Plain, First) { failWhenNamed(); }
TEST(Plain, Second) { failWhenNamed(); }
TEST(Plain, Third) { failWhenNamed(); }
TEST(Plain, Fourth) { failWhenNamed(); }

class WithFixture : public testing::Test {};
TEST_F(WithFixture, One) { failWhenNamed(); }
TEST_F(WithFixture, Two) { failWhenNamed(); }

class Numbers : public testing::TestWithParam<int> {};
TEST_P(Numbers, Each) { failWhenNamed(); }
INSTANTIATE_TEST_SUITE_P(Small, Numbers, testing::Range(0, 4));

} // namespace

#pragma once

#include "core/String.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Bytes given as numbers, as a byte sequence and as a byte string.
inline std::vector<char> bytes(std::initializer_list<int> values)
{
    std::vector<char> out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
}

inline std::string byteText(std::initializer_list<int> values)
{
    const std::vector<char> b = bytes(values);
    return std::string(b.begin(), b.end());
}

// f must fail with the plain text exception text.
template <class F>
void expectPlainText(F f, const std::string& text)
{
    try {
        f();
        ADD_FAILURE() << "no exception, expected \"" << text << "\"";
    } catch (const std::string& e) {
        EXPECT_EQ(e, text);
    }
}

// f must fail with the String exception text.
template <class F>
void expectStringFailure(F f, const std::string& text)
{
    try {
        f();
        ADD_FAILURE() << "no exception, expected String \"" << text << "\"";
    } catch (const String& e) {
        EXPECT_EQ(e.text, text);
    }
}

// f must fail with the range failure of the growable array.
template <class F>
void expectRangeFailure(F f)
{
    try {
        f();
        ADD_FAILURE() << "no exception, expected the range failure";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()).rfind("vector::_M_range_check", 0), 0u) << e.what();
    }
}

// Sets (or, for null, unsets) environment variables and puts them back.
class ScopedEnv {
public:
    void set(const char* name, const char* value)
    {
        if (!saved.contains(name)) {
            const char* old = std::getenv(name);
            saved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};

#pragma once

#include <exception>
#include <string>

// The text of a thrown error: the system throws texts (String, std::string,
// plain strings) as well as standard exceptions.
std::string exceptionText(const std::exception_ptr& error);

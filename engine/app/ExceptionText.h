#pragma once

#include <exception>
#include <string>

// The text of a thrown error: the system throws texts (String, std::string,
// plain strings) as well as standard exceptions.
std::string exceptionText(const std::exception_ptr& error);
// What is wrong with a bundle file whose reading raised error, in words: a
// file that ends before what it announces, or whose checksum is not the one
// of the bundle's key file, says so; any other failure gives its text.
std::string damageText(const std::exception_ptr& error);

/*
 * Turns a caught error into readable text, with a special wording for damaged bundle files.
 */
#include "engine/app/ExceptionText.h"

#include "core/StreamFunctions.h"
#include "core/String.h"

std::string exceptionText(const std::exception_ptr& error) {
    // Rethrowing lets the catch clauses sort the error by its type. The pointer must not be null,
    // as std::rethrow_exception requires.
    try {
        std::rethrow_exception(error);
    } catch (const String& s) {
        return s.text;
    } catch (const std::string& s) {
        return s;
    } catch (const char* s) {
        return s;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string damageText(const std::exception_ptr& error) {
    const std::string text = exceptionText(error);
    // The match is on the whole text; everything else is left to describeReadFailure.
    if (text == "IllegalFileException()") return "its content does not match its checksum in keys.bin";
    return describeReadFailure(text);
}

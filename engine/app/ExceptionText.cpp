#include "engine/app/ExceptionText.h"

#include "core/String.h"

#include <regex>

std::string exceptionText(const std::exception_ptr& error) {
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
    std::smatch m;
    static const std::regex shortRead(R"(request\[(-?[0-9]+)\] read\[(-?[0-9]+)\])");
    if (std::regex_match(text, m, shortRead))
        return "it ends early (" + m[1].str() + " bytes wanted, " + m[2].str() + " there)";
    if (text == "IllegalFileException()") return "its content does not match its checksum in keys.bin";
    return text;
}

// The game's executable.
#include <iostream>

#include "engine/app/Program.h"
#include "engine/app/demo/DemoHooks.h"
#include "game/app/GameFormFactory.h"
#include "game/menus/SubFormFactory.h"
#include "game/screens/AppGameHooks.h"
#include "platform/ProgramOptions.h"

#ifndef PITWALL_DEFAULT_BUNDLE
#error "PITWALL_DEFAULT_BUNDLE names the bundle folder used without --bundle"
#endif

// Turns the command line into one runProgram call, either with the hooks of a named demo form or
// with those of the game itself. Parsing comes first, then help and version, which print to
// standard output and return 0 before any hooks exist; help wins when both are set. A bad option
// or an unknown demo form returns 2 with the reason on standard error.
int main(int argc, char** argv) {
    platform::ProgramOptions options;
    std::string error;
    if (!platform::parseProgramOptions(argc, argv, options, error)) {
        std::cerr << "pitwall: " << error << "\n" << platform::programUsage("pitwall");
        return 2;
    }
    if (options.help) {
        std::cout << platform::programUsage("pitwall");
        std::cout << "\nDemo forms for --demo-form:";
        for (const char* name : DemoHooks::formNames())
            std::cout << " " << name;
        std::cout << "\n";
        return 0;
    }
    if (options.version) {
        std::cout << platform::programVersion() << "\n";
        return 0;
    }
    if (!options.demoForm.empty()) {
        if (!DemoHooks::hasForm(options.demoForm)) {
            std::cerr << "pitwall: --demo-form: no demo form is called \"" << options.demoForm
                      << "\"; there are:";
            for (const char* name : DemoHooks::formNames())
                std::cerr << " " << name;
            std::cerr << "\n";
            return 2;
        }
        DemoHooks hooks(options.demoForm, std::cout);
        return runProgram(options, hooks, PITWALL_DEFAULT_BUNDLE, std::cerr);
    }
    // Both factories are declared before the hooks that receive them, so they are destroyed after
    // the hooks.
    GameFormFactory forms;
    SubFormFactory subScreens;
    AppGameHooks hooks(forms, subScreens);
    return runProgram(options, hooks, PITWALL_DEFAULT_BUNDLE, std::cerr);
}

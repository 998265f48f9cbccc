// bundletool: builds the game's bundle folder from the sources in assets/.
//
//   bundletool --sources DIR --output DIR --key W0,...,W10 [--depfile FILE --target NAME]
//   bundletool --check-texts DIR --code DIR [--depfile FILE --target NAME]
//
// The first form builds the bundle; it exits 0 when the bundle was written,
// 1 (with every fault on stderr, each naming the source file and line) when
// the sources are faulty. The second checks that every text of the program's
// code under --code that holds Japanese has its English in the built bundle
// DIR; it exits 1 naming the file and line of each one that has none. Both
// exit 2 for a wrong command line.
#include "tools/bundle/BundleBuilder.h"

#include <iostream>
#include <string>

namespace {

int usage(const char* program) {
    std::cerr << "usage: " << program
              << " --sources DIR --output DIR --key W0,...,W10 [--depfile FILE --target NAME]\n"
              << "       " << program << " --check-texts DIR --code DIR [--depfile FILE --target NAME]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    BundleOptions options;
    std::string key;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage(argv[0]);
        }
        const std::string value = argv[++i];
        if (arg == "--sources") {
            options.sources = value;
        } else if (arg == "--output") {
            options.output = value;
        } else if (arg == "--key") {
            key = value;
        } else if (arg == "--depfile") {
            options.depfile = value;
        } else if (arg == "--target") {
            options.depTarget = value;
        } else if (arg == "--check-texts") {
            options.output = value;
        } else if (arg == "--code") {
            options.code = value;
        } else {
            return usage(argv[0]);
        }
    }
    if (!options.depfile.empty() && options.depTarget.empty()) {
        return usage(argv[0]);
    }
    if (!options.code.empty()) {
        if (!options.sources.empty() || options.output.empty() || !key.empty()) {
            return usage(argv[0]);
        }
        return checkProgramTextsOf(options, std::cerr) ? 0 : 1;
    }
    std::string error;
    if (options.sources.empty() || options.output.empty() || !parseKeyWords(key, options.keyWords, error) ||
        options.keyWords.size() != 11 || (!options.depfile.empty() && options.depTarget.empty())) {
        if (!error.empty()) {
            std::cerr << argv[0] << ": " << error << "\n";
        } else if (options.keyWords.size() != 11 && !key.empty()) {
            std::cerr << argv[0] << ": the key has eleven words\n";
        }
        return usage(argv[0]);
    }
    return buildBundle(options, std::cerr) ? 0 : 1;
}

#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What one run of the bundle tool is asked to do.
struct BundleOptions {
    // The sources folder (assets/), which holds "bundle.txt".
    std::string sources;
    // The bundle folder to write; it is made to hold exactly the bundle.
    std::string output;
    // The eleven words of the scrambler key.
    std::vector<int> keyWords;
    // When not empty: a make-style list of every source read, for the build.
    std::string depfile;
    // The target named in the depfile.
    std::string depTarget;
    // When not empty: the code root whose program texts are checked against
    // the bundle already in output (checkProgramTextsOf), nothing is built.
    std::string code;
};

// Builds the bundle from its sources, checks it and writes it to the output
// folder; a file whose bytes did not change is left as it was. Reports every
// fault on err (with the source file and line) and returns false; nothing of
// the output folder is changed then.
bool buildBundle(const BundleOptions& options, std::ostream& err);

// Checks the program texts of the code under options.code against the bundle
// folder options.output (checkProgramTexts); reports each text without its
// English on err as "FILE:LINE: reason" and returns false. Writes the depfile
// (every code file read) when one is asked for.
bool checkProgramTextsOf(const BundleOptions& options, std::ostream& err);

// Reads "w0,w1,...", each word in decimal or 0x hexadecimal.
bool parseKeyWords(const std::string& text, std::vector<int>& words, std::string& error);

/*
 * Builds the bundle from its text descriptions: the manifest names packs, sounds, cues and
 * strings, each pack description becomes a list of named entries, and packs are then encoded,
 * scrambled and listed with their checksums. A Builder does this in memory and remembers the
 * source of rows and files, so problems in the finished files can be traced back. buildBundle
 * writes to a staging folder, checks that, and only then brings the output folder in line with it.
 * build() must run before writeTo(), and the shared translation table can be filled in only after
 * the last pack.
 */
#include "tools/bundle/BundleBuilder.h"

#include "core/BundleKeys.h"
#include "core/ByteArray.h"
#include "core/Checksum.h"
#include "core/StringsFile.h"
#include "tools/bundle/Art.h"
#include "tools/bundle/BundleCheck.h"
#include "tools/bundle/ChipTable.h"
#include "tools/bundle/CourseMap.h"
#include "tools/bundle/PackWriter.h"
#include "tools/bundle/RecordFile.h"
#include "tools/bundle/Sound.h"
#include "tools/bundle/SpriteBank.h"
#include "tools/bundle/TableBuilder.h"
#include "tools/bundle/TextBuilder.h"
#include "tools/bundle/Translations.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// One pack while it is built.
struct PackBuild {
    std::string name;
    std::string description;
    std::vector<PackEntry> entries;
    // The index files: one pair, or several when the pack holds several sets
    // of pictures and banks, each numbered from its own "index" line on.
    struct IndexSet {
        std::vector<std::string> imageIndex;
        std::vector<std::string> bankIndex;
        // Ids need to be unique within their set only, and a picture and a bank may share a
        // number.
        std::set<int> imageIds;
        std::set<int> bankIds;
        // buildPack also reads this default as the sign that the first set has not been named yet.
        std::string imageIndexName = "img.inf";
        std::string bankIndexName = "seb.inf";
    };
    // Starts with one set, since set() takes back() of the vector, which must not be empty.
    std::vector<IndexSet> sets = std::vector<IndexSet>(1);
    IndexSet& set() { return sets.back(); }
    bool writeIndexes = true;
    // Entries whose content is the translation table, filled in last.
    std::vector<std::string> translationEntries;
};

std::vector<char> bytesOf(const std::string& s) {
    return std::vector<char>(s.begin(), s.end());
}

// "A" or "A-B" as a range of non-negative numbers.
std::pair<int, int> readRange(const std::string& text, const std::string& file, int line, const char* what) {
    const size_t dash = text.find('-');
    const int first = requireInt(dash == std::string::npos ? text : text.substr(0, dash), file, line, what);
    const int last = dash == std::string::npos ? first : requireInt(text.substr(dash + 1), file, line, what);
    // The tests run in this order so that the subtraction sees two numbers of 0 or more and cannot
    // overflow. A range covers at most 1001 ids: "3-7" gives {3, 7} and "5" gives {5, 5}.
    if (first < 0 || last < first || last - first > 1000) {
        throw SourceError(file, line, std::string(what) + " \"" + text + "\" is no range of 0 or more");
    }
    return {first, last};
}

// Holds one build from the manifest to the written files. build() fills the maps, writeTo() stores
// them and describe() looks problems up in them. After a SourceError the object holds a partial
// build.
class Builder {
  public:
    // options is kept as a reference, so the caller's object must outlive the Builder.
    Builder(const BundleOptions& options) : options(options), sources(options.sources) {}

    void build();
    // Writes every file into folder.
    void writeTo(const fs::path& folder) const;
    std::vector<std::string> describe(const std::vector<BundleProblem>& problems) const;
    const Sources& read() const { return sources; }

  private:
    void buildPack(PackBuild& pack);
    void addEntry(PackBuild& pack, const std::string& name, std::vector<char> content, int line);
    void addBuiltText(PackBuild& pack, const BuiltText& built, int line);
    RecordFile records(const std::string& path, const std::string& referrer, int line);
    // The ten team-coloured pictures of an SVG template (renderTeamColours).
    std::vector<platform::RgbaImage> colouredPictures(const std::string& source, const std::string& referrer,
                                                      int line);
    std::vector<char> picture(const std::string& source, int colour, platform::RgbaImage* pixels,
                              const std::string& referrer, int line);

    const BundleOptions& options;
    Sources sources;
    // One table for the whole bundle: packs add to it as they are built, and a translations entry
    // in any pack gets all of it.
    Translations translations;
    std::vector<PackBuild> packs;
    // Loose files of the bundle folder, by relative path.
    std::map<std::string, std::vector<char>> looseFiles;
    // Sounds, written by FFmpeg straight into the folder.
    struct SoundFile {
        std::string name;
        std::string source;
        int line;
    };
    // build() already makes the samples, so a faulty sound description is reported before anything
    // is written; writeTo() only encodes them. Both maps are keyed by the file name.
    std::vector<SoundFile> sounds;
    std::map<std::string, std::vector<float>> soundSamples;
    std::map<std::string, int> soundRates;
    // The source of each row of the text entries, by "pack.dat/entry".
    std::map<std::string, std::vector<SourcePlace>> rowSources;
    // The description of each bundle file.
    std::map<std::string, SourcePlace> fileSources;
};

RecordFile Builder::records(const std::string& path, const std::string& referrer, int line) {
    return parseRecordFile(path, sources.readLines(path, referrer, line));
}

std::vector<char> Builder::picture(const std::string& source, int colour, platform::RgbaImage* pixels,
                                   const std::string& referrer, int line) {
    if (source.size() < 4 || source.compare(source.size() - 4, 4, ".svg") != 0) {
        throw SourceError(referrer, line, "a picture source is an .svg file, not \"" + source + "\"");
    }
    std::string svg = sources.read(source, referrer, line);
    if (colour >= 0) {
        svg = paintTemplate(svg, colour);
    }
    const platform::RgbaImage image = renderSvg(svg, source);
    if (pixels != nullptr) {
        *pixels = image;
    }
    return pngBytes(image, source);
}

std::vector<platform::RgbaImage> Builder::colouredPictures(const std::string& source, const std::string& referrer,
                                                          int line) {
    if (source.size() < 4 || source.compare(source.size() - 4, 4, ".svg") != 0) {
        throw SourceError(referrer, line, "a picture source is an .svg file, not \"" + source + "\"");
    }
    return renderTeamColours(sources.read(source, referrer, line), source);
}

void Builder::addEntry(PackBuild& pack, const std::string& name, std::vector<char> content, int line) {
    for (const PackEntry& entry : pack.entries) {
        if (entry.name == name) {
            throw SourceError(pack.description, line, "the pack already holds an entry \"" + name + "\"");
        }
    }
    pack.entries.push_back({name, std::move(content)});
}

void Builder::addBuiltText(PackBuild& pack, const BuiltText& built, int line) {
    addEntry(pack, built.name, bytesOf(built.text), line);
    // describe() looks rows up under this key, which has the form "title.dat/text.txt", so it must
    // match the file name a BundleProblem carries.
    rowSources[pack.name + ".dat/" + built.name] = built.rows;
}

void Builder::buildPack(PackBuild& pack) {
    const std::vector<SourceLine> lines = sources.readLines(pack.description);
    const std::string& file = pack.description;
    // Counts by index, not with a range loop, because a bank line moves i past the lines of its
    // block.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string text = trimText(lines[i].text);
        const int line = lines[i].number;
        if (text.empty() || text[0] == '#') {
            continue;
        }
        // The bank branch takes its own indented lines, so one that arrives here has no bank
        // directly above. text[0] exists because blank lines are skipped before.
        if (lines[i].text[0] == ' ' || lines[i].text[0] == '\t') {
            throw SourceError(file, line, "an indented line belongs to a bank line above it");
        }
        const std::vector<std::string> w = splitWords(text);
        const std::string& what = w[0];
        auto needWords = [&](size_t low, size_t high, const char* form) {
            if (w.size() < low || w.size() > high) {
                throw SourceError(file, line, std::string("the line is \"") + form + "\"");
            }
        };
        // An image is a picture that also has an id: this part checks the id and adds the index
        // row, then the shared part below adds the entry. That is why the next test is not an
        // else.
        if (what == "image") {
            needWords(4, 6, "image ID NAME SOURCE [opt CHIPS]");
            const int id = requireInt(w[1], file, line, "the image id");
            if (id < 0 || !pack.set().imageIds.insert(id).second) {
                throw SourceError(file, line, "the image id " + w[1] + " is negative or used twice");
            }
            pack.set().imageIndex.push_back(std::to_string(id) + "\t" + w[2]);
            // "-" lists a picture held by another pack: it gets an index row but no entry, and
            // continue skips the drawing.
            if (w[3] == "-") {
                if (w[2].find('/') == std::string::npos || w.size() != 4) {
                    throw SourceError(file, line,
                                      "an image without a source is one of another pack: FOLDER/NAME -");
                }
                continue;
            }
            if (w[2].find('/') != std::string::npos) {
                throw SourceError(file, line, "an image of this pack has a plain name");
            }
        }
        if (what == "image" || what == "picture") {
            if (what == "picture") {
                needWords(3, 5, "picture NAME SOURCE [opt CHIPS]");
            }
            const size_t nameAt = what == "image" ? 2 : 1;
            const std::string& name = w[nameAt];
            addEntry(pack, name, picture(w[nameAt + 1], -1, nullptr, file, line), line);
            // With nameAt 2, "image 5 pad.png pad.svg opt pad.txt" has six words, which is nameAt
            // + 4. The chip table is stored beside the picture with the last three letters
            // replaced, here as pad.opt.
            if (w.size() == nameAt + 4 && w[nameAt + 2] == "opt") {
                const std::string chips = w[nameAt + 3];
                const ChipTable table = parseChipTable(chips, sources.readLines(chips, file, line));
                addEntry(pack, name.substr(0, name.size() - 3) + "opt", encodeChipTable(table), line);
            } else if (w.size() != nameAt + 2) {
                throw SourceError(file, line, "after the source comes nothing or \"opt CHIPS\"");
            }
        } else if (what == "colour-images") {
            // "colour-images 40 car_{code}.png car.svg" takes the ids 40 to 49 and gives rows from
            // car_R.png at 40 to car_N.png at 49, in the order of teamColours().
            needWords(4, 4, "colour-images FIRST-ID NAME-WITH-{code} SOURCE");
            const int first = requireInt(w[1], file, line, "the first image id");
            if (w[2].find("{code}") == std::string::npos) {
                throw SourceError(file, line, "the name holds {code}, the colour code");
            }
            const std::vector<platform::RgbaImage> pictures = colouredPictures(w[3], file, line);
            for (int c = 0; c < 10; ++c) {
                if (first + c < 0 || !pack.set().imageIds.insert(first + c).second) {
                    throw SourceError(file, line,
                                      "the image id " + std::to_string(first + c) + " is used twice");
                }
                const std::string name =
                    replaceAll(w[2], "{code}", teamColours()[static_cast<size_t>(c)].code);
                pack.set().imageIndex.push_back(std::to_string(first + c) + "\t" + name);
                addEntry(pack, name, pngBytes(pictures[static_cast<size_t>(c)], w[3]), line);
            }
        } else if (what == "piece") {
            // A picture that is a part of another picture of the group: listed
            // as "NAME,bin" (the entry holds its name, no pixels) with a chip
            // table of one region, its whole size, cut from the other picture.
            // A sheet of many such pictures is decoded once.
            needWords(8, 8, "piece ID NAME FROM X Y W H");
            // "piece 12 wheel.bin 3 40 8 16 16" cuts 16 by 16 pixels at (40, 8) out of image 3. It
            // adds the index row "wheel.bin,bin" under id 12 and the entries wheel.bin and
            // wheel.opt.
            const int id = requireInt(w[1], file, line, "the image id");
            const int from = requireInt(w[3], file, line, "the picture it is cut from");
            if (id < 0 || !pack.set().imageIds.insert(id).second) {
                throw SourceError(file, line, "the image id " + w[1] + " is negative or used twice");
            }
            // from == id needs its own test, as the piece's id has just been put into the set and
            // count() would find it. A picture of another pack counts as listed too.
            if (pack.set().imageIds.count(from) == 0 || from == id) {
                throw SourceError(file, line, "image " + w[3] + " is no picture listed above");
            }
            const std::string& name = w[2];
            // A comma would be confused with the ",bin" added to the name in the index row, and
            // the size of 5 asks for at least one letter before ".bin".
            if (name.find('/') != std::string::npos || name.find(',') != std::string::npos ||
                name.size() < 5 || name.compare(name.size() - 4, 4, ".bin") != 0) {
                throw SourceError(file, line, "a piece's name is a plain NAME.bin");
            }
            ChipPiece cut;
            cut.image = from;
            cut.sx = requireIntIn(w[4], 0, 32767, file, line, "x");
            cut.sy = requireIntIn(w[5], 0, 32767, file, line, "y");
            cut.w = requireIntIn(w[6], 1, 255, file, line, "the width");
            cut.h = requireIntIn(w[7], 1, 255, file, line, "the height");
            ChipTable table;
            table.regions = true;
            table.rects.push_back({0, 0, cut.w, cut.h});
            table.cells.push_back({cut});
            pack.set().imageIndex.push_back(std::to_string(id) + "\t" + name + ",bin");
            addEntry(pack, name, bytesOf(name), line);
            addEntry(pack, name.substr(0, name.size() - 3) + "opt", encodeChipTable(table), line);
        } else if (what == "colour-set") {
            needWords(6, 6, "colour-set NAME SOURCE cell W H");
            if (w[3] != "cell") {
                throw SourceError(file, line, "the line is \"colour-set NAME SOURCE cell W H\"");
            }
            const int cw = requireInt(w[4], file, line, "the cell width");
            const int ch = requireInt(w[5], file, line, "the cell height");
            const std::vector<platform::RgbaImage> pictures = colouredPictures(w[2], file, line);
            for (int c = 0; c < 10; ++c) {
                const std::string name = w[1] + "_" + teamColours()[static_cast<size_t>(c)].code;
                const platform::RgbaImage& pixels = pictures[static_cast<size_t>(c)];
                addEntry(pack, name + ".png", pngBytes(pixels, w[2]), line);
                addEntry(pack, name + ".opt",
                         encodeChipTable(identityChipTable(pixels.width, pixels.height, cw, ch, w[2], 0)),
                         line);
            }
        } else if (what == "bank") {
            needWords(5, 5, "bank ID NAME frames N");
            if (w[3] != "frames") {
                throw SourceError(file, line, "the line is \"bank ID NAME frames N\"");
            }
            // A range stores the same bytes once per id: "bank 3-5 car{id}.seb frames 8" adds
            // car3.seb, car4.seb and car5.seb. Without {id} in the name the second addEntry would
            // fail on a duplicate.
            const auto [first, last] = readRange(w[1], file, line, "the bank id");
            const int frames = requireInt(w[4], file, line, "the frame count");
            if (frames < 1 || frames > 32767) {
                throw SourceError(file, line, "a bank has 1 to 32767 frames");
            }
            if (first != last && w[2].find("{id}") == std::string::npos) {
                throw SourceError(file, line, "the name of a range of banks holds {id}");
            }
            std::vector<SourceLine> block;
            // The block runs over blank and indented lines and ends at the first line that starts
            // in column one, even a comment; an indented line after such a comment is then
            // refused. i stops on the last line taken, and the outer loop steps past it.
            while (i + 1 < lines.size() && (lines[i + 1].text.empty() || lines[i + 1].text[0] == ' ' ||
                                            lines[i + 1].text[0] == '\t')) {
                ++i;
                const std::string inner = trimText(lines[i].text);
                if (!inner.empty() && inner[0] != '#') {
                    block.push_back(lines[i]);
                }
            }
            const std::vector<char> bytes = encodeSpriteBank(parseSpriteBank(file, frames, block));
            for (int id = first; id <= last; ++id) {
                if (!pack.set().bankIds.insert(id).second) {
                    throw SourceError(file, line, "the bank id " + std::to_string(id) + " is used twice");
                }
                const std::string name = replaceAll(w[2], "{id}", std::to_string(id));
                pack.set().bankIndex.push_back(std::to_string(id) + "\t" + name);
                addEntry(pack, name, bytes, line);
            }
        } else if (what == "entry") {
            needWords(3, 3, "entry NAME SOURCE");
            addEntry(pack, w[1], bytesOf(sources.read(w[2], file, line)), line);
        } else if (what == "table") {
            needWords(3, 3, "table NAME SOURCE");
            const TableLayout* layout = findTableLayout(w[1]);
            if (layout == nullptr) {
                throw SourceError(file, line, "\"" + w[1] + "\" is no data table of the game");
            }
            addBuiltText(pack, buildTable(*layout, records(w[2], file, line), translations), line);
        } else if (what == "talk" || what == "messages" || what == "strings" || what == "news" ||
                   what == "manual") {
            needWords(3, 3, "KIND NAME SOURCE");
            const RecordFile source = records(w[2], file, line);
            // The last arm takes whatever the others leave, which is "manual" only because the
            // branch condition lets no other word in. A new kind has to be added to both, or it
            // would be built as a manual.
            const BuiltText built = what == "talk"       ? buildTalk(w[1], source, translations)
                                    : what == "messages" ? buildMessages(w[1], source, translations)
                                    : what == "strings"  ? buildStringTable(w[1], source, translations)
                                    : what == "news"     ? buildNews(w[1], source, translations)
                                                         : buildManual(w[1], source);
            addBuiltText(pack, built, line);
        } else if (what == "texts") {
            needWords(2, 2, "texts SOURCE");
            // Adds to the shared table and makes no entry; the pairs come out where a pack has a
            // translations line.
            readTranslationPairs(w[1], sources.readLines(w[1], file, line), translations);
        } else if (what == "softkeys") {
            needWords(3, 3, "softkeys NAME SOURCE");
            // A table of its own keeps the captions out of the shared translations.
            Translations captions;
            readTranslationPairs(w[2], sources.readLines(w[2], file, line), captions);
            addEntry(pack, w[1], bytesOf(captions.tableText()), line);
        } else if (what == "translations") {
            needWords(2, 2, "translations NAME");
            // Only a placeholder: packs built later can still add translations, so build() fills
            // in the content. The empty entry already fixes its place in the pack and guards the
            // name against a second use.
            addEntry(pack, w[1], {}, line);
            pack.translationEntries.push_back(w[1]);
        } else if (what == "course") {
            needWords(3, 3, "course NAME SOURCE");
            addEntry(pack, w[1], encodeCourseMap(parseCourseMap(w[2], sources.readLines(w[2], file, line))),
                     line);
            fileSources[pack.name + ".dat/" + w[1]] = {w[2], 0};
        } else if (what == "index") {
            if (w.size() == 2 && w[1] == "none") {
                // Stops the index files of every set in the pack, wherever the line stands; the
                // ids are still checked.
                pack.writeIndexes = false;
            } else if (w.size() == 3 && w[1] != w[2] && w[1].find('/') == std::string::npos &&
                       w[2].find('/') == std::string::npos) {
                PackBuild::IndexSet& current = pack.set();
                // The first index line just names the initial set if that is still empty and has
                // its default name; otherwise a new set starts and ids may repeat. Images listed
                // before the first index line thus stay in img.inf.
                if (!current.imageIndex.empty() || !current.bankIndex.empty() || pack.sets.size() > 1 ||
                    current.imageIndexName != "img.inf") {
                    // Image and bank indexes become entries of one pack, so a new name is compared
                    // with both kinds.
                    for (const PackBuild::IndexSet& earlier : pack.sets) {
                        if (earlier.imageIndexName == w[1] || earlier.bankIndexName == w[2] ||
                            earlier.imageIndexName == w[2] || earlier.bankIndexName == w[1]) {
                            throw SourceError(file, line,
                                              "the index files " + w[1] + " and " + w[2] +
                                                  " are named by an earlier index line");
                        }
                    }
                    // current must not be used after this, as emplace_back may move the sets; the
                    // lines below go through set() again.
                    pack.sets.emplace_back();
                }
                pack.set().imageIndexName = w[1];
                pack.set().bankIndexName = w[2];
            } else {
                throw SourceError(file, line, "the line is \"index none\" or \"index IMAGES BANKS\"");
            }
        } else {
            throw SourceError(file, line, "\"" + what + "\" is no line of a pack description");
        }
    }
    std::vector<PackEntry> indexes;
    auto indexFile = [&](const std::vector<std::string>& rows, const std::string& name) {
        if (!pack.writeIndexes || rows.empty()) {
            return;
        }
        std::string text;
        for (const std::string& l : rows) {
            text += (text.empty() ? "" : "\n") + l;
        }
        indexes.push_back({name, bytesOf(text)});
    };
    for (const PackBuild::IndexSet& set : pack.sets) {
        indexFile(set.imageIndex, set.imageIndexName);
        indexFile(set.bankIndex, set.bankIndexName);
    }
    pack.entries.insert(pack.entries.begin(), indexes.begin(), indexes.end());
}

// Reads the whole manifest before building a pack, so a bad line there is reported first. The
// later steps depend on each other: packs fill the translations, the translations fill the
// placeholders, and only then can the packs be encoded and their checksums taken.
void Builder::build() {
    const std::string manifest = "bundle.txt";
    std::vector<std::pair<int, std::string>> cues;
    for (const SourceLine& source : sources.readLines(manifest)) {
        const std::string text = trimText(source.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const std::vector<std::string> w = splitWords(text);
        const int line = source.number;
        if (w[0] == "pack" && w.size() == 3) {
            for (const PackBuild& earlier : packs) {
                if (earlier.name == w[1]) {
                    throw SourceError(manifest, line, "the pack " + w[1] + " is listed twice");
                }
            }
            PackBuild pack;
            pack.name = w[1];
            pack.description = w[2];
            // Tested here so that the message points to the manifest line; buildPack opens the
            // file without a referrer.
            if (!sources.exists(w[2])) {
                throw SourceError(manifest, line, "the file " + w[2] + " is missing");
            }
            packs.push_back(pack);
            fileSources[w[1] + ".dat"] = {w[2], 0};
        } else if (w[0] == "sound" && w.size() == 3) {
            const bool music = w[1].size() > 4 && w[1].compare(w[1].size() - 4, 4, ".m4a") == 0;
            const bool effect = w[1].size() > 4 && w[1].compare(w[1].size() - 4, 4, ".wav") == 0;
            if (!music && !effect) {
                throw SourceError(manifest, line, "a sound file is named .m4a (music) or .wav (an effect)");
            }
            if (!isAscii(w[1]) || w[1].find('/') != std::string::npos) {
                throw SourceError(manifest, line, "a sound file has a plain ASCII name");
            }
            sounds.push_back({w[1], w[2], line});
            const SoundDescription sound = parseSound(w[2], sources.readLines(w[2], manifest, line));
            soundSamples[w[1]] = synthesise(sound);
            soundRates[w[1]] = sound.rate;
            fileSources[w[1]] = {w[2], 0};
        } else if (w[0] == "cue" && w.size() == 3) {
            cues.emplace_back(requireInt(w[1], manifest, line, "the cue number"), w[2]);
            // Cue numbers must run from 0 without gaps: the third cue line has to be "cue 2".
            // snd.inf holds no numbers, only the files in order, so the position is the number.
            if (cues.back().first != static_cast<int>(cues.size()) - 1) {
                throw SourceError(manifest, line,
                                  "cue " + w[1] + " comes where cue " + std::to_string(cues.size() - 1) +
                                      " is due");
            }
        } else if (w[0] == "strings" && w.size() == 3) {
            const std::string text = sources.read(w[2], manifest, line);
            // Parsed only to refuse a malformed file here; the entries are dropped and the text is
            // stored as it was read.
            std::vector<StringsEntry> entries;
            std::string error;
            if (!parseStringsFile(text, entries, error)) {
                throw SourceError(w[2], 0, error);
            }
            looseFiles[w[1] + "/" + STRINGS_FILE] = bytesOf(text);
            fileSources[w[1] + "/" + STRINGS_FILE] = {w[2], 0};
        } else {
            throw SourceError(
                manifest, line,
                "a line of bundle.txt is \"pack NAME SOURCE\", \"sound FILE SOURCE\", \"cue N FILE\" or "
                "\"strings FOLDER SOURCE\"");
        }
    }
    for (PackBuild& pack : packs) {
        buildPack(pack);
    }
    const std::vector<char> table = bytesOf(translations.tableText());
    // One place per translation, in the order of rows(), so that describe() can go from a table
    // row to its source line.
    std::vector<SourcePlace> rows;
    for (const Translation& t : translations.rows()) {
        rows.push_back({t.file, t.line});
    }
    for (PackBuild& pack : packs) {
        for (const std::string& name : pack.translationEntries) {
            for (PackEntry& entry : pack.entries) {
                if (entry.name == name) {
                    entry.content = table;
                }
            }
            rowSources[pack.name + ".dat/" + name] = rows;
        }
    }
    std::string cueText;
    for (size_t i = 0; i < cues.size(); ++i) {
        cueText += (i > 0 ? "\n" : "") + cues[i].second;
    }
    looseFiles["snd.inf"] = bytesOf(cueText);
    fileSources["snd.inf"] = {manifest, 0};

    BundleKeys keys;
    keys.keyWords = options.keyWords;
    const std::vector<char> key = scrambleKeyBytes(options.keyWords);
    // scramble() takes no key argument, so the key is set for the whole loop and cleared after it.
    setScrambleKey(key);
    for (const PackBuild& pack : packs) {
        const std::vector<char> plain = encodePack(pack.entries);
        ByteArray stored(plain);
        scramble(&stored);
        const std::string name = pack.name + ".dat";
        const std::vector<char> bytes(stored.getData(), stored.getData() + stored.length);
        // Each pack adds two checksums in this order: its file name with .dat, then its bytes
        // after scrambling, which are the ones written to disk.
        keys.checksums.push_back(crc32Of(bytesOf(name)));
        keys.checksums.push_back(crc32Of(bytes));
        looseFiles[name] = bytes;
    }
    setScrambleKey({});
    looseFiles[BUNDLE_KEYS_FILE] = encodeBundleKeys(keys);
}

void Builder::writeTo(const fs::path& folder) const {
    for (const auto& [name, bytes] : looseFiles) {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw SourceError(name, 0, "cannot write " + path.string());
        }
    }
    for (const SoundFile& sound : sounds) {
        const std::string path = (folder / sound.name).string();
        const std::vector<float>& samples = soundSamples.at(sound.name);
        const int rate = soundRates.at(sound.name);
        // build() lets only .m4a and .wav through, both with a letter before the dot, so the else
        // is a wave file and the subtraction cannot wrap.
        if (sound.name.compare(sound.name.size() - 4, 4, ".m4a") == 0) {
            writeM4a(path, samples, rate, sound.source);
        } else {
            writeWave(path, samples, rate, sound.source);
        }
    }
}

std::vector<std::string> Builder::describe(const std::vector<BundleProblem>& problems) const {
    std::vector<std::string> lines;
    for (const BundleProblem& p : problems) {
        // Looks for the closest source in three steps: the line behind the row, then the file's
        // own description, then the description of its pack. If none is known, the bundle path
        // itself stays.
        std::string where = p.file;
        const auto rows = rowSources.find(p.file);
        if (rows != rowSources.end() && p.row >= 0 && p.row < static_cast<int>(rows->second.size())) {
            const SourcePlace& place = rows->second[static_cast<size_t>(p.row)];
            where = place.file + ":" + std::to_string(place.line);
        } else if (const auto entry = fileSources.find(p.file); entry != fileSources.end()) {
            where = entry->second.file;
        } else {
            const std::string packFile = p.file.substr(0, p.file.find('/'));
            const auto found = fileSources.find(packFile);
            if (found != fileSources.end()) {
                where = found->second.file;
            }
        }
        lines.push_back(where + ": " + p.reason + " (" + p.file +
                        (p.row >= 0 ? " row " + std::to_string(p.row) : "") + ")");
    }
    return lines;
}

// Makes target hold exactly the files of staged: new and changed files are
// copied, unchanged ones keep their time stamps, others are removed.
void syncFolder(const fs::path& staged, const fs::path& target) {
    fs::create_directories(target);
    std::set<fs::path> wanted;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(staged)) {
        if (!e.is_regular_file()) {
            continue;
        }
        const fs::path relative = fs::relative(e.path(), staged);
        // Entered before the comparison, so that an unchanged file is not taken for a stale one
        // below.
        wanted.insert(relative);
        const fs::path to = target / relative;
        auto contents = [](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            return s.str();
        };
        if (fs::is_regular_file(to) && contents(to) == contents(e.path())) {
            continue;
        }
        fs::create_directories(to.parent_path());
        // The copy goes to a name beside the target and is then renamed, so a broken-off copy does
        // not leave half a file under the real name. A .part file left behind is not in wanted and
        // goes with the stale ones next time.
        const fs::path temp = to.string() + ".part";
        fs::copy_file(e.path(), temp, fs::copy_options::overwrite_existing);
        fs::rename(temp, to);
    }
    // Collected first and removed afterwards, because the iterator makes no promise about changes
    // during its walk. Only regular files are looked at, so emptied folders stay.
    std::vector<fs::path> stale;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(target)) {
        if (e.is_regular_file() && wanted.count(fs::relative(e.path(), target)) == 0) {
            stale.push_back(e.path());
        }
    }
    for (const fs::path& p : stale) {
        fs::remove(p);
    }
}

// Writes one Make rule with a file per continued line. The files come from a sorted set, so the
// same files give the same text.
void writeDepfile(const BundleOptions& options, const std::set<std::string>& files) {
    std::ofstream out(options.depfile, std::ios::trunc);
    auto escape = [](const std::string& s) {
        std::string e;
        for (char c : s) {
            if (c == ' ' || c == '#') {
                e += '\\';
            } else if (c == '$') {
                e += '$';
            }
            e += c;
        }
        return e;
    };
    out << escape(options.depTarget) << ":";
    for (const std::string& f : files) {
        out << " \\\n  " << escape(f);
    }
    out << "\n";
}

} // namespace

bool parseKeyWords(const std::string& text, std::vector<int>& words, std::string& error) {
    words.clear();
    for (const std::string& piece : splitText(text, ',')) {
        const std::string t = trimText(piece);
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success.
        errno = 0;
        // Base 0 goes by the prefix: "16" and "0x10" are both 16, while "010" is 8.
        const long long v = std::strtoll(t.c_str(), &end, 0);
        // An empty piece needs its own test, as strtoll would give 0 with end at the closing zero.
        // The range takes both the signed and the unsigned spelling of a 32-bit word.
        if (t.empty() || end == nullptr || *end != 0 || errno != 0 || v < -2147483648LL || v > 4294967295LL) {
            error = "\"" + t + "\" is no 32-bit key word";
            return false;
        }
        // "-1" and "4294967295" both become the int -1.
        words.push_back(static_cast<int>(static_cast<unsigned int>(v & 0xFFFFFFFF)));
    }
    return true;
}

// Returns false with the reasons in err when a source or a check fails. The output folder is still
// untouched then, because syncFolder runs only after both checks pass.
bool buildBundle(const BundleOptions& options, std::ostream& err) {
    Builder builder(options);
    const fs::path output(options.output);
    const fs::path staging = output.string() + ".staging";
    try {
        builder.build();
        // A run that broke off may have left old files here, and they would be checked and copied
        // along.
        fs::remove_all(staging);
        fs::create_directories(staging);
        builder.writeTo(staging);
    } catch (const SourceError& e) {
        err << e.what() << "\n";
        fs::remove_all(staging);
        return false;
    }
    std::vector<BundleProblem> problems = checkBundle(staging.string());
    if (problems.empty()) {
        problems = loadTablesWithTheGame(staging.string());
    }
    if (!problems.empty()) {
        for (const std::string& line : builder.describe(problems)) {
            err << line << "\n";
        }
        fs::remove_all(staging);
        return false;
    }
    syncFolder(staging, output);
    fs::remove_all(staging);
    if (!options.depfile.empty()) {
        writeDepfile(options, builder.read().filesRead());
    }
    return true;
}

// Checks against options.output as it stands and builds nothing. The check fills files, which
// becomes the list of dependencies, written only when there are no problems.
bool checkProgramTextsOf(const BundleOptions& options, std::ostream& err) {
    std::vector<std::string> files;
    const std::vector<BundleProblem> problems = checkProgramTexts(options.output, options.code, &files);
    for (const BundleProblem& p : problems) {
        // Rows count from 0 while the lines shown count from 1, so row 4 is printed as ":5".
        err << p.file << (p.row >= 0 ? ":" + std::to_string(p.row + 1) : "") << ": " << p.reason << "\n";
    }
    if (problems.empty() && !options.depfile.empty()) {
        writeDepfile(options, std::set<std::string>(files.begin(), files.end()));
    }
    return problems.empty();
}

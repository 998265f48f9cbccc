// The team-coloured pictures of the figures, loaded from the picture packs
// of the data files.
#include "game/data/AppData.h"

#include "core/BundleFiles.h"
#include "core/ByteArray.h"
#include "core/JarInflater.h"
#include "core/RecordStore.h"
#include "core/StreamFunctions.h"
#include "engine/graphics/Image.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

// Set numbers come from n % 100, so they lie in 0..99.
const int SETS = 100;
// The length of each set's row of pictures; colours are clamped to 0..9 before they index it.
const int COLOURS = 10;
// A car's id modulo this number is its index in carBodies.
const int CAR_ID_BASE = 1000;
// Car picture sets from this number on are in the second vehicle pack.
const int FIRST_SECOND_PACK_SET = 6;
// Resource-pack numbers.
const int BODY_PACK = 16;
const int HEAD_PACK = 17;
const int VEHICLE_PACK = 24;
const int VEHICLE2_PACK = 25;

// The values index partNames, caches and missing, so all of them must keep this order.
enum Part { CAR = 0, BODY = 1, HEAD = 2 };
const char* const partNames[3] = {"car", "body", "head"};

// {part, set, colour}.
using Picture = std::tuple<int, int, int>;

// Builds the entry name inside a pack, with the set padded to two digits: body set 7 gives
// "body_07_", then the colour code and ".png".
std::string pictureName(const Picture& p)
{
    const auto [part, set, colour] = p;
    std::string name = std::string(partNames[part]) + "_" + (set < 10 ? "0" : "") + std::to_string(set) + "_";
    return name + AppData::teamColourCodes.slots.at(static_cast<size_t>(colour))->text + ".png";
}

} // namespace

// Collects the pictures the figures need, drops cached ones that are not needed, loads what is
// missing and checks that nothing is left out. It throws DamagedFile when a pack is damaged or
// lacks a picture. The prepared flag is set only at the end, so a call after a failure runs again
// and skips the pictures already cached.
void AppData::prepareFigureImages(Vector<Human>* figures)
{
    if (figureImagesPrepared) {
        return;
    }
    imageHumans = *figures;
    std::array<Ary<Ary<Image>>*, 3> caches = {&carImages, &bodyImages, &headImages};

    // What the figures show: a body's coloured set, a person's coloured head
    // and the coloured sets of every pose of the person (not only the first).
    std::set<Picture> needed;
    // Adds the pictures of one person in one colour; an index without a character adds nothing.
    auto needPerson = [&](int person, int colour) {
        if (person < 0 || person >= characters.length || characters.get(person) == nullptr) {
            return;
        }
        Character* p = characters.get(person);
        for (int n : p->figureImages) {
            // Numbers from 100 on stand for a coloured set, so 203 asks for set 3; lower ones need
            // nothing from these packs.
            if (n >= 100) {
                needed.insert({BODY, n % 100, colour});
            }
        }
        if (p->figureDefault >= 100) {
            needed.insert({HEAD, p->figureDefault % 100, colour});
        }
    };
    for (int i = 0; i < figures->size(); ++i) {
        const Human* h = figures->elementAt(i);
        if (h == nullptr) {
            continue;
        }
        const int colour = std::clamp(h->colour, 0, COLOURS - 1);
        if (h->kind == 1) {
            // An id of 2004 gives body 4. The remainder of a negative id can be negative, hence
            // the lower bound below.
            const int body = h->id % CAR_ID_BASE;
            if (body >= 0 && body < carBodies.length && carBodies.get(body) != nullptr &&
                carBodies.get(body)->value2 >= 100) {
                needed.insert({CAR, carBodies.get(body)->value2 % 100, colour});
            }
            if (h->driver != -1) {
                const Character* d =
                    h->driver >= 0 && h->driver < characters.length ? characters.get(h->driver) : nullptr;
                // The driver takes the colour of the driver's own team, not that of the car. When
                // there is no such character the 0 has no effect, since needPerson drops the
                // index.
                needPerson(h->driver, d != nullptr ? std::clamp(getTeamColour(d->team), 0, COLOURS - 1) : 0);
            }
        } else if (h->kind == 0) {
            needPerson(h->id, colour);
        }
    }

    // Pictures nobody shows go; the rest are counted.
    std::array<int, 3> missing = {0, 0, 0};
    for (int part = 0; part < 3; ++part) {
        Ary<Ary<Image>>& cache = *caches[static_cast<size_t>(part)];
        for (int set = 0; set < SETS && set < cache.length; ++set) {
            Ary<Image>* colours = cache.get(set);
            for (int colour = 0; colours != nullptr && colour < colours->length; ++colour) {
                if (colours->get(colour) != nullptr && needed.count({part, set, colour}) == 0) {
                    colours->set(colour, nullptr);
                }
            }
        }
    }
    // Looks in the cache afresh on each call, so its answer changes as the loading below fills it.
    // A set without a row counts as not loaded.
    auto cached = [&caches](const Picture& p) -> Image* {
        const auto [part, set, colour] = p;
        Ary<Image>* colours = caches[static_cast<size_t>(part)]->get(set);
        return colours != nullptr ? colours->get(colour) : nullptr;
    };
    // A part with nothing missing is passed over later without opening its pack.
    for (const Picture& p : needed) {
        if (cached(p) == nullptr) {
            ++missing[static_cast<size_t>(std::get<0>(p))];
        }
    }

    for (int part = 0; part < 3; ++part) {
        if (missing[static_cast<size_t>(part)] == 0) {
            continue;
        }
        std::vector<int> packs;
        if (part == BODY) {
            packs = {BODY_PACK};
        } else if (part == HEAD) {
            packs = {HEAD_PACK};
        } else {
            bool low = false;
            bool high = false;
            for (const Picture& p : needed) {
                // Cars are split over two packs, sets 0 to 5 in the first and 6 on in the second.
                // Only a pack that holds a missing picture is read.
                if (std::get<0>(p) == CAR && cached(p) == nullptr) {
                    (std::get<1>(p) < FIRST_SECOND_PACK_SET ? low : high) = true;
                }
            }
            if (low) {
                packs.push_back(VEHICLE_PACK);
            }
            if (high) {
                packs.push_back(VEHICLE2_PACK);
            }
        }
        for (int packNumber : packs) {
            // A pack that is there but damaged names itself, the entry and
            // what is wrong.
            const std::string file = dataFileName(packNumber);
            // The lambda holds this by reference, so the error names whichever entry was being
            // read when the failure came. While it is empty, the trouble lies with the pack as a
            // whole.
            std::string entry;
            auto damaged = [&file, &entry](const std::string& text) {
                const std::string problem = text == "IllegalFileException()"
                                                ? "its content does not match its checksum in keys.bin"
                                                : describeReadFailure(text);
                return DamagedFile(file, entry.empty() ? problem : entry + ": " + problem);
            };
            try {
                // The bytes belong to the frame; the reader goes with this pass.
                ByteArray* bytes = RecordStore::loadRecord(1, packNumber);
                // No record is not treated as damage here; the check at the end reports the
                // pictures that are still missing.
                if (bytes == nullptr) {
                    continue;
                }
                JarInflater pack(bytes);
                for (const Picture& p : needed) {
                    // With both car packs open in turn, the second pass skips what the first one
                    // already gave.
                    if (std::get<0>(p) != part || cached(p) != nullptr) {
                        continue;
                    }
                    const std::string name = pictureName(p);
                    entry = name;
                    std::unique_ptr<ByteArray> png(pack.getBytes(String(name)));
                    // The name may belong to the other car pack, so a missing entry is passed over
                    // here and judged at the end.
                    if (png == nullptr) {
                        continue;
                    }
                    Image* image = Image::createImage(png.get(), String(name));
                    const auto [_, set, colour] = p;
                    Ary<Ary<Image>>& cache = *caches[static_cast<size_t>(part)];
                    // A row is made when the first picture of its set arrives.
                    if (cache.get(set) == nullptr) {
                        cache.set(set, new Ary<Image>(COLOURS));
                    }
                    cache.get(set)->set(colour, image);
                    std::string opt = name;
                    // Only the ending changes, "png" to "opt", so the chip table lies beside its
                    // picture under the same name.
                    opt.replace(opt.size() - 3, 3, "opt");
                    entry = opt + ", the chip table of " + name;
                    std::unique_ptr<ByteArray> chips(pack.getBytes(String(opt)));
                    // The table is optional, and a picture without one is still used.
                    if (chips != nullptr) {
                        image->loadChipTable(chips.get(), nullptr);
                    }
                }
            } catch (const String& text) {
                throw damaged(text.text);
            } catch (const std::string& text) {
                throw damaged(text);
            } catch (const char* text) {
                // A std::string must not be built from a null pointer, so null becomes an empty
                // text.
                throw damaged(text != nullptr ? text : "");
            } catch (const std::length_error& e) {
                throw damaged(e.what());
            } catch (const std::out_of_range& e) {
                throw damaged(e.what());
            }
        }
    }

    for (int part = 0; part < 3; ++part) {
        if (missing[static_cast<size_t>(part)] == 0) {
            continue;
        }
        // Catches an absent pack as well as an absent entry. The pack named in the error follows
        // the same split by set as the loading above, so the two must change together.
        for (const Picture& p : needed) {
            if (std::get<0>(p) == part && cached(p) == nullptr) {
                const int pack = part == BODY   ? BODY_PACK
                                 : part == HEAD ? HEAD_PACK
                                 : std::get<1>(p) < FIRST_SECOND_PACK_SET ? VEHICLE_PACK
                                                                          : VEHICLE2_PACK;
                throw DamagedFile(dataFileName(pack), "it has no picture " + pictureName(p));
            }
        }
    }
    searchDensityFolders = true;
    // Reached only with every needed picture in the cache.
    figureImagesPrepared = true;
}

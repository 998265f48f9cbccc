/*
 * Fills a slot with pictures unpacked by name and answers lookups by index. load registers the new
 * list in instancePool and then points the slot at it; image and factor read from it afterwards,
 * and the destructor empties the slot if it still points at that list.
 */
#include "engine/surfaces/SurfaceImages.h"

#include "core/ByteArray.h"
#include "core/GlobalObjects.h"
#include "core/JarInflater.h"
#include "core/Utf8.h"
#include "engine/Console.h"

SurfaceImages::~SurfaceImages() {
    if (slot_ == this) slot_ = nullptr;
}

void SurfaceImages::load(SurfaceImages*& slot, JarInflater* pack, const std::vector<const char*>& names,
                         const std::vector<int>& designWidths) {
    if (slot != nullptr) {
        // The slot is cleared before the old list leaves the pool, so nothing can reach that list
        // through it meanwhile.
        SurfaceImages* old = slot;
        slot = nullptr;
        instancePool.removeElement(old);
    }
    auto* list = new SurfaceImages(slot, static_cast<int>(names.size()));
    list->designWidths_ = designWidths;
    instancePool.addElement(list);
    slot = list;
    for (size_t i = 0; i < names.size(); ++i) {
        ByteArray* bytes = pack != nullptr ? pack->getBytes(String(names[i])) : nullptr;
        if (bytes == nullptr) {
            consoleWrite("the pack system.dat could not load the picture " + escapedText(names[i]));
            continue;
        }
        list->set(static_cast<int>(i), Image::createImage(bytes, String(names[i])));
        delete bytes;
    }
}

Image* SurfaceImages::image(int index) const {
    return index >= 0 && index < length ? get(index) : nullptr;
}

// A picture 480 pixels wide with a design width of 240 gives 2.0; an index without a design width
// gives 0.
float SurfaceImages::factor(int index) const {
    Image* img = image(index);
    if (img == nullptr || index >= static_cast<int>(designWidths_.size())) return 0;
    return static_cast<float>(img->getWidth()) /
           static_cast<float>(designWidths_[static_cast<size_t>(index)]);
}

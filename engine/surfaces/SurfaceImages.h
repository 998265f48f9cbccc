#pragma once

#include <vector>

#include "core/Ary.h"
#include "engine/graphics/Image.h"

class JarInflater;

// The pictures of a surface, read once from the system pack and shared by
// every instance, each with the width it has at its design size. The list is
// kept in instancePool, so it goes with the other singletons while the GL
// context still exists.
class SurfaceImages : public Ary<Image> {
  public:
    SurfaceImages(const SurfaceImages&) = delete;
    SurfaceImages& operator=(const SurfaceImages&) = delete;
    ~SurfaceImages() override;

    // Replaces the list in slot by the named pictures of pack. A picture the
    // pack lacks is reported ("loadImageに失敗:" and its name) and stays null.
    static void load(SurfaceImages*& slot, JarInflater* pack, const std::vector<const char*>& names,
                     const std::vector<int>& designWidths);

    // The picture, or null (missing, or outside the list).
    Image* image(int index) const;
    // The picture's width over its design width: the factor that turns design
    // pixels into its own pixels (0 without the picture).
    float factor(int index) const;

  private:
    explicit SurfaceImages(SurfaceImages*& slot, int count) : Ary<Image>(count), slot_(slot) {}

    SurfaceImages*& slot_;
    std::vector<int> designWidths_;
};

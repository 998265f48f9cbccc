#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

// One piece of background music streamed from a bundle file. Copies of the handle share
// one stream. While another application's audio plays (Music.h) the operations do
// nothing and isPlaying answers false.
class BackGroundMusic {
  public:
    class Impl;

    BackGroundMusic(const std::string& name, const std::string& extension);

    void play(bool loop);
    void stop();
    bool isPlaying() const;
    void setVolume(float gain);

    // The gain the stream plays at (1.0 until set).
    float getVolume() const;
    // Feeds the sound device; the main loop calls it once per frame (Music.h).
    void update();

  private:
    boost::shared_ptr<Impl> impl;
};

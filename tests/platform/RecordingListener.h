/*
 * Stands in for the application in tests of the host side: each callback becomes a line of text,
 * so that a test can compare a whole sequence, order included, with one list. The full touch and
 * key records are kept beside the lines.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/HostListener.h"

namespace platform::testing {

// Writes down every call as one short line, in order.
class RecordingListener : public HostListener {
  public:
    std::vector<std::string> calls;
    std::vector<TouchRecord> touches;
    std::vector<KeyEvent> keys;
    bool autorotate = true;
    // Whether answer finds a screen to answer; the frames it was asked in.
    bool waitsForAnswer = false;
    std::vector<int64_t> answered;
    // Set by the test before it plays a frame; onTick does not update it.
    int64_t frame = 0;

    void onTick(int64_t frame) override { calls.push_back("tick " + std::to_string(frame)); }
    void onTouch(const TouchRecord& record) override {
        touches.push_back(record);
        // The line shows the first point's action and the number of points; the rest is in
        // touches.
        calls.push_back("touch " + std::to_string(record.actions[0]) + " x" + std::to_string(record.count));
    }
    void onKey(const KeyEvent& event) override {
        keys.push_back(event);
        calls.push_back(std::string(event.pressed ? "key down " : "key up ") + keyName(event.code));
    }
    void onText(const std::string& text) override { calls.push_back("text " + text); }
    void onResignActive() override { calls.push_back("resign"); }
    void onBecomeActive() override { calls.push_back("active"); }
    void onTerminate() override { calls.push_back("terminate"); }
    bool shouldAutorotate(int o) override {
        calls.push_back("should " + std::to_string(o));
        return autorotate;
    }
    void willRotate(int o) override { calls.push_back("will " + std::to_string(o)); }
    void didRotate(int o) override { calls.push_back("did " + std::to_string(o)); }
    bool answer() override {
        // Noted even when nothing waits, so calls counts the questions and answered the accepted
        // ones.
        calls.push_back("answer");
        if (waitsForAnswer) answered.push_back(frame);
        return waitsForAnswer;
    }
    void onResize(int w, int h) override {
        calls.push_back("resize " + std::to_string(w) + "x" + std::to_string(h));
    }
};

} // namespace platform::testing

#pragma once

// Circuit maps written by the bundle tool's course writer from a few lines of
// course description, over a game state whose chip-model table the test
// writes: models 0 to 9, model 3 absent, model 7 with flagged frames 0 and 2.

#include "game/data/TeamFixture.h"

#include "core/ByteArray.h"
#include "game/race/Map.h"
#include "tools/bundle/CourseMap.h"

#include <memory>
#include <string>
#include <vector>

class CourseFixture : public TeamFixture {
  protected:
    void SetUp() override {
        TeamFixture::SetUp();
        std::vector<std::string> rows;
        for (int id = 0; id < 10; ++id) {
            if (id == 3) continue;
            ChipRow row{.id = std::to_string(id), .sebId = id, .flaggedFrames = id == 7 ? "0,2" : ""};
            rows.push_back(row.line());
        }
        load("chips.txt", rows);
        // The flags of model 7's three frames, as a loaded bank gives them.
        g().chips.get(7)->frameFlags = BoolArray(3, 1, 0, 1);
    }
    void TearDown() override {
        g().map = nullptr;
        TeamFixture::TearDown();
    }

    // The course data of a description's lines.
    static std::vector<char> courseBytes(const std::vector<std::string>& lines) {
        std::vector<SourceLine> source;
        for (size_t i = 0; i < lines.size(); ++i)
            source.push_back({static_cast<int>(i) + 1, lines[i]});
        return encodeCourseMap(parseCourseMap("course.txt", source));
    }

    // A map read from the bytes; the map makes the stream that lets go of them.
    static std::unique_ptr<Map> mapOf(const std::vector<char>& bytes) {
        auto map = std::make_unique<Map>();
        map->load(new ByteArray(bytes));
        return map;
    }

    // A grid of rows x columns cells of one legend letter, with the lines
    // before it.
    static std::vector<std::string> grid(std::vector<std::string> head, int columns, int rows,
                                         const std::string& legend = "legend . 0") {
        head.insert(head.begin(), "size " + std::to_string(columns) + " " + std::to_string(rows));
        head.push_back(legend);
        for (int r = 0; r < rows; ++r)
            head.push_back("row " + std::string(static_cast<size_t>(columns), '.'));
        return head;
    }

    // The diamond: a 32 x 32 ring of four straights turning right at every
    // corner, the inner (first) edge at the grid corners (26,6), (26,26),
    // (6,26), (6,6), the outer one three cells further out, the start on the
    // first straight and twelve grid slots behind it.
    static std::vector<std::string> diamond() {
        std::vector<std::string> head = {"start-direction 2", "start-point 320 635", "marker 16,16",
                                         "edge 26,6 26,26 6,26 6,6", "edge 29,3 29,29 3,29 3,3"};
        for (int c = 26; c <= 28; ++c)
            for (int r = 12; r <= 15; ++r)
                head.push_back("slot " + std::to_string(c) + "," + std::to_string(r));
        return grid(head, 32, 32);
    }
};

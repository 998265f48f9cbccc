#pragma once

#include <string>

#include "core/NumArray.h"
#include "core/String.h"
#include "core/Vector.h"
#include "game/screens/MyFormBase.h"

class AppData;
class Human;
class JarInflater;
class ResourceManager;

// The boot screen (form id 0), the first form the program shows. On a first
// start it prepares the record store and saves the default settings; then
// its scheduler task reads the whole bundle into the game state in 34 small
// steps (loadStep), while the screen shows the loading picture, a caption
// with dots and a progress bar. When everything is in, it hands over to the
// title form.
//
// A step that cannot be done (a data file or text entry missing or damaged,
// a table line that does not read) stops the loading: the screen enters
// state 6 and shows the step and the file, the console says the same, and a
// headless run ends with a non-zero status.
class BootForm : public virtual MyFormBase {
  public:
    // The number of loading steps the bar counts (0 to 32); step 33 ends.
    static constexpr int kLoadingSteps = 33;
    static constexpr int kStateFailed = 6;

    // The states' soft-key captions: seven states, both keys blank.
    static Vector<NumArray<int>> stateCaptions;

    BootForm();
    ~BootForm() override;

    int init() override;
    int update() override;
    void paint(Graphics* g) override;
    int resume() override { return 1; }
    int release() override;
    // The boot task: state 0 checks the settings record and enters 2; state 2
    // runs one loading step; 1 once loading is over (or has stopped).
    int run() override;

    // Applies the state's captions, enters it and restarts frameCounter.
    void setState(int n);
    // The first start: three record numbers reserved (sizes 4096, 0 and 0),
    // then the default settings saved as record 0.
    void createSaveStore();
    // One loading step, the one stepIndex names; true after the final one.
    // A step that cannot be done raises (see failStep).
    bool loadStep();
    // The loading picture, the progress bar (progress of total) and the
    // caption, in the design area. Nothing without the loading picture.
    void drawMessage(Graphics* g, const String& caption, int progress, int total);
    // The localised "ｱﾌﾟﾘ起動中" with a dot for each of 4, 8 and 12 below the
    // frame counter.
    static String loadingCaption(int counter);
    // The blue background over the whole view; the origin then moves to the
    // design area.
    void paintBackground(Graphics* g);

    // Appends the 32 pages of the device language to manualPages (English on
    // every device that is not Japanese).
    static void buildManualPages();
    // The people table is built afresh from the kept lines of "charas.txt";
    // then every figure that can be shown is handed to the game state's
    // figure-picture preparation (collectFigures), and the temporary ones go
    // again.
    void prepareHumans();
    // Appends to figures: ten person figures (variants 0-9) per person
    // without flag 16, in id order, then ten vehicle figures (id = body
    // slot + 1000) per car body, then the game state's own figures. A gap in
    // the people table is skipped.
    static void collectFigures(AppData* data, Vector<Human>& figures);

    int frameCounter = 0;
    int animCounter = 0;
    int progressTotal = 0;
    int stepIndex = 0;
    // The text archive, open from step 14 to the final step.
    JarInflater* textPack = nullptr;
    // The loading picture (pack "load").
    ResourceManager* loadingGroup = nullptr;
    // Screen state: 0 before the settings check, 2 loading, 5 loaded, 6
    // stopped.
    int state = 0;

    // Where loading stopped: the step, the file it was reading and why.
    int failedStep = -1;
    std::string failedFile;
    std::string failure;

  private:
    // Steps 0 to 11: the resource groups.
    void loadGroupStep(int step);
    void loadCourses();
    void loadSoundNames();
    void openTextArchive();
    void loadTextStep(int step);
    void finishLoading();
    // The file the step reads, for the failure's report.
    std::string stepFile(int step) const;
    // Loading stops: state 6, the console line, a headless run's exit.
    // file: the damaged file when the failure named one, else the step's own.
    void failStep(int step, const std::string& reason, const std::string& file = std::string());

    long long startMillis = -1;
};

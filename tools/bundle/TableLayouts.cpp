/*
 * Describes the data tables as fixed data: for each one the file name, whether its first column is
 * an id, and its columns with their kinds. The list is built once and shared by every caller. A
 * caller first finds a table by its file name, then asks that layout for a column's position by
 * the column's name. Both searches compare whole names exactly, case included, and report a miss
 * through their result instead of raising an error.
 */
#include "tools/bundle/TableLayouts.h"

namespace {

// Short names keep a table's columns readable as rows below. An entry without SHOWN leaves
// ColumnLayout::shown at its default, false.
constexpr ColumnKind S = ColumnKind::Text;
constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind L = ColumnKind::List;
constexpr ColumnKind LL = ColumnKind::Groups;
constexpr ColumnKind C = ColumnKind::Script;
constexpr bool SHOWN = true;

// The place of an entry is the column's index in the file, so inserting or moving one shifts the
// columns after it. Names must differ within a table, because columnIndex stops at the first
// match. The flag after the file name is true just where the first entry is "id".
std::vector<TableLayout> buildLayouts()
{
    return {
        {"events.txt", true,
            {{"id", I}, {"name", S}, {"value2", I}, {"checkGroup", I}, {"conditions", C}, {"script", C}}},
        {"charas.txt", false,
            {{"name", S, SHOWN}, {"text1", S}, {"value2", I}, {"text3", S}, {"figureDefault", I},
                {"figureImages", L}, {"portraitImage", I}, {"baseFee", I}, {"baseLevel", I}, {"value9", I},
                {"levelUpCostLow", I}, {"levelUpCostHigh", I}, {"baseSkills", L}, {"checkGroup", I},
                {"unlockConditions", C}, {"unlockScript", C}, {"text16", S, SHOWN}, {"list17", C},
                {"releaseText", S, SHOWN}, {"list19", C}, {"text20", S}, {"flags", I}}},
        {"chips.txt", true,
            {{"id", I}, {"name", S}, {"subName", S}, {"value3", I}, {"surface", I}, {"sebId", I}, {"value6", L},
                {"width", I}, {"height", I}, {"value9", I}, {"list10", L}, {"value11", I}, {"text12", S},
                {"list13", L}, {"flaggedFrames", L}, {"flags", I}}},
        {"circuits.txt", true,
            {{"id", I}, {"name", S, SHOWN}, {"subName", S, SHOWN}, {"sound", I}, {"icon", I}, {"mapNumber", I},
                {"surface", I}, {"tileChip", I}, {"scene", I}, {"sceneTrack", I}, {"sceneFrame", I},
                {"text11", S, SHOWN}, {"text12", S, SHOWN}, {"flags", I}}},
        {"entries.txt", false,
            {{"name", S, SHOWN}, {"kind", I}, {"level", I}, {"image", I}, {"grade", I}, {"prize", I},
                {"coolDownWeeks", I}, {"value7", I}, {"races", LL}, {"rivals", LL}, {"checkGroup", I},
                {"unlockConditions", C}, {"unlockScript", C}, {"rewardConditions", C}, {"rewardScript", C},
                {"otherRewardScript", C}, {"subName", S, SHOWN}, {"flags", I}}},
        {"sponsors.txt", true,
            {{"id", I}, {"name", S, SHOWN}, {"category", I}, {"pointsTarget", I}, {"basePayment", I},
                {"levelPayment", I}, {"rewardValue", I}, {"subText", S, SHOWN}, {"checkGroup", I},
                {"unlockConditions", C}, {"unlockScript", C}, {"rewardConditions", C}, {"rewardScript", C},
                {"otherRewardScript", C}, {"text", S, SHOWN}, {"flags", I}}},
        {"teams.txt", true,
            {{"id", I}, {"name", S, SHOWN}, {"teamClass", I}, {"colour", I}, {"text", S, SHOWN}, {"flags", I}}},
        {"carBodies.txt", false,
            {{"name", S, SHOWN}, {"text", S}, {"value2", I}, {"image", I}, {"seatHeight", I}, {"rank", I},
                {"baseParams", L}, {"maxUpgradeLevel", I}, {"upgradeGains", L}, {"maxExpLevel", I},
                {"levelGains", L}, {"upgradeCostRange", L}, {"expRange", L}, {"text2", S}, {"flags", I}}},
        {"drives.txt", false,
            {{"name", S, SHOWN}, {"modifiers", L}, {"text2", S}, {"text3", S}, {"text4", S, SHOWN},
                {"flags", I}}},
        {"items.txt", false,
            {{"name", S, SHOWN}, {"kind", I}, {"icon", I}, {"startCount", I}, {"value4", I}, {"researchCost", I},
                {"rank", I}, {"extraRows", LL}, {"checkGroup", I}, {"unlockConditions", C}, {"unlockScript", C},
                {"resultScript", C}, {"text", S, SHOWN}, {"flags", I}}},
        {"trainings.txt", false,
            {{"name", S, SHOWN}, {"effects", LL}, {"kind", I}, {"value3", I}, {"cost", I}, {"strain", I},
                {"checkGroup", I}, {"unlockConditions", C}, {"unlockScript", C}, {"text", S, SHOWN},
                {"flags", I}}},
        {"parts.txt", false,
            {{"name", S, SHOWN}, {"typeId", I}, {"rank", I}, {"paramRows", LL}, {"maxUpgradeLevel", I},
                {"upgradeCostRange", L}, {"maxExpLevel", I}, {"expRange", L}, {"price", I}, {"images", LL},
                {"text", S, SHOWN}, {"flags", I}}},
        {"partsType.txt", false,
            {{"name", S, SHOWN}, {"icon", I}, {"imageSize", I}, {"startValue1", I}, {"startValue2", I},
                {"values", L}, {"text", S, SHOWN}, {"flags", I}}},
    };
}

} // namespace

// Compares the characters, not the pointers, since one side is a std::string. In "events.txt",
// "checkGroup" gives 3 and "script" gives 5.
int TableLayout::columnIndex(const std::string& name) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (name == columns[i].name) {
            return static_cast<int>(i);
        }
    }
    // Test for this before indexing: converted to size_t, -1 becomes a huge index.
    return -1;
}

const std::vector<TableLayout>& tableLayouts()
{
    // Built at the first call and never changed afterwards, so references and pointers into the
    // list stay valid while the program runs.
    static const std::vector<TableLayout> layouts = buildLayouts();
    return layouts;
}

// The name must be the bare file name: "charas.txt" is found, while "Charas.txt" or a name with a
// folder in front gives null.
const TableLayout* findTableLayout(const std::string& file)
{
    // The loop has to take each layout by reference, because the address of the element itself is
    // returned; that of a copy would dangle.
    for (const TableLayout& layout : tableLayouts()) {
        if (file == layout.file) {
            return &layout;
        }
    }
    return nullptr;
}

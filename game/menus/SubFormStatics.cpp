#include "core/GlobalObjects.h"
#include "engine/resources/ResourceManager.h"
#include "game/menus/SubForm.h"

namespace {

// The holder of the story windows' picture packs, a singleton of the run.
class SpritePackCache : public virtual Object {
  public:
    static constexpr int kPictures = 3;
    ~SpritePackCache() override {
        if (current == this) current = nullptr;
    }
    Ary<ResourceManager> packs{kPictures};
    static SpritePackCache* current;
};

SpritePackCache* SpritePackCache::current = nullptr;

} // namespace

Ary<ResourceManager>& SubForm::spritePackCache() {
    if (SpritePackCache::current == nullptr) {
        SpritePackCache::current = new SpritePackCache();
        instancePool.addElement(SpritePackCache::current);
    }
    return SpritePackCache::current->packs;
}

// In their order of construction; destroyed in the reverse order at the
// program's end.

StringArray SubForm::menuLabels(MENU_LABEL_COUNT, "ｼｽﾃﾑ", "セーブ", "設定変更", "遊び方", "ハイスコア",
                                "ｹﾞｰﾑ終了", "続きから", "最初から", "削除する", "ﾀｲﾄﾙへ", "ﾚｰｽ", "研究",
                                "本部", "ｽﾀｯﾌ", "情報", "試合日程", "ﾁｰﾑ順位", "ｽﾎﾟﾝｻｰ", "ﾚｰｽ", "ｶﾞﾚｰｼﾞ",
                                "人材", "ﾒﾝﾊﾞｰﾘｽﾄ", "新車開発", "ﾊﾟｰﾂ改良", "新技術", "雇用する", "ガレージ",
                                "分解する", "解雇する", "配属替え", "リタイア", "収支情報", "ﾁｰﾑ情報",
                                "車種改良", "ﾊﾟｰﾂ装着", "売却する", "ﾚﾍﾞﾙｱｯﾌﾟ", "訓練する", "ﾒﾝﾊﾞｰﾘｽﾄ",
                                "DOZADDOVU", "草レース", "改良");

const String SubForm::yesNoButtons("はい\tいいえ");

// The score sheet's eleven rows (slot 11 is never read): the points shown
// grow by scoreStep a frame; a row's points are its value x scoreRate / 100.
NumArray<int> SubForm::scoreStep(12, 400, 400, 400, 400, 1000000, 400, 400, 400, 400, 400, 1000000, 0);
NumArray<int> SubForm::scoreRate(12, 30, 3000, 200000, 1500000, 100, 250000, 130000, 32000, 95000, 200, 100,
                                 0);
std::vector<String> SubForm::scoreRowTemplates;
// Page A shows rows 0 to 4, page B rows 5 to 10.
NumArray<int> SubForm::scorePageEnd(2, 5, 11);
// 2: the row's points go on a second line.
NumArray<int> SubForm::scoreRowLines(12, 2, 1, 6, 1, 1, 1, 1, 1, 1, 1, 1, 0);

StringArray SubForm::settingNames;
Ary<StringArray> SubForm::settingOptions;
std::vector<int> SubForm::settingKeys;
BoolArray SubForm::settingInverted;
std::vector<int> SubForm::settingChoiceCounts;
// The settings row of each setting; -1 until the first set-up (the rotation
// row stays -1 on a device without it).
int SubForm::screenRow = -1;
int SubForm::speedRow = -1;
int SubForm::bgmRow = -1;
int SubForm::seRow = -1;
int SubForm::currencyRow = -1;
int SubForm::rotationRow = -1;
int SubForm::speedUnitRow = -1;

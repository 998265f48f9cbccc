// The painters of the message box, the conversation, the event scene and
// the notice of a newly available record.
#include <algorithm>
#include <climits>
#include <string>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/surfaces/GameView.h"
#include "engine/text/TextLayout.h"
#include "game/data/AppData.h"
#include "game/data/CarData.h"
#include "game/data/Character.h"
#include "game/data/DriveData.h"
#include "game/data/PartsData.h"
#include "game/data/PartsTypeData.h"
#include "game/data/SponsorData.h"
#include "game/data/draw/SpriteBanks.h"
#include "game/menus/DialogScreens.h"
#include "game/menus/SubForm.h"

namespace {

// Turns the state that the updates in DialogSteps leave in a SubForm into one painted frame, and
// registers the buttons in the same pass. Sprites come from the shared packs or from the form's
// own picture pack, through two helpers that differ in how the frame is chosen. The event scene
// and the notice share one painter, which does more than read: each paint moves the scene's
// picture and the bounce of its figures on, while the roll of the text follows the count kept by
// the updates.
constexpr int kModeSave = 11;
constexpr int kModeNotice = 53;
constexpr int kSaved = 2;
constexpr int kRowButton = 3;
constexpr int kScreenButton = 4;
constexpr int kTalkButton = 2;

// The message box: its buttons 72 apart, the row centred on x 120.
constexpr int kButtonPitch = 72;
constexpr int kButtonTextColour = 0x070707;
constexpr int kBoxTextColour = 0x060606;

// Banks of the common pack and of a picture pack.
constexpr int kTalkFrameBank = 3;
// DialogSteps steps this same bank and the painters draw the frame it stands on, so both files
// must name the same bank.
constexpr int kContinueBank = 4;
constexpr int kIconBank = 8;
constexpr int kDriveBank = 18;
constexpr int kPictureBank = 0;
constexpr int kFigureBank = 1;
constexpr int kSideBank = 2;
constexpr int kPartBank = 3;
constexpr int kMechanicPose = 8;
constexpr int kPersonPose = 1;
constexpr int kMechanicFlag = 8;

constexpr int kPictureTextColour = 0x252336;
// The text of the event scene and the notice rolls down 3 pixels an update
// of the page (its update counts them); the continue marker shows once the
// window has opened.
constexpr int kRollStep = 3;
constexpr int kRollDone = 49;
// DialogSteps holds the same number and ignores select until its count has passed it. Change both
// together, or the marker and the moment select starts to work drift apart.
constexpr int kOpeningUpdates = 16;

// The bounce of the event picture's figures (pixels added to y), by picture
// 0 and 1, each figure two paints a step.
constexpr int kBounceSteps = 25;
constexpr int kBounce[2][kBounceSteps] = {
    {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 3, 2, 1, 0},
    {0, 0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6, 7, 7, 6, 5, 4, 3, 2, 1, 1, 1, 2, 3},
};

struct NoticeKind {
    const char* title;
    // The <0> is where the localized name returned by paintNoticeKind is formatted in.
    const char* text;
};
// By the notice's kind: 0 a car body, 1 a drive type, 2 a part, 3 a sponsor.
constexpr NoticeKind kNoticeKinds[] = {
    {"新しい車種", "新しい車種\n<co=3c64c8><0></co>が\n開発可能になりました!!"},
    {"新しい駆動方式", "新しい駆動方式\n<co=3c64c8><0></co>が\n使用可能になりました!!"},
    {"新しいパーツ", "新しいパーツ\n<co=3c64c8><0></co>が\n使用可能になりました!!"},
    {"新しいスポンサー", "新しいスポンサー\n<co=3c64c8><0></co>と\n知り合いました!!"},
};

// Draws the frame the bank's own animation stands on. Nothing here moves that animation; for the
// continue marker DialogSteps does.
void drawCurrent(Graphics* g, ResourceManager* pack, int bank, int x, int y, int track = -1) {
    drawSpriteFrame(g, pack, bank, spriteCurrentFrame(pack, bank), x, y, track);
}

// Draws the frame belonging to counter: the form's tick for a running animation, or a fixed number
// such as a drive type or an icon code for a still one.
void drawAt(Graphics* g, ResourceManager* pack, int bank, long long counter, int x, int y, int track = -1) {
    drawSpriteFrame(g, pack, bank, spriteFrameAt(pack, bank, counter), x, y, track);
}

// A person as a portrait (the resident pack's frame with the person's own
// picture) or, without one, as a figure.
void drawPerson(SubForm& form, Graphics* g, Character* person, int x, int y, bool inTeamColour) {
    AppData* app = form.appData;
    const int tick = form.frameCount;
    if (person->portraitImage != -1) {
        app->drawSebWithImage(g, x, y, 0, spriteFrameAt(app->residentPack, 0, tick), person->portraitImage);
    } else if (inTeamColour) {
        // The team colour reaches only this branch: a portrait ignores it, and without the colour
        // the person's flag chooses the pose.
        app->drawFigureLayer(g, x, y, kPersonPose, app->getAnimFrame(kPersonPose, tick), person->id, 0,
                             app->getTeamColour(0));
    } else {
        const int pose = person->hasFlag(kMechanicFlag) ? kMechanicPose : kPersonPose;
        app->drawCharacter(g, x, y, pose, app->getAnimFrame(pose, tick), person->id);
    }
}

// The notice's picture of its kind and the name of the record it tells of.
String paintNoticeKind(SubForm& form, Graphics* g, ResourceManager* pack, int kind, int id) {
    AppData* app = form.appData;
    const int tick = form.frameCount;
    switch (kind) {
    case 0: {
        CarData* body = DialogScreens::recordAt(app->carBodies, id);
        if (body == nullptr) return String("");
        app->drawCar(g, 120, 122, body, 4, app->getTeamColour(0), -1, tick);
        return body->name;
    }
    case 1: {
        // The id itself serves as the frame counter, so this icon is drawn even when the table has
        // no record to give a name.
        drawAt(g, app->roomPack, kDriveBank, id, 108, 82);
        DriveData* drive = DialogScreens::recordAt(app->drives, id);
        return drive != nullptr ? drive->name : String("");
    }
    case 2: {
        drawCurrent(g, pack, kPartBank, 120, 122);
        PartsData* part = DialogScreens::recordAt(app->parts, id);
        if (part == nullptr) return String("");
        // Half the type's imageSize is added to the y, so a size of 24 puts the icon at 121. A
        // part without a type still gives its name.
        if (PartsTypeData* type = part->getPartsType())
            drawAt(g, app->comPack, kIconBank, type->icon, 112, 109 + type->imageSize / 2, 1);
        return part->getName();
    }
    case 3: {
        SponsorData* sponsor = DialogScreens::recordAt(app->sponsors, id);
        if (sponsor == nullptr) return String("");
        // rewardValue is read as an index into the characters; when it finds nobody, the icon and
        // the name still appear.
        if (Character* contact = DialogScreens::recordAt(app->characters, sponsor->rewardValue))
            drawPerson(form, g, contact, 129, 123, true);
        drawAt(g, app->comPack, kIconBank, sponsor->categoryCode, 103, 107);
        return sponsor->name;
    }
    default:
        return String("");
    }
}

// The text is laid out at full size each time and only the clip grows. The clip stays set on
// return, so the caller has to replace or clear it.
void drawRollingText(Graphics* g, const String& text, int rolled) {
    g->setClip(28, 146, 182, static_cast<float>(rolled));
    TextLayout::drawText(g, text, 28, 146, 182, 44, kPictureTextColour, 4, 0x22);
}

} // namespace

void DialogScreens::paintMessageBox(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    app->drawWindow(g, 210, 110, 0, String("メッセージ"));
    app->drawWindowFrame(g, 26, 90, 213, 148);
    TextLayout::drawText(g, form.title, 26, 90, 187, 52, kBoxTextColour, 6, 0x22);
    // While saving runs there is only the text; the buttons are neither drawn nor registered until
    // the phase reaches kSaved.
    if (form.mode == kModeSave && form.phase != kSaved) return;
    Font* font = g->getFont();
    int widest = 0;
    for (const String& label : form.choices)
        widest = std::max(widest, font != nullptr ? font->stringWidth(label) : 0);
    const int bw = widest + 2;
    const int hw = bw / 2;
    const int n = static_cast<int>(form.choices.size());
    for (int i = 0; i < n; ++i) {
        // Two buttons centre on 84 and 156, three on 48, 120 and 192.
        const int cx = 120 + kButtonPitch * i - (kButtonPitch * n - kButtonPitch) / 2;
        const int left = cx - hw;
        if (i == form.cursor) {
            g->setColor(AppData::textButtonFillColour);
            g->fillRect(left - 9, 153, bw + 18, 16);
        }
        // The pressable area reaches 23 pixels beyond the label on each side, the highlight only
        // 9. The key carries the index i, counted as form.cursor is.
        GameView::addButton(g, kRowButton, left - 23, 144, bw + 46, 34,
                            MyFormBase::makeKey(SubForm::KEY_CURSOR, i));
        // Set again for each label, because the highlight's fill has just changed the colour.
        g->setColor(i == form.cursor ? AppData::textButtonTextColour : kButtonTextColour);
        g->drawString(form.choices[static_cast<size_t>(i)], cx, 155, 2);
    }
}

void DialogScreens::paintConversation(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    Character* person = app->characters.get(form.speaker);
    app->drawWindow(g, 204, 132, 0, String("会話ウィンドウ"));
    app->drawWindowFrame(g, 26, 81, 213, 158);
    drawCurrent(g, app->comPack, kTalkFrameBank, 166, 156);
    if (form.textLayout != nullptr) {
        form.textLayout->draw(g, 36, 90);
        // The marker waits for the whole page, since until then select only completes the text.
        if (form.textLayout->isAllShown()) drawCurrent(g, app->comPack, kContinueBank, 201, 151);
    }
    if (person != nullptr) {
        g->setColor(kButtonTextColour);
        g->drawString(person->name, 104, 166, 2);
        drawPerson(form, g, person, 186, 179, false);
    }
    GameView::addScreenButton(kTalkButton);
}

void DialogScreens::paintPictureWindow(SubForm& form, Graphics* g) {
    AppData* app = form.appData;
    // A covered window also stands still: its picture and bounce counters are not moved on below.
    if (!app->isCurrentForm(&form)) return;
    const bool notice = form.mode == kModeNotice;
    // The tab must lie within tabValues, as at() throws otherwise. The value found is both the
    // slot of the picture's pack and the number that selects a bounce row.
    const int picture = form.tabValues.at(static_cast<size_t>(form.tab));
    ResourceManager* pack = form.resourceManagers.get(picture);
    // A notice lacking its values gets -1 here, which leads to an empty title and no text.
    const int kind = notice && !form.values.empty() ? form.values[0] : -1;
    const int id = notice && form.values.size() > 1 ? form.values[1] : -1;
    const bool knownKind = kind >= 0 && kind < static_cast<int>(std::size(kNoticeKinds));
    const char* title = !notice ? "イベント" : knownKind ? kNoticeKinds[kind].title : "";

    app->drawWindow(g, 200, 170, 0, String(title));
    app->drawWindowFrame(g, 26, 54, 212, 199);
    drawSpriteFrame(g, pack, kPictureBank, notice ? 0 : form.pictureFrame, 29, 58);
    if (!notice) {
        // Moved on after drawing, one frame a paint, wrapping at the end; a bank without frames
        // keeps 0 and avoids a division by zero.
        const int frames = spriteFrameCount(pack, kPictureBank);
        form.pictureFrame = frames > 0 ? (form.pictureFrame + 1) % frames : 0;
    }
    // The count is capped before multiplying, as it may grow up to INT_MAX. Update 5 shows 15
    // pixels, 16 shows 48, and 17 gives 51, which the next line cuts to 49.
    const int shown = std::min(form.animStep, kOpeningUpdates + 1) * kRollStep;
    const int rolled = shown > kRollDone - 1 ? kRollDone : shown;
    const int tick = form.frameCount;

    if (!notice) {
        drawRollingText(g, form.tabTexts.at(static_cast<size_t>(form.tab)), rolled);
        // Takes the place of the text's clip and keeps the figures inside the picture, from y 59
        // to 137.
        g->setClip(30, 59, 178, 78);
        // kBounce has rows for these two pictures only.
        if (picture == 0 || picture == 1) {
            const int* bounce = kBounce[picture];
            for (size_t u = 0; u < form.values4.size(); ++u) {
                const int v = form.values4[u];
                // A negative count holds the first step, so it works as a delay. A count of 30
                // gives step 15, which is 0 in picture 0, and from 48 on the last step stays.
                const int step = v < 0 ? 0 : std::min(v / 2, kBounceSteps - 1);
                drawSpriteFrame(g, pack, kFigureBank, static_cast<int>(u), 74 + 46 * static_cast<int>(u),
                                138 + bounce[step]);
                if (v < INT_MAX) form.values4[u] = v + 1;
            }
            drawAt(g, pack, kSideBank, tick, 45, 136);
            drawAt(g, pack, kSideBank, tick, 195, 136);
        }
    } else {
        drawCurrent(g, pack, kFigureBank, 120, 98);
        // The figures come before the text here, because the text's clip would cut them off.
        const String name = paintNoticeKind(form, g, pack, kind, id);
        drawAt(g, pack, kSideBank, tick, 60, 136);
        drawAt(g, pack, kSideBank, tick, 180, 136);
        if (knownKind)
            drawRollingText(
                g, MyFormBase::format(String(kNoticeKinds[kind].text), MyFormBase::localize(name)), rolled);
    }
    // The marker sits at y 201, below the text's clip, which ends at 195 at most.
    g->clearClip();
    if (form.animStep > kOpeningUpdates) drawCurrent(g, app->comPack, kContinueBank, 203, 201);
    GameView::addScreenButton(kScreenButton);
}

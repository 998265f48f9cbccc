#pragma once

#include "core/Ary.h"
#include "core/Runnable.h"
#include "core/String.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Seb.h"

#include <vector>

class ByteArray;
class Graphics;
class InputStream;
class JarInflater;

// One resource group: the images and sprite banks of one resource pack, addressed by id and
// listed by the pack's index files ("img.inf", "seb.inf", "snd.inf" by default). Each index
// line is "id<TAB>entry" or just "entry" (the next free id); an image entry is
// "file[,kind]" with kind "bin" (the entry's text names the picture), "res" (a picture known
// by the pack folder and file name) or anything else (the bytes are decoded). An image file
// N gets the chip table of the entry N minus its last three characters plus "opt".
//
// Loading runs at once in open, or one step per scheduler call. An entry that fails writes
// "loadImageに失敗:" and its file name (images) or "loadSebに失敗:", its file name and the
// reason (sprite banks) and the load goes on with the next one.
//
// Once everything is in, the group's references are checked: a sprite bank whose image part
// names a picture beyond the group's picture list, whose keys lie outside its frames, or a
// chip table whose piece names such a picture refuses the whole pack (the load raises a
// plain text naming the bank or picture and the number; the opener names the pack), so that
// no drawing meets it later. A group read without a picture index (an empty index name) has its
// pictures elsewhere, and a group whose bank parts are picture codes of their own (the
// figure packs) turns the picture check off with setCodedParts.
class ResourceManager : public virtual Runnable {
  public:
    static constexpr int kImages = 0;
    static constexpr int kSebs = 1;
    static constexpr int kSounds = 2;
    // The image step gives the scheduler back its turn after more than this many bytes.
    static constexpr int kChunkBytes = 32768;
    // Written ids above this are refused (an id sizes the group's lists).
    static constexpr int kMaxId = 65535;

    // Each non-null name replaces that table's index file; an empty one skips the table.
    ResourceManager(const String* imgIndex, const String* sebIndex, const String* sndIndex);
    explicit ResourceManager(const String& name);
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
    ~ResourceManager() override;

    void open(const String& packPath, bool async);
    void open(ByteArray* packData, bool async);
    void readIndexes(JarInflater* source);
    void setEntries(int table, const std::vector<String>& lines);
    bool load(JarInflater* source, bool async);
    int run() override;
    bool isLoaded() const { return loaded; }
    // An entry that cannot be loaded is said on the console and the load goes
    // on without it; refusing, the load stops there and raises the text
    // "the picture NAME: reason" (or "the sprite bank ..."), as a bank that
    // names what the pack lacks does.
    void refuseFailedEntries(bool refuse) { refuseFailures = refuse; }
    void release();

    // The frame is counter modulo the frame count, counted back from the
    // last frame for a counter below zero.
    void drawSeb(Graphics* g, float x, float y, int sebId, int counter);
    void drawSeb(Graphics* g, float x, float y, int sebId);
    void drawSebTrack(Graphics* g, float x, float y, int sebId, int counter, int track);
    static Seb* createSeb(InputStream* in);
    // The banks' image parts name pictures of their own coding (the figure packs): only
    // their frames are checked at load.
    void setCodedParts(bool coded) { codedParts = coded; }

    const std::vector<String>& getEntries(int table) const { return entries.at(static_cast<size_t>(table)); }
    const std::vector<int>& getIds(int table) const { return ids.at(static_cast<size_t>(table)); }
    int getState() const { return state; }
    int getChunkBytes() const { return chunkBytes; }
    static const String& getIndexName(int table);

    String name;
    Ary<Image> images;
    Ary<Seb> sebs;

  private:
    void startLoad(JarInflater* source, bool async);
    void parseStep();
    // False when the step stopped early to give the scheduler its turn back.
    bool imageStep(JarInflater* source, bool async);
    void sebStep(JarInflater* source);
    void orderStep();
    void chipStep(JarInflater* source);
    void finish();
    bool loadable(const String& line) const;
    void failEntry(const char* what, const std::string& file, const std::string& reason);
    void failImage(const std::string& file, const std::string& reason);
    void failSeb(const std::string& file, const std::string& reason);
    // Raises the refusal of the pack when a bank or chip table names what the group lacks.
    void checkReferences() const;

    JarInflater* pack = nullptr;
    int state = 0;
    int cursor = 0;
    int chunkBytes = 0;
    std::vector<std::vector<int>> ids;
    std::vector<std::vector<String>> entries;
    bool loaded = false;
    bool pictureIndexSkipped = false;
    bool codedParts = false;
    bool refuseFailures = false;
};

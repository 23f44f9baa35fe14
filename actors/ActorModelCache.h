#pragma once
// The one cache of actor models. Each model, animation set and texture is read once from
// the game data; the cache keeps that master copy and hands out a clone per request
// (actors, sequences, models) or the shared object (body sets and most textures). It
// turns a class and gender, a mob, ride, mover or pet id into a ready animated model,
// keeps the KF sequences of the player classes for actors to pick up when they first play
// an action, and holds the appearance parts the character shape assembles (faces, eyes,
// hair, item models and textures, upgrade effects, quest markers, mini-house models).
//
// Keys: class line << 24 | gender << 16 | a 16-bit number; any class id is mapped to its
// line (the first id of its group of five) first. Entries are added on demand and leave
// only through the release operations. Appearance files that do not load are remembered
// as missing until a release, so that a missing face, eye or item file is not read again
// on every request.

#include "actors/CharSet.h"
#include "engine/core/NiPointer.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

class DataRow;
class NiActorManager;
class NiControllerSequence;
class NiNode;
class NiObject;
class NiSourceTexture;
class NiTimeController;

class ActorModelCache {
public:
    enum Mode : int { MODE_GAME = 0, MODE_SELECT = 1, MODE_CREATE = 2 };
    // The stand every game-mode actor starts with.
    static constexpr std::uint32_t kStartSequence = 801100;
    static constexpr std::uint8_t kNoBasicSet = 7;

    ActorModelCache();
    ~ActorModelCache();
    ActorModelCache(const ActorModelCache&) = delete;
    ActorModelCache& operator=(const ActorModelCache&) = delete;

    // The one living instance, or null.
    static ActorModelCache* GetInstance() { return ms_pkInstance; }

    // --- class lines and folders ---------------------------------------------------------
    // 1, 6, 11, 16, 21, 26 for the ids of their groups (26 and 27 for the last); 0 else.
    static std::uint8_t GetClassLine(std::uint8_t classId);
    // 0-5 by class line (1, 11, 6, 16, 21, 26 give 0, 1, 2, 3, 4, 5); 7 for none.
    static std::uint8_t GetBasicSetIndex(std::uint8_t classId);
    // The folder name of the class's line from ClassName.zrn; empty without the row.
    static std::string GetClassFolderName(std::uint8_t classId);
    // The set number ChrBasicEquip.zrn gives the basic-set index for the gender; 0 when none.
    static std::uint8_t FindBasicSet(std::uint8_t index, std::uint8_t gender);
    static std::uint32_t MakeKey(std::uint8_t classId, std::uint8_t gender, std::uint16_t number) {
        return static_cast<std::uint32_t>(GetClassLine(classId)) << 24 |
               static_cast<std::uint32_t>(gender) << 16 | number;
    }

    // --- actors ------------------------------------------------------------------------
    // A clone of the class's actor in the mode (0 game, 1 character select, 2 creation),
    // loaded on first use. The key carries no mode: the screens that switch modes release
    // the player actors first.
    NiPointer<NiActorManager> GetPlayerActor(std::uint8_t classId, std::uint8_t gender, int mode);
    NiPointer<NiActorManager> FindPlayerActor(std::uint8_t classId, std::uint8_t gender) const;
    // A clone of the stored sequence of the class's game-mode actor; null when either is missing.
    NiPointer<NiControllerSequence> GetSequence(std::uint8_t classId, std::uint8_t gender,
                                                std::uint32_t sequenceId) const;
    NiPointer<NiActorManager> GetMobActor(std::uint16_t mobId);
    NiPointer<NiActorManager> GetMountActor(std::uint16_t rideId);
    NiPointer<NiActorManager> GetMoverActor(std::uint32_t moverId);
    NiPointer<NiActorManager> GetPetActor(std::uint32_t petId);
    NiPointer<NiActorManager> GetLetterWingActor();

    // --- body sets ---------------------------------------------------------------------
    // The cached set itself; set 0 is the class's base model. A set that binds no part is
    // kept with level count 0.
    CharSet* GetCharSet(std::uint8_t classId, std::uint8_t gender, std::uint16_t setNumber);
    CharSet* FindCharSet(std::uint8_t classId, std::uint8_t gender, std::uint16_t setNumber) const;

    // --- preloads and release -----------------------------------------------------------
    bool LoadDamageShake();
    NiTimeController* GetDamageShakeController() const { return m_spDamageShake; }
    NiNode* GetDamageShakeTarget() const { return m_spDamageShakeTarget; }
    // The body of the line's game-mode actor, stored under its ChrBasicEquip set number.
    bool PreloadBasicSet(std::uint8_t classLine, std::uint8_t gender);
    // Start-up: the damage shake, then the basic set of every line and gender (male first);
    // false at the first failure.
    bool PreloadClassModels();
    // Sets 0-4 of both genders, 10-22 male, 10-19 female and 255 of both; true.
    bool PreloadClassSets(std::uint8_t classId);
    // Game start: the class sets of every line, the hair models, the face textures and the
    // default mini-house model; true.
    bool PreloadForGame();
    void ReleasePlayerActors();
    void ReleaseAll();
    // The application's shut-down.
    void Clear() { ReleaseAll(); }
    bool IsPreloaded() const { return m_bPreloaded; }

    // The KF sequence of an action code for an actor of a class and gender: the cached
    // sequence of the class when there is one, else read from the KF file the actor's
    // animation set names for the code; null when neither has it. The caller stores it.
    static NiPointer<NiControllerSequence> LoadActionSequence(NiActorManager* manager,
                                                              std::uint8_t classId,
                                                              std::uint8_t gender,
                                                              std::uint32_t code);

    // --- appearance assets -------------------------------------------------------------
    // Share codes of part names: 0 the class folder of the gender, 1 "_C" every class and
    // gender, 2 "_S" every class of one gender, 3 "_G" one weapon group of one gender.
    static int BuildSharedPartPath(std::string& relative, bool nif, std::string_view name,
                                   std::uint8_t gender, std::uint8_t classId);
    // Folds a class and gender by the share code of `relative` (as built above).
    static void FoldSharedKey(int shareCode, const std::string& relative, std::uint8_t& classId,
                              std::uint8_t& gender);

    NiPointer<NiNode> GetFaceModel(std::uint8_t classId, std::uint8_t gender, std::uint8_t number);
    NiSourceTexture* GetFaceTexture(std::uint8_t classId, std::uint8_t gender, std::uint8_t number);
    // Falls back to eye texture 0 of the class and gender when the number has no file.
    NiSourceTexture* GetEyeTexture(std::uint8_t classId, std::uint8_t gender, std::uint8_t number);
    NiSourceTexture* GetHairDetailTexture(std::uint8_t key, std::string_view name);
    NiPointer<NiNode> GetHairModel(std::uint8_t classId, std::uint8_t gender, std::uint8_t hairId,
                                   std::uint8_t part, std::string_view modelName,
                                   std::string_view textureName);
    void ApplyPartTexture(NiNode* node, std::uint8_t gender, std::uint8_t classId,
                          std::string_view textureName);
    // Looks the part's texture up among the loaded part textures only.
    NiSourceTexture* GetHairPartTexture(const DataRow& hairRow, std::uint8_t classId,
                                        std::uint8_t gender, int part) const;
    // Gender 255: the shared model of the item folder itself.
    NiPointer<NiNode> GetItemModel(std::uint16_t viewId, std::uint8_t gender);
    NiPointer<NiSourceTexture> GetItemTexture(std::string_view name, std::uint8_t gender);
    NiPointer<NiNode> GetSubItemModel(std::string_view modelName, std::uint8_t classId,
                                      std::uint8_t gender, std::string_view textureName);
    NiSourceTexture* GetSetTexture(std::uint8_t classId, std::uint8_t gender, std::uint16_t viewId);
    NiObject* GetUpgradeTexEffect(std::uint8_t level);
    NiPointer<NiNode> GetQuestMark(int kind);
    NiPointer<NiNode> GetMiniHouseModel(std::uint16_t id);
    bool PreloadHairModels();
    bool PreloadFaceTextures(std::uint8_t classId);

    // Entry counts, for tests and diagnostics.
    std::size_t GetPlayerActorCount() const { return m_kPlayerActors.size(); }
    std::size_t GetCharSetCount() const { return m_kCharSets.size(); }
    std::size_t GetPartTextureCount() const { return m_kPartTextures.size(); }
    std::size_t GetHairModelCount() const { return m_kHairModels.size(); }
    std::size_t GetMissingFileCount() const { return m_kMissingFiles.size(); }

private:
    using ActorMap = std::unordered_map<std::uint32_t, NiPointer<NiActorManager>>;
    using SequenceMap = std::map<std::uint32_t, NiPointer<NiControllerSequence>>;
    template <class T> using IdMap = std::unordered_map<std::uint32_t, NiPointer<T>>;
    template <class T> using TextMap = std::map<std::string, NiPointer<T>, std::less<>>;

    // The game-mode steps: the model from the set's model path, then every sequence of
    // the set kept in the sequence store and the start sequence installed.
    void LoadGameActor(std::uint8_t classId, std::uint8_t gender, NiActorManager* manager);
    // Loads an actor from "<folder>\<folder>.kfm" below the character folder with the
    // optional texture "<folder>\<texture>.dds", scaled; stored under the id in `map`.
    NiPointer<NiActorManager> LoadTexturedActor(ActorMap& map, std::uint32_t id,
                                                std::string_view folder, std::string_view texture,
                                                float scale);
    NiSourceTexture* LoadTextureInto(IdMap<NiSourceTexture>& map, std::uint32_t key,
                                     const std::string& path, const char* name);
    NiSourceTexture* LoadPartTexture(TextMap<NiSourceTexture>& map, const std::string& relative);
    // Appearance files: a file that did not load is remembered and not read again until
    // the cache is released.
    NiPointer<NiNode> LoadAppearanceModel(const std::string& path);
    NiPointer<NiSourceTexture> ReadAppearanceTexture(const std::string& path);
    // A clone of the model stored under the key, else of the model loaded from the path,
    // named and stored.
    template <class Map, class Key>
    NiPointer<NiNode> CloneOrLoadModel(Map& map, const Key& key, const std::string& path,
                                       const char* name);
    CharSet* LoadCharSet(std::uint8_t classId, std::uint8_t gender, std::uint16_t setNumber,
                         bool keepUnbound);

    static ActorModelCache* ms_pkInstance;
    bool m_bPreloaded = false;

    ActorMap m_kPlayerActors;
    ActorMap m_kMobActors;
    ActorMap m_kMountActors;
    ActorMap m_kMoverActors;
    ActorMap m_kPetActors;
    std::map<const NiActorManager*, SequenceMap> m_kSequenceStore;
    NiPointer<NiActorManager> m_spLetterWing;
    IdMap<CharSet> m_kCharSets;
    NiPointer<NiTimeController> m_spDamageShake;
    NiPointer<NiNode> m_spDamageShakeTarget;

    IdMap<NiNode> m_kMiniHouseModels;
    IdMap<NiNode> m_kQuestMarks;
    IdMap<NiNode> m_kHairModels;
    IdMap<NiNode> m_kFaceModels;
    IdMap<NiNode> m_kItemModels;
    IdMap<NiObject> m_kUpgradeEffects;
    TextMap<NiNode> m_kSubItemModels;
    TextMap<NiSourceTexture> m_kSubItemTextures;
    TextMap<NiSourceTexture> m_kItemTextures;
    TextMap<NiSourceTexture> m_kMiniHouseTextures;
    TextMap<NiSourceTexture> m_kPartTextures;
    IdMap<NiSourceTexture> m_kFaceTextures;
    IdMap<NiSourceTexture> m_kSetTextures;
    IdMap<NiSourceTexture> m_kHairDetailTextures;
    IdMap<NiSourceTexture> m_kEyeTextures;
    std::set<std::string, std::less<>> m_kMissingFiles;
};

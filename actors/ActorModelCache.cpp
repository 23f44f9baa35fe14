/*
 * Loads character, mob, mount, mover and pet models once and keeps them as masters for the life of
 * the cache or until a release. Actor getters hand out clones, so a caller can animate its copy
 * without touching the master, while body sets are returned as the cached objects themselves. For
 * game mode the player actor is built in steps: the manager is made without its files, then
 * LoadGameActor adds the model and fills a store of sequences, from which GetSequence and
 * LoadActionSequence clone. Preloads fill the same maps the getters search, so a later request
 * finds the entry there. ReleasePlayerActors and ReleaseAll empty these maps, after which the
 * getters load from file again.
 */
#include "actors/ActorModelCache.h"

#include "actors/ActorModelCacheFolders.h"
#include "actors/ResetTexture.h"
#include "data/ActorTables.h"
#include "data/RowScanTables.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiKFMTool.h"
#include "engine/animation/NiTransformController.h"
#include "engine/core/NiCloneContext.h"
#include "engine/core/NiLight.h"
#include "engine/core/NiNode.h"
#include "engine/core/NiSceneHelpers.h"
#include "engine/core/NiSourceTexture.h"
#include "engine/core/NiStream.h"
#include "world/WdSceneSearch.h"

#include <map>
#include <memory>
#include <vector>

ActorModelCache* ActorModelCache::ms_pkInstance = nullptr;

namespace {

// Field offsets of the rows the actor entries read.
constexpr std::size_t kMobViewTexture = 66;
constexpr std::size_t kRideFolder = 98;
constexpr std::size_t kRideTexture = 164;
constexpr std::size_t kCacheMoverMainName = 4;
constexpr std::size_t kMoverViewFolder = 64;
constexpr std::size_t kMoverViewTexture = 96;
constexpr std::size_t kPupMainName = 4;
// The pet view's model folder, texture and scale follow its portrait name.
constexpr std::size_t kPupViewFolder = 96;
// Folder, texture and scale lie back to back, each text taking 32 bytes: 96 + 32 = 128 and 128 +
// 32 = 160.
constexpr std::size_t kPupViewTexture = 128;
// A 16-bit size in thousandths: 1500 means a scale of 1.5.
constexpr std::size_t kPupViewScale = 160;
constexpr std::size_t kRowText = 32;

template <class T> NiPointer<T> ActorCacheClone(T* master) {
    if (!master) {
        return nullptr;
    }
    // The copy type is a static default that other code may have changed, so it is set again
    // before each clone. Exact copies keep the object names, which lookups by name depend on.
    NiCloneContext::SetDefaultCopyType(COPY_EXACT);
    return static_cast<T*>(master->Clone());
}

NiPointer<NiActorManager> ActorCacheCloneActor(NiActorManager* master) {
    if (!master) {
        return nullptr;
    }
    NiCloneContext::SetDefaultCopyType(COPY_EXACT);
    return master->Clone();
}

// Switches off every light at or below the object.
void ActorCacheLightsOff(NiAVObject* object) {
    if (auto* light = NiDynamicCast<NiLight>(object)) {
        light->SetSwitchState(false);
    }
    if (auto* node = NiDynamicCast<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            // The array count covers slots, not children, and an empty slot gives null.
            if (NiAVObject* child = node->GetAt(i)) {
                ActorCacheLightsOff(child);
            }
        }
    }
}

// The actor manager of the KFM file, made while textures drop their pixel data once the
// renderer holds them.
NiActorManager* ActorCacheCreate(const std::string& path, bool loadFiles) {
    // The release setting is global, so the caller's value is saved here and put back after the
    // load; otherwise later textures would lose their pixel data too.
    const bool release = NiSourceTexture::GetReleasePixelDataAfterUpload();
    NiSourceTexture::SetReleasePixelDataAfterUpload(true);
    NiActorManager* manager = NiActorManager::Create(path.c_str(), false, loadFiles, nullptr);
    NiSourceTexture::SetReleasePixelDataAfterUpload(release);
    return manager;
}

// Table rows write "-" for no text, so it counts as empty.
bool ActorCacheUsableText(std::string_view text) {
    return !text.empty() && text != "-";
}

// Only 1 selects the male folder; any other value takes "-f".
const char* ActorCacheGenderSuffix(std::uint8_t gender) {
    return gender == 1 ? "-m" : "-f";
}

// Scans the rows in order and returns the first exact match, or an empty row when there is none.
DataRow ActorCacheFindByText(const CDataReader& reader, std::size_t offset, std::string_view name) {
    for (std::uint32_t i = 0; i < reader.GetRowCount(); ++i) {
        const DataRow row = reader.GetRow(i);
        if (row.Text(offset, kRowText) == name) {
            return row;
        }
    }
    return {};
}

// Sequence `index` of the KF file at `path`, the loaded file kept in `files` for the next
// sequence of the same file when taking a sequence leaves the file's objects unchanged;
// null when the file cannot be read or holds no such sequence.
NiControllerSequencePtr ActorCacheLoadSequence(
    std::map<std::string, std::unique_ptr<NiStream>>& files, const std::string& path,
    unsigned int index) {
    auto found = files.find(path);
    if (found == files.end()) {
        auto stream = std::make_unique<NiStream>();
        if (!stream->Load(path.c_str())) {
            // The null stream is stored under its path as a mark of failure, so further sequences
            // of the same file do not try the disk again.
            stream.reset();
        }
        found = files.emplace(path, std::move(stream)).first;
    }
    if (!found->second) {
        return nullptr; // not readable: once is enough to know
    }
    // The sequence has to be taken before the erase below, which destroys the stream and ends the
    // use of the iterator.
    NiControllerSequencePtr sequence = NiControllerSequence::LoadFromStream(*found->second, index);
    if (!NiControllerSequence::LoadsUnchangedFrom(*found->second)) {
        files.erase(found); // read again for the next sequence
    }
    return sequence;
}

} // namespace

ActorModelCache::ActorModelCache() {
    // The first cache made becomes the instance; a later one leaves it in place, and the
    // destructor clears the pointer only for the cache that holds it.
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

ActorModelCache::~ActorModelCache() {
    ReleaseAll();
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}

std::uint8_t ActorModelCache::GetClassLine(std::uint8_t classId) {
    if (classId >= 1 && classId <= 25) {
        // Integer division rounds down to the first class of a group of five: 8 gives 7 / 5 * 5 +
        // 1 = 6, and 25 gives 21.
        return static_cast<std::uint8_t>((classId - 1) / 5 * 5 + 1);
    }
    // 0 and ids above 27 belong to no line and give 0.
    return classId == 26 || classId == 27 ? 26 : 0;
}

std::uint8_t ActorModelCache::GetBasicSetIndex(std::uint8_t classId) {
    switch (GetClassLine(classId)) {
    case 1: return 0;
    case 6: return 2;
    case 11: return 1;
    case 16: return 3;
    case 21: return 4;
    case 26: return 5;
    default: return kNoBasicSet;
    }
}

std::string ActorModelCache::GetClassFolderName(std::uint8_t classId) {
    const CharClass* table = CharClass::GetInstance();
    if (!table) {
        return {};
    }
    // The row is chosen by class line, so classes of one line share a folder and its models.
    return std::string(table->GetRow(GetClassLine(classId)).Text(5));
}

std::uint8_t ActorModelCache::FindBasicSet(std::uint8_t index, std::uint8_t gender) {
    const ChrBasicEquipTab* table = ChrBasicEquipTab::GetInstance();
    for (std::uint32_t i = 0; table && i < table->GetRowCount(); ++i) {
        const DataRow row = table->GetRow(i);
        if (row.U32(0) == index) {
            // Byte 4 holds the set number for gender 1 and byte 5 the one for other values.
            return row.U8(gender == 1 ? 4 : 5);
        }
    }
    // Without the table or a matching row the answer is 0, which is also the number of the plain
    // body model in LoadCharSet.
    return 0;
}

// --- actors -------------------------------------------------------------------------------

NiPointer<NiActorManager> ActorModelCache::GetPlayerActor(std::uint8_t classId,
                                                          std::uint8_t gender, int mode) {
    // The mode is not part of the key, so an actor cached in one mode is also returned for the
    // others until ReleasePlayerActors runs.
    const std::uint32_t key = MakeKey(classId, gender, 0);
    if (auto found = m_kPlayerActors.find(key); found != m_kPlayerActors.end()) {
        return ActorCacheCloneActor(found->second);
    }
    const std::string folder = GetClassFolderName(classId);
    const char* suffix = ActorCacheGenderSuffix(gender);
    std::string path;
    if (mode == MODE_SELECT || mode == MODE_CREATE) {
        path = std::string(actor_folders::kMenu) +
               (mode == MODE_SELECT ? "CharSelect\\CharSelectAni\\" : "charcreate\\CharCreateAni\\") +
               folder + suffix + ".kfm";
    } else {
        // The folder and the file share one name: folder "X" and gender 1 give "X-m\X-m.kfm" below
        // the character folder.
        path = std::string(actor_folders::kChar) + folder + suffix + "\\" + folder + suffix + ".kfm";
    }
    const bool game = mode != MODE_SELECT && mode != MODE_CREATE;
    // A menu actor lets the manager load its own files. A game actor starts without them, because
    // LoadGameActor brings in the model and the sequences.
    NiPointer<NiActorManager> manager = ActorCacheCreate(path, !game);
    if (!manager) {
        return nullptr;
    }
    if (game) {
        LoadGameActor(classId, gender, manager);
    }
    NiAVObject* root = manager->GetNIFRoot();
    if (NiAVObject* light = root ? root->GetObjectByName("Zeduru Light") : nullptr) {
        ActorCacheLightsOff(light);
    }
    // The master is updated once before it is cached, so that clones start from a computed pose
    // and world transforms.
    manager->Update(0.0f);
    if (root) {
        root->Update(0.0f, true);
    }
    m_kPlayerActors[key] = manager;
    // Even the first caller gets a clone; the master stays in the map unshared.
    return ActorCacheCloneActor(manager);
}

// Gives a manager made without its files a model and a start sequence, and stores the other
// sequences for GetSequence. A missing model or an empty id list ends it early with an empty
// store, and GetPlayerActor caches the actor all the same.
void ActorModelCache::LoadGameActor(std::uint8_t classId, std::uint8_t gender,
                                    NiActorManager* manager) {
    // The store is keyed by the master manager, not by class, so GetSequence first finds the
    // master and then its sequences.
    SequenceMap& sequences = m_kSequenceStore[manager];
    sequences.clear();
    NiKFMTool* tool = manager->GetKFMTool();
    const char* modelPath = tool ? tool->GetFullModelPath() : nullptr;
    if (!modelPath || !*modelPath) {
        return;
    }
    NiPointer<NiNode> model = LoadNifAsNode(modelPath, nullptr);
    if (!model) {
        return;
    }
    // The model goes in before the sequences, so that the start sequence set below meets a manager
    // that already has its scene.
    manager->ReplaceModelRoot(model);
    std::vector<std::uint32_t> ids = tool->GetSequenceIds();
    if (ids.empty()) {
        return;
    }
    // The start sequence is appended so that it is handled last, where the position test in the
    // loop recognises it.
    ids.push_back(kStartSequence);
    const std::string folder =
        std::string(actor_folders::kChar) + GetClassFolderName(classId) + ActorCacheGenderSuffix(gender) + "\\";
    // A class's sequences lie in a few KF files: each is read once and its sequences are
    // cloned out of it.
    std::map<std::string, std::unique_ptr<NiStream>> files;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const NiKFMTool::Sequence* record = tool->GetSequence(ids[i]);
        const char* file = record ? record->GetFilename() : nullptr;
        // An id without a record, a file name or a valid index is skipped and simply stays out of
        // the store.
        if (!file || record->m_iAnimIndex < 0) {
            continue;
        }
        NiControllerSequencePtr loaded = ActorCacheLoadSequence(
            files, folder + file, static_cast<unsigned int>(record->m_iAnimIndex));
        if (!loaded) {
            continue;
        }
        NiPointer<NiControllerSequence> copy = ActorCacheClone<NiControllerSequence>(loaded);
        sequences[ids[i]] = copy;
        // With 40 ids from the tool the list holds 41, and only i = 40 passes. The other sequences
        // are not set on the manager, which keeps the master light to clone.
        if (i + 1 == ids.size()) {
            manager->SetSequence(kStartSequence, copy);
        }
    }
    return;
}

// Looks only in the cache and never loads; a class and gender not loaded before give null.
NiPointer<NiActorManager> ActorModelCache::FindPlayerActor(std::uint8_t classId,
                                                           std::uint8_t gender) const {
    const auto found = m_kPlayerActors.find(MakeKey(classId, gender, 0));
    return found == m_kPlayerActors.end() ? nullptr : ActorCacheCloneActor(found->second);
}

// Goes from key to master to stored sequence and returns a clone, so a caller can change its copy
// freely. Each missing step gives null, and nothing is loaded here.
NiPointer<NiControllerSequence> ActorModelCache::GetSequence(std::uint8_t classId,
                                                             std::uint8_t gender,
                                                             std::uint32_t sequenceId) const {
    const auto actor = m_kPlayerActors.find(MakeKey(classId, gender, 0));
    if (actor == m_kPlayerActors.end()) {
        return nullptr;
    }
    const auto store = m_kSequenceStore.find(actor->second);
    if (store == m_kSequenceStore.end()) {
        return nullptr;
    }
    const auto sequence = store->second.find(sequenceId);
    return sequence == store->second.end()
               ? nullptr
               : ActorCacheClone<NiControllerSequence>(sequence->second);
}

// Shared loader of mobs, mounts, movers and pets: the folder name also names the KFM file, and the
// texture is a DDS file in that folder. A failed load leaves the map unchanged, so the next
// request tries again.
NiPointer<NiActorManager> ActorModelCache::LoadTexturedActor(ActorMap& map, std::uint32_t id,
                                                             std::string_view folder,
                                                             std::string_view texture, float scale) {
    const std::string base = std::string(actor_folders::kChar) + std::string(folder) + "\\";
    NiPointer<NiActorManager> manager =
        NiActorManager::Create((base + std::string(folder) + ".kfm").c_str(), false, true, nullptr);
    if (!manager) {
        return nullptr;
    }
    if (NiAVObject* root = manager->GetNIFRoot()) {
        // Scale, lights and skin are set on the master before it is cached, so later clones carry
        // them without repeating the work.
        root->SetScale(scale);
        // The portrait's own lights light only a portrait (which switches them on).
        if (NiAVObject* light = root->GetObjectByName("Zeduru Light")) {
            ActorCacheLightsOff(light);
        }
        // With no texture named, the model keeps the one from its own file.
        if (ActorCacheUsableText(texture)) {
            NiPointer<NiSourceTexture> skin = NiSourceTexture::CreateFromFile(
                (base + std::string(texture) + ".dds").c_str(), NiTexture::GetDefaultFormatPrefs());
            ResetTexture::Apply(NiDynamicCast<NiNode>(root), skin);
        }
    }
    map[id] = manager;
    return ActorCacheCloneActor(manager);
}

NiPointer<NiActorManager> ActorModelCache::GetMobActor(std::uint16_t mobId) {
    if (auto found = m_kMobActors.find(mobId); found != m_kMobActors.end()) {
        return ActorCacheCloneActor(found->second);
    }
    const MobViewInfo view = FindMobViewInfo(mobId);
    if (!view) {
        return nullptr;
    }
    // A mob without its MobInfo row is shown at its model's own size.
    const MobInfo info = GetMobInfo(mobId);
    // The table holds thousandths: 1500 gives 1.5.
    const float scale = info ? static_cast<float>(info.GetScale()) / 1000.0f : 1.0f;
    return LoadTexturedActor(m_kMobActors, mobId, view.GetModelFolder(),
                             view.Text(kMobViewTexture, kRowText), scale);
}

NiPointer<NiActorManager> ActorModelCache::GetMountActor(std::uint16_t rideId) {
    if (auto found = m_kMountActors.find(rideId); found != m_kMountActors.end()) {
        return ActorCacheCloneActor(found->second);
    }
    const RidePetTable* table = RidePetTable::GetInstance();
    const DataRow row = table ? table->GetRowById(rideId) : DataRow();
    if (!row) {
        return nullptr;
    }
    return LoadTexturedActor(m_kMountActors, rideId, row.Text(kRideFolder, kRowText),
                             row.Text(kRideTexture, kRowText), 1.0f);
}

NiPointer<NiActorManager> ActorModelCache::GetMoverActor(std::uint32_t moverId) {
    if (auto found = m_kMoverActors.find(moverId); found != m_kMoverActors.end()) {
        return ActorCacheCloneActor(found->second);
    }
    const MoverMainTab* mains = MoverMainTab::GetInstance();
    const MoverViewTab* views = MoverViewTab::GetInstance();
    if (!mains || !views) {
        return nullptr;
    }
    DataRow main;
    // The loop condition ends the scan at the first row with this id, once main is no longer
    // empty.
    for (std::uint32_t i = 0; i < mains->GetRowCount() && !main; ++i) {
        if (mains->GetRow(i).U32(0) == moverId) {
            main = mains->GetRow(i);
        }
    }
    // The two tables are joined by name: the id finds the main row, and that row's name has to
    // equal the text at the start of a view row.
    const DataRow view =
        main ? ActorCacheFindByText(views->GetReader(), 0, main.Text(kCacheMoverMainName, kRowText))
             : DataRow();
    if (!view) {
        return nullptr;
    }
    return LoadTexturedActor(m_kMoverActors, moverId, view.Text(kMoverViewFolder, kRowText),
                             view.Text(kMoverViewTexture, kRowText), 1.0f);
}

NiPointer<NiActorManager> ActorModelCache::GetPetActor(std::uint32_t petId) {
    if (auto found = m_kPetActors.find(petId); found != m_kPetActors.end()) {
        return ActorCacheCloneActor(found->second);
    }
    const DataRow main = FindPupMainRow(petId);
    const PetViewTab* views = PetViewTab::GetInstance();
    // Joined by name like the movers, but the pet's scale comes from the view row as well.
    const DataRow view = main && views ? ActorCacheFindByText(views->GetReader(), 0,
                                                              main.Text(kPupMainName, kRowText))
                                       : DataRow();
    if (!view) {
        return nullptr;
    }
    return LoadTexturedActor(m_kPetActors, petId, view.Text(kPupViewFolder, kRowText),
                             view.Text(kPupViewTexture, kRowText),
                             static_cast<float>(view.U16(kPupViewScale)) / 1000.0f);
}

NiPointer<NiActorManager> ActorModelCache::GetLetterWingActor() {
    // Loaded on first use. A failed load leaves the pointer null, so the next call tries again and
    // this one returns null.
    if (!m_spLetterWing) {
        const std::string path = std::string(actor_folders::kChar) + "LetterWing\\LetterWing.kfm";
        m_spLetterWing = NiActorManager::Create(path.c_str(), false, true, nullptr);
    }
    return ActorCacheCloneActor(m_spLetterWing);
}

// --- body sets ----------------------------------------------------------------------------

CharSet* ActorModelCache::LoadCharSet(std::uint8_t classId, std::uint8_t gender,
                                      std::uint16_t setNumber, bool keepUnbound) {
    // A cached set is returned whatever keepUnbound says; the flag matters only at the first load.
    const std::uint32_t key = MakeKey(classId, gender, setNumber);
    if (auto found = m_kCharSets.find(key); found != m_kCharSets.end()) {
        return found->second;
    }
    const std::string folder = GetClassFolderName(classId);
    const char* suffix = ActorCacheGenderSuffix(gender);
    std::string path = std::string(actor_folders::kChar) + folder + suffix + "\\";
    if (setNumber == 0) {
        path += folder + suffix + ".nif";
    } else {
        char name[16];
        // Numbers are padded to three digits, so 7 gives "set007.nif". The largest, 65535, needs
        // 12 characters and the terminator, which fits the 16 bytes.
        std::snprintf(name, sizeof(name), "set%03u.nif", static_cast<unsigned>(setNumber));
        path += name;
    }
    NiPointer<NiNode> model = LoadNifObject(path.c_str());
    if (!model) {
        return nullptr;
    }
    model->SetName("CharSet");
    CharSetPtr set = new CharSet;
    // When the root cannot be bound, GetCharSet still caches and returns the set, while the
    // preloads drop it and leave the key free.
    if (!set->SetRoot(model) && !keepUnbound) {
        return nullptr;
    }
    m_kCharSets[key] = set;
    // The map holds the reference behind this raw pointer, so a caller who needs the set beyond
    // ReleaseAll has to keep its own reference.
    return set;
}

CharSet* ActorModelCache::GetCharSet(std::uint8_t classId, std::uint8_t gender,
                                     std::uint16_t setNumber) {
    return LoadCharSet(classId, gender, setNumber, true);
}

// Looks only in the cache; a set not loaded yet gives null.
CharSet* ActorModelCache::FindCharSet(std::uint8_t classId, std::uint8_t gender,
                                      std::uint16_t setNumber) const {
    const auto found = m_kCharSets.find(MakeKey(classId, gender, setNumber));
    return found == m_kCharSets.end() ? nullptr : found->second.Get();
}

// --- preloads and release ---------------------------------------------------------------

bool ActorModelCache::LoadDamageShake() {
    NiNodePtr node;
    const std::string path = std::string(actor_folders::kCtrl) + "CharDamageShake.nif";
    if (!LoadNifNode(path.c_str(), node)) {
        return false;
    }
    // The controller is taken out of the loaded scene; the scene itself is held only by the local
    // node and is not kept by the cache.
    NiTimeController* controller = FindControllerInTree(node, &NiTransformController::ms_RTTI);
    if (!controller) {
        return false;
    }
    m_spDamageShake = controller;
    // Sets bit 0 and clears bit 3, leaving the other flags alone: 0x000C becomes 0x0005.
    controller->SetFlags(static_cast<std::uint16_t>((controller->GetFlags() | 0x1) & ~0x8));
    // A controller does not own its target, so the cache keeps this node alive for it in place of
    // the loaded one.
    m_spDamageShakeTarget = new NiNode;
    controller->SetTarget(m_spDamageShakeTarget);
    return true;
}

bool ActorModelCache::PreloadBasicSet(std::uint8_t classLine, std::uint8_t gender) {
    // Also puts the game actor and its sequences into the cache, as a side effect of asking for
    // it.
    NiPointer<NiActorManager> actor = GetPlayerActor(classLine, gender, MODE_GAME);
    if (!actor) {
        return false;
    }
    CharSetPtr set = new CharSet;
    // The set is built on the root of the clone, not of the master, so changes to the set leave
    // the cached actor alone.
    if (!set->SetRoot(actor->GetNIFRoot())) {
        return false;
    }
    const std::uint8_t index = GetBasicSetIndex(classLine);
    if (index == kNoBasicSet) {
        return false;
    }
    // Stored under the basic set's number, so LoadCharSet finds this entry and does not read a
    // file for that number.
    m_kCharSets[MakeKey(classLine, gender, FindBasicSet(index, gender))] = set;
    return true;
}

bool ActorModelCache::PreloadClassModels() {
    if (!LoadDamageShake()) {
        return false;
    }
    for (std::uint8_t line : actor_folders::kClassLines) {
        for (std::uint8_t gender : {std::uint8_t{1}, std::uint8_t{0}}) {
            // The first failure ends the preload. What was loaded until then stays cached, but
            // m_bPreloaded is not set.
            if (!PreloadBasicSet(line, gender)) {
                return false;
            }
        }
    }
    m_bPreloaded = true;
    return true;
}

// Tries fixed ranges of set numbers for one class and ignores the results, so a number without a
// file is just passed over and the answer is true.
bool ActorModelCache::PreloadClassSets(std::uint8_t classId) {
    const auto load = [&](std::uint8_t gender, std::uint16_t first, std::uint16_t last) {
        // The counter is 16 bits wide, so the range 255 to 255 ends when n reaches 256; an 8-bit
        // counter would wrap to 0 and never stop.
        for (std::uint16_t n = first; n <= last; ++n) {
            LoadCharSet(classId, gender, n, false);
        }
    };
    for (std::uint8_t gender : {std::uint8_t{1}, std::uint8_t{0}}) {
        load(gender, 0, 4);
    }
    // The ranges differ by gender: with 0 to 4 and 255, gender 1 tries 5 + 13 + 1 = 19 sets and
    // gender 0 tries 5 + 10 + 1 = 16.
    load(1, 10, 22);
    load(0, 10, 19);
    load(1, 255, 255);
    load(0, 255, 255);
    return true;
}

// Ignores the results of the single preloads and returns true even if some files were absent.
bool ActorModelCache::PreloadForGame() {
    for (std::uint8_t line : actor_folders::kClassLines) {
        PreloadClassSets(line);
    }
    PreloadHairModels();
    for (std::uint8_t line : actor_folders::kClassLines) {
        PreloadFaceTextures(line);
    }
    GetMiniHouseModel(0);
    return true;
}

void ActorModelCache::ReleasePlayerActors() {
    // Both maps go together, because the sequence store is keyed by the masters held in the first.
    // Clones already handed out live on through their own references.
    m_kPlayerActors.clear();
    m_kSequenceStore.clear();
}

void ActorModelCache::ReleaseAll() {
    ReleasePlayerActors();
    m_kMobActors.clear();
    m_kMountActors.clear();
    m_kMoverActors.clear();
    m_kPetActors.clear();
    m_kCharSets.clear();
    m_kHairModels.clear();
    m_kFaceModels.clear();
    m_kItemModels.clear();
    m_kSubItemModels.clear();
    m_kSubItemTextures.clear();
    m_kItemTextures.clear();
    m_kUpgradeEffects.clear();
    m_kPartTextures.clear();
    m_kHairDetailTextures.clear();
    m_kFaceTextures.clear();
    m_kSetTextures.clear();
    m_kMiniHouseModels.clear();
    m_kMiniHouseTextures.clear();
    m_kEyeTextures.clear();
    m_kQuestMarks.clear();
    m_kMissingFiles.clear();
    m_spLetterWing = nullptr;
    m_spDamageShake = nullptr;
    m_spDamageShakeTarget = nullptr;
    // With the flag down and the maps empty, the cache is back in its unloaded state and can be
    // filled again.
    m_bPreloaded = false;
}

// Prefers a clone from the cache and otherwise reads the sequence from the KF file named by the
// manager's KFM tool. A sequence read this way is not stored, so each such call goes back to the
// file.
NiPointer<NiControllerSequence> ActorModelCache::LoadActionSequence(NiActorManager* manager,
                                                                   std::uint8_t classId,
                                                                   std::uint8_t gender,
                                                                   std::uint32_t code) {
    // Class 0 marks an actor without a player class and skips the cache. On a cache hit the
    // manager is not used and may be null.
    if (ms_pkInstance && classId != 0) {
        if (NiPointer<NiControllerSequence> cached = ms_pkInstance->GetSequence(classId, gender, code)) {
            return cached;
        }
    }
    NiKFMTool* tool = manager ? manager->GetKFMTool() : nullptr;
    const NiKFMTool::Sequence* record = tool ? tool->GetSequence(code) : nullptr;
    // A code the KFM does not list, a negative index or a null manager ends here with null.
    if (!record || record->m_iAnimIndex < 0) {
        return nullptr;
    }
    const char* file = tool->GetFullKFFilename(code);
    if (!file) {
        return nullptr;
    }
    return NiControllerSequence::LoadFromFile(file, static_cast<unsigned int>(record->m_iAnimIndex));
}

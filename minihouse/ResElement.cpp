/*
 * Loads, clones and releases furniture models that are either a plain scene or an animated actor.
 * m_bAnimated tells which of the two pointers holds the model, and GetRoot, MakeClone and Unload
 * all choose by it. Each load or clone unloads the old model before storing the new one. The table
 * element finds its furniture row by model name, builds the file path from it and hands that to
 * the base loader.
 */
#include "minihouse/ResElement.h"

#include "data/MiniHouseTables.h"
#include "engine/core/NiSceneHelpers.h"
#include "platform/Log.h"

ResElement::~ResElement() {
    Unload();
}

NiAVObject* ResElement::GetRoot() const {
    if (m_bAnimated) {
        return m_spActor ? m_spActor->GetNIFRoot() : nullptr;
    }
    return m_spScene;
}

bool ResElement::Load(std::string_view path, std::string_view name) {
    // The path is stored before loading, so GetPath also names a file that failed to load.
    m_kPath = std::string(path);
    if (path.empty()) {
        return false;
    }
    switch (path.back()) {
    case 'f':
        return LoadNif(path, name);
    case 'm':
        return LoadKfm(path, name);
    default:
        return false;
    }
}

bool ResElement::LoadNif(std::string_view path, std::string_view name) {
    Unload();
    m_spScene = LoadNifObject(std::string(path).c_str());
    if (!m_spScene) {
        return false;
    }
    m_spScene->SetName(std::string(name).c_str());
    platform::Log(platform::LogLevel::Debug, "----------MiniHouse ResNIFElement MAKE Name is = %.*s\n",
                  static_cast<int>(name.size()), name.data());
    return true;
}

bool ResElement::LoadKfm(std::string_view path, std::string_view name) {
    Unload();
    m_spActor = NiActorManager::Create(std::string(path).c_str(), false, true);
    if (!m_spActor) {
        return false;
    }
    if (NiAVObject* root = m_spActor->GetNIFRoot()) {
        root->SetName(std::string(name).c_str());
    }
    // Set only once the actor exists, since Unload uses this flag to decide what to release.
    m_bAnimated = true;
    return true;
}

bool ResElement::MakeClone(const ResElement* pkSource, std::string_view name) {
    // A source with a root has the pointer its kind needs, so the actor or scene cloned below is
    // not null.
    if (!pkSource || !pkSource->GetRoot()) {
        return false;
    }
    Unload();
    const std::string kName(name);
    if (pkSource->m_bAnimated) {
        m_spActor = pkSource->m_spActor->Clone();
        NiAVObject* root = m_spActor ? m_spActor->GetNIFRoot() : nullptr;
        if (!root) {
            m_spActor = nullptr;
            return false;
        }
        m_bAnimated = true;
        root->SetName(kName.c_str());
        root->UpdateProperties();
        root->Update(0.0f);
        return true;
    }
    NiObject* copy = pkSource->m_spScene->Clone();
    m_spScene = copy ? NiDynamicCast<NiAVObject>(copy) : nullptr;
    if (!m_spScene) {
        // A copy that is not a NiAVObject is held for a moment by a smart pointer, whose end
        // releases it instead of leaking it.
        NiObjectPtr drop = copy;
        return false;
    }
    m_spScene->SetName(kName.c_str());
    m_spScene->UpdateProperties();
    m_spScene->Update(0.0f);
    return true;
}

void ResElement::Unload() {
    if (m_bAnimated) {
        m_spActor = nullptr;
        m_bAnimated = false;
    } else if (m_spScene) {
        // Only a node can carry effects, so they are removed after a successful cast, before the
        // scene is let go.
        if (NiNode* node = NiDynamicCast<NiNode>(m_spScene.Get())) {
            node->RemoveAllEffects();
        }
        m_spScene->RemoveAllProperties();
        m_spScene = nullptr;
    }
}

std::string InsertBeforeDot(std::string_view path, std::string_view text) {
    const std::size_t dot = path.find('.');
    std::string out(path.substr(0, dot));
    out += text;
    if (dot != std::string_view::npos) {
        out += path.substr(dot);
    }
    return out;
}

int mhResTableElement::Load(std::string_view folder, std::string_view modelName, std::uint16_t usItemId) {
    using Row = MiniHouseFurnitureRow;
    const MiniHouseFuritureInfoTab* table = MiniHouseFuritureInfoTab::GetInstance();
    DataRow row;
    // The first matching row ends the search; an empty model name matches none, and a missing
    // table leaves the row empty.
    for (std::uint32_t i = 0; table && i < table->GetRowCount() && !row; ++i) {
        const DataRow candidate = table->GetRow(i);
        if (!modelName.empty() && candidate.Text(Row::kModelOffset, Row::kModelSize) == modelName) {
            row = candidate;
        }
    }
    if (!row) {
        return 3;
    }
    // The folder must bring its own trailing separator: "F\" and "Chair" give "F\Chair\Chair.nif".
    std::string path(folder);
    path += modelName;
    path += '\\';
    path += modelName;
    path += row.U8(Row::kAnimatedOffset) == 1 ? ".kfm" : ".nif";
    const std::string name = std::string(kElementName) + std::to_string(usItemId);
    if (!ResElement::Load(path, name)) {
        return 3;
    }
    // LoadKfm succeeds even when the actor has no NIF root; that case answers 2 and leaves the
    // item id unset.
    if (!GetRoot()) {
        return 2;
    }
    m_usItemId = usItemId;
    return 1;
}

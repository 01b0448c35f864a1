#include "util/ResourcesUtil.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/UiTemplate.h"
#include "engine/ui/JsonFile.h"
#include "util/PathUtil.h"

namespace {

// The holder of loaded templates: inactive, so nothing of a template wakes or updates.
engine::Node* TemplateHolder() {
    static engine::Ref<engine::Node> holder;
    if (!holder) {
        engine::Node* n = engine::Node::Create("ResourcesUtil.templates");
        n->SetActive(false);
        n->MarkPersistent();
        holder = n;
    }
    return holder.get();
}

} // namespace

engine::Node* ResourcesUtil::Instantiate(const std::string& path) {
    if (!engine::Engine::Current().resources().Exists(path)) return nullptr;
    return engine::UiTemplate::InstantiateFile(path, nullptr);
}

engine::Node* ResourcesUtil::LoadTemplate(const std::string& path) {
    engine::Node* holder = TemplateHolder();
    // One child per path, named by it.
    if (engine::Node* loaded = holder->Find(path)) return loaded->childCount() > 0 ? loaded->GetChild(0) : nullptr;
    if (!engine::Engine::Current().resources().Exists(path)) return nullptr;
    engine::Node* slot = engine::Node::Create(path, holder);
    return engine::UiTemplate::InstantiateFile(path, slot);
}

std::vector<engine::SpriteRef> ResourcesUtil::LoadAllSprites(const std::string& path) {
    std::vector<engine::SpriteRef> out;
    try {
        // The sheet is read for its names; the registry holds the sprites themselves.
        const nlohmann::json sheet = engine::LoadJsonResource(path);
        engine::SpriteRegistry& registry = engine::SpriteRegistry::Get();
        registry.LoadSheet(path);
        for (const auto& item : sheet.at("sprites"))
            if (engine::SpriteRef s = registry.Find(item.at("name").get<std::string>())) out.push_back(std::move(s));
    } catch (const std::exception&) {
        // Like a folder without sprites: nothing is stored at the path.
        return {};
    }
    return out;
}

std::string ResourcesUtil::GetResourcesPathFromFullpath(std::string_view path) {
    std::string p = PathUtil::NormalizeSlash(path);
    static constexpr std::string_view kFolder = "/Resources/";
    const size_t at = p.rfind(kFolder);
    if (at != std::string::npos) p = p.substr(at + kFolder.size());
    const size_t slash = p.rfind('/');
    const size_t dot = p.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.erase(dot);
    return p;
}

#include "stage/ABControl.h"

#include <utility>

#include "engine/Engine.h"
#include "engine/assets/AssetPackage.h"
#include "engine/assets/PackageFolders.h"

ABControl::~ABControl() {
    if (V == this) V = nullptr;
}

void ABControl::Update() {
    if (!m_cacheLoaded) {
        if (!m_cacheGate.Due(static_cast<bool>(m_rqCaheLoadCb))) return;
        m_cacheLoaded = true;
        std::exchange(m_rqCaheLoadCb, nullptr)();
        return;
    }
    if (!m_loadGate.Due(static_cast<bool>(m_reqcb))) return;
    Load();
    ++m_load_count;
    std::exchange(m_reqcb, nullptr)();
}

void ABControl::Load() {
    m_retobj.reset();
    m_error.reset();
    const auto folders = engine::PackageFolders::Default(engine::Engine::Current().dataDir());
    const auto file = folders.LocatePacked(m_filepath);
    std::string error;
    auto package = file ? engine::AssetPackage::OpenFile(*file, m_filepath, &error) : nullptr;
    if (package) m_retobj = package->firstAsset();
    if (!m_retobj) m_error = error.empty() ? "Faild" : error;
}

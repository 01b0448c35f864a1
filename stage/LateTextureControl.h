#pragma once
// Late high-resolution textures: the hamster models are first shown with their ordinary
// textures, and the "hd_" versions the skin list has are fetched afterwards, one at a time
// through the skin fetcher (mode get_once), and swapped in on the models they were asked for.
// Requests arrive through RemoteSkin::Request_HDTexture; the newest waiting request goes first.
// A scene component with its own copy of the state pattern (StateStepper).
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Texture.h"
#include "framework/StateStepper.h"

class LateTextureControl : public engine::Component, public StateStepper<LateTextureControl> {
public:
    using StateOwner = LateTextureControl;

    struct ReqItem {
        std::string file;                          // "hd_" + the name of the texture it replaces
        std::vector<engine::Ref<engine::Node>> targets;  // not owned: a destroyed one reads as null
    };

    // The live control, set in S_INIT and cleared when destroyed.
    static inline LateTextureControl* V = nullptr;

    ~LateTextureControl() override;
    void Start() override;
    void Update() override;

    // Puts a request at the front of the queue.
    void ReqAdd(const std::string& file, const std::vector<engine::Node*>& targets);
    // Nothing is waiting or being fetched.
    bool ReqDone() const { return m_reqItemList.empty(); }

    std::deque<std::shared_ptr<ReqItem>> m_reqItemList;
    std::shared_ptr<ReqItem> m_cur;
    bool m_done = false;
    std::shared_ptr<engine::Texture> m_tex;
    std::optional<std::string> m_err;

    // Puts tex on the target's first renderer's material when the material's main texture's name
    // is part of tex's name (a model re-skinned meanwhile keeps its new skin).
    static void ApplyTo(engine::Node* target, const std::shared_ptr<engine::Texture>& tex);

private:
    void S_START(bool bFirst);
    void S_INIT(bool bFirst);
    void S_CHECK_QUE(bool bFirst);
    void S_GET_REQ(bool bFirst);
    void S_DOWNLOAD(bool bFirst);
    void S_SET_TEXTURE(bool bFirst);
    void S_REMOVE_REQ(bool bFirst);
    void S_BACKTO_CHECK_QUE(bool bFirst);
};

#pragma once
// The asset-package loader, least form: it waits for the main flow's cache-load request, answers
// it at its next update, and from then on serves one package load per request from the packed
// folder, answering at the update after the request.
//
//   ABControl::V->m_filepath = "ham_bg_extra/list.txt";
//   ABControl::V->m_reqcb = [this] { m_loaded = true; };   // m_retobj holds the first asset
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "session/NextUpdateGate.h"

class ABControl : public engine::Component {
public:
    static inline ABControl* V = nullptr;

    // The main flow's start-up signal; no load is served before it was called.
    std::function<void()> m_rqCaheLoadCb;
    // The request: the package path, then the callback.
    std::string m_filepath;
    std::function<void()> m_reqcb;
    // The result: the package's first asset, or none with the failure text in m_error.
    std::shared_ptr<engine::Object> m_retobj;
    std::optional<std::string> m_error;

    // Loads served so far (a test reads it).
    int m_load_count = 0;

    void Awake() override { V = this; }
    void Update() override;
    ~ABControl() override;

private:
    void Load();
    NextUpdateGate m_cacheGate;
    NextUpdateGate m_loadGate;
    bool m_cacheLoaded = false;
};

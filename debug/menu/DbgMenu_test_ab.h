#pragma once
// The package check of the debug menu: downloads every remote skin package, refuses one that is
// not the trusted package of its path, opens the rest and counts which load. Inactive from its
// start; whoever tests it activates its object.
#include <functional>
#include <optional>
#include <string>

#include "debug/panels/DebugPanel.h"
#include "engine/Routine.h"

class DbgMenu_test_ab : public DebugPanel {
public:
    static inline DbgMenu_test_ab* V = nullptr;

    static constexpr const char* kNoRequest = "{CCA0146E-5C09-4ECB-B09E-E6FE9B0891F7}";
    static constexpr const char* kNoPackage = "som error";
    static constexpr const char* kUntrusted = "not the trusted package of its path";
    static constexpr const char* kStartCaption = "Load All Skin Assetbundle\nfrom remote skin list.\n";
    static constexpr const char* kEndCaption = "**END**";

    std::optional<bool> m_done;
    std::string m_curload;
    int m_okcount = 0;
    int m_ngcount = 0;
    std::string m_log;

    ~DbgMenu_test_ab() override;
    void Start() override;

    // Checks every entry of the remote skin list, then calls the callback.
    engine::Routine load_all_skin_ab(std::function<void()> callback);
    // The panel's summary line.
    std::string Summary() const;

protected:
    void DrawPanel() override;

private:
    // The error of one entry's package, or none when it loaded.
    engine::Routine CheckOne(std::string entry, std::optional<std::string>* error);
};

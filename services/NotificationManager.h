#pragma once
// The one component that talks to the local-push plug-in, on the persistent node
// "NotificationManager".
#include <functional>
#include <string>

#include "engine/Component.h"

class NotificationManager : public engine::Component {
public:
    static inline NotificationManager* instance = nullptr;
    // The line a failed schedule writes to the engine log before its error's text.
    static constexpr const char* SCHEDULE_FAILED = "呼べなかっと:";

    // Creates the persistent node with the component, keeps it in `instance` and initialises
    // the plug-in.
    static void Create();
    static NotificationManager* GetInstance();

    void SetLocalPush(const std::string& i_message, const std::string& i_title, int i_afterSeconds, int i_requestCode);
    void CancelLocalPush(int i_requestCode);
    // The registration id of the plug-in's remote-push part; empty when the call fails.
    std::string GetDeviceToken();
    // Nothing calls it, and it does nothing.
    void GetDeviceToken(const std::function<void(const std::string&)>& callback);

    ~NotificationManager() override;
};

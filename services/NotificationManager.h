#pragma once
// The one component that talks to the local-push plug-in, on the persistent node
// "NotificationManager".
#include <string>

#include "engine/Component.h"

class NotificationManager : public engine::Component {
public:
    static inline NotificationManager* instance = nullptr;

    // Creates the persistent node with the component, keeps it in `instance` and initialises
    // the plug-in.
    static void Create();
    static NotificationManager* GetInstance();

    void SetLocalPush(const std::string& i_message, const std::string& i_title, int i_afterSeconds, int i_requestCode);
    void CancelLocalPush(int i_requestCode);

    ~NotificationManager() override;
};

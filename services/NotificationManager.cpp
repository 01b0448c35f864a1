/*
 * Wraps the local-push plug-in in one component that is created on first use. Plug-in errors of
 * type BridgeError stop here, so callers such as LocalPushApp need no handling of their own.
 */
#include "services/NotificationManager.h"

#include "engine/Engine.h"
#include "engine/LocalPushPlugin.h"
#include "engine/Node.h"

using Plugin = engine::LocalPushPlugin;

void NotificationManager::Create() {
    engine::Node* n = engine::Node::Create("NotificationManager");
    n->MarkPersistent();
    // Set before the plug-in starts, so GetInstance has a component to return even when Initialize
    // fails.
    instance = n->AddComponent<NotificationManager>();
    try {
        Plugin::Instance().Initialize();
    } catch (const Plugin::BridgeError&) {
        // A plug-in that cannot start leaves the notices unscheduled; the game goes on.
    }
}

NotificationManager* NotificationManager::GetInstance() {
    if (!instance) Create();
    return instance;
}

void NotificationManager::SetLocalPush(const std::string& i_message, const std::string& i_title, int i_afterSeconds,
                                       int i_requestCode) {
    try {
        Plugin::Instance().Schedule(i_message, i_title, i_afterSeconds, i_requestCode);
    } catch (const Plugin::BridgeError& e) {
        // The caller is not told of the failure; the log line is its only trace.
        engine::Engine::Current().log().Info(std::string(SCHEDULE_FAILED) + e.what());
    }
}

// A failed cancel is dropped silently, so a loop over many codes goes on to the next one.
void NotificationManager::CancelLocalPush(int i_requestCode) {
    try {
        (void)Plugin::Instance().Cancel(i_requestCode);
    } catch (const Plugin::BridgeError&) {
    }
}

std::string NotificationManager::GetDeviceToken() {
    try {
        return Plugin::Instance().RegistrationId();
    } catch (const Plugin::BridgeError&) {
        return "";
    }
}

void NotificationManager::GetDeviceToken(const std::function<void(const std::string&)>&) {}

NotificationManager::~NotificationManager() {
    // Once cleared, the next GetInstance call creates a new node and component.
    if (instance == this) instance = nullptr;
}

#include "services/NotificationManager.h"

#include "engine/LocalPushPlugin.h"
#include "engine/Node.h"

void NotificationManager::Create() {
    engine::Node* n = engine::Node::Create("NotificationManager");
    n->MarkPersistent();
    instance = n->AddComponent<NotificationManager>();
    engine::LocalPushPlugin::Instance().Initialize();
}

NotificationManager* NotificationManager::GetInstance() {
    if (!instance) Create();
    return instance;
}

void NotificationManager::SetLocalPush(const std::string& i_message, const std::string& i_title, int i_afterSeconds,
                                       int i_requestCode) {
    engine::LocalPushPlugin::Instance().Schedule(i_message, i_title, i_afterSeconds, i_requestCode);
}

void NotificationManager::CancelLocalPush(int i_requestCode) {
    (void)engine::LocalPushPlugin::Instance().Cancel(i_requestCode);
}

NotificationManager::~NotificationManager() {
    if (instance == this) instance = nullptr;
}

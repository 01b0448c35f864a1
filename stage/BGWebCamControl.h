#pragma once
// On the picture plane of the device-camera background: each time the plane is shown it opens
// device m_devid (a camera must exist and the permission be granted), starts its live picture
// at the screen's size and 30 frames per second, sizes the plane to the picture and fits the
// picture camera to it, mirroring device 1. Every failure ends in one message window.
#include <memory>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/device/DeviceCamera.h"
#include "framework/CameraScaler.h"
#include "framework/StateStepper.h"

class BGWebCamControl : public engine::Component, public StateStepper<BGWebCamControl> {
public:
    using StateOwner = BGWebCamControl;
    static constexpr int FPS = 30;
    static constexpr const char* ERR_CREATE = "FAILD CREATE TEXTURE ";

    int m_devid = 0;
    std::unique_ptr<engine::LiveCameraPicture> m_tex;
    engine::Ref<engine::Camera> m_cam;
    engine::Ref<CameraScaler> m_camscaler;
    bool m_bOkUse = false;
    bool m_bDone = false;
    bool m_bMsgClosed = false;

    void SetDevId(int i) { m_devid = i; }
    static int NumDev() { return engine::DeviceCameras::count(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsEnd() const { return m_curfunc.owner == this && m_curfunc.fn == &BGWebCamControl::S_END; }
    const char* StateName() const { return m_curfunc.name; }

    void S_START(bool bFirst);
    void S_0001(bool bFirst);
    void S_0002(bool bFirst);
    void S_0003(bool bFirst);
    void S_0006(bool bFirst);
    void S_0007(bool bFirst);
    void S_0008(bool bFirst);
    void S_END(bool bFirst);

private:
    engine::RoutineHandle m_permission;
};

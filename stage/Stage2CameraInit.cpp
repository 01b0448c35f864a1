/*
 * Copies the four view values of ScreenDef into the rect of the camera on the same node; without a
 * camera nothing happens.
 */
#include "stage/Stage2CameraInit.h"

#include "engine/Camera.h"
#include "engine/Node.h"
#include "framework/ScreenDef.h"

void Stage2CameraInit::OnEnable() {
    if (auto* cam = node()->GetComponent<engine::Camera>())
        cam->rect = engine::Rect{ScreenDef::view_x, ScreenDef::view_y, ScreenDef::view_width, ScreenDef::view_height};
}

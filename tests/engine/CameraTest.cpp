/*
 * Checks how cameras are listed, how they map points between world, viewport and screen, and how
 * they notify listeners while drawing. Cameras are made on nodes of their own in the test world,
 * then adjusted through their fields, and the results are compared with figures worked out by hand
 * or with a round trip. The screen is shared state that sets the pixel area and the aspect of a
 * camera without a target texture, so tests that depend on it set its size first.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Node.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "tests/support/TestWorld.h"

using Cameras = TestWorld;

namespace {

// Compares by component with an absolute tolerance. The same eps thus serves for pixels, world
// units and directions, and callers pass another where the default does not suit.
void ExpectVec(const engine::Vec3& a, const engine::Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Puts the camera on a new node, which keeps it; the pointer is borrowed. The depth is set after
// the component was added, so the list of cameras must go by the present value.
engine::Camera* MakeCamera(const std::string& name, float depth) {
    auto* c = engine::Node::Create(name)->AddComponent<engine::Camera>();
    c->depth = depth;
    return c;
}

// Keeps the order of allCameras, so that a test can check order and membership in one comparison.
std::vector<std::string> LiveNames() {
    std::vector<std::string> out;
    for (engine::Camera* c : engine::Camera::allCameras()) out.push_back(c->node()->name());
    return out;
}

// Is both a component, so that it can sit on a camera's node, and a listener, so that the camera
// finds it there.
class Recorder : public engine::Component, public engine::CameraListener {
public:
    // Borrowed and used without a check: set it before the camera draws, and let it outlive the
    // drawing.
    std::vector<std::string>* log = nullptr;
    void OnPreCull(engine::Camera&) override { log->push_back("cull"); }
    void OnPreRender(engine::Camera&) override { log->push_back("pre"); }
    void OnPostRender(engine::Camera&) override { log->push_back("post"); }
};

}  // namespace

TEST_F(Cameras, LiveCamerasAreListedByRisingDepthAndLeaveWhenOff) {
    MakeCamera("fade", 40);
    engine::Camera* stage = MakeCamera("stage", 0);
    MakeCamera("fade3db", 9);
    engine::Camera* fade3d = MakeCamera("fade3d", 10);
    MakeCamera("also0", 0);
    // Depths 40, 0, 9, 10, 0 come out as 0, 0, 9, 10, 40. The two cameras of depth 0 keep the
    // order in which they were made.
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"stage", "also0", "fade3db", "fade3d", "fade"}));

    // A camera leaves the list in two ways here: by being disabled itself, or through its node
    // being switched off.
    fade3d->SetEnabled(false);
    stage->node()->SetActive(false);
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"also0", "fade3db", "fade"}));
    EXPECT_EQ(engine::Camera::allCamerasCount(), 3);

    // Takes also0, now the first. It is gone from the list at once, before the frame end releases
    // it, so nobody is handed a dying camera.
    engine::Component::Destroy(engine::Camera::allCameras().front());
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"fade3db", "fade"}));
    Step();  // released at frame end
    EXPECT_EQ(LiveNames(), (std::vector<std::string>{"fade3db", "fade"}));
}

TEST_F(Cameras, MainIsTheFirstLiveCameraTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    engine::Camera* plain = MakeCamera("plain", 0);
    engine::Camera* tagged = MakeCamera("tagged", 5);
    // The tag decides, not the depth: untagged cameras give no main camera.
    EXPECT_EQ(engine::Camera::main(), nullptr);
    tagged->node()->SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), tagged);
    // A tagged camera that is off does not count either.
    tagged->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
    (void)plain;
}

TEST_F(Cameras, ClonedCameraKeepsItsSettingsAndIsLiveOnItsOwn) {
    engine::Camera* c = MakeCamera("cam", 3);
    c->orthographic = true;
    c->orthographicSize = 7;
    // Sets bit 5 alone, so the camera draws layer 5 and no other.
    c->cullingMask = 1 << 5;
    c->usePhysicalProperties = true;
    c->gateFit = engine::GateFit::Overscan;
    engine::Node* copy = engine::Node::Instantiate(c->node());
    auto* cc = copy->GetComponent<engine::Camera>();
    ASSERT_NE(cc, nullptr);
    EXPECT_TRUE(cc->orthographic);
    EXPECT_EQ(cc->orthographicSize, 7);
    EXPECT_EQ(cc->depth, 3);
    EXPECT_TRUE(cc->usePhysicalProperties);
    EXPECT_EQ(cc->gateFit, engine::GateFit::Overscan);
    // The copy joins the list by itself, without being enabled by hand.
    EXPECT_EQ(engine::Camera::allCamerasCount(), 2);
    EXPECT_TRUE(cc->DrawsLayer(5));
    EXPECT_FALSE(cc->DrawsLayer(0));
    // Layers 32 and -1 lie outside 0 to 31. They must give false and not reach a shift, which is
    // undefined for such counts on a 32-bit value.
    EXPECT_FALSE(cc->DrawsLayer(32));
    EXPECT_FALSE(cc->DrawsLayer(-1));
}

TEST_F(Cameras, OrthographicPointsMapBetweenScreenAndWorld) {
    engine::Screen::SetSize(750, 1334);
    engine::Camera* c = MakeCamera("ui", 0);
    c->orthographic = true;
    // Half the screen height: the view is 1334 units high on 1334 pixels.
    c->orthographicSize = 667;
    c->node()->SetPosition({0, 0, -100});
    // The screen centre lies on the camera's axis; one pixel is one unit.
    ExpectVec(c->ScreenToWorldPoint({375, 667, 0}), {0, 0, -100});
    // The z of a screen point is its distance in front of the camera: 0 - 375, 0 - 667 and -100 +
    // 10 give (-375, -667, -90).
    ExpectVec(c->ScreenToWorldPoint({0, 0, 10}), {-375, -667, -90});
    ExpectVec(c->ScreenToWorldPoint({750, 1334, 0}), {375, 667, -100});
    // The way back: 375 + 100, 667 - 200, and a distance of 0 - (-100) = 100.
    ExpectVec(c->WorldToScreenPoint({100, -200, 0}), {475, 467, 100});
    const engine::Ray r = c->ScreenPointToRay({475, 467, 0});
    ExpectVec(r.direction, {0, 0, 1});
    EXPECT_NEAR(r.origin.x, 100, 1e-3f);
    // The ray begins on the near plane, not at the camera's own position.
    EXPECT_NEAR(r.origin.z, -100 + c->nearClipPlane, 1e-3f);
}

TEST_F(Cameras, ViewportRectangleLimitsThePixelArea) {
    engine::Screen::SetSize(1000, 500);
    engine::Camera* c = MakeCamera("cam", 0);
    c->rect = {0.25f, 0.0f, 0.5f, 1.0f};
    // The rectangle is in fractions of the screen: 0.25 and 0.5 of 1000 give x 250 and width 500.
    // With the full height of 500 the aspect is 1.
    const engine::Rect px = c->pixelRect();
    EXPECT_EQ(px, (engine::Rect{250, 0, 500, 500}));
    EXPECT_FLOAT_EQ(c->aspect(), 1.0f);
    c->rect = {0.75f, -1.0f, 1.0f, 3.0f};  // clamped to the screen
    // From x 0.75 a quarter of the width is left, 250 pixels. In y, the span from -1 to 2 is cut
    // to 0 to 1, the whole 500.
    EXPECT_EQ(c->pixelRect(), (engine::Rect{750, 0, 250, 500}));
    // With a target texture, the pixel area comes from the texture's size and no longer from the
    // screen.
    c->targetTexture = std::make_shared<engine::Texture>(64, 32);
    c->rect = {0, 0, 1, 1};
    EXPECT_EQ(c->pixelWidth(), 64);
    EXPECT_EQ(c->pixelHeight(), 32);
}

TEST_F(Cameras, PerspectivePointsRoundTripAndRaysLeaveThroughThePoint) {
    engine::Screen::SetSize(800, 600);
    engine::Camera* c = MakeCamera("cam", 0);
    c->fieldOfView = 40;
    c->node()->SetPosition({1, 2, 3});
    // Moved, tilted and turned, so that a mistake in the order of the view transform cannot hide
    // behind an identity.
    c->node()->SetLocalEulerAngles({10, 30, 0});
    const engine::Vec3 world(2.5f, 1.0f, 12.0f);
    const engine::Vec3 screen = c->WorldToScreenPoint(world);
    ExpectVec(c->ScreenToWorldPoint(screen), world, 2e-3f);
    const engine::Ray ray = c->ScreenPointToRay(screen);
    // Measured from the ray's origin and not from the camera, since the ray need not start at the
    // camera.
    const engine::Vec3 toWorld = glm::normalize(world - ray.origin);
    ExpectVec(ray.direction, toWorld, 1e-3f);
    // The centre of the screen looks along the node's forward axis.
    const engine::Ray centre = c->ScreenPointToRay({400, 300, 0});
    ExpectVec(centre.direction, c->node()->rotation() * engine::Vec3(0, 0, 1), 1e-4f);
    // A point in front of the camera lies at the top of the screen when it is above the axis.
    const engine::Vec3 up = c->node()->position() + c->node()->rotation() * engine::Vec3(0, 1, 10);
    // 300 is the middle of the 600 pixels; screen y grows upwards.
    EXPECT_GT(c->WorldToScreenPoint(up).y, 300);
}

TEST_F(Cameras, FocalLengthAndFieldOfViewFollowEachOther) {
    engine::Camera* c = MakeCamera("cam", 0);
    c->SetFocalLength(60);
    // 24 mm sensor height: 2 atan(12 / 60).
    EXPECT_NEAR(c->fieldOfView, 22.6199f, 1e-3f);
    EXPECT_NEAR(c->focalLength(), 60, 1e-3f);
    // A focal length of zero has no field of view, so the call is ignored and 60 stays.
    c->SetFocalLength(0);
    EXPECT_NEAR(c->focalLength(), 60, 1e-3f);
}

// A physical camera's sensor (36 x 24 mm, field of view 22 on its height) laid over portrait,
// landscape and sensor-shaped screens: the view drawn from top to bottom and from side to side.
// Each row also projects the corners of that view, so the drawing agrees with the figures.
TEST_F(Cameras, APhysicalCameraFitsItsSensorToTheScreenAsItsGateFitSays) {
    using engine::GateFit;
    // One screen and gate fit, with the angles the camera should draw.
    struct Case {
        const char* what;
        int w, h;
        bool physical;
        GateFit fit;
        float vertical, horizontal;  // degrees
    };
    // The sensor's own width angle is 2 atan(18 / 61.7344) = 32.5102. Matching widths in portrait
    // gives a height of 2 atan(0.29157 * 1334 / 750) = 54.8231; in landscape the ratio turns over
    // and gives 18.6190. Matching heights keeps 22 and lets the width follow the screen. The plain
    // rows also carry a gate fit, which must have no effect there.
    const Case cases[] = {
        {"plain camera, portrait", 750, 1334, false, GateFit::Horizontal, 22.0f, 12.4736f},
        {"plain camera, landscape", 1334, 750, false, GateFit::Horizontal, 22.0f, 38.1444f},
        {"vertical fit, portrait", 750, 1334, true, GateFit::Vertical, 22.0f, 12.4736f},
        {"vertical fit, landscape", 1334, 750, true, GateFit::Vertical, 22.0f, 38.1444f},
        {"horizontal fit, portrait: the sensor's width across", 750, 1334, true, GateFit::Horizontal, 54.8231f, 32.5102f},
        {"horizontal fit, landscape", 1334, 750, true, GateFit::Horizontal, 18.6190f, 32.5102f},
        {"fill, portrait: inside the sensor, heights matched", 750, 1334, true, GateFit::Fill, 22.0f, 12.4736f},
        {"fill, landscape: inside the sensor, widths matched", 1334, 750, true, GateFit::Fill, 18.6190f, 32.5102f},
        {"overscan, portrait: all the sensor, widths matched", 750, 1334, true, GateFit::Overscan, 54.8231f, 32.5102f},
        {"overscan, landscape: all the sensor, heights matched", 1334, 750, true, GateFit::Overscan, 22.0f, 38.1444f},
        {"none, portrait: the sensor stretched", 750, 1334, true, GateFit::None, 22.0f, 32.5102f},
        {"none, landscape", 1334, 750, true, GateFit::None, 22.0f, 32.5102f},
        {"every fit, a screen of the sensor's shape", 900, 600, true, GateFit::Horizontal, 22.0f, 32.5102f},
        {"every fit, a screen of the sensor's shape", 900, 600, true, GateFit::Overscan, 22.0f, 32.5102f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Screen::SetSize(c.w, c.h);
        engine::Camera* cam = MakeCamera("cam", 0);
        cam->usePhysicalProperties = c.physical;
        cam->gateFit = c.fit;
        cam->fieldOfView = 22.0f;
        EXPECT_NEAR(cam->drawnFieldOfView(), c.vertical, 1e-3f);
        EXPECT_NEAR(cam->drawnHorizontalFieldOfView(), c.horizontal, 1e-3f);
        const float d = 10.0f;
        // Half the width of the view at distance d is d tan(half the angle). That point must land
        // on the upper right corner of the viewport, (1, 1), and its mirror image on (0, 0).
        const float x = d * std::tan(glm::radians(c.horizontal) / 2.0f);
        const float y = d * std::tan(glm::radians(c.vertical) / 2.0f);
        ExpectVec(cam->WorldToViewportPoint({x, y, d}), {1, 1, d}, 1e-3f);
        ExpectVec(cam->WorldToViewportPoint({-x, -y, d}), {0, 0, d}, 1e-3f);
        // The field of view stays the sensor's: the focal length does not follow the screen.
        EXPECT_NEAR(cam->focalLength(), 61.7344f, 1e-2f);
        // Removed in every round, so that cameras of earlier rows do not pile up in the list.
        engine::Component::Destroy(cam);
    }
}

// The meeting places at the cafe (x 1.4 and -1.7, about ten units below and in front of the event
// camera at field of view 22) fit on a portrait screen only through the sensor's width, and a
// focal length still sets the sensor's view.
TEST_F(Cameras, ThePortraitEventCameraShowsBothMeetingPlaces) {
    engine::Screen::SetSize(750, 1334);
    engine::Camera* cam = MakeCamera("event", 0);
    cam->node()->SetPosition({0.0f, 5.76f, 9.83f});
    cam->node()->SetLocalEulerAngles({23.12f, 180.0f, 0.0f});
    cam->fieldOfView = 22.0f;
    // Asks for a margin of a tenth at every edge, so a point just on the screen fails. Depth is
    // not looked at; the points used here lie in front of the camera.
    const auto inside = [&](engine::Vec3 p) {
        const engine::Vec3 v = cam->WorldToViewportPoint(p);
        return v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f;
    };
    // The plain portrait view is 12.47 degrees wide. At this point's depth of about 9.9 that
    // reaches 1.08 to each side, short of 1.7.
    EXPECT_FALSE(inside({-1.7f, 1.2f, 1.0f})) << "a plain camera draws the field of view top to bottom";
    // With the sensor's 32.51 degrees across, the view reaches about 2.89 to each side, so 1.7
    // lands some 0.29 from the middle. The gate fit is left at its default.
    cam->usePhysicalProperties = true;
    EXPECT_TRUE(inside({1.4f, 1.2f, 0.8f}));
    EXPECT_TRUE(inside({-1.7f, 1.2f, 1.0f}));
    cam->SetFocalLength(60.0f);
    EXPECT_NEAR(cam->fieldOfView, 22.6199f, 1e-3f);
    // 2 atan(18 / 60), from half the sensor's width.
    EXPECT_NEAR(cam->drawnHorizontalFieldOfView(), 33.3985f, 1e-3f);
}

TEST_F(Cameras, CustomProjectionStaysUntilReset) {
    engine::Camera* c = MakeCamera("cam", 0);
    const engine::Mat4 def = c->projectionMatrix();
    // Turns the picture upside down, which makes it easy to tell from any default matrix.
    const engine::Mat4 flipped = def * glm::scale(engine::Mat4(1.0f), engine::Vec3(1, -1, 1));
    c->SetProjectionMatrix(flipped);
    // Changed while the custom matrix is in force: it must not alter that matrix now, but must
    // count after the reset.
    c->fieldOfView = 10;
    EXPECT_TRUE(c->hasCustomProjection());
    EXPECT_EQ(c->projectionMatrix(), flipped);
    c->ResetProjectionMatrix();
    EXPECT_NE(c->projectionMatrix(), def);  // now follows the new field of view
    // The reset goes back to computing the matrix from the present fields, not to the matrix that
    // was in use before.
    EXPECT_EQ(c->projectionMatrix(), c->DefaultProjectionMatrix());
}

TEST_F(Cameras, DrawingNoticesReachListenersOnTheCameraNodeInOrder) {
    engine::Camera* c = MakeCamera("cam", 0);
    std::vector<std::string> log;
    auto* rec = c->node()->AddComponent<Recorder>();
    rec->log = &log;
    engine::Node* other = engine::Node::Create("other");
    // Writes to the same log, so a notice that strayed to another node would show up as an extra
    // entry.
    other->AddComponent<Recorder>()->log = &log;
    c->Render([&](engine::Camera&) { log.push_back("draw"); });
    EXPECT_EQ(log, (std::vector<std::string>{"cull", "pre", "draw", "post"}));
    log.clear();
    rec->SetEnabled(false);
    // An empty draw function is allowed. The disabled listener hears nothing, and the one on the
    // other node stays silent as before.
    c->Render(nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(Cameras, DeviceProfileDefaultsAndSettings) {
    // The screen is shared by all tests, so the defaults are restored before they are read.
    engine::Screen::Reset();
    EXPECT_EQ(engine::Screen::width(), 750);
    EXPECT_EQ(engine::Screen::height(), 1334);
    EXPECT_EQ(engine::Screen::dpi(), 0.0f);
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 750, 1334}));
    engine::Screen::SetSize(1125, 2436);
    engine::Screen::SetDpi(458);
    engine::Screen::SetDeviceModel("iPhone10,3");
    // As long as no safe area has been set, it is the whole screen and follows its size.
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 0, 1125, 2436}));
    engine::Screen::SetSafeArea({0, 102, 1125, 2202});
    EXPECT_EQ(engine::Screen::safeArea(), (engine::Rect{0, 102, 1125, 2202}));
    EXPECT_EQ(engine::Screen::deviceModel(), "iPhone10,3");
    EXPECT_EQ(engine::Screen::dpi(), 458.0f);
    // Sizes below 1 are raised to 1, which keeps divisions by width or height defined.
    engine::Screen::SetSize(0, -5);
    EXPECT_EQ(engine::Screen::width(), 1);
    EXPECT_EQ(engine::Screen::height(), 1);
}

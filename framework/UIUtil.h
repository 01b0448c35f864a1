#pragma once
// The service layer through which the system reaches the UI: create, find and destroy screens by
// class name, post UI events, open the common modal windows and hear their answer through a
// callback, the guide's balloon, the home screen's parts, whole-UI fades; and (UIUtilGeometry.cpp)
// lengths between pixels and canvas units, safe-area growth, banner spacers and node setters.
// No state of its own: it works on the registry, the screen host, the windows and the current-UI
// stack of the hub.
//
//   UIUtil::Show2btnwin2(TP.Get(TID::...), "", "", [](bool no) { if (!no) Buy(); });
#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/ui/Sprite.h"
#include "framework/MainStateEvent.h"

class EventManager;
class StateManager;
class UICmnEventMachine;
class UIHomeControl;
enum class Sex : int;

namespace engine {
class Canvas;
}

class UIUtil {
public:
    // One line of the warning window: its text, font size (0 keeps the template's) and colour
    // (an alpha of 0 keeps the template's).
    struct TEXTDATA {
        TEXTDATA(std::string text_, int fontsize_, engine::Vec4 color_)
            : text(std::move(text_)), fontsize(fontsize_), color(color_) {}
        std::string text;
        int fontsize = 0;
        engine::Vec4 color{0.0f};
    };

    // --- Screens and registry.
    // A new screen host for the class name (UIManager::V->Create); null without a manager.
    // The caller kicks the host.
    static UICmnEventMachine* Create(const std::string& ui_statemachine_name, std::function<void()> cb);
    // Whether the screen's machine is in S_END (false without a manager).
    static bool IsDone(const std::string& ui_statemachine_name);
    static void Destroy(const std::string& ui_statamachine_name);
    // Sets a field of the machine registered under the class name (the home screen's m_abort).
    // Nothing for an unregistered name; an error line for a field the machine does not let set.
    static void SetField(const std::string& ui_statemachine_name, const std::string& field_name, const std::any& val);
    static StateManager* GetMainControl();
    static UIHomeControl* GetHomeControl();
    static StateManager* GetARControl();
    // The guide window's machine ("UIOnesanControl"), or null.
    static StateManager* m_uionesansm();
    // The canvas of the named screen template (UIControl::V), or null.
    static engine::Canvas* GetCanvasInPrefab(const std::string& prefabname);
    // The ready-made panel "Panel_" + prefabname below the persistent root, or null.
    static engine::Node* checkUIPanel(const std::string& prefabname);
    // The current event of the machine's queue (or of the queue) when it is a UI event.
    static MainStateEvent* GetStateEvent(StateManager* sm);
    static MainStateEvent* GetStateEvent(EventManager* em);

    // --- Events, queued on the main event machine (dropped without one).
    static void PushEvent(MainStateEventId id, engine::Ref<engine::Object> control, std::optional<std::string> sendto,
                          std::string name, EventValue val);
    static void PushEvent_BUTTON(engine::Ref<engine::Object> control, std::string name,
                                 std::optional<engine::Vec3> pos);

    // --- Modal windows. Each returns at once; a routine on G::mono waits for the window and then
    // calls back. The window's class name is on the current-UI stack while it is open (not for
    // the tutorial window). A window serves one request at a time: a request while it is open is
    // refused with an error line and never called back.
    static void ShowMsgwin(const std::string& text, std::function<void()> cb = {});
    // Captions: left on "Button_NO", right on "Button_YES"; none or empty keeps the default.
    // The callback gets the closing button's name.
    static void Show2btnwin(const std::string& text, const std::optional<std::string>& left,
                            const std::optional<std::string>& right, std::function<void(const std::string&)> cb = {});
    // As Show2btnwin; the callback gets true exactly when "Button_NO" (the left button) closed it.
    static void Show2btnwin2(const std::string& text, const std::optional<std::string>& left,
                             const std::optional<std::string>& right, std::function<void(bool)> cb = {});
    // The callback gets true when the closing button's name, lower-cased, contains "yes".
    // `yes` and `no` have no effect.
    static void ShowWarnwin(const std::vector<TEXTDATA>& td, std::function<void(bool)> cb = {},
                            const std::optional<std::string>& yes = std::nullopt,
                            const std::optional<std::string>& no = std::nullopt);
    static void ShowTutoWin(const std::string& text, std::function<void()> cb);
    // A notice in the message window that the player cannot close, up until HideNoBtnwin.
    static void ShowNoBtnwin(const std::string& text);
    static void HideNoBtnwin();

    // --- Guide balloon (nothing when the guide window is not registered).
    // The callback gets true when the closing button's name contains "Next". bCry has no effect.
    static void Onesan_show(const std::string& msg, bool bCry, std::function<void(bool)> cb, bool bShowPrev,
                            bool bShowNext);
    static void Onesan_hide();
    static void Onesan_abort_hide();

    // --- Whole UI and home screen (the home operations do nothing without a home screen).
    static void FadeHideImidiate();
    static void FadeHide() { FadeHideImidiate(); }
    static void FadeShowImidiate();
    static void FadeShow() { FadeShowImidiate(); }
    // The whole-UI fade on UIManager::V: 0 to 1 (FadeIn) or 1 to 0 (FadeOut); -1 is 0.2 s.
    static void FadeIn(float t = -1.0f);
    static void FadeOut(float t = -1.0f);
    static void ShowCanvas(bool b);
    static void UICameraOnOff(bool b);
    static void ShowLoading(bool b);
    static void HomeShow(bool b);
    static void HomeTopOnlyShow(bool b);
    static void HomeBottomOnlyShow(bool b);
    static void HomeButtonEnable(bool b);
    // The home header shows the pet's current values (UH::affect_param_im).
    static void affect_param_im();
    static void Update_home_top_values() { affect_param_im(); }
    static bool IsHome();
    static bool IsAlbum();
    static bool IsSpecial();
    static bool IsShowingSpecialButtons();

    // --- Geometry (UIUtilGeometry.cpp).
    // Screen pixels to canvas units of the shared UI canvas; throws
    // "Unexpected! {3D1B4642-50D1-40D2-B3B1-8253DA699D2A}" without the canvas.
    static float GetCanvasLenFromPx(float px);
    // Canvas units to screen pixels; 0 for 0, without a persistent root or without the canvas.
    static float GetPxFromCanvasLen(float len);
    static bool IsiPad();
    // The screen's dots per inch; when the device reports 0: 326 for an iPad mini, 264 for other
    // iPads, 160 otherwise.
    static float GetDPI();
    // Grows the node's height into the unsafe margin at the top (or bottom).
    static void SetSafeAreaUI(engine::Node* o, bool top);
    // The banner spacer the build switches choose; its height, 0 when both are off.
    static float SetupBannerSpace(engine::Node* obj);
    // The same for the switches given.
    static float SetupBannerSpace(engine::Node* obj, bool homeBanner, bool homeTopBanner);
    // Moves a header bar down and hangs the spacer bar name + "_adspace" from its parent's top,
    // once per bar; returns the banner room in canvas units.
    static float SetupBannerSpaceTop(engine::Node* top_obj);
    // A spacer standing on its parent's bottom; the bar moves up when bMove.
    static float SetupBannerSpaceBot(engine::Node* bottom_obj, bool bMove);
    // As the top spacer, leaving the bar in place.
    static float SetupBannerSpaceTop_shop(engine::Node* top_obj);
    // Whether the screen point hits any UI element.
    static bool IsUGUIHit(const engine::Vec3& scrPos);

    // --- Node setters: the node is the first of that name below root (case-sensitive).
    // Sets the first text on the node or below it; nothing when absent.
    static void FindAndSetText(engine::Node* root, const std::string& name, const std::string& text);
    static void FindAndSetTextCol(engine::Node* root, const std::string& name, const std::string& text,
                                  const engine::Vec4& col);
    // "♂" in "#009aff" for MALE, "♀" in "#ff72b8" for FEMALE, else "?" in yellow.
    static void FindAndSetSexMark(engine::Node* root, const std::string& name, Sex sex);
    // The sprite of that name on the node's own image; false (and nothing changed) when the node,
    // the sprite or the image is missing.
    static bool FindAndSetSprite(engine::Node* root, const std::string& name, const std::string& sprite);
    static bool FindAndSetImageColor(engine::Node* root, const std::string& name, const engine::Vec4& col);
    static engine::SpriteRef GetSprite(const std::string& name);

    // A colour from its "#rrggbb" text (alpha 1); black for a text of another form.
    static engine::Vec4 HtmlColor(const std::string& text);

    // The spacers' colour.
    static constexpr const char* BANNER_SPACE_COLOR = "#a1c7ae";
};

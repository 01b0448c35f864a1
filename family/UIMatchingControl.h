#pragma once
// The matching screen, an older form of the cafe screen on the same template "matchingUI": it
// shows the player's own code (SHOW_CODE), registers a partner from a code (GET_CODE), and runs
// the direct matching (none): a partner's code scanned or pasted, the pair confirmed, then the
// matching scene, the birth record and the birth screen at once, and the game back to its start.
// Its codes put the breed in byte 1's high four bits (breed x 16 + sex), so they and the cafe's
// codes do not read as each other. Its static markers are the text form's, which the cafe reads.
//
// A window of the shared chain (UIWindowMachine), made only by a caller (UIUtil::Create); no
// flow does. Opened by m_mode then m_kickcb (or Kick); closes with the panel hidden, m_kickcb
// called once with "" and m_mode back to none.
//
// Branches (file: chain of states):
//   UIMatchingControl.cpp       creation, one frame each: S_START > S_INIT > S_LOAD > S_COPY >
//                               S_SETEVENT > S_CREATE_DONE > S_HIDE1 > S_WAIT_KICK
//                               opening: S_WAIT_KICK > S_LOCALIZE2 > S_SELECT_MODE > (mode)
//                               closing: S_HIDE_ROOT > S_KICKCB > S_WAIT_KICK
//   UIMatchingControlShow.cpp   SHOW_CODE: S_SHOW_CODE > S_SHOW_ROOT1 > S_CHECK_HEALTH3 > S_CREATE_QRCODE1 >
//                               S_LOCALIZE_QRCODE1 > S_SHOW_CODEDLG2 > S_WAIT_ACTION2 > {S_SHOW_CODEDLG3 >
//                               S_WAIT_ACTION3 > S_SHOW_CODEDLG2 | S_COPY_TO_CLIPBOARD1 > S_CLOSE1} |
//                               {S_SCREENSHOT1 > S_WAIT_ACTION2} | S_CLOSE1 > S_HIDE_ROOT;
//                               failures: S_SHOWERROR7 > S_HIDE_ROOT
//   UIMatchingControlGet.cpp    GET_CODE: S_GET_CODE > S_SHOW_ROOT2 > S_SHOW_SELECT1 > {S_READ_QRCODE1 |
//                               S_SHOW_INPUTDATADLG6 > S_SHOW_INPUTDATADLG7 (> S_PSTE1) > S_SHOW_INPUTDATADLG9 >
//                               S_CHECK_QRCODE3} > S_CHECK_QRCODE2 > S_ADD_LIST > S_SHOW_REGOK > S_HIDE_ROOT;
//                               failures: S_SHOWERROR10 > S_HIDE_ROOT
//   UIMatchingControlMatch.cpp  direct matching: S_LOCALIZE > S_SHOW_ROOT > S_SHOW_SELECT >
//                               scan: S_CHECK_KOHAM (> S_CHECK_KOHAM1) > S_CHECK_HEALTH1 > S_READ_QRCODE;
//                               typing: S_CHECK_KOHAM2 (> S_SHOW_INPUTDATADLG2) > S_SHOW_INPUTDATADLG1 >
//                               S_SHOW_INPUTDATADLG5 > S_SHOW_INPUTDATADLG (> S_PSTE) > S_SHOW_INPUTDATADLG3 >
//                               S_CHECK_QRCODE1; both: S_CHECK_QRCODE > S_SHOW_SCANDLG > S_IS_OK >
//                               S_BIRTH_CONNECT > S_BIRTH_START > S_CALL_MATCHING_EVENT > S_RECORD > S_HIDE2 >
//                               S_BIRTH_EVENT > S_BACK_TO_TITLE > S_BIRTH_END > S_HIDE_ROOT;
//                               failures: S_SHOWERROR (pairing), S_SHOWERROR2 (code), S_SHOWERROR4 and
//                               S_SHOWERROR6 (health) > S_HIDE_ROOT
//   UIMatchingControlCode.cpp   the code's writer and reader, the registration, the pairing check and
//                               the birth record
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/HAMSTERTYPE.h"
#include "data/Sex.h"
#include "engine/Routine.h"
#include "engine/Texture.h"
#include "engine/ui/InputField.h"
#include "framework/UIWindowMachine.h"
#include "util/DateTime.h"

class UIMatchingControl : public UIWindowMachine<UIKickInterface> {
    HAM_WINDOW(UIMatchingControl)
public:
    using Base = UIWindowMachine<UIKickInterface>;

    enum class MODE { none = 0, SHOW_CODE = 1, GET_CODE = 2 };

    // The markers written around a code's text form (the cafe screen reads them too).
    static const std::string CODE_START;
    static const std::string CODE_END;
    // The older markers, still accepted when a code is pasted.
    static const std::string CODE_START2;
    static const std::string CODE_END2;

    static constexpr const char* TEMPLATE_NAME = "matchingUI";
    static constexpr unsigned char VERSION = 4;
    // Byte 1 holds breed x 16 + sex: breeds above 15 do not fit and get no code.
    static constexpr int BREED_SHIFT = 4;
    static constexpr int SEX_MASK = 15;
    static constexpr const char* ERR_WRITE = "{4CFD6241-2E20-4E6E-ACB3-00D336082BF8}";
    static constexpr const char* ERR_READ = "{D002DB0C-B2D6-4130-AFE5-63D57C2976E3}";
    // The registration's refusals and the typing view's captions: fixed texts, not looked up.
    static constexpr const char* MSG_ALREADY = "すでに登録済みです";
    static constexpr const char* MSG_ITSME = "自分自身は登録できません";
    static constexpr const char* MSG_NOTINSERT = "挿入できない";
    static constexpr const char* CAPTION_PASTE = "ペースト";
    static constexpr const char* CAPTION_NEXT = "次へ";
    static constexpr const char* CONFIRM_WINDOW = "Image_ConfirmationWindow";

    // ---- Request and results.
    MODE m_mode = MODE::none;
    // A code was accepted and registered (GET_CODE).
    bool m_ok_getcode = false;

    // ---- Working fields of the exchange code.
    std::optional<std::string> m_qrtext;
    DateTime m_qrcode_limit;
    std::vector<unsigned char> m_decbytes;
    DateTime m_spouse_expired;
    bool m_spouse_timeout = false;
    std::optional<std::string> m_spouse_err;
    std::shared_ptr<engine::Texture> m_qrtex;
    bool m_qrdone = false;

    // ---- The direct matching.
    // Message of a failed health check, and of a failed pairing check.
    std::string m_health_err;
    std::string m_matching_err;
    // The partner's coat, fetched by the pairing check and handed to the matching scene.
    std::shared_ptr<engine::Texture> m_spouse_tex;
    // The pairing check's answer; none while it runs.
    std::optional<bool> m_bOK;
    // The child warning has been answered, and its answer (true: YES).
    bool b_koham_warning_done = false;
    std::optional<bool> b_koham_warning_ret;
    bool m_matchevent_done = false;
    bool m_birth_done = false;

    // The partner record lives in the hub.
    static HAMSTERTYPE& m_spouse_type();
    static Sex& m_spouse_sex();
    static DateTime& m_spouse_date();
    static std::optional<std::string>& m_spouse_skin();
    static std::optional<std::string>& m_spouse_name();

    // ---- The code (UIMatchingControlCode.cpp).
    // A new code of the current hamster; sets m_qrcode_limit; none on failure (a breed above 15
    // too).
    std::optional<std::string> qrstring();
    // Reads m_qrtext into the partner record and the working fields; true when it may be used.
    bool check_qrcode();
    // Registers the partner record; false with m_spouse_err when it may not.
    bool add_friendlist();
    // The closeness check: false with m_health_err.
    bool check_health();
    // Whether the pair may mate: same sex fails at once; otherwise fetches the partner's coat and
    // the baby's coat over the following frames. The answer always holds a value.
    void check_matching(std::function<void(std::optional<bool>)> answer);
    // The baby's record in PP, saved.
    static void birth_record();
    // Hides the three windows, then shows or hides the panel.
    void show_root(bool b);
    // The two-button window of the child warning; b_koham_warning_done and _ret take its answer.
    void koham_warning_start();
    // The confirmation window filled with the pair and shown, or hidden.
    void ShowConfirmation(bool on);

    // ---- Creation and opening.
    void S_START(bool bFirst) override;
    void S_INIT(bool bFirst) override;
    void S_SETEVENT(bool bFirst) override;
    void S_LOCALIZE2(bool bFirst);
    void S_SELECT_MODE(bool bFirst);
    void S_HIDE_ROOT(bool bFirst);
    void S_KICKCB(bool bFirst);

    // ---- SHOW_CODE.
    void S_SHOW_CODE(bool bFirst);
    void S_SHOW_ROOT1(bool bFirst);
    void S_CHECK_HEALTH3(bool bFirst);
    void S_CREATE_QRCODE1(bool bFirst);
    void S_LOCALIZE_QRCODE1(bool bFirst);
    void S_SHOW_CODEDLG2(bool bFirst);
    void S_WAIT_ACTION2(bool bFirst);
    void S_SHOW_CODEDLG3(bool bFirst);
    void S_WAIT_ACTION3(bool bFirst);
    void S_COPY_TO_CLIPBOARD1(bool bFirst);
    void S_SCREENSHOT1(bool bFirst);
    void S_CLOSE1(bool bFirst);
    void S_SHOWERROR7(bool bFirst);

    // ---- GET_CODE.
    void S_GET_CODE(bool bFirst);
    void S_SHOW_ROOT2(bool bFirst);
    void S_SHOW_SELECT1(bool bFirst);
    void S_READ_QRCODE1(bool bFirst);
    void S_SHOW_INPUTDATADLG6(bool bFirst);
    void S_SHOW_INPUTDATADLG7(bool bFirst);
    void S_PSTE1(bool bFirst);
    void S_SHOW_INPUTDATADLG9(bool bFirst);
    void S_CHECK_QRCODE3(bool bFirst);
    void S_CHECK_QRCODE2(bool bFirst);
    void S_ADD_LIST(bool bFirst);
    void S_SHOW_REGOK(bool bFirst);
    void S_SHOWERROR10(bool bFirst);

    // ---- The direct matching.
    void S_LOCALIZE(bool bFirst);
    void S_SHOW_ROOT(bool bFirst);
    void S_SHOW_SELECT(bool bFirst);
    void S_CHECK_KOHAM(bool bFirst);
    void S_CHECK_KOHAM1(bool bFirst);
    void S_CHECK_HEALTH1(bool bFirst);
    void S_READ_QRCODE(bool bFirst);
    void S_CHECK_QRCODE(bool bFirst);
    void S_SHOW_SCANDLG(bool bFirst);
    void S_IS_OK(bool bFirst);
    void S_BIRTH_CONNECT(bool bFirst);
    void S_BIRTH_START(bool bFirst);
    void S_CALL_MATCHING_EVENT(bool bFirst);
    void S_RECORD(bool bFirst);
    void S_HIDE2(bool bFirst);
    void S_BIRTH_EVENT(bool bFirst);
    void S_BACK_TO_TITLE(bool bFirst);
    void S_BIRTH_END(bool bFirst);
    void S_CHECK_KOHAM2(bool bFirst);
    void S_SHOW_INPUTDATADLG2(bool bFirst);
    void S_SHOW_INPUTDATADLG1(bool bFirst);
    void S_SHOW_INPUTDATADLG5(bool bFirst);
    void S_SHOW_INPUTDATADLG(bool bFirst);
    void S_PSTE(bool bFirst);
    void S_SHOW_INPUTDATADLG3(bool bFirst);
    void S_CHECK_QRCODE1(bool bFirst);
    void S_SHOWERROR(bool bFirst);
    void S_SHOWERROR2(bool bFirst);
    void S_SHOWERROR4(bool bFirst);
    void S_SHOWERROR6(bool bFirst);

    // The scan trip: keeps cb, clears G::QRScan_done, loads the scan scene and calls cb once
    // when the scene has handed a result back.
    void start_scan(std::function<void()> cb);

protected:
    const char* TemplateName() const override { return TEMPLATE_NAME; }
    State AfterKick() override { return ST(S_LOCALIZE2); }

private:
    engine::Node* Find(const std::string& name) const;
    engine::Node* FindIn(const std::string& window, const std::string& name) const;
    void Show(const std::string& name, bool b) const;
    void ShowIn(const std::string& window, const std::string& name, bool b) const;
    void SetTextIn(const std::string& window, const std::string& name, const std::string& text) const;
    void SetButtonText(const std::string& button, const std::string& text) const;
    engine::InputField* CodeField() const;
    // The choice window's texts; "Button_ShowCode" hidden.
    void LocalizeChoice() const;
    std::string ExpiryText() const;
    // The code window's views.
    void QrViewOn();
    void TextViewOn();
    void PasteViewOn();
    void TypingViewOn();
    // The template's plate behind "Text_InputInfo" shows while the line has a text.
    void InfoPlateFollowsText() const;
    // Takes the event of this frame into m_evt; true when there was one.
    bool TakeButton();
    std::string EvtName() const;
    engine::Routine ScanRoutine();
    static engine::Routine MatchingRoutine(engine::Ref<UIMatchingControl> self,
                                           std::function<void(std::optional<bool>)> answer);
    // The steps the roads share, each with the states it goes on to.
    void SelectRoad(bool bFirst, const State& scan, const State& paste);
    void ReadScanned(bool bFirst, const State& check);
    void WaitPasteOrNext(bool bFirst, const State& paste, const State& next);
    void PasteClipboard(const State& back);
    void HideCodeWindow(const State& next);
    void ReadPasted(const State& check);
    void ShowMessage(bool bFirst, const std::string& text);
    void HealthGate(const State& passed, const State& failed);
    void KohamGate(const State& warn, const State& pass);
    void KohamWarning(bool bFirst, const State& yes);
    // The read part of check_qrcode; throws on data that does not read.
    bool ReadCode(const std::string& code);

    bool m_msgDone = false;
    bool m_shotDone = false;
    bool m_scanDone = false;
    std::function<void()> m_cb;
};

#!/usr/bin/env bash
# Rebuilds the seed corpora in tests/fuzz/corpus/<reader>/ from the packaged resources, the
# project's own writers (seeds/make_seeds.cpp) and a few hand-made inputs. The regression
# inputs of fixed findings live in tests/fuzz/corpus/<reader>/regression-* and are kept.
set -euo pipefail
cd "$(dirname "$0")/../.."

corpus=tests/fuzz/corpus
build=build/test
HAMSTER_JOBS="${FUZZ_BUILD_JOBS:-6}" bash scripts/build.sh fuzz_seed_maker

# Everything but the regression inputs is made anew.
find "$corpus" -type f ! -name 'regression-*' -delete 2>/dev/null || true
mkdir -p "$corpus"
"$build/fuzz_seed_maker" "$corpus"

seed() {  # seed READER NAME TEXT (printf escapes allowed)
  mkdir -p "$corpus/$1"
  printf -- "$3" >"$corpus/$1/$2"
}
copy() {  # copy READER FILE [PREFIX-BYTE]
  mkdir -p "$corpus/$1"
  local out
  out="$corpus/$1/$(basename "$2")"
  if [ $# -eq 3 ]; then printf -- "$3" >"$out"; else : >"$out"; fi
  cat "$2" >>"$out"
}

for f in camera friendship store cafe assetbundle; do copy setting_ini "resources/SettingIni/$f.ini"; done
for f in camera cage toilet; do copy ini "resources/SettingIni/$f.ini"; done
copy mail_interval resources/SettingIni/mailblink.ini
seed mail_interval odd.ini 'nexthours=1e400\nnexthours=-0.5\n[x]\nnexthours=abc\n'
copy event_list resources/EventInfo/event_list_info.ini '\000'
copy event_list resources/EventInfo/event_camera_info.ini '\001'
copy event_list resources/EventInfo/event_spec_info.ini '\002'
copy event_list resources/EventInfo/attach_obj_info.ini '\003'
for f in resources/EventInfo/event_list_info.ini resources/EventInfo/attach_obj_info.ini; do
  mkdir -p "$corpus/json_list"
  sed -n "s/^data *= *//p" "$f" >"$corpus/json_list/$(basename "$f" .ini).json"
done
copy msgcond resources/TextProvider_condition/msgcond.ini '\003'
copy tutorial_text resources/TutorialText/tutorialtext_list.ini '\001'
seed tutorial_text number '\000data=[{"txt_jp":5}]\n'
seed tutorial_text short '\004data=@@@\n[{"txt_k":"a","icon_type":"Eat","window_type":"Tap"}]\n@@@\n'
seed exchange_code pasted '\001hi\n=^x^=\nab cd\r\nef\n>^*^<\n'
seed exchange_code old-markers '\001** kivoral-data-begin **\nxyz\n**  kivoral-data-end  **'
seed matching_code pasted '\001hi\n=^x^=\nab cd\r\nef\n>^*^<\n'
seed msgcond faults '\205[Control]\npriority=status, feed,MAX,none,,etc\nmsg_sec=x\nrepeat_def_sec=-5\n[Condition]\ndata=[{"type":"status","message_id":"she_is_hungry","check_timing":"ai_check","program":"param_rgroup"},{"type":"etc","message_id":"x","check_timing":"purchased","program":"motion,(a"},{"type":"status","message_id":"baby_in_house","check_timing":"ai_check","program":"param_toiletnum,<x,=3"}]\n'
seed msgcond broken-json '\001[Control]\npriority=status\n[Condition]\ndata=[{\n'
for f in MessageWindow 2ButtonWindow Test_Buttons Test_Broken; do copy ui_template "resources/UI/$f.json"; done
copy obj_mesh resources/Data/Mesh/Cone.obj

seed csv line '\00312,-7,abc,,4.5,"q,x"'
seed csv wide '\001 18446744073709551615 , 0 ,9'
seed numbers int '-2147483648'
seed numbers float ' 1,234.5e-3 '
seed numbers vector '(1,2,3|4,5,6),(7,8,9)'
seed numbers bool ' TRUE '
seed dates store '\000\000\000\000\000\000\000\1002024-02-29 23:59:59'
seed dates regional '\377\377\377\377\377\377\377\07712/31/99 11:05 PM'
seed dates format '\001\002\003\004\005\006\007\010yyyy-MM-dd HH:mm:ss.fffffff tt'
seed friend_list two 'item_0=0,1,638000000000000000,638000000000000000,0,none,Momo\nitem_1=1,0,0,0,1,skin_02,Kuro\n'
seed script steps 'wait 2\nload Test_Buttons\ntap Button_OK\ntype Field hello world\ndrag 1 2 3 4 5\nquit 3\n'
for f in resources/playcmdscript/*.txt; do mkdir -p "$corpus/playcmd"; cp "$f" "$corpus/playcmd/$(basename "$f" .txt)"; done
seed playcmd assorted '$a+=5\n@v.xz = 1 2\nIF $a >= 5 :L :M\n:L\nGOSUB :s :r\n:r\nRANDOM $r 0 9\nWAIT $r\nEXIT\n:s\nRETURN\n:M\nRUN M001Control 1\n'
seed playcmd two_labels ':A\r\nJUMP :B\r\n:B\nJUMP :A'
seed ini blocks '; comment\ntop=1\n\n[cat]\nlong=@@@\nline one\nline two\n@@@\n\nempty= \n'
seed ini empty-value '\377\377= '
copy readxlsini resources/AI_Move/test.ini
seed readxlsini grammar '[F001]\nrow=14\ncol=17\ndata=[{"id":0,"val":"#A@fr\\r\\n\342\206\2213x\\r\\n12:34\\r\\n[W]\\r\\n$go"},{"id":1300016,"val":"#"},{"id":1,"val":"#@@"}]\n[F002]\nrow=x\n'
copy skin_list resources/Skin/remote_skin_list.txt
mv "$corpus/skin_list/remote_skin_list.txt" "$corpus/skin_list/shipped"
seed skin_list crlf_hd 's/sp_t0001.png\r\ns/gg_one.png\r\n\r\nhd/hd_ham_gold-a.png'
seed skin_list odd_names '.png\n/\n\\\\a.png.png\nx'
seed effect_bones table '[love]\nbone=joint_Head\n[happy]\nbone=joint_Head\n[question]\nbone=\n[ill]\nbone=joint\n'
seed effect_bones twice '[love]\nbone=a\n[love]\nbone=b\n'
seed effect_bones broken '[happy]\nbone=@@@\nx\n'
seed pref_store not_a_database 'SQLite format 3\000\377\377\001\001'
for c in 5:5 x:x 7:7 0:0 negative:-3 past-int:2147483648 blanks:' 3 ' fraction:2.9; do
  seed text_pages "count-${c%%:*}" "${c#*:}"
done
seed text_pages row-12 '12'
echo "corpus: $(find "$corpus" -type f | wc -l) files, $(du -sh "$corpus" | cut -f1)"

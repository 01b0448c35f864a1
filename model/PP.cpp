#include "model/PP.h"

#include "model/PlayerPrefsUtil.h"

std::string PP::name() const { return PlayerPrefsUtil::GetString(kNameKey).value_or(""); }

void PP::set_name(const std::string& v) { PlayerPrefsUtil::SetString(kNameKey, v); }

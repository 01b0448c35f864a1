#include "model/GameTime.h"

DateTime GameTime::now() { return DateTime::SpecifyKind(DateTime::UtcNow(), DateTimeKind::Utc); }

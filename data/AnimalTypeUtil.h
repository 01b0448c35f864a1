#pragma once
// The switch between the two animal types being raised, the golden hamster and the djungarian.
#include "data/AnimalType.h"
#include "data/PlayMode.h"

class AnimalTypeUtil {
public:
    // Makes the other animal type live: false when the requested type is already live or the
    // exchange of the records failed. A breed that does not belong to the new type is repaired to
    // GOLDEN (golden hamster) or DJAN_NORMAL (djungarian).
    static bool switchTo(AnimalType type);
    // switchTo of the type that is not live.
    static bool Reverse();
    // The play mode stored in the record of the type; TUTORIAL when it has no record.
    static PlayMode GetAnimalTypePlayMode(AnimalType type);
};
